-- Categories: HM school events for the whole year, CM only in March and
-- membership-based, JM age groups, TY disabled.
INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz) VALUES
  ('HM', '航空模型', 'Y', '2026-01-01', '2026-12-31', 3, 'N'),
  ('CM', '车辆模型', 'Y', '2026-03-01', '2026-03-31', 2, 'Y'),
  ('JM', '舰船模型', 'Y', '2026-01-01', '2026-12-31', 4, 'N'),
  ('TY', '停用类别', 'N', '2026-01-01', '2026-12-31', 3, 'N');

INSERT INTO wlh_mxxm (lbdm, lbmc, mxxm, xmmc, xmpl, tzbz, xmdyzb) VALUES
  ('HM', '航空模型', 'A01', '弹射滑翔机', 'N', 'N', 1),
  ('HM', '航空模型', 'A02', '橡筋动力飞机', 'Y', 'Y', 4),
  ('HM', '航空模型', 'A03', '手掷飞机', 'N', 'N', 5),
  ('HM', '航空模型', 'A04', '电动纸飞机', 'N', 'Y', 12),
  ('HM', '航空模型', 'A05', '仿真滑翔机', 'N', 'N', 2),
  ('CM', '车辆模型', 'C01', '四驱车', 'N', 'N', 2),
  ('JM', '舰船模型', 'J01', '帆船', 'N', 'N', 96),
  ('JM', '舰船模型', 'J02', '遥控船', 'N', 'N', 64),
  ('JM', '舰船模型', 'J03', '无效组别', 'N', 'N', 160);

-- Designated units: only those linked to an account and holding the category are offered.
INSERT INTO wlh_dddw (dwmc, user2) VALUES
  ('城东少年宫', '城东少年宫|dd1'), ('城西体育馆', '无'), ('城南中学', NULL),
  ('高新科技馆', '高新科技馆|dd2'), ('滨江学校', '滨江学校|dd3');
INSERT INTO wlh_mxjsdw (mxlb, dddw, qzcs, sfcy) VALUES
  ('HM', '城东少年宫', 'Y', ''), ('HM', '城西体育馆', 'Y', 'Y'), ('HM', '城南中学', 'Y', 'Y'),
  ('HM', '高新科技馆', 'N', 'Y'), ('HM', '滨江学校', 'N', 'N'),
  ('CM', '城东少年宫', 'N', 'Y'), ('JM', '高新科技馆', 'N', 'Y');

INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, dwdz, dwdh, sfsh) VALUES
  ('unit1', '', '1', '张老师', '城东实验小学', '城东路1号', '0571-8800001', 'Y');

-- Registered teams of group 高中 (4) in HM. r1: three athletes, four entries,
-- one of them in A01 which is not open to 高中.
INSERT INTO wlh_bmxxb (yhm, xx, xxdz, yb, lxdh, mxlb, zb, yjcsrs, csrs, user6, dddw, ldxm, lddh, jlxm, jldh) VALUES
  ('r1', '第一中学', '中山路9号', '310000', '0571-1', 'HM', 4, 3, 3, 4, '城东少年宫', '李领队', '139', '王教练、赵教练', '138'),
  ('s1', '第二中学', '解放路2号', '310001', '0571-2', 'HM', 4, 2, 2, 2, '高新科技馆', '周领队', '137', '吴教练', '136'),
  ('c1', '第三中学', '延安路3号', '310002', '0571-3', 'HM', 4, 2, 2, 2, '城东少年宫', '郑领队', '135', '钱教练', '134'),
  ('u1', '第四中学', '湖滨路4号', '310003', '0571-4', 'HM', 4, 2, 2, 2, '城东少年宫', '冯领队', '133', '陈教练', '132'),
  ('d1', '第五中学', '文三路5号', '310004', '0571-5', 'HM', 4, 0, 0, 0, '城东少年宫', '褚领队', '131', '卫教练', '130');
INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, tzbz, user3) VALUES
  ('r1', '刘一', '男', 'R0001', 4, 'HM', 'A02', '1号机', '甲', 1),
  ('r1', '刘一', '男', 'R0001', 4, 'HM', 'A03', '', '', 1),
  ('r1', '陈二', '女', 'R0002', 4, 'HM', 'A02', '2号机', '乙', 2),
  ('r1', '张三', '男', 'R0003', 4, 'HM', 'A01', '', '', 3),
  ('s1', '孙四', '男', 'S0001', 4, 'HM', 'A03', '', '', 1),
  ('s1', '李五', '女', 'S0002', 4, 'HM', 'A03', '', '', 2),
  ('c1', '周六', '男', 'C0001', 4, 'HM', 'A03', '', '', 1),
  ('c1', '吴七', '女', 'C0002', 4, 'HM', 'A04', '', '丙', 2),
  ('u1', '郑八', '男', 'U0001', 4, 'HM', 'A03', '', '', 1),
  ('u1', '王九', '女', 'U0002', 4, 'HM', 'A03', '', '', 2);
-- 孙四 of s1 already has scores.
INSERT INTO wlh_cjb (yhm, lbdm, sfzh, mxxm, xsxm, xb, zb, cj1) VALUES
  ('s1', 'HM', 'S0001', 'A03', '孙四', '男', 4, 85);

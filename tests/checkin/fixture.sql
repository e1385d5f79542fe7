-- HM school events (A02 with 备注 and 同组, A03, A04 with 同组), JM age-group
-- events, EZ a category whose events are open to no registered group,
-- TY disabled.
INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz) VALUES
  ('HM', '航空模型', 'Y', '2020-01-01', '2020-01-31', 3, 'N'),
  ('JM', '舰船模型', 'Y', '2020-01-01', '2020-01-31', 4, 'N'),
  ('EZ', '电子制作', 'Y', '2020-01-01', '2020-01-31', 2, 'N'),
  ('TY', '停用类别', 'N', '2020-01-01', '2020-01-31', 3, 'N');
INSERT INTO wlh_mxxm (lbdm, lbmc, mxxm, xmmc, xmpl, tzbz, xmdyzb, ljxzxm) VALUES
  ('HM', '航空模型', 'A01', '弹射滑翔机', 'N', 'N', 1, 'Y'),
  ('HM', '航空模型', 'A02', '橡筋动力飞机', 'Y', 'Y', 4, 'Y'),
  ('HM', '航空模型', 'A03', '手掷飞机', 'N', 'N', 5, 'Y'),
  ('HM', '航空模型', 'A04', '电动纸飞机', 'N', 'Y', 12, 'Y'),
  ('JM', '舰船模型', 'J01', '帆船', 'N', 'N', 96, 'Y'),
  ('JM', '舰船模型', 'J02', '遥控船', 'N', 'N', 64, 'Y'),
  ('EZ', '电子制作', 'E01', '电路搭建', 'N', 'N', 1, 'Y'),
  ('TY', '停用类别', 'T01', '停用项目', 'N', 'N', 4, 'Y');

-- 城东少年宫 holds HM, JM and EZ; 高新科技馆 only HM; 西湖中心 takes part in nothing.
INSERT INTO wlh_dddw (dwmc, user2) VALUES
  ('城东少年宫', '城东少年宫|dd1'), ('高新科技馆', '高新科技馆|dd2'), ('西湖中心', '西湖中心|dd3');
INSERT INTO wlh_mxjsdw (mxlb, dddw, qzcs, sfcy, jsgg) VALUES
  ('HM', '城东少年宫', 'Y', '', '城东少年宫的航模公告：报到时间八点。'),
  ('JM', '城东少年宫', 'N', 'Y', ''), ('EZ', '城东少年宫', 'N', 'Y', ''),
  ('TY', '城东少年宫', 'Y', 'Y', ''),
  ('HM', '高新科技馆', 'N', 'Y', '高新科技馆的航模公告。'),
  ('HM', '西湖中心', 'N', 'N', '');

-- s1: HM and JM with 城东少年宫; s2: HM with 高新科技馆; s3: HM with
-- 城东少年宫, checked in; s4: EZ (group 4: no event open, one athlete whose
-- entry has no column) with 城东少年宫.
INSERT INTO wlh_bmxxb (yhm, xx, xxdz, yb, lxdh, mxlb, zb, yjcsrs, csrs, user6, dddw, ldxm, lddh, jlxm, jldh,
                       ldbzsrs, ldbzsts, ldgzsrs, ldgzsts, xsbzsrs, xsbzsts, xsgzsrs, xsgzsts, user5) VALUES
  ('s1', '第一中学', '中山路9号', '310000', '0571-1', 'HM', 4, 5, 3, 4, '城东少年宫', '李领队', '139', '王教练', '138',
   1, 2, 3, 4, 5, 6, 7, 8, ''),
  ('s1', '第一中学', '中山路9号', '310000', '0571-1', 'JM', 256, 2, 0, 0, '城东少年宫', '李领队', '139', '王教练', '138',
   0, 0, 0, 0, 0, 0, 0, 0, ''),
  ('s2', '第二中学', '解放路2号', '310001', '0571-2', 'HM', 4, 2, 1, 1, '高新科技馆', '周领队', '137', '吴教练', '136',
   0, 0, 0, 0, 0, 0, 0, 0, ''),
  ('s3', '第三中学', '延安路3号', '310002', '0571-3', 'HM', 4, 2, 1, 1, '城东少年宫', '郑领队', '135', '钱教练', '134',
   0, 0, 0, 0, 0, 0, 0, 0, 'Y'),
  ('s4', '第四中学', '湖滨路4号', '310003', '0571-4', 'EZ', 4, 1, 1, 1, '城东少年宫', '冯领队', '133', '陈教练', '132',
   0, 0, 0, 0, 0, 0, 0, 0, 'Y');
INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, tzbz, user3) VALUES
  ('s1', '刘一', '男', 'S1-01', 4, 'HM', 'A02', '1号机', '甲', 1),
  ('s1', '刘一', '男', 'S1-01', 4, 'HM', 'A03', '', '', 1),
  ('s1', '陈二', '女', 'S1-02', 4, 'HM', 'A03', '', '', 2),
  ('s1', '张三', '男', 'S1-03', 4, 'HM', 'A04', '', '丙', 3),
  ('s2', '孙四', '男', 'S2-01', 4, 'HM', 'A03', '', '', 1),
  ('s3', '周五', '女', 'S3-01', 4, 'HM', 'A03', '', '', 1),
  ('s4', '吴六', '男', 'S4-01', 4, 'EZ', 'E01', '', '', 1);
-- 刘一 of s1 has a score in A03.
INSERT INTO wlh_cjb (yhm, lbdm, sfzh, mxxm, xsxm, xb, zb, cj1) VALUES
  ('s1', 'HM', 'S1-01', 'A03', '刘一', '男', 4, 85);

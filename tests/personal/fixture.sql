-- Two enabled categories and one that is switched off; two designated units;
-- a unit account linked to its designated unit (dd01), one without
-- (xx01, registered in HM with entries and in CM without), and a referee.
INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy) VALUES
 ('HM', '航空模型', 'Y'), ('CM', '车辆模型', 'Y'), ('OLD', '往年类别', 'N');
INSERT INTO wlh_dddw (dwmc, dwdz, szqy, xxfz, xxdh, jsfz, jsdh, xxjj, user2) VALUES
 ('城东少年宫', '城东路1号', '城东区', '李校长', '0571-1111', '王老师', '0571-2222', '公交5路', '城东少年宫|dd01'),
 ('高新科技馆', '高新路8号', '高新区', '赵馆长', '0571-3333', '钱老师', '0571-4444', '地铁2号线', '无'),
 ('西湖小学', '湖滨路', '西湖区', '', '', '', '', '', '无');
INSERT INTO wlh_mxjsdw (mxlb, dddw, qzcs, sfcy, jsgg, jsrq, jsbmjz, xxcjlr) VALUES
 ('HM', '城东少年宫', 'N', 'Y', '五月比赛', '2026-05-10 09:00:00', '2026-04-30 17:00:00', 'Y'),
 ('HM', '高新科技馆', 'Y', 'N', '高新公告', '2026-05-20 08:30:00', '2026-05-01 12:00:00', ''),
 ('HM', '西湖小学', 'N', 'N', '', NULL, NULL, ''),
 ('CM', '城东少年宫', 'N', 'Y', '车模公告', '2026-06-01 09:00:00', NULL, '');
INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, lxdh, gzdw, dwdz, dwdh, dzyj, qq, sfsh, sqrq, dlrq, bz) VALUES
 ('dd01', 'old-pass', '1', '张三', '13800000001', '城东少年宫', '城东路1号', '0571-1111', 'dd@example.org', '10001', 'Y',
  '2026-01-05 10:20:30', '2026-03-01 08:00:00', '定点单位'),
 ('xx01', 'old-pass', '1', '李四', '13800000002', '实验中学', '学院路2号', '0571-5555', 'xx@example.org', '10002', 'Y',
  '2026-02-10 09:00:00', NULL, ''),
 ('cp01', 'old-pass', '2', '周裁判', '13900000009', '裁判协会', '', '', '', '', 'Y', '2026-01-01 00:00:00', NULL, '');
INSERT INTO wlh_bmxxb (yhm, xx, lxdh, mxlb, zb, csrs, user6, dddw, ldxm, lddh, jlxm, jldh) VALUES
 ('xx01', '实验中学', '0571-5555', 'HM', 8, 2, 3, '高新科技馆', '领队甲', '137001', '教练乙', '137002'),
 ('xx01', '实验中学', '0571-5555', 'CM', 4, 0, 0, '城东少年宫', '领队丙', '137003', '', ''),
 ('dd01', '城东少年宫代表队', '0571-1111', 'HM', 2, 1, 1, '城东少年宫', '领队丁', '137004', '', '');
INSERT INTO wlh_xsbm (yhm, xsxm, sfzh, zb, lbdm, mxxm) VALUES
 ('xx01', '学生一', 'S1', 8, 'HM', 'HM01'), ('xx01', '学生一', 'S1', 8, 'HM', 'HM02'),
 ('xx01', '学生二', 'S2', 8, 'HM', 'HM01'), ('dd01', '学生三', 'S3', 2, 'HM', 'HM01');

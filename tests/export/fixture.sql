-- HM: three events; CM: one event and no entries. unit1 is registered in both
-- (group 高中, 4) with a unit name holding a quote.
INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz) VALUES
  ('HM', '航空模型', 'Y', '2026-01-01', '2026-12-31', 3, 'N'),
  ('CM', '车辆模型', 'Y', '2026-01-01', '2026-12-31', 2, 'N');
INSERT INTO wlh_mxxm (lbdm, lbmc, mxxm, xmmc, xmpl, tzbz, xmdyzb) VALUES
  ('HM', '航空模型', 'A01', '弹射滑翔机', 'N', 'N', 4),
  ('HM', '航空模型', 'A02', '橡筋动力飞机', 'Y', 'Y', 4),
  ('HM', '航空模型', 'A03', '手掷飞机', 'N', 'N', 4),
  ('CM', '车辆模型', 'C01', '四驱车', 'N', 'N', 4);
INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6, dddw) VALUES
  ('unit1', 'O''Neil第一中学', 'HM', 4, 3, 5, '城东少年宫'),
  ('unit1', 'O''Neil第一中学', 'CM', 4, 0, 0, '城东少年宫'),
  ('other', '别的中学', 'HM', 4, 1, 1, '城东少年宫');
-- unit1: 007 in A03 and A02, 李'四 in A01, 王五 in A02 and in Z99, an event
-- that no longer exists.
INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, tzbz, fdy, user3) VALUES
  ('unit1', '张三', '男', '007', 4, 'HM', 'A03', '', '', '赵老师', 1),
  ('unit1', '张三', '男', '007', 4, 'HM', 'A02', '2.4G', '李''四', '赵老师', 1),
  ('unit1', '李''四', '女', '008', 4, 'HM', 'A01', '', '', '钱"老师"', 2),
  ('unit1', '王五', '男', '009', 4, 'HM', 'A02', '', '', '', 5),
  ('unit1', '王五', '男', '009', 4, 'HM', 'Z99', '', '', '', 5),
  ('other', '外人', '男', '100', 4, 'HM', 'A01', '', '', '', 1);

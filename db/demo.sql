-- The demo association: a small but complete set of categories, events,
-- designated units, accounts, notices, fees, registrations and scores, so that
-- every page has something to show on the local database. Loaded after
-- schema.sql and reference.sql. Every demo account's password is demo2026
-- (kept as an argon2id hash); the README lists the logins.

-- Accounts: four approved unit accounts (two linked to designated units), one
-- application not yet approved, a referee and a second super user.
INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, xb, lxdh, gzdw, dwdz, dwdh, dzyj, qq, sfsh, sqrq, dlrq, bz) VALUES
  ('yz01',    '$argon2id$v=19$m=65536,t=2,p=1$5h4e/OoDniXtyLoNKFkQkg$L+QROVNnPyRRyzcGQXeWTQtOjE66k1jQ/06eZ5RMdmU', '1', '刘建国', '男', '13805710001', 'Velmora第一中学',       'Velmora市学院路1号',   '0571-86010001', 'yz01@velmora-mxyd.org',  '100001', 'Y', '2026-09-02 10:00:00', NULL, ''),
  ('sx01',    '$argon2id$v=19$m=65536,t=2,p=1$dURVK5wNcZ2aRjyVMRpcPA$YwVgzMgQ7hPGSdJVTi7JNtlo0b9v24LLqph54Q95Z6M', '1', '陈丽',   '女', '13805710002', 'Velmora实验小学',       'Velmora市文华路8号',   '0571-86010002', 'sx01@velmora-mxyd.org',  '100002', 'Y', '2026-09-03 09:30:00', NULL, ''),
  ('ez01',    '$argon2id$v=19$m=65536,t=2,p=1$IxswR+gQDS+GvPWDHpOa7Q$zMvdRkvEG8VIA4lbPyqH1u+zLGe6tWGGdqgugoMlMdw', '1', '王海',   '男', '13805710003', 'Velmora第二中学',       'Velmora市江滨路22号',  '0571-86010003', 'ez01@velmora-mxyd.org',  '100003', 'Y', '2026-09-05 14:20:00', NULL, ''),
  ('qsn01',   '$argon2id$v=19$m=65536,t=2,p=1$BwC9UfOyJq0HosHAKPQNMg$PuKvVTxCKdqmjBKisSDvDwPxG3u2KCbVpX93t6LRzFk', '1', '孙涛',   '男', '13805710004', '城东青少年模型俱乐部',  'Velmora市城东路66号',  '0571-86010004', 'qsn01@velmora-mxyd.org', '100004', 'Y', '2026-09-06 16:00:00', NULL, ''),
  ('sq01',    '$argon2id$v=19$m=65536,t=2,p=1$iA8tvjAXLCVzpRd885c7hw$JAcvDaifJPa0C69XaZrAcz2XYOHAHRC5Ha2kU+aE95M', '1', '何芳',   '女', '13805710005', 'Velmora第三小学',       'Velmora市南山路5号',   '0571-86010005', 'sq01@velmora-mxyd.org',  '100005', 'N', '2026-12-10 08:45:00', NULL, '新申请，待审核'),
  ('cp01',    '$argon2id$v=19$m=65536,t=2,p=1$b1tMqXT97RloUmUNWvWd8g$IkqXFv0WGTck2S/mIqqZm5y7/swb4CbQR3ctBk4KI9k', '2', '周正',   '男', '13805710006', 'Velmora模型运动协会',   'Velmora市文体路18号',  '0571-86000000', 'cp01@velmora-mxyd.org',  '100006', 'Y', '2026-09-01 09:00:00', NULL, '航空模型裁判'),
  ('super01', '$argon2id$v=19$m=65536,t=2,p=1$4k4Ultuhg8bPvfrNjhbmog$bG3KFXGW7m0x2Zp+1ST4JQBSZ1aVe7/hvvNzSZC8OCc', '3', '林秘书', '女', '13805710007', 'Velmora模型运动协会',   'Velmora市文体路18号',  '0571-86000000', 'office@velmora-mxyd.org','100007', 'Y', '2026-09-01 09:00:00', NULL, '协会秘书处');

-- Categories: three enabled for this season (舰船 and 航空 by school group,
-- 车辆 by age group and by membership), one disabled.
INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz, scrq) VALUES
  ('HK', '航空模型', 'Y', '2026-09-01', '2027-06-30', 2, 'N', '2026-08-20'),
  ('JM', '舰船模型', 'Y', '2026-09-01', '2027-06-30', 2, 'N', '2026-08-21'),
  ('CM', '车辆模型', 'Y', '2026-09-01', '2027-06-30', 3, 'Y', '2026-08-22'),
  ('JQ', '智能机器人', 'N', '2026-09-01', '2027-06-30', 2, 'N', '2026-08-23');

INSERT INTO cms_mxlb (mxlb, lbsm, sfxs, zcsxx, zcsrs, zcsxs) VALUES
  ('HK', '航空模型', 'Y', 0, 0, 0),
  ('JM', '舰船模型', 'Y', 0, 0, 0),
  ('CM', '车辆模型', 'Y', 0, 0, 0),
  ('JQ', '智能机器人', 'N', 0, 0, 0);

-- Events with their scoring definitions. A title holding 时 is a timed score.
INSERT INTO wlh_mxxm (lbdm, lbmc, mxxm, xmmc, xmpl, plqz, plqzts, tzbz, tzqz, tzqzts, xmdyzb, bz,
                      cjs, lc, lrfs, cjbt, cjgs, pmfs, pmfs1, pmfs2, jjbl1, jjbl2, jjbl3,
                      sftt, hhtt, boytt, girltt, ljxzxm, user1, user2) VALUES
  ('HK', '航空模型', 'HK01', '手掷模型滑翔机', 'N', 'N', '', 'N', 'N', '', 7,
   '每人飞行两轮，每轮计留空时间得分与用时，两轮相加。',
   4, 2, 3, '第1轮成绩,第1轮用时,第2轮成绩,第2轮用时|总成绩,总用时', 'cj1+cj3|cj2+cj4', 'cj11 DESC,cj12 ASC', 1, 1, 20, 50, 80,
   'N', 0, 0, 0, 'Y', 'N', ''),
  ('HK', '航空模型', 'HK02', '遥控滑翔机', 'Y', 'Y', '遥控模型须填写使用频率', 'N', 'N', '', 6,
   '飞行三轮，取最好一轮成绩，并列时比较三轮总分。',
   3, 3, 1, '第1轮成绩,第2轮成绩,第3轮成绩|最好成绩,总成绩', 'greatest(cj1,cj2,cj3)|cj1+cj2+cj3', 'cj11 DESC,cj12 DESC', 2, 2, 15, 45, 75,
   'N', 0, 0, 0, 'Y', 'N', ''),
  ('HK', '航空模型', 'HK03', '橡筋动力飞机团体', 'N', 'N', '', 'N', 'N', '', 7,
   '每队三人，队员两轮成绩之和计入团体总分。',
   2, 2, 3, '第1轮成绩,第2轮成绩|总成绩', 'cj1+cj2', 'cj11 DESC', 3, 2, 20, 50, 80,
   'Y', 3, 0, 0, 'N', 'N', ''),
  ('JM', '舰船模型', 'JM01', '电动船模竞速', 'N', 'N', '', 'Y', 'N', '', 3,
   '两轮计时，取较快一轮。',
   2, 2, 3, '第1轮用时,第2轮用时|最好用时', 'least(cj1,cj2)', 'cj11 ASC', 1, 3, 20, 50, 80,
   'N', 0, 0, 0, 'Y', 'N', ''),
  ('JM', '舰船模型', 'JM02', '帆船模型绕标', 'N', 'N', '', 'N', 'N', '', 5,
   '一轮绕标，按得分排名。',
   1, 1, 1, '成绩|成绩', 'cj1', 'cj11 DESC', 1, 1, 20, 50, 80,
   'N', 0, 0, 0, 'Y', 'Y', ''),
  ('JM', '舰船模型', 'JM03', '仿真船模团体', 'N', 'N', '', 'Y', 'Y', '请填写同组队员', 7,
   '男女各两人组队，按团体总分排名。',
   2, 1, 3, '制作分,航行分|总分', 'cj1+cj2', 'cj11 DESC', 1, 2, 20, 50, 80,
   'Y', 0, 2, 2, 'N', 'N', ''),
  ('CM', '车辆模型', 'CM01', '四驱车竞速', 'N', 'N', '', 'N', 'N', '', 96,
   '两轮计时，取较快一轮，并列时比较两轮总用时。',
   2, 2, 4, '第1轮用时,第2轮用时|最好用时,总用时', 'least(cj1,cj2)|cj1+cj2', 'cj11 ASC,cj12 ASC', 1, 1, 20, 50, 80,
   'N', 0, 0, 0, 'Y', 'N', ''),
  ('CM', '车辆模型', 'CM02', '遥控越野车', 'Y', 'Y', '请填写遥控器频率', 'N', 'N', '', 448,
   '两轮，每轮计圈数与用时。',
   4, 2, 2, '第1轮圈数,第1轮用时,第2轮圈数,第2轮用时|总圈数,总用时', 'cj1+cj3|cj2+cj4', 'cj11 DESC,cj12 ASC', 2, 1, 20, 50, 80,
   'N', 0, 0, 0, 'Y', 'N', ''),
  ('CM', '车辆模型', 'CM03', '太阳能车团体', 'N', 'N', '', 'N', 'N', '', 448,
   '每队三人，队员成绩之和计入团体。',
   2, 2, 3, '第1轮成绩,第2轮成绩|总成绩', 'cj1+cj2', 'cj11 DESC', 1, 2, 20, 50, 80,
   'Y', 3, 0, 0, 'N', 'N', '');

-- One additional restriction: the two gliders may not both be entered.
INSERT INTO wlh_lbqttj (lbdm, xh, tjxx, tjjg, message) VALUES
  ('HK', 1, 'select count(*) from bmsj_tmp where mxxm in (&HK01&,&HK02&)', 1, '手掷模型滑翔机与遥控滑翔机只能选报其中一项！');

-- Designated units: two linked to unit accounts, one without a link.
INSERT INTO wlh_dddw (dwmc, dwdz, szqy, xxfz, xxdh, jsfz, jsdh, xxjj, user2) VALUES
  ('Velmora第一中学', 'Velmora市学院路1号', '城东区', '张校长', '0571-86010101', '刘建国', '13805710001',
   '学校位于学院路东段，乘1路、15路公交车至学院路站下车。', 'Velmora第一中学|yz01'),
  ('Velmora实验小学', 'Velmora市文华路8号', '城西区', '李校长', '0571-86010202', '陈丽', '13805710002',
   '学校位于文华路与育才街交叉口，乘8路公交车至文华路站下车。', 'Velmora实验小学|sx01'),
  ('Velmora青少年宫', 'Velmora市人民路100号', '城南区', '赵主任', '0571-86010303', '钱老师', '0571-86010304',
   '青少年宫体育馆。', '无');

INSERT INTO wlh_mxjsdw (mxlb, dddw, qzcs, sfcy, jsgg, jsrq, jsbmjz, xxcjlr) VALUES
  ('HK', 'Velmora第一中学', 'Y', 'Y', '航空模型比赛在学校操场举行，请各队8:30前报到。', '2027-04-18 09:00:00', '2027-04-01 17:00:00', ''),
  ('HK', 'Velmora实验小学', 'N', 'Y', '小学组航空模型比赛在学校体育馆举行。', '2027-04-25 09:00:00', '2027-04-08 17:00:00', ''),
  ('HK', 'Velmora青少年宫', 'N', 'N', '', NULL, NULL, ''),
  ('JM', 'Velmora第一中学', 'N', 'Y', '舰船模型比赛在学校游泳池举行。', '2027-05-09 09:00:00', '2027-04-20 17:00:00', ''),
  ('JM', 'Velmora实验小学', 'Y', 'Y', '小学组舰船模型比赛在学校水池举行。', '2027-05-16 09:00:00', '2027-04-27 17:00:00', ''),
  ('CM', 'Velmora第一中学', 'Y', 'Y', '车辆模型比赛在学校体育馆举行，请携带会员证。', '2027-05-23 09:00:00', '2027-05-06 17:00:00', '');

-- Notices.
INSERT INTO wlh_xxb (xh, bt, nr, sq, yxbz) VALUES
  (1, '2026-2027年度模型比赛报名通知', '各会员单位：本年度航空、舰船、车辆模型比赛报名现已开始，请于各定点单位报名截止日期前完成网上报名。', '2026-09-01', 'Y'),
  (2, '车辆模型比赛会员注册说明', '车辆模型比赛实行会员制，报名时须填写运动员身份证号码作为会员号，并按年龄缴纳年度会费。', '2026-09-15', 'Y'),
  (3, '裁判员培训通知', '协会定于2026年12月20日在Velmora青少年宫举办模型裁判员培训，请各单位推荐人员参加。', '2026-12-01', 'Y');

-- Membership fee standards by age, and competition fees.
INSERT INTO wlh_hysfbz (hyxz, hylx, hfbz, bztj) VALUES
  ('个人会员', '学生会员', 50, '/6/7/8/9/10/11/12/13/14/15/16/17/18/'),
  ('个人会员', '成人会员', 100, '/19/20/21/22/23/24/25/26/27/28/29/30/31/32/33/34/35/36/37/38/39/40/41/42/43/44/45/46/47/48/49/50/51/52/53/54/55/56/57/58/59/60/');

INSERT INTO wlh_hyxmsf (sflb, sfxm, sffs, sfje) VALUES
  ('CM', '', 1, 80),
  ('HK', 'HK01', 2, 30),
  ('HK', 'HK02', 2, 40),
  ('HK', 'HK03', 2, 60),
  ('JM', '', 1, 50);

-- Team registrations; csrs and user6 agree with the athlete entries below.
INSERT INTO wlh_bmxxb (yhm, xx, xxdz, yb, lxdh, mxlb, zb, yjcsrs, csrs, user6, dddw, ldxm, lddh, jlxm, jldh,
                       ldbzsrs, ldbzsts, ldgzsrs, ldgzsts, xsbzsrs, xsbzsts, xsgzsrs, xsgzsts, user5) VALUES
  ('yz01',  'Velmora第一中学',      'Velmora市学院路1号',  '310001', '0571-86010001', 'HK', 2,  4, 3, 6, 'Velmora第一中学', '刘建国', '13805710001', '马老师、黄老师', '13805710011', 0, 0, 0, 0, 0, 0, 0, 0, ''),
  ('sx01',  'Velmora实验小学',      'Velmora市文华路8号',  '310002', '0571-86010002', 'HK', 1,  2, 2, 2, 'Velmora实验小学', '陈丽',   '13805710002', '吴老师',         '13805710012', 0, 0, 0, 0, 0, 0, 0, 0, 'Y'),
  ('sx01',  'Velmora实验小学',      'Velmora市文华路8号',  '310002', '0571-86010002', 'JM', 1,  1, 1, 1, 'Velmora实验小学', '陈丽',   '13805710002', '吴老师',         '13805710012', 0, 0, 0, 0, 0, 0, 0, 0, ''),
  ('ez01',  'Velmora第二中学',      'Velmora市江滨路22号', '310003', '0571-86010003', 'JM', 2,  3, 2, 3, 'Velmora第一中学', '王海',   '13805710003', '郑老师',         '13805710013', 1, 1, 0, 0, 1, 1, 1, 1, ''),
  ('qsn01', '城东青少年模型俱乐部', 'Velmora市城东路66号', '310004', '0571-86010004', 'CM', 64, 2, 2, 3, 'Velmora第一中学', '孙涛',   '13805710004', '孙涛',           '13805710004', 0, 0, 0, 0, 0, 0, 0, 0, '');

-- Athlete entries (one row per athlete and event).
INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, hyh, zb, lbdm, mxxm, xmpl, tzbz, fdy, user3, user4) VALUES
  ('yz01',  '张明',   '男', 'HK2026001', '', 2, 'HK', 'HK01', '',     '', '马老师', 1, 0),
  ('yz01',  '张明',   '男', 'HK2026001', '', 2, 'HK', 'HK03', '',     '', '马老师', 1, 0),
  ('yz01',  '李华',   '女', 'HK2026002', '', 2, 'HK', 'HK01', '',     '', '马老师', 2, 0),
  ('yz01',  '李华',   '女', 'HK2026002', '', 2, 'HK', 'HK03', '',     '', '马老师', 2, 0),
  ('yz01',  '王强',   '男', 'HK2026003', '', 2, 'HK', 'HK02', '2.4G', '', '黄老师', 3, 0),
  ('yz01',  '王强',   '男', 'HK2026003', '', 2, 'HK', 'HK03', '',     '', '黄老师', 3, 0),
  ('sx01',  '赵小雨', '女', 'HK2026101', '', 1, 'HK', 'HK01', '',     '', '吴老师', 1, 0),
  ('sx01',  '陈浩',   '男', 'HK2026102', '', 1, 'HK', 'HK01', '',     '', '吴老师', 2, 0),
  ('sx01',  '孙悦',   '女', 'JM2026001', '', 1, 'JM', 'JM01', '',     '', '吴老师', 1, 0),
  ('ez01',  '周杰',   '男', 'JM2026101', '', 2, 'JM', 'JM01', '',     '', '郑老师', 1, 0),
  ('ez01',  '周杰',   '男', 'JM2026101', '', 2, 'JM', 'JM03', '',     '吴敏', '郑老师', 1, 0),
  ('ez01',  '吴敏',   '女', 'JM2026102', '', 2, 'JM', 'JM03', '',     '周杰', '郑老师', 2, 0),
  ('qsn01', '郑宇',   '男', 'CM2026001', '330102200805150011', 64, 'CM', 'CM01', '',     '', '孙涛', 1, 0),
  ('qsn01', '郑宇',   '男', 'CM2026001', '330102200805150011', 64, 'CM', 'CM02', '2.4G', '', '孙涛', 1, 0),
  ('qsn01', '钱琳',   '女', 'CM2026002', '330102200903220028', 64, 'CM', 'CM01', '',     '', '孙涛', 2, 0);

-- Members and their dues for the season's year (ages 19 and 18 in 2027).
INSERT INTO wlh_hyb (hyh, hyxz, sfzh, xm, xb, jg, dw, lxdh, dzyj, qq, zfb, rhrq, user3) VALUES
  ('330102200805150011', '个人会员', '330102200805150011', '郑宇', '男', 'Velmora', '城东青少年模型俱乐部', '13905710021', '', '', '', '2026-10-08 00:00:00', 'qsn01'),
  ('330102200903220028', '个人会员', '330102200903220028', '钱琳', '女', 'Velmora', '城东青少年模型俱乐部', '13905710022', '', '', '', '2026-10-08 00:00:00', 'qsn01');

INSERT INTO wlh_hyjf (hyh, jfnd, jfbz, jfcs, jfje) VALUES
  ('330102200805150011', 2027, 100, 1, 100),
  ('330102200903220028', 2027, 50, 0, 0);

INSERT INTO wlh_hyjfmx (hyh, jfnd, jfrq, jfje, jfyhm, jflb, jfxm, jfbz, user1) VALUES
  ('330102200805150011', 2027, '2026-10-08 15:30:00', 100, 'qsn01', 'CM', 'CM01,CM02', '现金', '');

-- Scores already uploaded for the hand-launched glider.
INSERT INTO wlh_cjb (yhm, lbdm, sfzh, mxxm, xsxm, xb, zb, cj1, cj2, cj3, cj4, cj11, cj12, pm, jjh, jjm, sfyx, scrq, scyh) VALUES
  ('yz01', 'HK', 'HK2026001', 'HK01', '张明',   '男', 2, 45.5, 12.3, 50,   13.1, 95.5, 25.4, 0, 0, '', 'Y', '2026-12-05 10:20:00', 'yz01'),
  ('yz01', 'HK', 'HK2026002', 'HK01', '李华',   '女', 2, 38,   11.8, 42.5, 12.6, 80.5, 24.4, 0, 0, '', 'Y', '2026-12-05 10:20:00', 'yz01'),
  ('sx01', 'HK', 'HK2026101', 'HK01', '赵小雨', '女', 1, 30,   10.5, 33,   11,   63,   21.5, 0, 0, '', 'Y', '2026-12-06 09:40:00', 'sx01'),
  ('sx01', 'HK', 'HK2026102', 'HK01', '陈浩',   '男', 1, 35.5, 11.2, 31,   10.9, 66.5, 22.1, 0, 0, '', 'Y', '2026-12-06 09:40:00', 'sx01');

-- A referee assignment and two products of the purchasing page.
INSERT INTO wlh_cpzc (yhm, xm, zclb, zcfw, zcdw, hzcp1, hzcp2, hzcp3, zcqsrq, zcjsrq, qyf) VALUES
  ('cp01', '周正', 'HK', '航空模型全部项目', 'Velmora第一中学', '', '', '', '2027-04-18', '2027-04-18', 'Y');

INSERT INTO wlh_mxcglb (nocp, cptp, cplj, cpmc, cpcs, cpgg, cpsm, cpdj, sxf, sxrq) VALUES
  ('CP001', '', '', '手掷滑翔机套材', 'Velmora模型器材厂', '轻木机身，适合初学者。', '翼展450毫米', 35, 'Y', '2026-09-10 10:00:00'),
  ('CP002', '', '', '四驱车竞速套装', 'Velmora模型器材厂', '含马达与电池盒。', '1:32', 120, 'Y', '2026-09-10 10:00:00');

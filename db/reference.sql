-- Server data the program only reads: the masks open to each group, the
-- system switches, the version record, the regions and the administrator.

INSERT INTO wlh_zbb (zbdm, syzb) VALUES
  (1,1),(1,3),(1,5),(1,7),(1,9),(1,11),(1,13),(1,15),(1,17),(1,19),(1,21),(1,23),
  (1,25),(1,27),(1,29),(1,31),(2,2),(2,3),(2,6),(2,7),(2,10),(2,11),(2,14),(2,15),
  (2,18),(2,19),(2,22),(2,23),(2,26),(2,27),(2,30),(2,31),(4,4),(4,5),(4,6),(4,7),
  (4,12),(4,13),(4,14),(4,15),(4,20),(4,21),(4,22),(4,23),(4,28),(4,29),(4,30),(4,31),
  (8,8),(8,9),(8,10),(8,11),(8,12),(8,13),(8,14),(8,15),(8,24),(8,25),(8,26),(8,27),
  (8,28),(8,29),(8,30),(8,31),(16,16),(16,17),(16,18),(16,19),(16,20),(16,21),(16,22),(16,23),
  (16,24),(16,25),(16,26),(16,27),(16,28),(16,29),(16,30),(16,31),(32,32),(32,96),(64,64),(64,96),
  (64,192),(64,320),(64,448),(128,128),(128,192),(128,448),(256,256),(256,320),(256,448);

INSERT INTO wlh_qxsz (ID, ckbt, bmkqsj, bmgbsj, yhsq, yhdl, mxbmrs, bmrcx, bz) VALUES
  ('123456', 'Velmora模型运动协会', '2026-01-01 00:00:00', '2027-12-31 23:59:59', 'Y', 'Y', 100, 10, '');

INSERT INTO wlh_bbb (bbh, xzdz, sfqz, bz) VALUES ('1.6', 'http://www.velmora-mxyd.org/download/', 'N', '');

INSERT INTO wlh_qyb (qymc) VALUES ('城东区'), ('城西区'), ('城南区'), ('城北区'), ('高新区'), ('开发区');

-- The administrator; the password is kept as an argon2id hash.
INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, sfsh, sqrq) VALUES
  ('admin', '$argon2id$v=19$m=65536,t=2,p=1$5kvP4Ewj3+ROhiTFhgj3qg$6JMZBM1VXeCIC5NyCrNKsyB52swgJ+xMBEv0ok0P9cY', '3', '系统管理员', 'Velmora模型运动协会', 'Y', '2026-01-01 00:00:00');

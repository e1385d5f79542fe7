-- Tables of the central database (files are UTF-8; tables store GBK); every table is InnoDB.
-- Text columns default to the empty text so that "col<>'Y'" tests treat a
-- column never written as "not Y"; scores stay NULL until they are entered.


CREATE TABLE wlh_yhb (
  yhm   varchar(50)  NOT NULL,
  mm    varchar(255) DEFAULT '',
  yhlx  varchar(2)   DEFAULT '',
  xm    varchar(50)  DEFAULT '',
  xb    varchar(4)   DEFAULT '',
  lxdh  varchar(50)  DEFAULT '',
  gzdw  varchar(100) DEFAULT '',
  dwdz  varchar(200) DEFAULT '',
  dwdh  varchar(50)  DEFAULT '',
  dzyj  varchar(100) DEFAULT '',
  qq    varchar(50)  DEFAULT '',
  sfsh  varchar(2)   DEFAULT '',
  sqrq  datetime     NULL,
  dlrq  datetime     NULL,
  bz    varchar(255) DEFAULT '',
  PRIMARY KEY (yhm)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_qxsz (
  ID      varchar(10)  NOT NULL,
  ckbt    varchar(100) DEFAULT '',
  bmkqsj  datetime     NULL,
  bmgbsj  datetime     NULL,
  yhsq    varchar(2)   DEFAULT '',
  yhdl    varchar(2)   DEFAULT '',
  mxbmrs  int          DEFAULT 0,
  bmrcx   int          DEFAULT 0,
  bz      varchar(255) DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_bbb (
  bbh   varchar(20)  DEFAULT '',
  xzdz  varchar(255) DEFAULT '',
  sfqz  varchar(2)   DEFAULT '',
  bz    varchar(255) DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_xxb (
  xh    int          NOT NULL,
  bt    varchar(200) DEFAULT '',
  nr    text         NULL,
  sq    varchar(50)  DEFAULT '',
  yxbz  varchar(2)   DEFAULT '',
  PRIMARY KEY (xh)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_mxlb (
  lbdm    varchar(20)  NOT NULL,
  lbmc    varchar(100) DEFAULT '',
  sfqy    varchar(2)   DEFAULT '',
  qsrq    date         NULL,
  jsrq    date         NULL,
  zdxzxm  int          DEFAULT 0,
  hyz     varchar(2)   DEFAULT '',
  scrq    date         NULL,
  PRIMARY KEY (lbdm)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE cms_mxlb (
  mxlb   varchar(20)  NOT NULL,
  lbsm   varchar(100) DEFAULT '',
  sfxs   varchar(2)   DEFAULT '',
  zcsxx  int          DEFAULT 0,
  zcsrs  int          DEFAULT 0,
  zcsxs  int          DEFAULT 0,
  PRIMARY KEY (mxlb)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_mxxm (
  lbdm    varchar(20)  NOT NULL,
  lbmc    varchar(100) DEFAULT '',
  mxxm    varchar(20)  NOT NULL,
  xmmc    varchar(100) DEFAULT '',
  xmpl    varchar(2)   DEFAULT '',
  plqz    varchar(2)   DEFAULT '',
  plqzts  varchar(200) DEFAULT '',
  tzbz    varchar(2)   DEFAULT '',
  tzqz    varchar(2)   DEFAULT '',
  tzqzts  varchar(200) DEFAULT '',
  xmdyzb  int          DEFAULT 0,
  bz      text         NULL,
  cjs     int          DEFAULT 0,
  lc      int          DEFAULT 0,
  lrfs    int          DEFAULT 0,
  cjbt    varchar(255) DEFAULT '',
  cjgs    varchar(1000) DEFAULT '',
  pmfs    varchar(255) DEFAULT '',
  pmfs1   int          DEFAULT 0,
  pmfs2   int          DEFAULT 0,
  jjbl1   float        DEFAULT 0,
  jjbl2   float        DEFAULT 0,
  jjbl3   float        DEFAULT 0,
  sftt    varchar(2)   DEFAULT '',
  hhtt    int          DEFAULT 0,
  boytt   int          DEFAULT 0,
  girltt  int          DEFAULT 0,
  ljxzxm  varchar(2)   DEFAULT '',
  user1   varchar(2)   DEFAULT '',
  user2   varchar(100) DEFAULT '',
  PRIMARY KEY (lbdm, mxxm)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_zbb (
  zbdm  int NOT NULL,
  syzb  int NOT NULL,
  PRIMARY KEY (zbdm, syzb)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_lbqttj (
  lbdm     varchar(20)  NOT NULL,
  xh       int          NOT NULL,
  tjxx     text         NULL,
  tjjg     int          DEFAULT 0,
  message  varchar(255) DEFAULT '',
  PRIMARY KEY (lbdm, xh)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_qyb (
  qymc  varchar(50) NOT NULL,
  PRIMARY KEY (qymc)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_dddw (
  dwmc   varchar(100) NOT NULL,
  dwdz   varchar(200) DEFAULT '',
  szqy   varchar(50)  DEFAULT '',
  xxfz   varchar(50)  DEFAULT '',
  xxdh   varchar(50)  DEFAULT '',
  jsfz   varchar(50)  DEFAULT '',
  jsdh   varchar(50)  DEFAULT '',
  xxjj   text         NULL,
  user2  varchar(200) NULL,
  PRIMARY KEY (dwmc)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_mxjsdw (
  mxlb    varchar(20)  NOT NULL,
  dddw    varchar(100) NOT NULL,
  qzcs    varchar(2)   DEFAULT '',
  sfcy    varchar(2)   DEFAULT '',
  jsgg    text         NULL,
  jsrq    datetime     NULL,
  jsbmjz  datetime     NULL,
  xxcjlr  varchar(2)   DEFAULT '',
  PRIMARY KEY (mxlb, dddw)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_bmxxb (
  yhm      varchar(50)  NOT NULL,
  xx       varchar(100) DEFAULT '',
  xxdz     varchar(200) DEFAULT '',
  yb       varchar(20)  DEFAULT '',
  lxdh     varchar(50)  DEFAULT '',
  mxlb     varchar(20)  NOT NULL,
  zb       int          DEFAULT 0,
  yjcsrs   int          DEFAULT 0,
  csrs     int          DEFAULT 0,
  user6    int          DEFAULT 0,
  dddw     varchar(100) DEFAULT '',
  ldxm     varchar(100) DEFAULT '',
  lddh     varchar(50)  DEFAULT '',
  jlxm     varchar(200) DEFAULT '',
  jldh     varchar(50)  DEFAULT '',
  ldbzsrs  int          DEFAULT 0,
  ldbzsts  int          DEFAULT 0,
  ldgzsrs  int          DEFAULT 0,
  ldgzsts  int          DEFAULT 0,
  xsbzsrs  int          DEFAULT 0,
  xsbzsts  int          DEFAULT 0,
  xsgzsrs  int          DEFAULT 0,
  xsgzsts  int          DEFAULT 0,
  user5    varchar(2)   DEFAULT '',
  user1    varchar(100) DEFAULT '',
  user2    varchar(100) DEFAULT '',
  user3    int          DEFAULT 0,
  user4    varchar(100) DEFAULT '',
  PRIMARY KEY (yhm, mxlb),
  KEY bmxxb_mxlb (mxlb, dddw)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_xsbm (
  yhm    varchar(50)  NOT NULL,
  xsxm   varchar(50)  DEFAULT '',
  xb     varchar(4)   DEFAULT '',
  sfzh   varchar(50)  NOT NULL,
  hyh    varchar(30)  DEFAULT '',
  zb     int          DEFAULT 0,
  lbdm   varchar(20)  NOT NULL,
  mxxm   varchar(20)  NOT NULL,
  xmpl   varchar(200) DEFAULT '',
  tzbz   varchar(200) DEFAULT '',
  fdy    varchar(100) DEFAULT '',
  user3  int          DEFAULT 0,
  user4  int          DEFAULT 0,
  user1  varchar(100) DEFAULT '',
  user2  varchar(100) DEFAULT '',
  PRIMARY KEY (yhm, lbdm, sfzh, mxxm),
  KEY xsbm_category (lbdm, sfzh),
  KEY xsbm_event (lbdm, mxxm),
  KEY xsbm_member (lbdm, hyh),
  KEY xsbm_hyh (hyh)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_cjb (
  yhm    varchar(50)  NOT NULL,
  lbdm   varchar(20)  NOT NULL,
  sfzh   varchar(50)  NOT NULL,
  mxxm   varchar(20)  NOT NULL,
  xsxm   varchar(50)  DEFAULT '',
  xb     varchar(4)   DEFAULT '',
  zb     int          DEFAULT 0,
  cj1 float NULL, cj2 float NULL, cj3 float NULL, cj4 float NULL, cj5 float NULL,
  cj6 float NULL, cj7 float NULL, cj8 float NULL, cj9 float NULL, cj10 float NULL,
  cj11 float NULL, cj12 float NULL, cj13 float NULL, cj14 float NULL, cj15 float NULL,
  cj16 float NULL,
  pm     int          DEFAULT 0,
  jjh    int          DEFAULT 0,
  jjm    varchar(20)  DEFAULT '',
  sfyx   varchar(2)   DEFAULT '',
  scrq   datetime     NULL,
  scyh   varchar(50)  DEFAULT '',
  ttpm   int          DEFAULT 0,
  ttcj1 float NULL, ttcj2 float NULL, ttcj3 float NULL,
  ttcj4 float NULL, ttcj5 float NULL, ttcj6 float NULL,
  ttmch  int          DEFAULT 0,
  ttmc   int          DEFAULT 0,
  ttjj   varchar(20)  DEFAULT '',
  ttjjh  int          DEFAULT 0,
  PRIMARY KEY (yhm, lbdm, sfzh, mxxm),
  KEY cjb_event (lbdm, mxxm)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_hyb (
  hyh    varchar(30)  NOT NULL,
  hyxz   varchar(50)  DEFAULT '',
  sfzh   varchar(30)  DEFAULT '',
  xm     varchar(50)  DEFAULT '',
  xb     varchar(4)   DEFAULT '',
  jg     varchar(100) DEFAULT '',
  dw     varchar(100) DEFAULT '',
  lxdh   varchar(50)  DEFAULT '',
  dzyj   varchar(100) DEFAULT '',
  qq     varchar(50)  DEFAULT '',
  zfb    varchar(100) DEFAULT '',
  rhrq   datetime     NULL,
  user3  varchar(50)  DEFAULT '',
  PRIMARY KEY (hyh),
  KEY hyb_owner (user3)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_hyjf (
  hyh   varchar(30) NOT NULL,
  jfnd  int         NOT NULL,
  jfbz  float       DEFAULT 0,
  jfcs  int         DEFAULT 0,
  jfje  float       DEFAULT 0,
  PRIMARY KEY (hyh, jfnd)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_hyjfmx (
  hyh    varchar(30)  DEFAULT '',
  jfnd   int          DEFAULT 0,
  jfrq   datetime     NULL,
  jfje   float        DEFAULT 0,
  jfyhm  varchar(50)  DEFAULT '',
  jflb   varchar(20)  DEFAULT '',
  jfxm   varchar(255) DEFAULT '',
  jfbz   varchar(20)  DEFAULT '',
  user1  varchar(100) DEFAULT '',
  KEY hyjfmx_member (hyh, jflb),
  KEY hyjfmx_category (jflb, hyh, jfnd)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_hysfbz (
  hyxz  varchar(50)  NOT NULL,
  hylx  varchar(50)  NOT NULL,
  hfbz  float        DEFAULT 0,
  bztj  varchar(500) DEFAULT '',
  PRIMARY KEY (hyxz, hylx)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_hyxmsf (
  sflb  varchar(20) NOT NULL,
  sfxm  varchar(20) NOT NULL DEFAULT '',
  sffs  int         DEFAULT 0,
  sfje  float       DEFAULT 0,
  PRIMARY KEY (sflb, sfxm)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_mxcglb (
  nocp  varchar(50)  NOT NULL,
  cptp  varchar(255) DEFAULT '',
  cplj  varchar(255) DEFAULT '',
  cpmc  varchar(100) DEFAULT '',
  cpcs  varchar(100) DEFAULT '',
  cpgg  text         NULL,
  cpsm  text         NULL,
  cpdj  float        DEFAULT 0,
  sxf   varchar(2)   DEFAULT '',
  sxrq  datetime     NULL,
  PRIMARY KEY (nocp)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE wlh_cpzc (
  yhm     varchar(50)  NOT NULL,
  xm      varchar(50)  DEFAULT '',
  zclb    varchar(20)  NOT NULL,
  zcfw    varchar(100) DEFAULT '',
  zcdw    varchar(100) NOT NULL,
  hzcp1   varchar(50)  DEFAULT '',
  hzcp2   varchar(50)  DEFAULT '',
  hzcp3   varchar(50)  DEFAULT '',
  zcqsrq  date         NULL,
  zcjsrq  date         NULL,
  qyf     varchar(2)   DEFAULT '',
  PRIMARY KEY (yhm, zclb, zcdw)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

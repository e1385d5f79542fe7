#pragma once
// A small association for the score entry tests: one designated unit with two
// schools registered in category C1, a third school registered elsewhere, and
// events for each entry mode and score count.

#include <QString>

namespace ScoringFixture {

inline const char* kUnit = "一号定点";

inline QString Base()
{
    return QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz,scrq) VALUES "
        "('C1','航空模型','Y','2026-01-01','2026-12-31',3,'N','2026-02-01'),"
        "('C0','车辆模型','Y','2026-01-01','2026-12-31',3,'N','2026-01-01'),"
        "('C9','停用类别','N','2026-01-01','2026-12-31',3,'N','2025-01-01');"
        "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,lc,lrfs,cjbt) VALUES "
        "('C1','E1','单项一',1,1,1,'飞行时间|成绩'),"
        "('C1','E3','三项',3,1,1,'第一,第二,第三|总分'),"
        "('C1','E5','五项',5,1,3,'a1,a2,a3,a4,a5|z'),"
        "('C1','E6','竞速',6,3,2,'圈1,用时1,圈2,用时2,圈3,用时3|总'),"
        "('C1','EA','十项',10,1,4,'s1,s2,s3,s4,s5,s6,s7,s8,s9,s10|t'),"
        "('C1','EZ','无人项目',2,1,1,'x,y|z');"
        "INSERT INTO wlh_dddw (dwmc,user2) VALUES ('一号定点','一中|ua'),('二号定点','别校|ub');"
        "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,dddw) VALUES "
        "('u1','一中','C1',1,'一号定点'),('u2','二中','C1',2,'一号定点'),"
        "('u3','三中','C1',1,'二号定点');"
        "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user4) VALUES "
        "('u1','张三','男','001',1,'C1','E3',2),('u1','李四','女','002',1,'C1','E3',1),"
        "('u2','王五','男','003',2,'C1','E3',0),('u3','外校','男','009',1,'C1','E3',1),"
        "('u1','张三','男','001',1,'C1','E1',0),('u2','王五','男','003',2,'C1','E1',0),"
        "('u1','张三','男','001',1,'C1','E5',0),('u1','李四','女','002',1,'C1','E5',0),"
        "('u1','张三','男','001',1,'C1','E6',0),('u1','李四','女','002',1,'C1','E6',0),"
        "('u1','张三','男','001',1,'C1','EA',0);");
}

// Score rows: 李四's E3 scores are stored; 李四's E5 row holds only cj1 (a
// console round); 张三's E5 row was inserted by the console but never updated.
inline QString Scores()
{
    return QStringLiteral(
        "DELETE FROM wlh_cjb;"
        "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,cj2,cj3,sfyx) VALUES "
        "('u1','C1','002','E3','李四','女',1,7,8.5,9,'Y');"
        "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,sfyx) VALUES "
        "('u1','C1','002','E5','李四','女',1,6,'Y'),"
        "('u1','C1','001','E5','张三','男',1,NULL,'N');");
}

}

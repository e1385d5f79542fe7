// Team statistics and team ranking on a small fixture worked out by hand.
#include "common/db/session.h"
#include "ranking/team_ranking.h"
#include "tests/support/testdb.h"

#include <QTest>

namespace {

// TM: mixed teams of three in cj11 order. TS: teams by sex, two men and one
// woman, best places first. TI: mixed teams of three, nobody complete.
const char* const Fixture = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('T','海模','Y','2026-01-01');
INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,pmfs,sftt,hhtt,boytt,girltt) VALUES
 ('T','TM','混合团体','cj11 desc','Y',3,0,0),
 ('T','TS','男女团体','cj11 desc','Y',0,2,1),
 ('T','TI','不满员','cj11 desc','Y',3,0,0),
 ('T','TN','个人赛','cj11 desc','N',3,0,0);
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,cj12,pm,sfyx) VALUES
 ('p1','T','TM','e1','男',1,90,1,2,'Y'),('p1','T','TM','e2','女',1,80,2,4,'Y'),
 ('p1','T','TM','e3','男',1,70,3,6,'Y'),('p1','T','TM','e4','男',1,60,4,8,'Y'),
 ('p2','T','TM','f1','男',1,95,NULL,1,'Y'),('p2','T','TM','f2','女',1,75,NULL,5,'Y'),
 ('p2','T','TM','f3','男',1,65,NULL,7,'Y'),
 ('p3','T','TM','g1','男',1,85,NULL,3,'Y'),('p3','T','TM','g2','男',1,50,NULL,9,'Y'),
 ('p1','T','TM','h1','男',2,30,NULL,1,'Y'),('p1','T','TM','h2','男',2,29,NULL,2,'Y'),
 ('p1','T','TM','h3','男',2,28,NULL,3,'Y'),
 ('p2','T','TM','i1','男',2,27,NULL,4,'Y'),('p2','T','TM','i2','男',2,26,NULL,5,'Y'),
 ('p2','T','TM','i3','男',2,25,NULL,6,'Y'),
 ('p3','T','TM','j1','男',2,24,NULL,7,'Y'),('p3','T','TM','j2','男',2,23,NULL,8,'Y'),
 ('p3','T','TM','j3','男',2,22,NULL,9,'Y'),
 ('p4','T','TM','k1','男',2,21,NULL,10,'Y'),('p4','T','TM','k2','男',2,20,NULL,11,'Y'),
 ('p4','T','TM','k3','男',2,19,NULL,12,'Y'),
 ('p5','T','TM','l1','男',2,18,NULL,13,'Y'),('p5','T','TM','l2','男',2,17,NULL,14,'Y'),
 ('p5','T','TM','l3','男',2,16,NULL,15,'Y'),
 ('p2','T','TM','m1','女',4,10,NULL,1,'Y'),('p2','T','TM','m2','女',4,9,NULL,2,'Y'),
 ('p2','T','TM','m3','女',4,8,NULL,3,'Y'),
 ('p1','T','TS','s1','男',1,7,NULL,3,'Y'),('p1','T','TS','s2','男',1,9,NULL,1,'Y'),
 ('p1','T','TS','s3','男',1,5,NULL,5,'Y'),('p1','T','TS','s4','女',1,8,NULL,2,'Y'),
 ('p1','T','TS','s5','女',1,6,NULL,4,'Y'),
 ('p2','T','TS','t1','男',1,4,NULL,6,'Y'),('p2','T','TS','t2','男',1,3,NULL,7,'Y'),
 ('p3','T','TS','u1','男',1,NULL,NULL,0,'N'),('p3','T','TS','u2','男',1,2,NULL,8,'Y'),
 ('p3','T','TS','u3','男',1,1,NULL,9,'Y'),('p3','T','TS','u4','女',1,1,NULL,10,'Y'),
 ('p1','T','TI','v1','男',1,9,NULL,1,'Y'),('p1','T','TI','v2','男',1,8,NULL,2,'Y'),
 ('p2','T','TI','w1','男',1,7,NULL,3,'Y');
)SQL";

QStringList teamRows(const QString& event)
{
    return TestDb::Rows("select concat_ws(':',sfzh,ttpm,ifnull(ttcj1,'-'),ifnull(ttcj2,'-'),ttmch,ttmc,ttjj,ttjjh) "
                        "from wlh_cjb where mxxm='" + event + "' order by sfzh");
}

TeamTotalsResult totals(const QString& event)
{
    const TeamEventDefinition d = ReadTeamEventDefinition("T", event);
    return ComputeTeamTotals("T", event, d.hhtt, d.boytt, d.girltt, d.pmfs);
}

}

class TestTeamRanking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("team_ranking"), {QString::fromUtf8(Fixture)})); }
    void cleanupTestCase() { TestDb::Close(); }

    void readsTheTeamDefinition()
    {
        const TeamEventDefinition d = ReadTeamEventDefinition("T", "TS");
        QCOMPARE(d.sftt, QStringLiteral("Y"));
        QCOMPARE(d.hhtt, 0);
        QCOMPARE(d.boytt, 2);
        QCOMPARE(d.girltt, 1);
        QCOMPARE(d.pmfs, QStringLiteral("cj11 desc"));
        QCOMPARE(ReadTeamEventDefinition("T", "TN").sftt, QStringLiteral("N"));
    }

    void mixedTeamsThenTheirPlaces()
    {
        TeamTotalsResult t = totals("TM");
        QVERIFY2(t.ok, qPrintable(t.error));
        // Group 1: p1, p2; group 2: p1..p5; group 4: p2. p3 of group 1 has two rows only.
        QCOMPARE(t.teams, 8);
        TeamRankingResult r = RankEventTeams("T", "TM");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.updated, 8);
        QCOMPARE(r.teamRows, 24);
        // Members by cj11: e1, e2, e3 (sum 240, places 2+4+6); e4 stays out.
        // Group 1: p1 12 -> 1st, p2 13 -> 2nd (n = 2). Group 2 (n = 5):
        // 1 / 2-3 / 4-5. Group 4: one team, first award.
        QCOMPARE(teamRows("TM"), (QStringList{
            "e1:1:240:6:12:1:一等奖:1", "e2:2:240:6:12:1:一等奖:1", "e3:3:240:6:12:1:一等奖:1",
            "e4:0:0:0:0:0::0",
            "f1:1:235:-:13:2:二等奖:2", "f2:2:235:-:13:2:二等奖:2", "f3:3:235:-:13:2:二等奖:2",
            "g1:1:0:0:0:0::0", "g2:2:0:0:0:0::0",
            "h1:1:87:-:6:1:一等奖:1", "h2:2:87:-:6:1:一等奖:1", "h3:3:87:-:6:1:一等奖:1",
            "i1:1:78:-:15:2:二等奖:2", "i2:2:78:-:15:2:二等奖:2", "i3:3:78:-:15:2:二等奖:2",
            "j1:1:69:-:24:3:二等奖:2", "j2:2:69:-:24:3:二等奖:2", "j3:3:69:-:24:3:二等奖:2",
            "k1:1:60:-:33:4:三等奖:3", "k2:2:60:-:33:4:三等奖:3", "k3:3:60:-:33:4:三等奖:3",
            "l1:1:51:-:42:5:三等奖:3", "l2:2:51:-:42:5:三等奖:3", "l3:3:51:-:42:5:三等奖:3",
            "m1:1:27:-:6:1:一等奖:1", "m2:2:27:-:6:1:一等奖:1", "m3:3:27:-:6:1:一等奖:1"}));
    }

    void recountChoosesTheNewMembersOnly()
    {
        // e4 becomes p1's best athlete: the members are now e4, e1, e2; e3
        // must not stay marked from the first count (the team would look
        // incomplete and keep its old sums).
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET cj11=99 WHERE sfzh='e4';"));
        const TeamTotalsResult t = totals("TM");
        QVERIFY(t.ok);
        QCOMPARE(t.teams, 8);
        QCOMPARE(TestDb::Rows("select concat_ws(':',sfzh,ttpm,ttcj1,ttcj2,ttmch,ttmc) from wlh_cjb "
                              "where mxxm='TM' and yhm='p1' and zb=1 order by sfzh"),
                 (QStringList{"e1:2:269:7:14:0", "e2:3:269:7:14:0", "e3:0:0:0:0:0", "e4:1:269:7:14:0"}));
        // Ranked again, p2 (13) now comes before p1 (14) in group 1.
        QVERIFY(RankEventTeams("T", "TM").ok);
        QCOMPARE(TestDb::Rows("select distinct concat_ws(':',yhm,ttmch,ttmc,ttjj) from wlh_cjb "
                              "where mxxm='TM' and zb=1 and ttmch<>0 order by yhm"),
                 (QStringList{"p1:14:2:二等奖", "p2:13:1:一等奖"}));
    }

    void teamsBySex()
    {
        const TeamTotalsResult t = totals("TS");
        QVERIFY(t.ok);
        QCOMPARE(t.teams, 2);
        QVERIFY(RankEventTeams("T", "TS").ok);
        // p1: men s2 (1), s1 (3); woman s4 (2): sum 6, cj11 9+7+8.
        // p2: two men, no woman: incomplete. p3: the unranked u1 (place 0)
        // comes first among the men; with u2 (8) and u4 (10) the sum is 18.
        QCOMPARE(teamRows("TS"), (QStringList{
            "s1:2:24:-:6:1:一等奖:1", "s2:1:24:-:6:1:一等奖:1", "s3:0:0:0:0:0::0",
            "s4:1:24:-:6:1:一等奖:1", "s5:0:0:0:0:0::0",
            "t1:1:0:0:0:0::0", "t2:2:0:0:0:0::0",
            "u1:1:3:-:18:2:二等奖:2", "u2:2:3:-:18:2:二等奖:2", "u3:0:0:0:0:0::0",
            "u4:1:3:-:18:2:二等奖:2"}));
    }

    void incompleteTeamsOnly()
    {
        const TeamTotalsResult t = totals("TI");
        QVERIFY(t.ok);
        QCOMPARE(t.teams, 0);
        // Both rows of p1 are marked but two of three is no team.
        QCOMPARE(teamRows("TI"), (QStringList{"v1:1:0:0:0:0::0", "v2:2:0:0:0:0::0", "w1:1:0:0:0:0::0"}));
        const TeamRankingResult r = RankEventTeams("T", "TI");
        QVERIFY(r.ok);
        QCOMPARE(r.teamRows, 0);
        QCOMPARE(r.updated, 0);
    }

    // A mixed team takes its members in the order the list shows: q1's
    // 21.900001 is stored a FLOAT step above 21.9 but shows as 21.9, so the
    // second sort item puts q2 and q3 first. A comment ending the order
    // text does not swallow the rest of the statement.
    void mixedTeamMembersByTheShownOrder()
    {
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,pmfs,sftt,hhtt,boytt,girltt) VALUES "
            " ('T','TV','显示','cj11 desc,cj12 desc -- 总分优先','Y',2,0,0);"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,cj12,pm,sfyx) VALUES "
            " ('p1','T','TV','q1','男',1,21.900001,1,1,'Y'),('p1','T','TV','q2','男',1,21.9,5,2,'Y'),"
            " ('p1','T','TV','q3','女',1,21.9,3,3,'Y');"));
        const TeamTotalsResult t = totals("TV");
        QVERIFY2(t.ok, qPrintable(t.error));
        QCOMPARE(t.teams, 1);
        QCOMPARE(TestDb::Rows("select concat_ws(':',sfzh,ttpm) from wlh_cjb where mxxm='TV' order by sfzh"),
                 (QStringList{"q1:0", "q2:1", "q3:2"}));
    }

    // Members the order puts level are taken by account and number, the
    // same ones on every count of unchanged rows: t03 (7.3+7.3+7.3) and t04
    // (7+7+7.9) both show 21.9, stored a step apart; x2 and x3 of a team by
    // sex share a place, and so do y1 and y2. An order naming a column
    // position (3: cj11, as in the event ranking's read) takes the rows by
    // that column: 9 and 7 of 7, 5, 9.
    void membersByTheOrderThenAccountAndNumber_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("members");   // sfzh:ttpm:ttcj1
        QTest::newRow("mixed, shown alike") << "TT" << QStringList{"t01:1:72.9", "t02:2:72.9", "t03:3:72.9"};
        QTest::newRow("mixed, column position") << "TP" << QStringList{"n1:2:16", "n3:1:16"};
        QTest::newRow("by sex, places shared") << "TB" << QStringList{"x1:1:24", "x2:2:24", "y1:1:24"};
    }
    void membersByTheOrderThenAccountAndNumber()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, members);
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_mxxm WHERE mxxm IN ('TT','TP','TB');DELETE FROM wlh_cjb WHERE mxxm IN ('TT','TP','TB');"
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,pmfs,sftt,hhtt,boytt,girltt) VALUES "
            " ('T','TT','同分','cj11 desc','Y',3,0,0),('T','TP','位置','3 desc','Y',2,0,0),"
            " ('T','TB','同名次','cj11 desc','Y',0,2,1);"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,cj2,cj3,pm,sfyx) VALUES "
            " ('p1','T','TT','t01','男',1,9,9,9,1,'Y'),('p1','T','TT','t02','男',1,8,8,8,2,'Y'),"
            " ('p1','T','TT','t03','男',1,7.3,7.3,7.3,3,'Y'),('p1','T','TT','t04','女',1,7,7,7.9,3,'Y'),"
            " ('p1','T','TT','t05','男',1,5,5,5,5,'Y'),"
            " ('p1','T','TP','n1','男',1,7,0,0,2,'Y'),('p1','T','TP','n2','男',1,5,0,0,3,'Y'),"
            " ('p1','T','TP','n3','男',1,9,0,0,1,'Y'),"
            " ('p1','T','TB','x1','男',1,9,0,0,1,'Y'),('p1','T','TB','x2','男',1,7,0,0,3,'Y'),"
            " ('p1','T','TB','x3','男',1,7,0,0,3,'Y'),('p1','T','TB','y1','女',1,8,0,0,2,'Y'),"
            " ('p1','T','TB','y2','女',1,8,0,0,2,'Y');"
            "UPDATE wlh_cjb SET cj11=cj1+cj2+cj3 WHERE mxxm IN ('TT','TP','TB');"));
        QCOMPARE(TestDb::Rows("select cast(cj11 as char) from wlh_cjb where sfzh in ('t03','t04') order by sfzh"),
                 (QStringList{"21.9", "21.9"}));
        for (int press = 1; press <= 10; ++press) {
            const TeamTotalsResult t = totals(event);
            QVERIFY2(t.ok, qPrintable(t.error));
            QCOMPARE(t.teams, 1);
            QCOMPARE(TestDb::Rows("select concat_ws(':',sfzh,ttpm,ttcj1) from wlh_cjb where mxxm='" + event
                                  + "' and ttpm>0 order by sfzh"),
                     members);
        }
    }

    void failuresLeaveThePreviousTeamValues()
    {
        const QStringList before = teamRows("TM");
        // The sums of one team refused after the fresh start and the members
        // were written: everything rolls back.
        QVERIFY(TestDb::RunScript(
            "CREATE TRIGGER refuse_sum BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
            "IF NEW.sfzh='h1' AND NEW.ttmch>0 AND NEW.ttmch<>OLD.ttmch THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF;"));
        const TeamTotalsResult t = totals("TM");
        QVERIFY(!t.ok);
        QCOMPARE(t.teams, 0);
        QVERIFY(t.error.contains("refused"));
        QCOMPARE(teamRows("TM"), before);
        QVERIFY(TestDb::RunScript("DROP TRIGGER refuse_sum;"));

        // A refused team place: earlier places stand.
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET ttmc=99 WHERE mxxm='TM' AND zb=2;"
                                  "CREATE TRIGGER refuse_place BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
                                  "IF NEW.sfzh='l3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF;"));
        const TeamRankingResult r = RankEventTeams("T", "TM");
        QVERIFY(!r.ok);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='TM' and zb=2 and ttmc=99"),
                 QStringLiteral("15"));
        QVERIFY(TestDb::RunScript("DROP TRIGGER refuse_place;"));
    }
};

QTEST_GUILESS_MAIN(TestTeamRanking)
#include "test_team_ranking.moc"

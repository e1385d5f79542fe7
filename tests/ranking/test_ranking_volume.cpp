// A full-size event: 2,000 score rows of 100 units ranked per school, and
// their teams, in a bounded number of statements and round trips (no round
// trip per row, the reads together and the writes together).
#include "common/db/session.h"
#include "ranking/event_ranking.h"
#include "ranking/team_ranking.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QTest>

class TestRankingVolume : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString sql = "INSERT INTO wlh_mxlb (lbdm,lbmc,scrq) VALUES ('V','大赛','2026-01-01');"
                      "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3,sftt,hhtt,boytt,girltt) "
                      "VALUES ('V','V1','大项','cj11 desc',3,1,10,30,60,'Y',0,2,2);"
                      "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ";
        for (int u = 0; u < 100; ++u)
            sql += QStringLiteral("%1('v%2','V','学校%2','单位%3',1)").arg(u ? "," : "").arg(u).arg(u % 7);
        sql += ";INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,sfyx) VALUES ";
        for (int i = 0; i < 2000; ++i)
            sql += QStringLiteral("%1('v%2','V','V1','s%3','%4',%5,%6,'Y')")
                       .arg(i ? "," : "")
                       .arg(i % 100)
                       .arg(i)
                       .arg((i / 100) % 2 ? "男" : "女")
                       .arg((i / 100) % 3 ? 1 : 2)
                       .arg((i * 37) % 500);
        QVERIFY(TestDb::Create(QStringLiteral("ranking_volume"), {sql + ";"}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void rankingAndTeamsInFewStatements()
    {
        QElapsedTimer timer;
        timer.start();
        std::uint64_t before = DbStatementCount();
        std::uint64_t trips = DbRoundTripCount();
        const EventRankingResult r = RankEventEntries("V", "V1", "cj11 desc", 3, 1);
        const std::uint64_t rankingStatements = DbStatementCount() - before;
        // The definition and the rows in ranking order; the places with the commit.
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        const qint64 rankingMs = timer.restart();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.updated, 2000);
        QVERIFY2(rankingStatements <= 10, qPrintable(QString::number(rankingStatements)));
        // Every row got a place, and each partition starts at place 1: one
        // place-1 row per school, group and sex that has rows.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where pm=0"), QStringLiteral("0"));
        QCOMPARE(TestDb::Scalar("select count(*) from (select distinct yhm,zb,xb from wlh_cjb) p"),
                 TestDb::Scalar("select count(*) from (select distinct yhm,zb,xb from wlh_cjb where pm=1) p"));

        before = DbStatementCount();
        trips = DbRoundTripCount();
        const TeamTotalsResult t = ComputeTeamTotals("V", "V1", 0, 2, 2, "cj11 desc");
        // The team totals' whole transaction in one round trip.
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        trips = DbRoundTripCount();
        const TeamRankingResult tr = RankEventTeams("V", "V1");
        // The teams read; their places written with the commit.
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        const std::uint64_t teamStatements = DbStatementCount() - before;
        const qint64 teamMs = timer.elapsed();
        QVERIFY(t.ok && tr.ok);
        // Each unit has 13 rows in group 1 and 7 in group 2 (4 women, 3 men):
        // a complete team in both groups.
        QCOMPARE(t.teams, 200);
        QCOMPARE(tr.updated, 200);
        QVERIFY2(teamStatements <= 16, qPrintable(QString::number(teamStatements)));
        qInfo("ranking 2000 rows: %lld ms, %llu statements; teams: %lld ms, %llu statements", rankingMs,
              (unsigned long long)rankingStatements, teamMs, (unsigned long long)teamStatements);
    }
};

QTEST_GUILESS_MAIN(TestRankingVolume)
#include "test_ranking_volume.moc"

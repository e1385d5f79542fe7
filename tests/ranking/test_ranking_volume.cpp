// A full-size event: 2,000 score rows of 100 units ranked per school, and
// their teams, in a bounded number of statements and round trips (no round
// trip per row, the reads together and the writes together).
#include "common/competition/event_definition.h"
#include "common/db/session.h"
#include "ranking/event_ranking.h"
#include "ranking/team_ranking.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <algorithm>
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

    // The button (the server works out the places) against the ranking by
    // the same order chosen (the program works them out), side by side,
    // for the fields where the server's computation once grew with the
    // square of a run of equal rows: rows without a composite score (before
    // 统计综合成绩) are one such run, and so are rows that all show the same
    // total. The server's rows read by the button's update grow with the
    // field, not with its square; its time stays near the other ranking's.
    void buttonAsFastAsTheChosenOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("composite");   // cj11 of row i ("" none)
        QTest::addColumn<int>("partition");
        QTest::newRow("20,000 rows before the composite scores") << 20000 << "" << 2;
        QTest::newRow("2,000 rows in one partition without composite") << 2000 << "" << 3;
        QTest::newRow("2,000 rows all showing equal") << 2000 << "9.95" << 3;
    }
    void buttonAsFastAsTheChosenOrder()
    {
        QFETCH(int, rows);
        QFETCH(QString, composite);
        QFETCH(int, partition);
        // The rows read by the button's update of `n` rows.
        auto fill = [&](int n) {
            QString sql = "DELETE FROM wlh_cjb WHERE mxxm='V2';DELETE FROM wlh_mxxm WHERE mxxm='V2';"
                          "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) "
                          "VALUES ('V','V2','大场','1','成绩|总分','cj1','cj11 desc',1," + QString::number(partition)
                          + ",10,30,60);INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,cj11,sfyx) VALUES ";
            for (int i = 0; i < n; ++i)
                sql += QStringLiteral("%1('v%2','V','V2','t%3','男',%4,%5,%6,'Y')")
                           .arg(i ? "," : "")
                           .arg(i % 100)
                           .arg(i, 5, 10, QLatin1Char('0'))
                           .arg(1 + i % 3)
                           .arg(i % 50)
                           .arg(composite.isEmpty() ? QStringLiteral("NULL")
                                                    : (i % 2 ? composite : composite + "0001"));
            return TestDb::RunScript(sql + ";");
        };
        auto rowsRead = [] {
            return TestDb::ScalarOn(Session::DbConnection,
                                    "select sum(variable_value) from information_schema.session_status where "
                                    "variable_name in ('HANDLER_READ_RND_NEXT','HANDLER_READ_NEXT','HANDLER_READ_RND',"
                                    "'HANDLER_READ_KEY','HANDLER_READ_FIRST','HANDLER_READ_PREV','HANDLER_READ_LAST')")
                .toLongLong();
        };
        auto button = [&](qint64* read = nullptr) {
            const EventDefinition held = ReadEventDefinition(Session::DbConnection, "V", "V2");
            const qint64 before = read ? rowsRead() : 0;
            QElapsedTimer t;
            t.start();
            const EventRankingResult r = RankEventAsDefined("V", "V2", held);
            const qint64 ms = t.elapsed();
            if (read)
                *read = rowsRead() - before;
            return r.ok ? ms : -1;
        };
        auto chosen = [&] {
            QElapsedTimer t;
            t.start();
            const EventRankingResult r = RankEventEntries("V", "V2", "cj11 desc", 1, partition);
            return r.ok ? t.elapsed() : -1;
        };

        // The field and twice as large: the rows the button's update reads
        // at most double (a square would quadruple them).
        if (rows <= 2000) {
            qint64 small = 0, large = 0;
            QVERIFY(fill(rows / 2));
            QVERIFY(button(&small) >= 0);
            QVERIFY(fill(rows));
            QVERIFY(button(&large) >= 0);
            qInfo("rows read by the button: %lld for %d rows, %lld for %d", small, rows / 2, large, rows);
            QVERIFY2(large < 3 * small, qPrintable(QStringLiteral("%1 against %2").arg(large).arg(small)));
        } else {
            QVERIFY(fill(rows));
        }

        // Five runs each, in turns: the medians.
        QList<qint64> byButton, byChosen;
        for (int run = 0; run < 5; ++run) {
            byButton << button();
            byChosen << chosen();
        }
        std::sort(byButton.begin(), byButton.end());
        std::sort(byChosen.begin(), byChosen.end());
        QVERIFY(byButton.first() >= 0 && byChosen.first() >= 0);
        const qint64 buttonMs = byButton[2], chosenMs = byChosen[2];
        qInfo("%d rows: the button %lld ms, the order chosen %lld ms (medians of 5)", rows, buttonMs, chosenMs);
        // Bounded loosely: the machine may be busy with other work.
        QVERIFY2(buttonMs <= 2 * chosenMs + 50, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(buttonMs).arg(chosenMs)));
    }
};

QTEST_GUILESS_MAIN(TestRankingVolume)
#include "test_ranking_volume.moc"

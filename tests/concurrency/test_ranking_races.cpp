// Two administrators rank one event at the same moment, each from a program
// of its own, round after round, on the server's own machine and through a
// link of a 20 ms round trip: both rankings go through (one that meets the
// other in a deadlock is run again), and the event ends with the places and
// awards of one of them, whole.

#include "ranking/event_ranking.h"
#include "tests/concurrency/race_clients.h"
#include "tests/support/held_write.h"
#include "tests/support/test_servers.h"
#include "tests/support/testdb.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// Event E1 of category K: 12 units, each with 25 scores over three groups
// and both sexes; every row has its composite score.
QString fixture()
{
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('K','空模','Y','2026-01-01');"
        "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
        " ('K','E1','手掷','1','成绩|总分','cj1','cj11 desc',1,1,10,30,60);");
    for (int u = 1; u <= 12; ++u) {
        sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ('u%1','K','%1中','甲',1);").arg(u);
        QStringList rows;
        for (int a = 1; a <= 25; ++a) {
            const int score = (u * 37 + a * 11) % 100;
            rows << QStringLiteral("('u%1','K','E1','s%1-%2','选手','%3',%4,%5,%5,'Y')")
                        .arg(u)
                        .arg(a)
                        .arg(a % 2 ? QStringLiteral("男") : QStringLiteral("女"))
                        .arg(1 << (a % 3))
                        .arg(score);
        }
        sql += QStringLiteral("INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj11,sfyx) VALUES ")
               + rows.join(QLatin1Char(',')) + QLatin1Char(';');
    }
    return sql;
}

const char* kPlaces = "select concat(sfzh,':',pm,':',jjh) from wlh_cjb where mxxm='E1' order by sfzh";
const char* kUnranked = "UPDATE wlh_cjb SET pm=0,jjh=0,jjm='' WHERE mxxm='E1';";

// The rankings the two administrators run: over the whole event, and per
// school of the units' team registrations.
const QStringList kRankings{QStringLiteral("K\tE1\tcj11 desc\t1\t1"), QStringLiteral("K\tE1\tcj11 desc\t3\t1")};

}

class TestRankingRaces : public QObject {
    Q_OBJECT
    // Each ranking's places as it leaves them when it runs alone.
    QStringList m_alone;

    // `rounds` rounds of both rankings at once on the clients' link.
    void race(int rounds, const QStringList& rankings = kRankings)
    {
        RaceClients clients;
        QVERIFY2(clients.Start(2), qPrintable(clients.Error()));
        const int deadlocksBefore = ServerDeadlocks();
        for (int round = 1; round <= rounds; ++round) {
            QVERIFY(TestDb::RunScript(QString::fromLatin1(kUnranked)));
            const QList<RaceOutcome> outcomes = clients.RoundOf(QStringLiteral("rank"), rankings);
            QCOMPARE(outcomes.size(), 2);
            for (const RaceOutcome& o : outcomes) {
                QVERIFY2(o.closed,
                         qPrintable(QStringLiteral("round %1: ").arg(round) + o.messages.join(QLatin1Char(' '))));
                QCOMPARE(o.messages, QStringList{QStringLiteral("300")});
            }
            const QString places = TestDb::Rows(QString::fromLatin1(kPlaces)).join(QLatin1Char(' '));
            QVERIFY2(m_alone.contains(places),
                     qPrintable(QStringLiteral("round %1: the places of neither ranking").arg(round)));
        }
        qInfo("%d rounds of two rankings at once: no failure; the server met %d deadlocks meanwhile", rounds,
              ServerDeadlocks() - deadlocksBefore);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("ranking_races"), {fixture()}));
        for (const QString& r : kRankings) {
            const QStringList f = r.split(QLatin1Char('\t'));
            QVERIFY(TestDb::RunScript(QString::fromLatin1(kUnranked)));
            QCOMPARE(RankEventEntries(f[0], f[1], f[2], f[3].toInt(), f[4].toInt()).updated, 300);
            m_alone << TestDb::Rows(QString::fromLatin1(kPlaces)).join(QLatin1Char(' '));
        }
        // The two rankings place the rows differently: the end state tells
        // which went last.
        QVERIFY(m_alone[0] != m_alone[1]);
    }
    void cleanupTestCase() { TestDb::Close(); }

    void onTheServersMachine() { race(20); }

    // The button's ranking, by the order of the event's definition (the
    // whole event, as the first ranking), against the ranking per school.
    void theButtonsRankingAgainstAnother()
    {
        race(20, {QStringLiteral("K\tE1\t*"), kRankings[1]});
    }

    void throughATwentyMillisecondLink()
    {
        TestServers::Server proxy;
        QVERIFY(TestServers::StartDatabaseProxy(proxy, 10));
        const QString serverPort = Settings::Value(QStringLiteral("db/port"));
        Settings::SetOverride(QStringLiteral("db/port"), QString::number(proxy.Port()));
        const auto restore = qScopeGuard([&] { Settings::SetOverride(QStringLiteral("db/port"), serverPort); });
        race(40);
        race(20, {QStringLiteral("K\tE1\t*"), kRankings[1]});
    }
};

QTEST_MAIN(TestRankingRaces)
#include "test_ranking_races.moc"

// The competition console stores a later round of an athlete while another
// user deletes his score row (删除成绩 on the statistics page): once with
// the delete begun and held open until the console waits for it, then round
// after round released at the same moment, straight to the server and
// through a link with a 20 ms round trip. The round is stored or truly
// refused, never lost: when the console says "成功" its scores went into
// the row before the delete took it (the server logs what each deleted row
// held); when the delete came first, the round goes into a new row.

#include "common/db/session.h"
#include "ranking/score_resets.h"
#include "scoring/console_queries.h"
#include "tests/concurrency/orphans.h"
#include "tests/concurrency/race_connections.h"
#include "tests/support/held_write.h"
#include "tests/support/testdb.h"

#include <QTest>

namespace {


// Category S1, event V1 (two rounds of one score). Per round tag n unit ua's
// athlete K<n> has run round 1 (cj1 50); H1 is the held delete's athlete.
// Every deleted score row is logged with its cj2 in deleted_scores.
QString fixture()
{
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
        " ('S1','航空模型','Y','2026-01-01','2026-12-31',5,'N');"
        "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm,cjs,lc) VALUES ('S1','航空模型','V1','手掷',32,'Y',2,2);"
        "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('ua','S1','甲校',32);"
        "CREATE TABLE deleted_scores (sfzh varchar(50),cj2 float);"
        "CREATE TRIGGER log_score_delete AFTER DELETE ON wlh_cjb FOR EACH ROW "
        " INSERT INTO deleted_scores VALUES (OLD.sfzh,OLD.cj2);");
    QStringList numbers{QStringLiteral("H1")};
    for (const int delay : {0, 20})
        for (int round = 1; round <= RaceRounds; ++round)
            numbers << QStringLiteral("K%1").arg(RaceRoundTag(delay, round));
    for (const QString& k : numbers)
        sql += QStringLiteral("INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES ('ua','选手','男','%1',32,'S1','V1');"
                              "INSERT INTO wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,cj1,sfyx,scyh) VALUES "
                              "('ua','选手','男','%1',32,'S1','V1',50,'Y','judge');")
                   .arg(k);
    return sql;
}

ConsoleAthlete athlete(const QString& number) { return ConsoleAthlete{"ua", "S1", "V1", number, "选手", "男", 32}; }

}

class TestConsoleRaces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("console_races"), {fixture()})); }
    void cleanupTestCase() { TestDb::Close(); }

    // The delete is under way (uncommitted) when the console stores round 2;
    // it commits while the console waits for it. The console then finds no
    // row and makes one with the round.
    void roundAgainstAHeldScoreDelete()
    {
        bool stored = false;
        QString message;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {QStringLiteral("delete from wlh_cjb where yhm='ua' and lbdm='S1' and mxxm='V1' and sfzh='H1'")}, [&] {
                stored = ConsoleStoreRound(Session::DbConnection, athlete("H1"), {{2, "61.5"}}, "judge", &message);
            });
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QVERIFY(stored);
        QCOMPARE(message, QStringLiteral("上传成功"));
        QCOMPARE(TestDb::Rows("select concat(ifnull(cj1,''),'|',cj2,'|',sfyx) from wlh_cjb where sfzh='H1'"),
                 QStringList{"|61.5|Y"});
        QCOMPARE(TestDb::Rows("select concat(ifnull(cj2,'')) from deleted_scores where sfzh='H1'"), QStringList{""});
    }

    // The console's round 2 and 删除成绩 of the same row at the same moment.
    void roundAgainstScoreDelete_data() { RaceRoundTrips_data(); }
    void roundAgainstScoreDelete()
    {
        QFETCH(int, roundTripMs);
        RaceConnections c(roundTripMs);
        QVERIFY(c.ok());
        int consoleFirst = 0;
        for (int round = 1; round <= RaceRounds; ++round) {
            const QString k = QStringLiteral("K%1").arg(RaceRoundTag(roundTripMs, round));
            bool stored = false, deleted = false;
            QString message, error;
            together([&] { stored = ConsoleStoreRound(c.worker, athlete(k), {{2, "61.5"}}, "judge", &message); },
                     [&] { deleted = DeleteAthleteScoreRow("S1", "V1", "ua", k, &error); });
            QVERIFY2(deleted, qPrintable(error));
            QVERIFY(stored);
            QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
            const QStringList standing =
                TestDb::Rows("select concat(ifnull(cj1,''),'|',cj2,'|',sfyx) from wlh_cjb where sfzh='" + k + "'");
            const QStringList taken = TestDb::Rows("select concat(ifnull(cj2,'')) from deleted_scores where sfzh='" + k + "'");
            if (message == QStringLiteral("成功")) {
                // Stored in the old row, which the delete then took with it.
                ++consoleFirst;
                QCOMPARE(taken, QStringList{"61.5"});
                QCOMPARE(standing, QStringList{});
            } else {
                QCOMPARE(message, QStringLiteral("上传成功"));
                QCOMPARE(taken, QStringList{""});
                QCOMPARE(standing, QStringList{"|61.5|Y"});
            }
        }
        qInfo("the console first in %d of %d rounds, the delete first in the others", consoleFirst, RaceRounds);
    }
};

QTEST_GUILESS_MAIN(TestConsoleRaces)
#include "test_console_races.moc"

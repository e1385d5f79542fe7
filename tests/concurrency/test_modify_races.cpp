// The modify save of the athlete entry dialog racing another user's deletes:
// a client that is a program of its own saves the athlete with a new event
// ticked while the test deletes him (删除, or 全部删除 and the team's
// record), or while another unit adds an athlete under the number he had.
// Round after round, straight to the server and through a link with a 20 ms
// round trip (bench/delay_proxy.py). Whichever the server takes first, no
// deleted athlete comes back, no entry is left without its team record, no
// number is held by two units, and what the dialog says is what happened: a
// log the server writes of every deleted entry row tells which came first.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "registration/team_record.h"
#include "tests/concurrency/orphans.h"
#include "tests/concurrency/race_clients.h"
#include "tests/concurrency/race_connections.h"
#include "tests/support/testdb.h"

#include <QScopeGuard>
#include <QTest>

namespace {

const QString kGone = QStringLiteral("该运动员已被删除，修改未保存！");

// Category M1 with events E1 and E2. Per round tag n: unit a<n> with its
// athlete A<n> (in E1, sequence 3), unit b<n> with B<n>, unit c<n> with C<n>,
// and unit d<n>'s team record without athletes. Every deleted entry row is
// logged in deleted_entries.
QString fixture()
{
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
        " ('M1','航空模型','Y','2026-01-01','2026-12-31',5,'N');"
        "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES "
        " ('M1','航空模型','E1','手掷',32,'Y'),('M1','航空模型','E2','弹射',32,'Y');"
        "CREATE TABLE deleted_entries (yhm varchar(50),sfzh varchar(50),mxxm varchar(20));"
        "CREATE TRIGGER log_entry_delete AFTER DELETE ON wlh_xsbm FOR EACH ROW "
        " INSERT INTO deleted_entries VALUES (OLD.yhm,OLD.sfzh,OLD.mxxm);");
    for (const int delay : {0, 20}) {
        for (int round = 1; round <= RaceRounds; ++round) {
            const int n = RaceRoundTag(delay, round);
            sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb,csrs,user6) VALUES ('a%1','M1','甲校',32,1,1),"
                                  "('b%1','M1','乙校',32,1,1),('c%1','M1','丙校',32,1,1),('d%1','M1','丁校',32,0,0);"
                                  "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES "
                                  "('a%1','选手A%1','男','A%1',32,'M1','E1',3),('b%1','选手B%1','男','B%1',32,'M1','E1',3),"
                                  "('c%1','选手C%1','男','C%1',32,'M1','E1',3);")
                       .arg(n);
        }
    }
    return sql;
}

// A save command for race_client: mode, unit, number, events.
QString save(int mode, const QString& unit, const QString& number, const QString& events)
{
    QStringList f{QString::number(mode), unit, QStringLiteral("M1"), number, QStringLiteral("选手") + number, events,
                  QStringLiteral("100")};
    if (mode == 2)
        f << number;
    return f.join(QLatin1Char('\t'));
}

// The race clients reach the server as the test's connections do.
struct ClientsThrough {
    RaceClients clients;
    QString port = Settings::Value(QStringLiteral("db/port"));
    bool Start(const RaceConnections& c, int n)
    {
        Settings::SetOverride(QStringLiteral("db/port"), QString::number(c.port()));
        const bool ok = clients.Start(n);
        Settings::SetOverride(QStringLiteral("db/port"), port);
        return ok;
    }
};

}

class TestModifyRaces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("modify_races"), {fixture()})); }
    void cleanupTestCase() { TestDb::Close(); }

    // The dialog saves the athlete with E2 newly ticked while the test
    // deletes him (删除), or all of his unit's athletes and then the unit's
    // team record (全部删除 and the record's 删除). The deletes always go
    // through; the save either came first (修改成功: the log shows E2 among
    // the rows the delete took) or is refused with nothing written.
    void modifyAgainstDelete_data()
    {
        QTest::addColumn<int>("roundTripMs");
        QTest::addColumn<bool>("all");
        for (const int ms : {0, 20}) {
            QTest::addRow("删除, %d ms", ms) << ms << false;
            QTest::addRow("全部删除 and the record, %d ms", ms) << ms << true;
        }
    }
    void modifyAgainstDelete()
    {
        QFETCH(int, roundTripMs);
        QFETCH(bool, all);
        RaceConnections c(roundTripMs);
        QVERIFY(c.ok());
        ClientsThrough dialog;
        QVERIFY2(dialog.Start(c, 1), qPrintable(dialog.clients.Error()));
        int savedFirst = 0;
        for (int round = 1; round <= RaceRounds; ++round) {
            const QString n = QString::number(RaceRoundTag(roundTripMs, round));
            const QString unit = (all ? "b" : "a") + n, number = (all ? "B" : "A") + n;
            AthleteDeleteResult deleted = AthleteDeleteResult::Failed;
            TeamRecordDeleteResult recordDeleted = TeamRecordDeleteResult::Failed;
            const QList<RaceOutcome> outcomes = dialog.clients.Round({save(2, unit, number, "E1,+E2")}, [&] {
                deleted = all ? DeleteAllAthleteEntries(unit, "M1", nullptr, nullptr)
                              : DeleteAthleteEntries(unit, "M1", number, nullptr, nullptr);
                if (all)
                    recordDeleted = DeleteEmptyTeamRecord(unit, "M1");
            });
            QCOMPARE(outcomes.size(), 1);
            QCOMPARE(deleted, AthleteDeleteResult::Deleted);
            if (all)
                QCOMPARE(recordDeleted, TeamRecordDeleteResult::Deleted);
            QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='" + unit + "'"), QStringLiteral("0"));
            QCOMPARE(TestDb::Scalar(kOrphanEntries), QStringLiteral("0"));
            const QString e2Deleted = TestDb::Scalar("select count(*) from deleted_entries where yhm='" + unit
                                                     + "' and sfzh='" + number + "' and mxxm='E2'");
            if (outcomes[0].closed) {
                ++savedFirst;
                QCOMPARE(outcomes[0].messages, QStringList{QStringLiteral("修改成功")});
                QCOMPARE(e2Deleted, QStringLiteral("1"));
            } else {
                QCOMPARE(outcomes[0].messages, QStringList{kGone});
                QCOMPARE(e2Deleted, QStringLiteral("0"));
            }
        }
        qInfo("the save first in %d of %d rounds, the delete first in the others", savedFirst, RaceRounds);
    }

    // Unit c<n>'s athlete C<n> has been deleted while his dialog stayed
    // open; unit d<n> adds an athlete under the number C<n> as the dialog
    // saves with E2 newly ticked. The add goes through, the dialog is told
    // its athlete is gone, and the number has one holder.
    void modifyAgainstAReAddOfTheNumber_data() { RaceRoundTrips_data(); }
    void modifyAgainstAReAddOfTheNumber()
    {
        QFETCH(int, roundTripMs);
        RaceConnections c(roundTripMs);
        QVERIFY(c.ok());
        ClientsThrough units;
        QVERIFY2(units.Start(c, 2), qPrintable(units.clients.Error()));
        for (int round = 1; round <= RaceRounds; ++round) {
            const QString n = QString::number(RaceRoundTag(roundTripMs, round));
            const QString number = "C" + n;
            QCOMPARE(DeleteAthleteEntries("c" + n, "M1", number, nullptr, nullptr), AthleteDeleteResult::Deleted);
            const QList<RaceOutcome> outcomes =
                units.clients.Round({save(2, "c" + n, number, "E1,+E2"), save(1, "d" + n, number, "E1")});
            QCOMPARE(outcomes.size(), 2);
            QVERIFY(!outcomes[0].closed);
            QCOMPARE(outcomes[0].messages, QStringList{kGone});
            QVERIFY(outcomes[1].closed);
            QCOMPARE(outcomes[1].messages, QStringList{QStringLiteral("报名成功")});
            QCOMPARE(TestDb::Rows("select concat(yhm,'|',mxxm) from wlh_xsbm where lbdm='M1' and sfzh='" + number
                                  + "' order by yhm,mxxm"),
                     QStringList{"d" + n + "|E1"});
            QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='c" + n + "'"),
                     QStringLiteral("0/0"));
        }
    }
};

QTEST_GUILESS_MAIN(TestModifyRaces)
#include "test_modify_races.moc"

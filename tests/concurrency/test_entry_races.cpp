// Saves of the athlete entry dialog racing each other: clients that are
// programs of their own, each with its own connection, released at the same
// moment, round after round. Whatever the order the server takes them in, a
// participant number ends up with one unit, a unit's athletes get distinct
// sequence numbers, and a unit never goes beyond the category's limit.

#include "tests/concurrency/race_clients.h"
#include "registration/athlete_import.h"
#include "tests/export/xls_tools.h"
#include "tests/support/testdb.h"

#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <algorithm>

namespace {

constexpr int Rounds = 20;

QString account(int unit) { return QStringLiteral("u%1").arg(unit, 2, 10, QLatin1Char('0')); }

// K1: twenty units; K2: one unit saving from two sessions; K3: one unit
// with two athletes, under a limit of three. Every event counts.
QString fixture()
{
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
        " ('K1','航空模型','Y','2026-01-01','2026-12-31',5,'N'),"
        " ('K2','航海模型','Y','2026-01-01','2026-12-31',5,'N'),"
        " ('K3','车辆模型','Y','2026-01-01','2026-12-31',5,'N');"
        "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES "
        " ('K1','航空模型','E1','手掷',32,'Y'),('K1','航空模型','E2','弹射',32,'Y'),"
        " ('K2','航海模型','E1','帆船',32,'Y'),('K2','航海模型','E2','潜艇',32,'Y'),"
        " ('K3','车辆模型','E1','赛车',32,'Y');"
        "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('u01','K2','一号单位',32),('u01','K3','一号单位',32);"
        "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES "
        " ('u01','老甲','男','K3-1',32,'K3','E1',0),('u01','老乙','女','K3-2',32,'K3','E1',1);"
        "UPDATE wlh_bmxxb SET csrs=2,user6=2 WHERE mxlb='K3';");
    sql += QStringLiteral("INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
                          " ('K4','建筑模型','Y','2026-01-01','2026-12-31',5,'N');"
                          "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES ('K4','建筑模型','E1','桥梁',32,'Y');");
    // K5: unit u02 imports athletes while it saves others in the dialog.
    sql += QStringLiteral("INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
                          " ('K5','无线电测向','Y','2026-01-01','2026-12-31',5,'N');"
                          "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES "
                          " ('K5','无线电测向','E1','短距离',32,'Y'),('K5','无线电测向','E2','长距离',32,'Y');"
                          "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('u02','K5','二号单位',32);");
    // K6 and K7: the twenty units enter athletes under member numbers.
    sql += QStringLiteral("INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
                          " ('K6','电子制作','Y','2026-01-01','2026-12-31',5,'Y'),"
                          " ('K7','机器人','Y','2026-01-01','2026-12-31',5,'Y');"
                          "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES ('K6','电子制作','E1','电路',32,'Y'),"
                          " ('K7','机器人','E1','搬运',32,'Y');");
    // K4: each of the twenty units has one athlete, M01 to M20.
    for (int u = 1; u <= 20; ++u)
        sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb,csrs,user6) VALUES ('%1','K1','%1单位',32,0,0),"
                              "('%1','K4','%1单位',32,1,1),('%1','K6','%1单位',32,0,0),('%1','K7','%1单位',32,0,0);"
                              "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES "
                              "('%1','选手','男','M%2',32,'K4','E1',0);")
                   .arg(account(u))
                   .arg(u, 2, 10, QLatin1Char('0'));
    return sql;
}

// A save command for race_client.
QString save(int mode, const QString& account, const QString& category, const QString& number,
             const QString& events, int limit, const QString& loadedNumber = QString(),
             const QString& member = QString())
{
    QStringList f{QString::number(mode), account, category, number, QStringLiteral("选手") + number,
                  events, QString::number(limit)};
    if (!loadedNumber.isEmpty() || !member.isEmpty())
        f << loadedNumber;
    if (!member.isEmpty())
        f << member;
    return f.join(QLatin1Char('\t'));
}

int closedCount(const QList<RaceOutcome>& outcomes)
{
    return int(std::count_if(outcomes.begin(), outcomes.end(), [](const RaceOutcome& o) { return o.closed; }));
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

}

class TestEntryRaces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("entry_races"), {fixture()})); }
    void cleanupTestCase() { TestDb::Close(); }

    // Twenty units type the same new participant number and press 报名 at the
    // same moment: one of them holds it, every other one is told it is taken.
    void twentyUnitsOneNumber()
    {
        RaceClients clients;
        QVERIFY2(clients.Start(20), qPrintable(clients.Error()));
        QList<double> times;
        for (int round = 1; round <= Rounds; ++round) {
            const QString number = QStringLiteral("N%1").arg(round, 2, 10, QLatin1Char('0'));
            QStringList saves;
            for (int u = 1; u <= 20; ++u)
                saves << save(1, account(u), QStringLiteral("K1"), number, QStringLiteral("E1,E2"), 100);
            const QList<RaceOutcome> outcomes = clients.Round(saves);
            QCOMPARE(outcomes.size(), 20);
            times << clients.LastRoundMs();

            QCOMPARE(closedCount(outcomes), 1);
            QString winner;
            for (int i = 0; i < 20; ++i) {
                if (outcomes[i].closed) {
                    winner = account(i + 1);
                    QCOMPARE(outcomes[i].messages, QStringList{QStringLiteral("报名成功")});
                } else {
                    QCOMPARE(outcomes[i].messages, QStringList{QStringLiteral("该参赛者编号已存在！")});
                }
            }
            QCOMPARE(TestDb::Rows("select yhm,count(*) from wlh_xsbm where lbdm='K1' and sfzh='" + number
                                  + "' group by yhm"),
                     QStringList{winner + "|2"});
        }
        // Every team's head counts agree with its entries.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_bmxxb b where mxlb='K1' and (csrs<>(select count(distinct sfzh) "
                                "from wlh_xsbm x where x.yhm=b.yhm and x.lbdm='K1') or user6<>(select count(*) "
                                "from wlh_xsbm x where x.yhm=b.yhm and x.lbdm='K1'))"),
                 QStringLiteral("0"));
        QCOMPARE(TestDb::Scalar("select count(distinct sfzh) from wlh_xsbm where lbdm='K1'"), QString::number(Rounds));
        qInfo("20 concurrent saves of one number in one category: one holder in each of %d rounds; "
              "median round %.1f ms, slowest %.1f ms",
              Rounds, median(times), *std::max_element(times.begin(), times.end()));
    }

    // Twenty units enter twenty different athletes under one member number,
    // half of them in K6 and half in K7, and press 报名 at the same moment:
    // one of them is saved, every other one is told whose number it is (and
    // in which category, when it is the other one) and that nothing was
    // saved; a member number never ends up with two people, in a category or
    // across them, and the member's row is the one saved athlete's.
    void twentyUnitsOneMemberNumber()
    {
        RaceClients clients;
        QVERIFY2(clients.Start(20), qPrintable(clients.Error()));
        const auto category = [](int unit) { return unit % 2 ? QStringLiteral("K6") : QStringLiteral("K7"); };
        for (int round = 1; round <= Rounds; ++round) {
            const QString member = QStringLiteral("1101012010%1011234").arg(round, 2, 10, QLatin1Char('0'));
            QStringList saves;
            for (int u = 1; u <= 20; ++u)
                saves << save(1, account(u), category(u), QStringLiteral("H%1-%2").arg(round).arg(u),
                              QStringLiteral("E1"), 100, QString(), member);
            const QList<RaceOutcome> outcomes = clients.Round(saves);
            QCOMPARE(outcomes.size(), 20);
            QCOMPARE(closedCount(outcomes), 1);
            int winner = 0;
            while (!outcomes[winner].closed)
                ++winner;
            const QString number = QStringLiteral("H%1-%2").arg(round).arg(winner + 1);
            for (int i = 0; i < 20; ++i) {
                const QString where = category(i + 1) == category(winner + 1)
                                          ? QString()
                                          : QStringLiteral("模型类别%1中").arg(category(winner + 1));
                const QString held = QStringLiteral("该会员编号（身份证号）已被%1参赛证号为%2的运动员选手%2（男）使用，"
                                                    "同一会员编号只能是同一人，请查看！未保存任何项目！")
                                         .arg(where, number);
                QCOMPARE(outcomes[i].messages, QStringList{i == winner ? QStringLiteral("报名成功") : held});
            }
            QCOMPARE(TestDb::Rows("select distinct yhm,lbdm,sfzh from wlh_xsbm where hyh='" + member + "'"),
                     QStringList{account(winner + 1) + "|" + category(winner + 1) + "|" + number});
            QCOMPARE(TestDb::Rows("select xm,user3 from wlh_hyb where hyh='" + member + "'"),
                     QStringList{"选手" + number + "|" + account(winner + 1)});
        }
    }

    // Twenty units change their athlete's number to the same new one at the
    // same moment: one athlete takes it, the others keep theirs.
    void twentyUnitsRenumberToOneNumber()
    {
        RaceClients clients;
        QVERIFY2(clients.Start(20), qPrintable(clients.Error()));
        QStringList current;
        for (int u = 1; u <= 20; ++u)
            current << QStringLiteral("M%1").arg(u, 2, 10, QLatin1Char('0'));
        for (int round = 1; round <= Rounds; ++round) {
            const QString number = QStringLiteral("X%1").arg(round, 2, 10, QLatin1Char('0'));
            QStringList saves;
            for (int u = 1; u <= 20; ++u)
                saves << save(2, account(u), QStringLiteral("K4"), number, QStringLiteral("E1"), 100, current[u - 1]);
            const QList<RaceOutcome> outcomes = clients.Round(saves);
            QCOMPARE(outcomes.size(), 20);
            QCOMPARE(closedCount(outcomes), 1);
            for (int i = 0; i < 20; ++i) {
                QCOMPARE(outcomes[i].messages, QStringList{outcomes[i].closed ? QStringLiteral("修改成功")
                                                                              : QStringLiteral("该参赛者编号已存在！")});
                if (outcomes[i].closed)
                    current[i] = number;
            }
            // Each unit still has its one athlete, under the number the
            // outcome says.
            QStringList expected;
            for (int u = 1; u <= 20; ++u)
                expected << account(u) + "|" + current[u - 1];
            QCOMPARE(TestDb::Rows("select yhm,sfzh from wlh_xsbm where lbdm='K4' order by yhm"), expected);
        }
    }

    // One unit adds two different athletes from two sessions at once: both
    // are stored, each with a sequence number of its own, and the team's
    // counts include both.
    void oneUnitTwoSessions()
    {
        RaceClients clients;
        QVERIFY2(clients.Start(2), qPrintable(clients.Error()));
        for (int round = 1; round <= Rounds; ++round) {
            const QString tag = QString::number(round);
            const QList<RaceOutcome> outcomes =
                clients.Round({save(1, "u01", "K2", "A" + tag, "E1,E2", 100), save(1, "u01", "K2", "B" + tag, "E1", 100)});
            QCOMPARE(outcomes.size(), 2);
            for (const RaceOutcome& o : outcomes) {
                QVERIFY(o.closed);
                QCOMPARE(o.messages, QStringList{QStringLiteral("报名成功")});
            }
            // Sequence numbers 0 .. 2 x round - 1, one per athlete, shared by
            // the athlete's rows.
            QCOMPARE(TestDb::Scalar("select concat(count(distinct sfzh),'/',count(distinct user3),'/',min(user3),'/',"
                                    "max(user3)) from wlh_xsbm where yhm='u01' and lbdm='K2'"),
                     QStringLiteral("%1/%1/0/%2").arg(2 * round).arg(2 * round - 1));
            QCOMPARE(TestDb::Scalar("select count(*) from (select sfzh from wlh_xsbm where yhm='u01' and lbdm='K2' "
                                    "group by sfzh having count(distinct user3)>1) d"),
                     QStringLiteral("0"));
            QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='u01' and mxlb='K2'"),
                     QStringLiteral("%1/%2").arg(2 * round).arg(3 * round));
        }
    }

    // A unit imports a sheet of athletes while four of its sessions save
    // athletes in the dialog at the same moment, on connections of their
    // own: the import waits for the category like a save, so no sequence
    // number is given to two athletes, and each dialog athlete keeps one.
    void importBesideDialogSaves()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RaceClients clients;
        QVERIFY2(clients.Start(4), qPrintable(clients.Error()));
        for (int round = 1; round <= 10; ++round) {
            const QString tag = QString::number(round);
            const QString file = dir.filePath("import" + tag + ".xls");
            QJsonArray rows{XlsTools::Row({"序号", "参赛编号", "姓名", "性别", "身份证号", "辅导教师", "项目", "频率",
                                           "同组备注"})};
            for (int i = 1; i <= 150; ++i)
                rows.append(XlsTools::Row({"", QStringLiteral("I%1-%2").arg(tag).arg(i), "导入", "男", "", "",
                                           i % 2 ? "E1" : "E2", "", ""}));
            QVERIFY(XlsTools::XlwtWrite(file, {{"Sheet1", rows}}));
            QStringList saves;
            for (int c = 1; c <= 4; ++c)
                saves << save(1, "u02", "K5", QStringLiteral("D%1-%2").arg(tag).arg(c), "E1,E2", 10000);
            DbConn* conn = TestDb::Connect();
            AthleteImportResult imported;
            std::thread importer;
            const QList<RaceOutcome> outcomes = clients.Round(saves, [&] {
                importer = std::thread([&] { imported = ImportEntriesWorker(conn, {"u02", "K5", 32, file}); });
            });
            if (importer.joinable())
                importer.join();
            DbDisconnect(conn);
            QCOMPARE(outcomes.size(), 4);
            for (const RaceOutcome& o : outcomes)
                QCOMPARE(o.messages, QStringList{QStringLiteral("报名成功")});
            QCOMPARE(imported.outcome, AthleteImportResult::Outcome::Imported);
            QCOMPARE(imported.inserted, 150);
            QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='u02' and lbdm='K5'"),
                     QString::number(158 * round));
            // No number shared by two athletes; a dialog athlete's two rows share theirs.
            QCOMPARE(TestDb::Scalar("select count(*) from (select user3 from wlh_xsbm where yhm='u02' and lbdm='K5' "
                                    "group by user3 having count(distinct sfzh)>1) d"),
                     QStringLiteral("0"));
            QCOMPARE(TestDb::Scalar("select count(*) from (select sfzh from wlh_xsbm where yhm='u02' and lbdm='K5' "
                                    "group by sfzh having count(distinct user3)>1) d"),
                     QStringLiteral("0"));
        }
    }

    // A client that ends badly is reported with its standard error, whatever
    // it answered before; one that ends well is not reported.
    void aClientThatEndsBadlyIsReported_data()
    {
        QTest::addColumn<QString>("fault");   // empty: none
        QTest::addColumn<QString>("said");
        QTest::newRow("ends well") << "" << "";
        QTest::newRow("status") << "status" << "race client 2 of 2: exited with status 3";
        QTest::newRow("crash") << "crash" << "race client 2 of 2: crashed";
        QTest::newRow("sanitizer's report") << "report" << "race client 2 of 2: wrote a sanitizer's report";
    }
    void aClientThatEndsBadlyIsReported()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        RaceClients clients;
        QVERIFY2(clients.Start(2), qPrintable(clients.Error()));
        if (!fault.isEmpty())
            clients.Tell(1, QStringLiteral("fault\t") + fault);
        const QString trouble = clients.Stop();
        if (said.isEmpty()) {
            QCOMPARE(trouble, QString());
        } else {
            QVERIFY2(trouble.startsWith(said + QStringLiteral("; its standard error:\n")), qPrintable(trouble));
            QVERIFY2(trouble.contains(QLatin1String("planted fault")), qPrintable(trouble));
            QVERIFY2(!trouble.contains(QLatin1String("race client 1 ")), qPrintable(trouble));
        }
    }

    // A unit one athlete below the limit of three adds from three sessions at
    // once, two on the registration page and one at check-in: exactly one is
    // stored, the others are told the limit.
    void unitAtItsLimit()
    {
        RaceClients clients;
        QVERIFY2(clients.Start(3), qPrintable(clients.Error()));
        const QString limitMessage = QStringLiteral("单个类别最多报名人数为3,不能再继续报名。");
        for (int round = 1; round <= Rounds; ++round) {
            QVERIFY(TestDb::RunScript("DELETE FROM wlh_xsbm WHERE lbdm='K3' AND sfzh LIKE 'L%';"
                                      "UPDATE wlh_bmxxb SET csrs=2,user6=2 WHERE mxlb='K3';"));
            const QString tag = QString::number(round);
            const QList<RaceOutcome> outcomes = clients.Round({save(1, "u01", "K3", "La" + tag, "E1", 3),
                                                               save(1, "u01", "K3", "Lb" + tag, "E1", 3),
                                                               save(3, "u01", "K3", "Lc" + tag, "E1", 3)});
            QCOMPARE(outcomes.size(), 3);
            QCOMPARE(closedCount(outcomes), 1);
            for (const RaceOutcome& o : outcomes)
                QCOMPARE(o.messages, QStringList{o.closed ? QStringLiteral("报名成功") : limitMessage});
            QCOMPARE(TestDb::Scalar("select count(distinct sfzh) from wlh_xsbm where yhm='u01' and lbdm='K3'"),
                     QStringLiteral("3"));
            QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='u01' and mxlb='K3'"),
                     QStringLiteral("3/3"));
        }
    }
};

QTEST_GUILESS_MAIN(TestEntryRaces)
#include "test_entry_races.moc"

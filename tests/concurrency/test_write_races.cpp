// Writes that check what they write against, racing the deletes of what
// they check: a score upload against 删除 and 全部删除 of its athletes, an
// athlete import against the 删除 of the team's record, a dues payment
// against the 删除会员 of one of the members it pays for. Each pair runs on
// two connections of its own, released at the same moment, round after
// round, straight to the server and through a link with a 20 ms round trip
// (bench/delay_proxy.py). Whichever the server takes first, no score is left
// without its entry, no entry without its team record, no payment without
// its member, and what each side tells the user is what the server holds.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "membership/member_queries.h"
#include "registration/athlete_import.h"
#include "registration/team_record.h"
#include "scoring/score_grid.h"
#include "scoring/score_upload.h"
#include "tests/export/xls_tools.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/held_write.h"
#include "tests/support/test_servers.h"
#include "tests/support/testdb.h"
#include "tests/concurrency/dues_rows.h"
#include "tests/concurrency/orphans.h"
#include "tests/concurrency/race_connections.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Category R1 with event E1 (one score). Per round tag n: unit ua's
// athletes A<n> and B<n>; unit w<n>'s athletes P<n> and Q<n>, unit ux's
// athlete X<n>; unit t<n>'s team record without athletes; members M<n> and
// K<n> of unit ua with their dues rows of 2026, nothing paid.
QString fixture()
{
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
        " ('R1','航空模型','Y','2026-01-01','2026-12-31',5,'N');"
        "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES "
        " ('R1','航空模型','E1','手掷',32,'Y'),('R1','航空模型','E2','弹射',32,'Y');"
        "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('ua','R1','甲校',32),('ux','R1','乙校',32);");
    for (const int delay : {0, 20}) {
        for (int round = 1; round <= RaceRounds; ++round) {
            const int n = RaceRoundTag(delay, round);
            sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('w%1','R1','丙校',32),"
                                  "('t%1','R1','丁校',32);"
                                  "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES "
                                  "('ua','甲','男','A%1',32,'R1','E1'),('ua','乙','女','B%1',32,'R1','E1'),"
                                  "('w%1','丙','男','P%1',32,'R1','E1'),('w%1','丁','女','Q%1',32,'R1','E1'),"
                                  "('ux','戊','男','X%1',32,'R1','E1');"
                                  "INSERT INTO wlh_hyb (hyh,hyxz,sfzh,xm,xb,dw,user3) VALUES "
                                  "('M%1','个人会员','M%1','己','男','甲校','ua'),('K%1','个人会员','K%1','庚','女','甲校','ua');"
                                  "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES "
                                  "('M%1',2026,100,0,0),('K%1',2026,100,0,0);")
                       .arg(n);
        }
    }
    return sql;
}

ScoreUploadInput scoresOfE1(const QList<ScoreUploadRow>& rows)
{
    ScoreUploadInput in;
    in.rows = rows;
    in.scoreCount = 1;
    in.categoryCode = QStringLiteral("R1");
    in.eventCode = QStringLiteral("E1");
    in.userName = QStringLiteral("judge");
    in.serverNow = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
    return in;
}

}

class TestWriteRaces : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A workbook of ten athletes, each in E1 and E2 ("" when it cannot be written).
    QString athletesWorkbook()
    {
        const QString file = m_dir.filePath(QStringLiteral("athletes.xls"));
        QJsonArray sheet{XlsTools::Row({"序号", "参赛编号", "姓名", "性别", "身份证号", "辅导教师", "项目", "频率",
                                        "同组备注"})};
        for (int i = 1; i <= 10; ++i)
            for (const char* event : {"E1", "E2"})
                sheet.append(XlsTools::Row({"", QStringLiteral("I%1").arg(i), "导入", "男", "", "", event, "", ""}));
        return XlsTools::XlwtWrite(file, {{"Sheet1", sheet}}) ? file : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestDb::Create(QStringLiteral("write_races"), {fixture()}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    // 删除 of one athlete against an upload of his score and another's;
    // 全部删除 of a unit against an upload of its two athletes' scores and of
    // another unit's athlete.
    void uploadAgainstAthleteDelete_data()
    {
        QTest::addColumn<int>("roundTripMs");
        QTest::addColumn<bool>("all");
        for (const int ms : {0, 20}) {
            QTest::addRow("删除, %d ms", ms) << ms << false;
            QTest::addRow("全部删除, %d ms", ms) << ms << true;
        }
    }
    void uploadAgainstAthleteDelete()
    {
        QFETCH(int, roundTripMs);
        QFETCH(bool, all);
        RaceConnections c(roundTripMs);
        QVERIFY(c.ok());
        int deletedFirst = 0;
        for (int round = 1; round <= RaceRounds; ++round) {
            const QString n = QString::number(RaceRoundTag(roundTripMs, round));
            const QString unit = all ? "w" + n : QStringLiteral("ua");
            // The rows of the athletes the delete takes, then of those it leaves.
            const QList<ScoreUploadRow> rows =
                all ? QList<ScoreUploadRow>{{1, unit, "丙", "男", "P" + n, "青少年", {"71"}},
                                            {2, unit, "丁", "女", "Q" + n, "青少年", {"72"}},
                                            {3, "ux", "戊", "男", "X" + n, "青少年", {"73"}}}
                    : QList<ScoreUploadRow>{{1, unit, "甲", "男", "A" + n, "青少年", {"81"}},
                                            {2, unit, "乙", "女", "B" + n, "青少年", {"82"}}};
            const int taken = all ? 2 : 1;
            QStringList numbers, kept, labels;
            for (int i = 0; i < rows.size(); ++i) {
                numbers << rows[i].sfzh;
                if (i < taken)
                    labels << ScoreGridRowLabel(rows[i].athleteNumber, rows[i].sfzh, rows[i].name);
                else
                    kept << rows[i].sfzh;
            }
            ScoreUploadResult uploaded;
            AthleteDeleteResult deleted = AthleteDeleteResult::Failed;
            together([&] { uploaded = UploadScoresWorker(c.worker, scoresOfE1(rows)); },
                     [&] {
                         deleted = all ? DeleteAllAthleteEntries(unit, "R1", nullptr, nullptr)
                                       : DeleteAthleteEntries(unit, "R1", numbers.first(), nullptr, nullptr);
                     });
            QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
            const QString in = "('" + numbers.join("','") + "')";
            const QStringList scored = TestDb::Rows("select sfzh from wlh_cjb where sfzh in " + in + " order by sfzh");
            const QString entries = TestDb::Scalar("select count(*) from wlh_xsbm where yhm='" + unit + "' and sfzh in ('"
                                                   + numbers.mid(0, taken).join("','") + "')");
            if (deleted == AthleteDeleteResult::Deleted) {
                ++deletedFirst;
                QCOMPARE(ScoreUploadMessages(uploaded),
                         QStringList{QStringLiteral("已上传%1条成绩，以下运动员的成绩未上传：\n"
                                                    "已不在报名名单中（报名已被删除）的共%2人：")
                                         .arg(kept.size())
                                         .arg(taken)
                                     + labels.join("、")});
                QCOMPARE(scored, kept);
                QCOMPARE(entries, QStringLiteral("0"));
            } else {
                QCOMPARE(deleted, AthleteDeleteResult::HasScores);
                QCOMPARE(ScoreUploadMessages(uploaded), QStringList{QStringLiteral("上传成功（%1)").arg(rows.size())});
                QCOMPARE(scored, numbers);
                QCOMPARE(entries, QString::number(taken));
            }
        }
        qInfo("the delete first in %d of %d rounds, the upload first in the others", deletedFirst, RaceRounds);
    }

    // 删除 of a team's record (it has no athletes yet) against an import of
    // ten athletes in two events into it.
    void importAgainstRecordDelete_data() { RaceRoundTrips_data(); }
    void importAgainstRecordDelete()
    {
        QFETCH(int, roundTripMs);
        const QString file = athletesWorkbook();
        QVERIFY(!file.isEmpty());
        RaceConnections c(roundTripMs);
        QVERIFY(c.ok());
        int deletedFirst = 0;
        for (int round = 1; round <= RaceRounds; ++round) {
            const QString unit = "t" + QString::number(RaceRoundTag(roundTripMs, round));
            AthleteImportResult imported;
            TeamRecordDeleteResult deleted = TeamRecordDeleteResult::Failed;
            together([&] { imported = ImportEntriesWorker(c.worker, {unit, "R1", 32, file}); },
                     [&] { deleted = DeleteEmptyTeamRecord(unit, "R1"); });
            QCOMPARE(TestDb::Scalar(kOrphanEntries), QStringLiteral("0"));
            const QString held = TestDb::Scalar("select concat(count(*),'/',count(distinct sfzh),'/',"
                                                "(select count(*) from wlh_bmxxb where yhm='" + unit + "')) "
                                                "from wlh_xsbm where yhm='" + unit + "'");
            if (deleted == TeamRecordDeleteResult::Deleted) {
                ++deletedFirst;
                QCOMPARE(imported.outcome, AthleteImportResult::Outcome::NoTeamRecord);
                QCOMPARE(held, QStringLiteral("0/0/0"));
            } else {
                QCOMPARE(deleted, TeamRecordDeleteResult::HasEntries);
                QCOMPARE(imported.outcome, AthleteImportResult::Outcome::Imported);
                QCOMPARE(imported.inserted, 20);
                QCOMPARE(held, QStringLiteral("20/10/1"));
                // The counts the window shows are the ones committed with the rows.
                QCOMPARE(QString("%1/%2").arg(imported.csrs).arg(imported.user6), QStringLiteral("10/20"));
                QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='" + unit + "'"),
                         QStringLiteral("10/20"));
            }
        }
        qInfo("the record's 删除 first in %d of %d rounds, the import first in the others", deletedFirst, RaceRounds);
    }

    // 删除会员 of member M<n> against a payment (上传会员) of M<n> and K<n>,
    // each owing 60 of the competition fee: the delete first, the payment
    // pays K<n> alone and names M<n>; the payment first, the delete is
    // refused and both are paid.
    void paymentAgainstMemberDelete_data() { RaceRoundTrips_data(); }
    void paymentAgainstMemberDelete()
    {
        QFETCH(int, roundTripMs);
        RaceConnections c(roundTripMs);
        QVERIFY(c.ok());
        int deletedFirst = 0;
        for (int round = 1; round <= RaceRounds; ++round) {
            const QString n = QString::number(RaceRoundTag(roundTripMs, round));
            const QList<DuesWindowRow> rows{DuesRowOwing("M" + n, QStringLiteral("己"), "R1", "E1", 60),
                                            DuesRowOwing("K" + n, QStringLiteral("庚"), "R1", "E1", 60)};
            PaymentUpload paid;
            MemberDeleteResult deleted = MemberDeleteResult::Failed;
            together([&] { paid = UploadPayments(c.worker, rows, "ua", QStringLiteral("现金"), QString()); },
                     [&] { deleted = DeleteMemberRows(c.session, "M" + n); });
            QCOMPARE(TestDb::Scalar(kOrphanPayments), QStringLiteral("0"));
            QCOMPARE(TestDb::Scalar(kOrphanDues), QStringLiteral("0"));
            QCOMPARE(paid.outcome, PaymentUpload::Outcome::Uploaded);
            const QString held = TestDb::Scalar(
                "select concat((select count(*) from wlh_hyb where hyh='M" + n + "'),' ',"
                "(select group_concat(hyh,':',jfje order by hyh) from wlh_hyjfmx where hyh in ('M" + n + "','K" + n
                + "')),' ',(select group_concat(hyh,':',jfcs,':',jfje order by hyh) from wlh_hyjf where hyh in ('M" + n
                + "','K" + n + "')))");
            if (deleted == MemberDeleteResult::Deleted) {
                ++deletedFirst;
                QCOMPARE(PaymentUploadMessage(paid),
                         "已缴费1人，以下会员已不存在，未缴费：己（M" + n + "）");
                QCOMPARE(held, "0 K" + n + ":60 K" + n + ":1:60");
            } else {
                QCOMPARE(deleted, MemberDeleteResult::HasPayments);
                QCOMPARE(PaymentUploadMessage(paid), QStringLiteral("上传成功！"));
                QCOMPARE(held, "1 K" + n + ":60,M" + n + ":60 K" + n + ":1:60,M" + n + ":1:60");
            }
        }
        qInfo("the member's delete first in %d of %d rounds, the payment first in the others", deletedFirst, RaceRounds);
    }

    // Another session holds what an upload's or an import's first round
    // trip locks (the athlete's entry, the category) and lets go while the
    // write waits for it. The write then goes through, stored once; when its
    // commit's answer is lost, the one thing the write says is that it
    // cannot be confirmed.
    void writeAfterAHeldLock_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("cut");
        QTest::newRow("upload") << false << false;
        QTest::newRow("upload, its commit's answer lost") << false << true;
        QTest::newRow("import") << true << false;
        QTest::newRow("import, its commit's answer lost") << true << true;
    }
    void writeAfterAHeldLock()
    {
        QFETCH(bool, import);
        QFETCH(bool, cut);
        // An athlete, or a unit with its team record, of the case's own.
        const QString tag = QStringLiteral("L%1").arg(cut ? 2 : 1);
        QVERIFY(TestDb::RunScript(import ? "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('" + tag + "','R1','戊校',32);"
                                         : "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES "
                                           "('ua','庚','男','" + tag + "',32,'R1','E1');"));
        const QString file = import ? athletesWorkbook() : QString();
        QVERIFY(!import || !file.isEmpty());
        const QString held = import ? QStringLiteral("select lbdm from wlh_mxlb where lbdm='R1' for update")
                                    : "select sfzh from wlh_xsbm where yhm='ua' and sfzh='" + tag + "' for update";

        CommitCutter cutter;
        QVERIFY(cutter.Open());
        DbConn* conn = Session::DbConnection;
        QVERIFY(DbExecute(conn, "set session innodb_lock_wait_timeout=10"));
        const int id = TestDb::ScalarOn(conn, QStringLiteral("select connection_id()")).toInt();
        // The held write's own commit goes through the proxy first.
        if (cut)
            QVERIFY(cutter.Arm(QStringLiteral("commit"), 1));
        ScoreUploadResult uploaded;
        AthleteImportResult imported;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {held},
            [&] {
                if (import)
                    imported = ImportEntriesWorker(conn, {tag, "R1", 32, file});
                else
                    uploaded = UploadScoresWorker(conn, scoresOfE1({{1, "ua", "庚", "男", tag, "青少年", {"66"}}}));
            },
            1, id);
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        if (cut)
            QVERIFY(cutter.Cut());
        if (import) {
            QCOMPARE(imported.outcome, cut ? AthleteImportResult::Outcome::FateUnknown
                                           : AthleteImportResult::Outcome::Imported);
            if (!cut)
                QCOMPARE(QString("%1 %2/%3").arg(imported.inserted).arg(imported.csrs).arg(imported.user6),
                         QStringLiteral("20 10/20"));
            QCOMPARE(TestDb::Scalar("select concat(count(*),'/',count(distinct sfzh),' ',"
                                    "(select concat(csrs,'/',user6) from wlh_bmxxb where yhm='" + tag + "')) "
                                    "from wlh_xsbm where yhm='" + tag + "'"),
                     QStringLiteral("20/10 10/20"));
        } else {
            QCOMPARE(ScoreUploadMessages(uploaded), QStringList{cut ? DbTroubleMessage(DbTrouble::Lost)
                                                                    : QStringLiteral("上传成功（1)")});
            QCOMPARE(TestDb::Scalar("select group_concat(cj1) from wlh_cjb where sfzh='" + tag + "'"),
                     QStringLiteral("66"));
        }
    }
};

QTEST_GUILESS_MAIN(TestWriteRaces)
#include "test_write_races.moc"

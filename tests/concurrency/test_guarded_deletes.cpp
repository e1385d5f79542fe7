// Deletes racing another client's write, made deterministic: a second
// connection begins a write and keeps it uncommitted while the delete runs
// on the session's connection in a thread of its own; once the delete waits
// on the server (or has finished without waiting), the other write commits.
// Whichever way the server orders them, no row is left without the row it
// belongs to: a score without its entry, an entry without its team record,
// a payment without its member.

#include "common/db/session.h"
#include "membership/member_queries.h"
#include "registration/entry_save.h"
#include "registration/athlete_import.h"
#include "registration/team_record.h"
#include "scoring/console_queries.h"
#include "scoring/score_upload.h"
#include "tests/concurrency/new_athlete.h"
#include "tests/export/xls_tools.h"
#include "tests/support/held_write.h"
#include "tests/support/testdb.h"
#include "tests/support/time_bounds.h"
#include "tests/concurrency/dues_rows.h"
#include "tests/concurrency/orphans.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Category C1 with two events; unit u1 has athletes A1 (E1, E2) and A2 (E1),
// unit u2 a team record and no athletes yet, unit u3 athlete C7 (E1).
// Members M1 and M2 of u1 have their dues rows of 2026, nothing paid.
const char* kFixture =
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
    " ('C1','航空模型','Y','2026-01-01','2026-12-31',5,'N');"
    "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) VALUES "
    " ('C1','航空模型','E1','手掷',32,'Y'),('C1','航空模型','E2','弹射',32,'Y');"
    "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb,csrs,user6) VALUES ('u1','C1','一中',32,2,3),('u2','C1','二中',32,0,0),"
    " ('u3','C1','三中',32,1,1);"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES "
    " ('u1','张三','男','A1',32,'C1','E1',0),('u1','张三','男','A1',32,'C1','E2',0),"
    " ('u1','李四','女','A2',32,'C1','E1',1),('u3','王五','男','C7',32,'C1','E1',0);"
    "INSERT INTO wlh_hyb (hyh,hyxz,sfzh,xm,xb,dw,user3) VALUES ('M1','个人会员','M1','张三','男','一中','u1'),"
    " ('M2','个人会员','M2','李四','女','一中','u1');"
    "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES ('M1',2026,100,0,0),('M2',2026,100,0,0);";

QString scoreInsert(const QString& number, const QString& event)
{
    return QStringLiteral("insert into wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,cj1,sfyx) values "
                          "('u1','选手','男','%1',32,'C1','%2',85,'Y')")
        .arg(number, event);
}

// What an upload (`mode` "lock in share mode") or the competition console
// ("for update") locks before it inserts the score: the athlete's entry.
QString entryLock(const QString& number, const QString& event, const QString& mode = "lock in share mode")
{
    return QStringLiteral("select yhm from wlh_xsbm where yhm='u1' and lbdm='C1' and sfzh='%1' and mxxm='%2' ")
               .arg(number, event)
           + mode;
}

// The statements of 删除 (`number`) or 全部删除 (none) of unit u1 in C1, up to
// its commit.
QStringList athleteDelete(const QString& number)
{
    const QString where = QStringLiteral(" where yhm='u1' and lbdm='C1'")
                          + (number.isEmpty() ? QString() : QStringLiteral(" and sfzh='%1'").arg(number));
    return {"select count(*) from wlh_xsbm force index (primary)" + where + " for update",
            "select count(*) from wlh_cjb force index (primary)" + where + " lock in share mode",
            "delete from wlh_xsbm" + where};
}

// The scores of event E1 for A1, A2 (unit u1) and C7 (unit u3), as the
// score grid hands them to the upload.
ScoreUploadInput scoresOfE1()
{
    ScoreUploadInput in;
    in.scoreCount = 1;
    in.categoryCode = QStringLiteral("C1");
    in.eventCode = QStringLiteral("E1");
    in.userName = QStringLiteral("judge");
    in.serverNow = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
    in.rows << ScoreUploadRow{1, "u1", "张三", "男", "A1", "青少年", {"81"}}
            << ScoreUploadRow{2, "u1", "李四", "女", "A2", "青少年", {"82"}}
            << ScoreUploadRow{3, "u3", "王五", "男", "C7", "青少年", {"83"}};
    return in;
}

}

class TestGuardedDeletes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(TestDb::Create(QStringLiteral("guarded_deletes"), {QString::fromUtf8(kFixture)}));
    }
    void cleanup() { TestDb::Close(); }

    // A score uploaded for the athletes being deleted, not yet committed when
    // 删除 / 全部删除 counts the scores: the count waits for it, finds it, and
    // the entries stay with their score.
    // The upload and the competition console lock the entry before they
    // insert; another client's score row alone does not: the delete waits
    // either way.
    void athleteDeleteWaitsForAScoreUpload_data()
    {
        QTest::addColumn<QString>("number");   // empty: 全部删除
        QTest::addColumn<QString>("scored");   // the athlete and event the score is for
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("lockMode");   // how the writer locks the entry; empty: not at all
        QTest::newRow("one athlete, upload") << "A1" << "A1" << "E2" << "lock in share mode";
        QTest::newRow("all athletes, upload") << "" << "A2" << "E1" << "lock in share mode";
        QTest::newRow("one athlete, console") << "A1" << "A1" << "E2" << "for update";
        QTest::newRow("all athletes, console") << "" << "A2" << "E1" << "for update";
        QTest::newRow("one athlete, a score row alone") << "A1" << "A1" << "E2" << "";
        QTest::newRow("all athletes, a score row alone") << "" << "A2" << "E1" << "";
    }
    void athleteDeleteWaitsForAScoreUpload()
    {
        QFETCH(QString, number);
        QFETCH(QString, scored);
        QFETCH(QString, event);
        QFETCH(QString, lockMode);
        AthleteDeleteResult result = AthleteDeleteResult::Failed;
        int csrs = -1, user6 = -1;
        QStringList upload{scoreInsert(scored, event)};
        if (!lockMode.isEmpty())
            upload.prepend(entryLock(scored, event, lockMode));
        const HeldWriteRace race = RaceAgainstHeldWrite(upload, [&] {
            result = number.isEmpty() ? DeleteAllAthleteEntries("u1", "C1", &csrs, &user6)
                                      : DeleteAthleteEntries("u1", "C1", number, &csrs, &user6);
        });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
        QCOMPARE(result, AthleteDeleteResult::HasScores);
        QVERIFY(race.waited);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='u1'"), QStringLiteral("3"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb"), QStringLiteral("1"));
    }

    // The other order: 删除 / 全部删除 has locked and deleted the entries and
    // not committed yet when an upload of their scores comes. The upload
    // waits on the entries, finds them gone, stores the scores of the
    // athletes still entered and names the others.
    void uploadAfterAnAthleteDelete_data()
    {
        QTest::addColumn<QString>("number");   // empty: 全部删除
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("one athlete") << "A1" << QStringList{"A2|82", "C7|83"}
                                     << "已上传2条成绩，以下运动员的成绩未上传：\n"
                                        "已不在报名名单中（报名已被删除）的共1人：第1行（A1 张三）";
        QTest::newRow("all athletes") << "" << QStringList{"C7|83"}
                                      << "已上传1条成绩，以下运动员的成绩未上传：\n"
                                         "已不在报名名单中（报名已被删除）的共2人：第1行（A1 张三）、第2行（A2 李四）";
    }
    void uploadAfterAnAthleteDelete()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, stored);
        QFETCH(QString, message);
        ScoreUploadResult result;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            athleteDelete(number), [&] { result = UploadScoresWorker(Session::DbConnection, scoresOfE1()); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
        QVERIFY(race.waited);
        QCOMPARE(ScoreUploadMessages(result), QStringList{message});
        QCOMPARE(TestDb::Rows("select sfzh,cj1 from wlh_cjb order by sfzh"), stored);

        // With every athlete entered, the same upload stores every score and
        // says the Part's success text; its entries are read in the round
        // trip that begins the transaction.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_cjb; INSERT IGNORE INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES "
            "('u1','张三','男','A1',32,'C1','E1',0),('u1','李四','女','A2',32,'C1','E1',1);")));
        const auto trips = DbRoundTripCount();
        result = UploadScoresWorker(Session::DbConnection, scoresOfE1());
        QCOMPARE(DbRoundTripCount() - trips, 3u);
        QCOMPARE(ScoreUploadMessages(result), QStringList{"上传成功（3)"});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb"), QStringLiteral("3"));
    }

    // The competition console stores an athlete's first round while 删除 /
    // 全部删除 of that athlete has deleted the entry and not committed yet:
    // the console waits on the entry, finds it gone and stores nothing.
    void consoleRoundAfterAnAthleteDelete_data()
    {
        QTest::addColumn<QString>("number");   // empty: 全部删除
        QTest::newRow("one athlete") << "A1";
        QTest::newRow("all athletes") << "";
    }
    void consoleRoundAfterAnAthleteDelete()
    {
        QFETCH(QString, number);
        const ConsoleAthlete athlete{"u1", "C1", "E1", "A1", "张三", "男", 32};
        bool stored = true;
        QString message;
        const HeldWriteRace race = RaceAgainstHeldWrite(athleteDelete(number), [&] {
            stored = ConsoleStoreRound(Session::DbConnection, athlete, {{1, "91"}}, "judge", &message);
        });
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QVERIFY(!stored);
        QCOMPARE(message, ConsoleEntryGoneMessage());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb"), QStringLiteral("0"));
        QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
    }

    // Two consoles store the first round of one athlete at once: the second
    // waits on the entry the first has locked, then finds the score row the
    // first inserted and writes its scores into it (one row per entry).
    void consoleRoundAgainstAnotherConsole()
    {
        const ConsoleAthlete athlete{"u1", "C1", "E1", "A1", "张三", "男", 32};
        bool stored = false;
        QString message;
        const HeldWriteRace race =
            RaceAgainstHeldWrite({entryLock("A1", "E1", "for update"), scoreInsert("A1", "E1")}, [&] {
                stored = ConsoleStoreRound(Session::DbConnection, athlete, {{1, "91"}}, "judge", &message);
            });
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QVERIFY(stored);
        QCOMPARE(message, QStringLiteral("成功"));
        QCOMPARE(TestDb::Rows("select sfzh,mxxm,cj1,sfyx from wlh_cjb"), QStringList{"A1|E1|91|Y"});
    }

    // Another session holds what the write's guard locks (the entries, as
    // an upload does; the category for a team record) without changing
    // anything. When it lets go within the write's lock wait, the write goes
    // through. When it holds on, the write answers after one lock wait (2 s
    // here), not once more for each run, says it failed and changes
    // nothing. The deletes and the competition console's first round.
    void writeMeetsAHeldLock_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("letGo");
        QTest::addColumn<QString>("after");   // athletes' entries of u1 / team records of u2 / score rows
        const QString entries = "select yhm from wlh_xsbm where yhm='u1' and lbdm='C1' lock in share mode";
        const QString category = "select lbdm from wlh_mxlb where lbdm='C1' for update";
        QTest::newRow("删除, let go") << "A1" << entries << true << "1/1/0";
        QTest::newRow("全部删除, let go") << "" << entries << true << "0/1/0";
        QTest::newRow("team record, let go") << "record" << category << true << "3/0/0";
        QTest::newRow("console, let go") << "console" << entries << true << "3/1/1";
        QTest::newRow("删除, held on") << "A1" << entries << false << "3/1/0";
        QTest::newRow("全部删除, held on") << "" << entries << false << "3/1/0";
        QTest::newRow("team record, held on") << "record" << category << false << "3/1/0";
        QTest::newRow("console, held on") << "console" << entries << false << "3/1/0";
    }
    void writeMeetsAHeldLock()
    {
        QFETCH(QString, what);
        QFETCH(QString, held);
        QFETCH(bool, letGo);
        QFETCH(QString, after);
        DbConn* conn = Session::DbConnection;
        QVERIFY(DbExecute(conn, "set session innodb_lock_wait_timeout=2"));
        const int id = TestDb::ScalarOn(conn, QStringLiteral("select connection_id()")).toInt();
        bool done = false;
        QString message;
        const auto action = [&] {
            if (what == QLatin1String("record"))
                done = DeleteEmptyTeamRecord("u2", "C1") == TeamRecordDeleteResult::Deleted;
            else if (what == QLatin1String("console"))
                done = ConsoleStoreRound(conn, {"u1", "C1", "E1", "A1", "张三", "男", 32}, {{1, "91"}}, "judge",
                                         &message);
            else if (what.isEmpty())
                done = DeleteAllAthleteEntries("u1", "C1", nullptr, nullptr) == AthleteDeleteResult::Deleted;
            else
                done = DeleteAthleteEntries("u1", "C1", what, nullptr, nullptr) == AthleteDeleteResult::Deleted;
        };
        if (letGo) {
            const HeldWriteRace race = RaceAgainstHeldWrite({held}, action, 1, id);
            QVERIFY(race.finished);
            QVERIFY(race.waited);
            QVERIFY(done);
            if (what == QLatin1String("console"))
                QCOMPARE(message, QStringLiteral("上传成功"));
        } else {
            DbConn* holder = TestDb::Connect();
            QVERIFY(holder);
            QVERIFY(TestDb::ExecuteText(holder, QStringLiteral("start transaction")));
            QVERIFY(TestDb::ExecuteText(holder, held));
            QElapsedTimer took;
            took.start();
            action();
            const qint64 ms = took.elapsed();
            QVERIFY(TestDb::ExecuteText(holder, QStringLiteral("rollback")));
            DbDisconnect(holder);
            QVERIFY(!done);
            QVERIFY(message.isEmpty());
            QVERIFY2(ms >= 1800 && ms < 3500 * kTimeBoundScale, qPrintable(QString::number(ms)));
        }
        QVERIFY(DbExecute(conn, "set session innodb_lock_wait_timeout=default"));
        QCOMPARE(TestDb::Scalar("select concat((select count(*) from wlh_xsbm where yhm='u1'),'/',"
                                "(select count(*) from wlh_bmxxb where yhm='u2'),'/',"
                                "(select count(*) from wlh_cjb))"),
                 after);
    }

    // A score of another unit's athlete, or of another category, is no
    // reason to refuse: the delete goes through and the score stays.
    void athleteDeleteBesideOtherScores()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_cjb (yhm,sfzh,lbdm,mxxm,cj1) VALUES ('u2','B1','C1','E1',80),('u1','A1','C9','E1',70);")));
        int csrs = -1, user6 = -1;
        const auto trips = DbRoundTripCount();
        QCOMPARE(DeleteAthleteEntries("u1", "C1", "A1", &csrs, &user6), AthleteDeleteResult::Deleted);
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        QCOMPARE(QString("%1/%2").arg(csrs).arg(user6), QStringLiteral("1/1"));
        QCOMPARE(TestDb::Rows("select sfzh from wlh_xsbm where yhm='u1'"), QStringList{"A2"});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb"), QStringLiteral("2"));
    }

    // A score uploaded for athlete A1's event E2, not yet committed when a
    // modify that renumbers him or drops E2 begins: the modify waits on his
    // entry rows, counts the score once it is committed, and is refused with
    // the delete's message; the entries stay as they were, with their score.
    void athleteModifyWaitsForAScoreUpload_data()
    {
        QTest::addColumn<QString>("number");   // the number typed in the dialog
        QTest::addColumn<bool>("dropE2");
        QTest::newRow("renumbered") << "A9" << false;
        QTest::newRow("scored event dropped") << "A1" << true;
    }
    void athleteModifyWaitsForAScoreUpload()
    {
        QFETCH(QString, number);
        QFETCH(bool, dropE2);
        EntryDialogContext cx;
        cx.EntryDialogMode = 2;
        cx.EntryAccount = QStringLiteral("u1");
        cx.SelectedCategoryCode = cx.SelectedCategoryName = QStringLiteral("C1");
        cx.TeamGroupCode = 32;
        Session::MaxEntriesPerCategory = 100;
        EntryDialogState st;
        st.AthleteKey = st.LoadedNumber = QStringLiteral("A1");
        st.CurrentNumber = st.NumberBox = number;
        st.CurrentName = st.NameBox = QStringLiteral("张三");
        st.ChosenSex = QStringLiteral("男");
        for (const QString event : {"E1", "E2"}) {
            EntryEventRow row;
            row.Code = row.Name = row.LoadedSelection = event;
            row.Ticked = !(dropE2 && event == "E2");
            row.CurrentSelection = row.Ticked ? event : QString();
            st.Rows << row;
        }

        bool saved = true;
        QString refusal;
        const HeldWriteRace race = RaceAgainstHeldWrite({entryLock("A1", "E2"), scoreInsert("A1", "E2")},
                                                        [&] { saved = WriteAthleteEntry(cx, st, nullptr, &refusal); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
        QVERIFY(!saved);
        QCOMPARE(refusal, QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!"));
        QVERIFY(race.waited);
        QCOMPARE(TestDb::Rows("select mxxm from wlh_xsbm where yhm='u1' and sfzh='A1' order by mxxm"),
                 (QStringList{"E1", "E2"}));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where sfzh='A9'"), QStringLiteral("0"));

        // A score of another athlete is no reason to refuse: without A1's
        // score the same modify goes through.
        QVERIFY(TestDb::RunScript(QStringLiteral("UPDATE wlh_cjb SET sfzh='A2',mxxm='E1';")));
        QVERIFY(WriteAthleteEntry(cx, st, nullptr, &refusal));
        QCOMPARE(TestDb::Rows("select mxxm from wlh_xsbm where yhm='u1' and sfzh='" + number + "' order by mxxm"),
                 dropE2 ? QStringList{"E1"} : (QStringList{"E1", "E2"}));
        QCOMPARE(TestDb::Scalar(kOrphanScores), QStringLiteral("0"));
    }

    // A payment (上传会员) of member M1 is not yet committed when 删除会员 of
    // M1 runs: the delete waits for it, counts its record and is refused;
    // the member, his dues row and the payment stay. A payment reads the
    // member in share mode before it writes; a payment record written
    // without that read is waited for too.
    void memberDeleteWaitsForAPayment_data()
    {
        QTest::addColumn<bool>("memberRead");
        QTest::newRow("payment") << true;
        QTest::newRow("a payment record alone") << false;
    }
    void memberDeleteWaitsForAPayment()
    {
        QFETCH(bool, memberRead);
        QStringList payment{"insert into wlh_hyjfmx (hyh,jfnd,jfje,jflb) values ('M1',2026,60,'C1')",
                            "update wlh_hyjf set jfcs=jfcs+1,jfje=jfje+60 where hyh='M1' and jfnd=2026"};
        if (memberRead)
            payment.prepend("select hyh from wlh_hyb where hyh='M1' lock in share mode");
        MemberDeleteResult result = MemberDeleteResult::Failed;
        const HeldWriteRace race =
            RaceAgainstHeldWrite(payment, [&] { result = DeleteMemberRows(Session::DbConnection, "M1"); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanPayments), QStringLiteral("0"));
        QCOMPARE(result, MemberDeleteResult::HasPayments);
        QVERIFY(race.waited);
        const QString held = "select concat((select count(*) from wlh_hyb where hyh='M1'),'/',"
                             "(select count(*) from wlh_hyjfmx where hyh='M1'),'/',"
                             "ifnull((select jfje from wlh_hyjf where hyh='M1'),'-'))";
        QCOMPARE(TestDb::Scalar(held), QStringLiteral("1/1/60"));

        // Without a payment the member and his dues go, in two round trips.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_hyjfmx;")));
        const auto trips = DbRoundTripCount();
        QCOMPARE(DeleteMemberRows(Session::DbConnection, "M1"), MemberDeleteResult::Deleted);
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        QCOMPARE(TestDb::Scalar(held), QStringLiteral("0/0/-"));
    }

    // The other order: 删除会员 of M1 has locked and deleted him and his
    // dues and not committed yet when a payment of M1 and M2 comes. The
    // payment waits on M1's row, finds him gone, pays M2 alone and names M1.
    void paymentAfterAMemberDelete()
    {
        const QList<DuesWindowRow> rows{DuesRowOwing("M1", QStringLiteral("张三"), "C1", "E1", 60),
                                        DuesRowOwing("M2", QStringLiteral("李四"), "C1", "E1", 60)};
        PaymentUpload paid;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {"select hyh from wlh_hyb where hyh='M1' for update",
             "select count(*) from wlh_hyjfmx where hyh='M1' lock in share mode", "delete from wlh_hyb where hyh='M1'",
             "delete from wlh_hyjf where hyh='M1'"},
            [&] { paid = UploadPayments(Session::DbConnection, rows, "u1", QStringLiteral("现金"), QString()); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanPayments), QStringLiteral("0"));
        QVERIFY(race.waited);
        QCOMPARE(paid.outcome, PaymentUpload::Outcome::Uploaded);
        QCOMPARE(PaymentUploadMessage(paid), QStringLiteral("已缴费1人，以下会员已不存在，未缴费：张三（M1）"));
        const QString held = "select concat(ifnull((select group_concat(hyh,':',jfje order by hyh) from wlh_hyjfmx),'-'),"
                             "' ',(select group_concat(hyh,':',jfcs,':',jfje order by hyh) from wlh_hyjf))";
        QCOMPARE(TestDb::Scalar(held), QStringLiteral("M2:60 M2:1:60"));

        // With both members standing the same payment pays both, in two round
        // trips (the locking reads travel with the writes).
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_hyjfmx; UPDATE wlh_hyjf SET jfcs=0,jfje=0;"
            "INSERT INTO wlh_hyb (hyh,xm,user3) VALUES ('M1','张三','u1');"
            "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES ('M1',2026,100,0,0);")));
        const auto trips = DbRoundTripCount();
        paid = UploadPayments(Session::DbConnection, rows, "u1", QStringLiteral("现金"), QString());
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        QCOMPARE(PaymentUploadMessage(paid), QStringLiteral("上传成功！"));
        QCOMPARE(TestDb::Scalar(held), QStringLiteral("M1:60,M2:60 M1:1:60,M2:1:60"));
    }

    // An athlete save of the unit holds the category's lock and has written
    // its entry when the team record's 删除 counts the entries: the delete
    // waits, sees the entry, and keeps the record.
    void recordDeleteWaitsForAnAthleteSave()
    {
        TeamRecordDeleteResult result = TeamRecordDeleteResult::Failed;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {QStringLiteral("select lbdm from wlh_mxlb where lbdm='C1' for update"),
             QStringLiteral("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) "
                            "values ('u2','王五','男','B1',32,'C1','E1',0)")},
            [&] { result = DeleteEmptyTeamRecord("u2", "C1"); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanEntries), QStringLiteral("0"));
        QCOMPARE(result, TeamRecordDeleteResult::HasEntries);
        QVERIFY(race.waited);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_bmxxb where yhm='u2'"), QStringLiteral("1"));

        // Without the athlete the record goes, in two round trips.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE yhm='u2';")));
        const auto trips = DbRoundTripCount();
        QCOMPARE(DeleteEmptyTeamRecord("u2", "C1"), TeamRecordDeleteResult::Deleted);
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_bmxxb where yhm='u2'"), QStringLiteral("0"));
    }

    // An athlete import into the team whose record's 删除 holds the
    // category's lock and has deleted the record: the import waits, finds
    // the record gone and writes nothing. With the record back the same
    // import stores its rows and the team's counts with them, in three
    // round trips (begin with the lock, the rows, the counts with the commit).
    void importAfterTheRecordIsDeleted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("u2.xls"));
        QJsonArray rows{XlsTools::Row({"序号", "参赛编号", "姓名", "性别", "身份证号", "辅导教师", "项目", "频率",
                                       "同组备注"})};
        rows.append(XlsTools::Row({"", "B7", "赵六", "男", "", "", "E1", "", ""}));
        rows.append(XlsTools::Row({"", "B7", "赵六", "男", "", "", "E2", "", ""}));
        rows.append(XlsTools::Row({"", "B8", "钱七", "女", "", "", "E1", "", ""}));
        QVERIFY(XlsTools::XlwtWrite(file, {{"Sheet1", rows}}));
        DbConn* conn = TestDb::Connect();
        QVERIFY(conn);
        const AthleteImportInput input{QStringLiteral("u2"), QStringLiteral("C1"), 32, file};

        AthleteImportResult result;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {QStringLiteral("select (select count(*) from wlh_xsbm where yhm='u2' and lbdm='C1' lock in share mode) "
                            "from wlh_mxlb where lbdm='C1' for update"),
             QStringLiteral("delete from wlh_bmxxb where yhm='u2' and mxlb='C1'")},
            [&] { result = ImportEntriesWorker(conn, input); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanEntries), QStringLiteral("0"));
        QCOMPARE(result.outcome, AthleteImportResult::Outcome::NoTeamRecord);
        QVERIFY(race.waited);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='u2'"), QStringLiteral("0"));

        QVERIFY(TestDb::RunScript(QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('u2','C1','二中',32);")));
        const auto trips = DbRoundTripCount();
        result = ImportEntriesWorker(conn, input);
        QCOMPARE(DbRoundTripCount() - trips, 3u);
        QCOMPARE(result.outcome, AthleteImportResult::Outcome::Imported);
        QCOMPARE(QString("%1/%2").arg(result.csrs).arg(result.user6), QStringLiteral("2/3"));
        QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='u2'"), QStringLiteral("2/3"));
        QCOMPARE(TestDb::Rows("select sfzh,mxxm,user3 from wlh_xsbm where yhm='u2' order by user3"),
                 QStringList({"B7|E1|1", "B7|E2|2", "B8|E1|3"}));
        DbDisconnect(conn);
    }

    // The other order: the record's delete holds the lock when the unit's
    // athlete save comes; the save waits, finds the record gone and writes
    // nothing.
    void athleteSaveAfterTheRecordIsDeleted()
    {
        const EntryDialogContext cx = C1EntryDialog(1, QStringLiteral("u2"), QStringLiteral("二中"));
        EntryDialogState st = NewAthleteInE1(QStringLiteral("B1"), QStringLiteral("二中"));

        bool saved = true;
        QString refusal;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {QStringLiteral("select (select count(*) from wlh_xsbm where yhm='u2' and lbdm='C1' lock in share mode) "
                            "from wlh_mxlb where lbdm='C1' for update"),
             QStringLiteral("delete from wlh_bmxxb where yhm='u2' and mxlb='C1'")},
            [&] { saved = WriteAthleteEntry(cx, st, nullptr, &refusal); });
        QVERIFY(race.finished);
        QCOMPARE(TestDb::Scalar(kOrphanEntries), QStringLiteral("0"));
        QVERIFY(!saved);
        QCOMPARE(refusal, QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！"));
        QVERIFY(race.waited);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='u2'"), QStringLiteral("0"));

        // With its record in place the same save goes through.
        QVERIFY(TestDb::RunScript(QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('u2','C1','二中',32);")));
        QVERIFY(WriteAthleteEntry(cx, st, nullptr, &refusal));
        QCOMPARE(TestDb::Scalar("select concat(count(*),'/',max(sfzh)) from wlh_xsbm where yhm='u2'"),
                 QStringLiteral("1/B1"));
    }
};

QTEST_GUILESS_MAIN(TestGuardedDeletes)
#include "test_guarded_deletes.moc"

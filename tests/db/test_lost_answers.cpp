// Writes whose answer the link loses after the server has run them: the
// program must not say they failed (the server holds them) nor that they
// were saved, but that they cannot be confirmed, once per action; a
// transaction whose commit was never sent is a plain failure (the server
// rolls it back). The link is broken by a proxy of the test's own at the
// moment the server's answer is on its way back (commit_cutter.h).

#include "common/db/db.h"
#include "common/db/db_batch.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/ui/connection_notices.h"
#include "registration/entry_save.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/private_server.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

QString notices(const QString& numbers)
{
    return TestDb::Scalar("select count(*) from wlh_xxb where xh in (" + numbers + ")");
}

DbStatement insertNotice(int number)
{
    return DbStatement("insert into wlh_xxb (xh,bt,nr,sq,yxbz) values (?,'标题','内容','2026-05-01','Y')").integer(number);
}

}

class TestLostAnswers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("lost_answers"))); }
    void cleanupTestCase() { TestDb::Close(); }
    void init() { QVERIFY(TestDb::RunScript("delete from wlh_xxb")); }

    // The answer of a commit, or of a change that commits by itself, is
    // lost: the change is stored, its fate is unknown to the program
    // (Lost), nothing is sent again, the guard's rollback sends nothing, and
    // the next statement goes on a new link.
    void changeWhoseAnswerIsLost_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("stored");   // the notices the server holds afterwards
        QTest::newRow("change on its own") << 0 << "insert into wlh_xxb" << "1";
        QTest::newRow("commit of a transaction") << 1 << "commit" << "1,2";
        QTest::newRow("transaction in one batch") << 2 << "commit" << "1,2";
        QTest::newRow("commit with changes after it in a batch") << 3 << "commit" << "1,2";
    }
    void changeWhoseAnswerIsLost()
    {
        QFETCH(int, shape);
        QFETCH(QString, cutAt);
        QFETCH(QString, stored);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        DbConn* c = Session::DbConnection;
        QVERIFY(cutter.Arm(cutAt));
        const DbWriteFate fate;
        const auto trips = DbRoundTripCount();
        bool ok = true;
        {
            DbTransaction tx(shape == 1 ? c : nullptr);
            switch (shape) {
            case 0:
                ok = DbRun(c, insertNotice(1));
                break;
            case 1:
                ok = DbRun(c, insertNotice(1)) && DbRun(c, insertNotice(2)) && tx.commit();
                break;
            case 2:
                ok = DbRunTransaction(c, {insertNotice(1), insertNotice(2)});
                break;
            case 3: {
                DbBatchTransaction btx{c};
                const DbBatch head = DbRunBatch(c, {DbStatement("start transaction"), insertNotice(1)});
                btx.begunBy(head);
                const DbBatch tail = DbRunBatch(c, {DbStatement("commit"), insertNotice(2)});
                ok = head.allRan() && tail.allRan();
                QVERIFY(tail.lost());
                break;
            }
            }
        }
        QVERIFY(cutter.Cut());
        QVERIFY(!ok);
        QCOMPARE(DbLastTrouble(c), DbTrouble::Lost);
        QVERIFY(fate.unknown());
        // The statements up to the cut, and nothing after it: no resend, no rollback.
        const quint64 sent = DbRoundTripCount() - trips;
        QCOMPARE(sent, quint64(shape == 1 ? 4 : shape == 3 ? 2 : 1));
        QCOMPARE(notices(stored), QString::number(stored.count(',') + 1));
        QCOMPARE(TestDb::ScalarOn(c, "select count(*) from wlh_xxb"), QString::number(stored.count(',') + 1));
        QCOMPARE(DbLastTrouble(c), DbTrouble::None);
    }

    // The answer of a statement inside a transaction whose commit was never
    // sent: the server rolls the transaction back when the link goes, so the
    // failure is a plain one (Unreachable), the fate known, nothing stored;
    // the rest of the transaction is refused unsent, and the next one works.
    void transactionCutBeforeItsCommit_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("statement by statement") << false;
        QTest::newRow("begun in a batch") << true;
    }
    void transactionCutBeforeItsCommit()
    {
        QFETCH(bool, batch);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        DbConn* c = Session::DbConnection;
        QVERIFY(cutter.Arm("insert into wlh_xxb"));
        const DbWriteFate fate;
        if (batch) {
            DbBatchTransaction tx{c};
            const DbBatch b = DbRunBatch(c, {DbStatement("start transaction"), insertNotice(1)});
            tx.begunBy(b);
            QVERIFY(b.lost());
            QVERIFY(!b.allRan());
        } else {
            DbTransaction tx(c);
            QVERIFY(tx.begun());
            QVERIFY(!DbRun(c, insertNotice(1)));
            QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
            const auto trips = DbRoundTripCount();
            QVERIFY(!DbRun(c, insertNotice(2)));
            QVERIFY(!tx.commit());
            QCOMPARE(DbRoundTripCount(), trips);
        }
        QVERIFY(cutter.Cut());
        QVERIFY(!fate.unknown());
        QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
        QCOMPARE(notices("1,2"), QStringLiteral("0"));
        QVERIFY(DbRunTransaction(c, {insertNotice(3)}));
        QCOMPARE(notices("3"), QStringLiteral("1"));
    }

    // An action whose commit's answer is lost, and whose later statements
    // find the server gone (the network stays down), gets one box: that the
    // change cannot be confirmed. The next action is told the server cannot
    // be reached.
    void oneBoxForAnActionWhoseCommitAnswerIsLost()
    {
        {
            CommitCutter cutter;
            QVERIFY(cutter.Open());
            DbConn* c = Session::DbConnection;
            ScopedResponder answers;
            QVERIFY(cutter.ArmOutage("commit"));
            bool saved = true, reread = true;
            QVERIFY(cutter.CutDuring(
                [&] {
                    saved = DbRunTransaction(c, {insertNotice(1)});
                    // As a page does after its save: it reads again what it shows.
                    reread = DbSelect(c, QStringLiteral("select count(*) from wlh_xxb")).ok();
                },
                QString()));
            QVERIFY(!saved);
            QVERIFY(!reread);
            QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
            QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});

            answers->clear();
            InstallConnectionNotices();
            QVERIFY(!DbSelect(c, QStringLiteral("select count(*) from wlh_xxb")).ok());
            QCoreApplication::processEvents();
            RemoveConnectionNotices();
            QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Unreachable)});
        }
        QCOMPARE(notices("1"), QStringLiteral("1"));
    }

    // The server is killed during an athlete's save, right after it ran the
    // commit: the user gets one box, that the save cannot be confirmed (not
    // "报名失败", nor a second box for the server that no longer answers).
    // Once the server is back, the athlete is there and the session works.
    void saveDuringWhichTheServerIsKilled()
    {
        // After the ports of the link test's and the late login test's servers.
        const int spare = qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT");
        PrivateServer server((spare > 0 ? spare : Settings::Value("db/port").toInt() + 10) + 3);
        QVERIFY(server.IsValid());
        QVERIFY(server.Start());
        QVERIFY(server.Setup("killed"));
        QVERIFY(server.Load("killed", {"db/schema.sql"}));
        QVERIFY(server.RootSql(
            "use killed;"
            "insert into wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) values "
            " ('C1','航空模型','Y','2026-01-01','2026-12-31',5,'N');"
            "insert into wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm) values ('C1','航空模型','E1','手掷',32,'Y');"
            "insert into wlh_bmxxb (yhm,mxlb,xx,zb,csrs,user6) values ('u1','C1','一中',32,0,0);"));
        const QString port = Settings::Value("db/port"), database = Settings::Value("db/database");
        Settings::SetOverride("db/port", QString::number(server.Port()));
        Settings::SetOverride("db/database", "killed");
        DbConn* session = Session::DbConnection;
        {
            CommitCutter cutter;
            QVERIFY(cutter.Open());
            EntryDialogContext cx;
            cx.EntryDialogMode = 1;
            cx.SelectedCategoryCode = "C1";
            cx.TeamGroupCode = 32;
            cx.EntryAccount = "u1";
            cx.CategoryMembersOnly = "N";
            cx.CategoryMaxEvents = 5;
            EntryDialogState st;
            st.NumberBox = "K1";
            st.NameBox = QStringLiteral("张三");
            st.SchoolBox = QStringLiteral("一中");
            st.GroupBox = QStringLiteral("小学");
            EntryEventRow row;
            row.Code = "E1";
            row.Ticked = true;
            st.Rows << row;
            Session::MaxEntriesPerCategory = 100;
            ScopedResponder answers;
            QVERIFY(cutter.ArmKill("commit", server.Pid()));
            bool saved = true;
            QVERIFY(cutter.CutDuring([&] { saved = SaveAthleteEntry(cx, st, 2026); }, QString()));
            QVERIFY(!saved);
            QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});

            QVERIFY(server.Start());
            QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                      "select concat(count(*),'/',min(xsxm)) from wlh_xsbm where sfzh='K1'"),
                     QStringLiteral("1/张三"));
            QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select concat(csrs,'/',user6) from wlh_bmxxb"),
                     QStringLiteral("1/1"));
        }
        Session::DbConnection = session;
        Settings::SetOverride("db/port", port);
        Settings::SetOverride("db/database", database);
    }
};

QTEST_MAIN(TestLostAnswers)
#include "test_lost_answers.moc"

// The workers' connections: a job takes an idle one an earlier job handed
// back instead of opening its own, and what would carry one job's state into
// the next (an open transaction, other settings, a long idle time) is not
// reused.

#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/db/worker_connections.h"
#include "common/export/job_slot.h"
#include "tests/support/testdb.h"

#include <QEventLoop>
#include <QSet>
#include <QTest>

namespace {
QString connectionId(DbConn* c) { return TestDb::ScalarOn(c, QStringLiteral("select connection_id()")); }

// The server's links of the program's account (it sees its own).
QSet<QString> serverLinks()
{
    const QStringList ids = TestDb::Rows(QStringLiteral(
        "select id from information_schema.processlist where user=substring_index(current_user(),'@',1)"));
    return QSet<QString>(ids.begin(), ids.end());
}
}

class TestWorkerConnections : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("workerconn"),
                               {QStringLiteral("create table wc (id int primary key, v varchar(20)) engine=InnoDB")}));
    }
    void init() { DbCloseWorkerConnections(); }
    void cleanupTestCase()
    {
        DbCloseWorkerConnections();
        TestDb::Close();
    }

    // Two jobs at once get two links; handed back, the next two jobs get
    // those same links; a link is never handed to two at once.
    void jobsAtOnceGetTheirOwnAndReuseThem()
    {
        DbConn* a = DbTakeWorkerConnection();
        DbConn* b = DbTakeWorkerConnection();
        QVERIFY(a && b);
        QVERIFY(a != b);
        const QSet<QString> first{connectionId(a), connectionId(b)};
        QCOMPARE(first.size(), 2);
        DbGiveBackWorkerConnection(a);
        DbGiveBackWorkerConnection(b);
        QVERIFY(!a && !b);
        QCOMPARE(DbIdleWorkerConnectionCount(), 2);

        DbConn* c = DbTakeWorkerConnection();
        DbConn* d = DbTakeWorkerConnection();
        QVERIFY(c && d && c != d);
        QCOMPARE((QSet<QString>{connectionId(c), connectionId(d)}), first);
        QCOMPARE(DbIdleWorkerConnectionCount(), 0);
        DbConn* e = DbTakeWorkerConnection();   // none idle: a new one
        QVERIFY(e);
        QVERIFY(!first.contains(connectionId(e)));
        DbGiveBackWorkerConnection(c);
        DbGiveBackWorkerConnection(d);
        DbGiveBackWorkerConnection(e);
    }

    // A link handed back inside a transaction (a job that ended without its
    // commit or rollback) is closed: its changes are rolled back by the
    // server, and the next job does not run inside them.
    void openTransactionIsNotReused()
    {
        DbConn* a = DbTakeWorkerConnection();
        QVERIFY(a);
        const QString id = connectionId(a);
        QVERIFY(DbBegin(a));
        QVERIFY(DbRun(a, DbStatement("insert into wc (id, v) values (1, ?)").text(QStringLiteral("半途"))));
        DbGiveBackWorkerConnection(a);
        QCOMPARE(DbIdleWorkerConnectionCount(), 0);

        DbConn* b = DbTakeWorkerConnection();
        QVERIFY(b);
        QVERIFY(connectionId(b) != id);
        QCOMPARE(TestDb::ScalarOn(b, QStringLiteral("select count(*) from wc")), QStringLiteral("0"));
        QTRY_VERIFY(!serverLinks().contains(id));   // the server ends a closed link soon after
        DbGiveBackWorkerConnection(b);
    }

    // Settings changed meanwhile (another server, account, timeouts): the
    // idle links of the old ones are closed, not handed out.
    void otherSettingsEmptyTheIdleOnes()
    {
        DbConn* a = DbTakeWorkerConnection();
        DbConn* b = DbTakeWorkerConnection();
        QVERIFY(a && b);
        const QSet<QString> old{connectionId(a), connectionId(b)};
        DbGiveBackWorkerConnection(a);
        DbGiveBackWorkerConnection(b);
        const QString readTimeout = Settings::Value(QStringLiteral("db/read_timeout"), QStringLiteral("60"));
        Settings::SetOverride(QStringLiteral("db/read_timeout"), QString::number(readTimeout.toInt() + 1));
        DbConn* c = DbTakeWorkerConnection();
        Settings::SetOverride(QStringLiteral("db/read_timeout"), readTimeout);
        QVERIFY(c);
        QVERIFY(!old.contains(connectionId(c)));
        QCOMPARE(DbIdleWorkerConnectionCount(), 0);
        QTRY_VERIFY(!serverLinks().intersects(old));
        DbDisconnect(c);
    }

    // The server closed an idle link (restart, idle timeout): the job that
    // takes it runs its statement on a new link of the same setup.
    void linkClosedByTheServerWhileIdle()
    {
        DbConn* a = DbTakeWorkerConnection();
        QVERIFY(a);
        const QString id = connectionId(a);
        DbGiveBackWorkerConnection(a);
        QVERIFY(DbExecute(Session::DbConnection, QStringLiteral("kill connection ") + id));
        QTest::qWait(100);

        DbConn* b = DbTakeWorkerConnection();
        QVERIFY(b);
        DbRows r = DbSelect(b, DbStatement("select connection_id() as id, @@character_set_client as cs, ? as v")
                                   .text(QStringLiteral("乗圽")));
        QVERIFY(r.text("id") != id);
        QCOMPARE(r.text("cs"), QStringLiteral("gbk"));
        QCOMPARE(r.text("v"), QStringLiteral("乗圽"));
        DbGiveBackWorkerConnection(b);
    }

    // At most kWorkerIdleConnections stay open; closing them all leaves none
    // on the server.
    void boundedAndClosed()
    {
        QList<DbConn*> taken;
        QSet<QString> ids;
        for (int i = 0; i < kWorkerIdleConnections + 2; ++i) {
            taken << DbTakeWorkerConnection();
            QVERIFY(taken.last());
            ids << connectionId(taken.last());
        }
        for (DbConn*& c : taken)
            DbGiveBackWorkerConnection(c);
        QCOMPARE(DbIdleWorkerConnectionCount(), kWorkerIdleConnections);
        QTRY_COMPARE(serverLinks().intersect(ids).size(), kWorkerIdleConnections);
        DbCloseWorkerConnections();
        QCOMPARE(DbIdleWorkerConnectionCount(), 0);
        QTRY_VERIFY(!serverLinks().intersects(ids));
    }

    // Two jobs of a slot one after the other run on the same link.
    void jobsOfASlotShareTheLink()
    {
        JobSlot slot;
        QStringList seen;
        for (int job = 0; job < 2; ++job) {
            auto id = std::make_shared<QString>();
            QVERIFY(slot.Start([id](JobContext& ctx) { *id = connectionId(ctx.Db()); },
                               [id, &seen] { seen << *id; }));
            slot.Wait();
        }
        QCOMPARE(seen.size(), 2);
        QVERIFY(!seen[0].isEmpty());
        QCOMPARE(seen[1], seen[0]);
    }
};

QTEST_MAIN(TestWorkerConnections)
#include "test_worker_connections.moc"

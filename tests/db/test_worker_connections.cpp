// The workers' connections: a job takes an idle one an earlier job handed
// back instead of opening its own, and what would carry one job's state into
// the next (an open transaction, other settings, a long idle time, what the
// job left in its session) is not reused or is reset. A link that sat quiet
// is checked before a change goes out on it.

#include "common/db/db_sql_text.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/db/worker_connections.h"
#include "common/export/job_slot.h"
#include "tests/support/test_servers.h"
#include "tests/support/testdb.h"
#include "tests/support/time_bounds.h"
#include "common/ui/connection_notices.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QHash>
#include <QSet>
#include <QTest>
#include <csignal>

namespace {
QString connectionId(DbConn* c) { return TestDb::ScalarOn(c, QStringLiteral("select connection_id()")); }

// The server's links of the program's account (it sees its own).
QSet<QString> serverLinks()
{
    const QStringList ids = TestDb::Rows(QStringLiteral(
        "select id from information_schema.processlist where user=substring_index(current_user(),'@',1)"));
    return QSet<QString>(ids.begin(), ids.end());
}

// Settings overridden for one test, put back when it ends.
class Overrides {
public:
    void Set(const QString& key, const QString& value)
    {
        if (!m_old.contains(key))
            m_old.insert(key, Settings::Value(key));
        Settings::SetOverride(key, value);
    }
    ~Overrides()
    {
        for (auto it = m_old.constBegin(); it != m_old.constEnd(); ++it)
            Settings::SetOverride(it.key(), it.value());
    }

private:
    QHash<QString, QString> m_old;
};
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
        QVERIFY(DbExecuteSql(Session::DbConnection, QStringLiteral("kill connection ") + id));
        QTRY_VERIFY(!serverLinks().contains(id));   // gone on the server, still idle here
        QCOMPARE(DbIdleWorkerConnectionCount(), 1);

        DbConn* b = DbTakeWorkerConnection();
        QVERIFY(b);
        DbRows r = DbSelect(b, DbStatement("select connection_id() as id, @@character_set_client as cs, ? as v")
                                   .text("乗圽"));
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

    // What a job left in its session (a user variable, session settings,
    // another character set) does not reach the next job on the link: it
    // gets the session a new link has, GBK texts quoted and read back as
    // they are.
    void aHandedBackSessionIsResetForTheNextJob()
    {
        DbConn* a = DbTakeWorkerConnection();
        QVERIFY(a);
        const QString id = connectionId(a);
        QVERIFY(DbExecuteSql(a, QStringLiteral("set @left_by_the_last_job='job 1'")));
        QVERIFY(DbExecuteSql(a, QStringLiteral("set session sql_mode='ANSI_QUOTES', names latin1")));
        DbGiveBackWorkerConnection(a);

        DbConn* b = DbTakeWorkerConnection();
        QVERIFY(b);
        QCOMPARE(connectionId(b), id);
        const QString mode = TestDb::ScalarOn(Session::DbConnection, QStringLiteral("select @@session.sql_mode"));
        QCOMPARE(TestDb::RowsOn(b, QStringLiteral("select concat(ifnull(@left_by_the_last_job,'none'),'|',"
                                                  "@@session.sql_mode,'|',@@character_set_client,'|',"
                                                  "@@character_set_results)")),
                 QStringList{QStringLiteral("none|") + mode + QStringLiteral("|gbk|gbk")});
        // Second bytes equal to a backslash: quoted for GBK, not for latin1.
        QVERIFY(DbRun(b, DbStatement("insert into wc (id, v) values (7, ?)").text(QStringLiteral("乗圽\'"))));
        QCOMPARE(DbSelect(b, DbStatement("select v from wc where id=7")).textAt(0), QStringLiteral("乗圽\'"));
        QVERIFY(DbExecuteSql(b, QStringLiteral("delete from wc where id=7")));
        DbGiveBackWorkerConnection(b);
    }

    // A router that forgets a quiet link tells neither end: the first bytes
    // sent on it get no answer. A job's first change on a link quiet for
    // longer than the idle check goes out only after the link answered a
    // ping, so it is stored on a new link instead of ending with an unknown
    // fate. A link used a moment ago is not pinged.
    void aQuietLinkIsCheckedBeforeAChange_data()
    {
        QTest::addColumn<int>("idleCheck");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("fateUnknown");
        QTest::addColumn<int>("roundTrips");
        QTest::newRow("used a moment ago: no ping") << 120 << false << 1 << false << 1;
        QTest::newRow("quiet and dropped: pinged, sent on a new link") << 0 << true << 1 << false << 2;
        QTest::newRow("dropped, never checked: fate unknown") << 3600 << true << 0 << true << 1;
    }
    void aQuietLinkIsCheckedBeforeAChange()
    {
        QFETCH(int, idleCheck);
        QFETCH(bool, dropped);
        QFETCH(int, stored);
        QFETCH(bool, fateUnknown);
        QFETCH(int, roundTrips);
        // The link goes through a proxy of the test's own, which can forget
        // its links; a dead link is given up after a second.
        TestServers::Server proxy;
        QVERIFY(TestServers::StartDatabaseProxy(proxy, 0));
        Overrides settings;
        settings.Set(QStringLiteral("db/port"), QString::number(proxy.Port()));
        settings.Set(QStringLiteral("db/read_timeout"), QStringLiteral("1"));
        settings.Set(QStringLiteral("db/idle_check"), QString::number(idleCheck));

        // An earlier job's link, idle in the pool.
        DbConn* earlier = DbTakeWorkerConnection();
        QVERIFY(earlier);
        QVERIFY(!connectionId(earlier).isEmpty());
        DbGiveBackWorkerConnection(earlier);
        DbConn* job = DbTakeWorkerConnection();
        QVERIFY(job);
        if (dropped)
            QVERIFY(proxy.Signal(SIGUSR1, "silenced"));

        const auto before = DbRoundTripCount();
        const bool ran = DbRun(job, DbStatement("insert into wc (id, v) values (8, ?)").text(QStringLiteral("首次")));
        QCOMPARE(int(DbRoundTripCount() - before), roundTrips);
        QCOMPARE(ran, stored == 1);
        QCOMPARE(DbLastTrouble(job) == DbTrouble::Lost, fateUnknown);
        DbDisconnect(job);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wc where id=8")), QString::number(stored));
        QVERIFY(DbExecuteSql(Session::DbConnection, QStringLiteral("delete from wc where id=8")));
    }

    // A router forgets a worker's idle link without a word. The next job on
    // it, a read (an export) or a change (an upload), finds the link quiet
    // for longer than the idle check, pings it with the ping's own short
    // bound instead of the read timeout, opens a new link and goes through
    // within seconds, stored once and without a message.
    void aForgottenWorkerLinkCostsSeconds_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("export-like read") << false;
        QTest::newRow("upload-like change") << true;
    }
    void aForgottenWorkerLinkCostsSeconds()
    {
        QFETCH(bool, change);
        TestServers::Server proxy;
        QVERIFY(TestServers::StartDatabaseProxy(proxy, 0));
        Overrides settings;
        settings.Set(QStringLiteral("db/port"), QString::number(proxy.Port()));
        settings.Set(QStringLiteral("db/read_timeout"), QStringLiteral("20"));
        settings.Set(QStringLiteral("db/idle_check"), QStringLiteral("1"));
        settings.Set(QStringLiteral("db/ping_timeout"), QStringLiteral("3"));
        InstallConnectionNotices();
        const auto notices = qScopeGuard([] { RemoveConnectionNotices(); });
        ScopedResponder answers;

        JobSlot slot;
        auto first = std::make_shared<QString>();
        QVERIFY(slot.Start([first](JobContext& ctx) { *first = connectionId(ctx.Db()); }));
        slot.Wait();
        QVERIFY(!first->isEmpty());
        // Idle in the pool, its reset done, and quiet past the idle check: the
        // server has heard nothing on it for two whole seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            TestDb::Scalar("select count(*) from information_schema.processlist where id=" + *first
                           + " and command='Sleep' and time>=2")
                == QLatin1String("1"),
            10000);
        QVERIFY(proxy.Signal(SIGUSR1, "silenced"));

        auto ran = std::make_shared<bool>(false);
        auto id = std::make_shared<QString>();
        QElapsedTimer took;
        took.start();
        QVERIFY(slot.Start([=](JobContext& ctx) {
            if (change) {
                *ran = DbRun(ctx.Db(), DbStatement("insert into wc (id, v) values (9, ?)").text(QStringLiteral("上传")));
                *id = connectionId(ctx.Db());
            } else {
                DbRows r = DbSelect(ctx.Db(), DbStatement("select connection_id() as id, count(*) as n from wc"));
                *ran = r.ok();
                *id = r.text("id");
            }
        }));
        slot.Wait();
        const qint64 ms = took.elapsed();
        QCoreApplication::processEvents();
        QVERIFY(*ran);
        QVERIFY(!id->isEmpty() && *id != *first);
        QVERIFY2(ms < 5000 * kTimeBoundScale, qPrintable(QString::number(ms)));
        QCOMPARE(answers->messages(), QStringList());
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wc where id=9")),
                 QString::fromLatin1(change ? "1" : "0"));
        QVERIFY(DbExecuteSql(Session::DbConnection, QStringLiteral("delete from wc where id=9")));
        DbCloseWorkerConnections();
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

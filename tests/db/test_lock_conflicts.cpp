// A transaction that the server ends for a deadlock with another one is run
// again from its start; one that waited out the lock wait, failed for another
// reason, or during which a link broke, runs once. A second connection
// provokes each conflict: it holds a lock that the transaction under test
// needs.

#include "common/db/db_sql_text.h"
#include "common/db/db_batch.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_retry.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "tests/support/held_write.h"
#include "tests/support/link_cutter.h"
#include "tests/support/testdb.h"
#include "tests/support/time_bounds.h"

#include <QElapsedTimer>

#include <QTest>
#include <thread>

namespace {

const char* kFixture =
    "create table rc (id int primary key, v int not null default 0) engine=InnoDB;"
    "insert into rc (id) with recursive n (i) as (select 0 union all select i + 1 from n where i < 100) "
    "select i from n;"
    "create table ins (id int primary key) engine=InnoDB;";

DbConn* session() { return Session::DbConnection; }

// "id:v" of the rows 0 to 3.
QString firstRows()
{
    return TestDb::Rows(QStringLiteral("select concat(id,':',v) from rc where id<4 order by id"))
        .join(QLatin1Char(' '));
}

// The statements one after the other, or in one batch.
bool run(DbConn* c, const QStringList& statements, bool batch)
{
    if (batch) {
        QList<DbStatement> all;
        for (const QString& s : statements)
            all << DbStatement(DbAdminSql(s));
        return DbRunBatch(c, all).allRan();
    }
    for (const QString& s : statements)
        if (!DbExecuteSql(c, s))
            return false;
    return true;
}

// True once a transaction waits for a lock on the server (at most ten seconds).
bool someoneWaits()
{
    DbConn* watcher = TestDb::AdminConnect();
    const bool waits = AwaitLockWaits(watcher, 1);
    DbDisconnect(watcher);
    return waits;
}

const QString kAddTo0 = QStringLiteral("update rc set v=v+1 where id=0");
const QString kAddTo1 = QStringLiteral("update rc set v=v+1 where id=1");
const QString kAddTo2 = QStringLiteral("update rc set v=v+1 where id=2");

}

class TestLockConflicts : public QObject {
    Q_OBJECT
    DbConn* m_other = nullptr;

private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("lock_conflicts"), {QString::fromUtf8(kFixture)})); }
    void init()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral("update rc set v=0; delete from ins;")));
        QVERIFY(DbExecuteSql(session(), QStringLiteral("set session innodb_lock_wait_timeout=1")));
        m_other = TestDb::Connect();
        QVERIFY(m_other);
    }
    void cleanup()
    {
        DbRollback(session());
        DbDisconnect(m_other);
    }
    void cleanupTestCase() { TestDb::Close(); }

    // The other transaction holds row 2 and then waits for the session's
    // row 1 (a deadlock, whose victim is the session's smaller transaction),
    // or holds row 1 until the session's wait for it has timed out and then
    // commits. The session's transaction adds 1 to rows 0 to 2: after the
    // deadlock it runs again and adds it once; after the lock wait it has
    // waited the whole wait already and is not run again: it is rolled back
    // and nothing of it stays.
    void lockConflictIsRunAgain_data()
    {
        QTest::addColumn<bool>("deadlock");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("rows");
        QTest::newRow("deadlock") << true << false << 2 << "0:1 1:11 2:11 3:10";
        QTest::newRow("deadlock inside a batch") << true << true << 2 << "0:1 1:11 2:11 3:10";
        QTest::newRow("lock wait timeout") << false << false << 1 << "0:0 1:10 2:0 3:0";
        QTest::newRow("lock wait timeout inside a batch") << false << true << 1 << "0:0 1:10 2:0 3:0";
    }
    void lockConflictIsRunAgain()
    {
        QFETCH(bool, deadlock);
        QFETCH(bool, batch);
        QFETCH(int, runs);
        QFETCH(QString, rows);
        if (deadlock) {
            // Enough rows to be the larger transaction; a deadlock is not
            // given up on after a second.
            QVERIFY(run(m_other, {"start transaction", "update rc set v=v+10 where id between 2 and 100"}, false));
            QVERIFY(DbExecuteSql(session(), QStringLiteral("set session innodb_lock_wait_timeout=50")));
        } else {
            QVERIFY(run(m_other, {"start transaction", "update rc set v=v+10 where id=1"}, false));
        }
        std::thread other;
        int attempts = 0;
        bool firstLeftOpen = false, laterRefused = false;
        DbTrouble laterTrouble = DbTrouble::Lost;
        const bool done = DbRetryOnLockConflict(session(), [&] {
            ++attempts;
            if (attempts > 1)
                return run(session(), {"start transaction", kAddTo0, kAddTo1, kAddTo2, "commit"}, batch);
            if (!deadlock) {
                const bool ran = run(session(), {"start transaction", kAddTo0, kAddTo1, kAddTo2, "commit"}, batch);
                // Only the waiting statement was undone; the row goes now.
                firstLeftOpen = DbInTransaction(session());
                DbExecuteSql(m_other, QStringLiteral("commit"));
                return ran;
            }
            if (!run(session(), {"start transaction", kAddTo0, kAddTo1}, batch))
                return false;
            other = std::thread([this] {
                DbExecuteSql(m_other, QStringLiteral("update rc set v=v+10 where id=1"));
                DbExecuteSql(m_other, QStringLiteral("commit"));
            });
            if (!someoneWaits())
                return false;
            const bool ran = run(session(), {kAddTo2, "commit"}, batch);
            // The deadlock rolled back the whole transaction: nothing more of
            // it runs, and the link, which stands, is not reported broken.
            laterRefused = !DbExecuteSql(session(), QStringLiteral("update rc set v=v+1 where id=3"));
            laterTrouble = DbLastTrouble(session());
            return ran;
        });
        if (other.joinable())
            other.join();
        QCOMPARE(done, runs == 2);
        QCOMPARE(attempts, runs);
        QCOMPARE(firstRows(), rows);
        if (deadlock) {
            QVERIFY(laterRefused);
            QCOMPARE(laterTrouble, DbTrouble::None);
        } else {
            QVERIFY(firstLeftOpen);
        }
        QVERIFY(!DbInTransaction(session()));
    }

    // A lock that another session holds on: the transaction gives up after
    // one lock wait (1 s here), not one more for each of the retries,
    // nothing of it kept, no transaction left open.
    void aHeldLockCostsOneWait()
    {
        QVERIFY(run(m_other, {"start transaction", "update rc set v=v+10 where id=1"}, false));
        int attempts = 0;
        QElapsedTimer took;
        took.start();
        const bool done = DbRetryOnLockConflict(session(), [&] {
            ++attempts;
            return run(session(), {"start transaction", kAddTo0, kAddTo1, "commit"}, false);
        });
        const qint64 ms = took.elapsed();
        QVERIFY(DbExecuteSql(m_other, QStringLiteral("commit")));
        QVERIFY(!done);
        QCOMPARE(attempts, 1);
        QVERIFY2(ms >= 900 && ms < 1900 * kTimeBoundScale, qPrintable(QString::number(ms)));
        QVERIFY(!DbInTransaction(session()));
        QCOMPARE(firstRows(), QStringLiteral("0:0 1:10 2:0 3:0"));
    }

    // A batched insert that meets a lock conflict stops there, whether its
    // statement waited for another session's uncommitted row or the read of
    // the rows present meanwhile (after a duplicate key) did: nothing is
    // sent again, neither in one statement per row nor at all, and the
    // caller is told to run its transaction again.
    void batchedInsertStopsAtALockConflict_data()
    {
        QTest::addColumn<QString>("committed");
        QTest::addColumn<int>("statements");
        QTest::addColumn<int>("reads");
        // Rows 0 to 5 go in; the other session holds row 4 uncommitted.
        QTest::newRow("the insert waits") << "" << 1 << 0;
        QTest::newRow("the read of rows present waits") << "insert into ins values (2);" << 2 << 1;
    }
    void batchedInsertStopsAtALockConflict()
    {
        QFETCH(QString, committed);
        QFETCH(int, statements);
        QFETCH(int, reads);
        if (!committed.isEmpty())
            QVERIFY(TestDb::RunScript(committed));
        QVERIFY(run(m_other, {"start transaction", "insert into ins values (4)"}, false));
        int readsMade = 0;
        DbInsertRows rows;
        rows.head = "insert into ins (id) values ";
        rows.columns = 1;
        rows.rowCount = 6;
        rows.bind = [](DbStatement& st, int i) { st.integer(i); };
        rows.presentNow = [&](const QList<int>& which, QList<int>* present) {
            ++readsMade;
            DbStatement read = "select id from ins where id in (" + DbMarks(int(which.size())) + ") lock in share mode";
            for (const int i : which)
                read.integer(i);
            DbRows r = DbSelect(session(), read);
            while (r.next())
                *present << r.toInt(QStringLiteral("id"));
            return r.ok();
        };
        DbTransaction tx(session());
        QVERIFY(tx.begun());
        const std::uint64_t before = DbStatementCount();
        const DbInsertOutcome out = DbInsertInBatches(session(), rows, DbRefusedRow::Skip);
        const int sent = int(DbStatementCount() - before);
        tx.rollback();
        QVERIFY(DbExecuteSql(m_other, QStringLiteral("rollback")));
        QVERIFY(out.lockConflict);
        QVERIFY(!out.linkBroken);
        QCOMPARE(out.stored, 0);
        QVERIFY(out.refused.isEmpty());
        QCOMPARE(readsMade, reads);
        QCOMPARE(sent, statements);
        QVERIFY(DbFailedOnLockConflict(session()));
    }

    // Another error ends the transaction at once; so does a conflict after a
    // change whose link broke on the way (its fate is unknown: running the
    // transaction again would send it twice).
    void otherFailuresRunOnce_data()
    {
        QTest::addColumn<bool>("linkCut");
        QTest::newRow("duplicate key") << false;
        QTest::newRow("lock wait timeout after a link cut") << true;
    }
    void otherFailuresRunOnce()
    {
        QFETCH(bool, linkCut);
        QVERIFY(run(m_other, {"start transaction", "update rc set v=v+10 where id in (5,6)"}, false));
        DbConn* cutterLink = TestDb::Connect();
        QVERIFY(cutterLink);
        int attempts = 0;
        DbTrouble firstTrouble = DbTrouble::None;
        const bool done = DbRetryOnLockConflict(session(), [&] {
            ++attempts;
            if (!linkCut)
                return run(session(), {"start transaction", "insert into rc (id) values (1)", "commit"}, false);
            // Cut while it waits for the other's row 5.
            LinkCutter cutter(cutterLink, LinkCutter::Connection(LinkCutter::IdOf(session())));
            cutter.start();
            DbExecuteSql(session(), QStringLiteral("update rc set v=v+1 where id=5"));
            cutter.wait();
            firstTrouble = DbLastTrouble(session());
            return run(session(), {"set session innodb_lock_wait_timeout=1", "start transaction",
                                   "update rc set v=v+1 where id=6", "commit"},
                       false);
        });
        QVERIFY(DbExecuteSql(m_other, QStringLiteral("commit")));
        DbDisconnect(cutterLink);
        QVERIFY(!done);
        QCOMPARE(attempts, 1);
        if (linkCut)
            QCOMPARE(firstTrouble, DbTrouble::Lost);
    }
};

QTEST_MAIN(TestLockConflicts)
#include "test_lock_conflicts.moc"

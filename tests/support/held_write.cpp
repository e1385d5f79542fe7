/*
 * Makes an action's race with another connection's uncommitted write come out the same way each
 * run: raceHeldWrite opens the write on its own connection, runs the action and a committer on two
 * threads, and the committer sends the commit once AwaitLockWaits has seen the action waiting on
 * the write's locks or the action has returned. AwaitLockWaits polls the server's lock-wait view
 * from an admin connection. Both public races call raceHeldWrite and differ only in which thread
 * runs the action. Every statement the race sends is counted so tests can subtract it.
 */
#include "tests/support/held_write.h"

#include "common/db/db.h"
#include "tests/support/testdb.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

// Waits are told apart by the text of their start time held in a set, so two waits whose start
// times read the same count once; with count 2, a second wait begun in the same second as the
// first is not enough.
bool AwaitLockWaits(DbConn* watcher, int count, int waiterId, const std::function<bool()>& over, int* reads,
                    int blockerId)
{
    // With a blocker, only waits for its locks count: a view still filled by
    // a race just before this one holds that race's wait, on its own writer.
    const QString looks =
        (blockerId ? QStringLiteral("select r.trx_wait_started from information_schema.innodb_trx r "
                                    "join information_schema.innodb_lock_waits w on w.requesting_trx_id=r.trx_id "
                                    "join information_schema.innodb_trx b on b.trx_id=w.blocking_trx_id "
                                    "where r.trx_state='LOCK WAIT' and b.trx_mysql_thread_id=%1 ")
                           .arg(blockerId)
                   : QStringLiteral("select r.trx_wait_started from information_schema.innodb_trx r "
                                    "where r.trx_state='LOCK WAIT' "))
        + (waiterId ? QStringLiteral(" and r.trx_mysql_thread_id=%1").arg(waiterId) : QString());
    // The waits seen, by the time each began.
    QSet<QString> seen;
    const QDeadlineTimer deadline(10000);
    // A null `over` is never called; when the action ends first or ten seconds pass, false is
    // returned.
    while (!(over && over()) && !deadline.hasExpired()) {
        if (reads)
            ++*reads;
        for (const QString& started : TestDb::RowsOn(watcher, looks))
            seen.insert(started);
        if (seen.size() >= count)
            return true;
        // Keeps successive reads more than a tenth of a second apart so the server refills its
        // view between them.
        QThread::msleep(150);
    }
    return false;
}

namespace {

// The race with the action on a thread of its own (`actionAside`) or on
// the calling thread, the commit then sent from a thread of its own.
HeldWriteRace raceHeldWrite(const QStringList& other, const std::function<void()>& action, int waits, int waiterId,
                            bool actionAside)
{
    HeldWriteRace race;
    DbConn* writer = TestDb::Connect();
    DbConn* watcher = TestDb::AdminConnect();
    // On failure the race keeps waited and finished false; the statements counted so far stay in
    // it.
    if (!writer || !watcher) {
        QTest::qFail("no second connection", __FILE__, __LINE__);
        DbDisconnect(writer);
        DbDisconnect(watcher);
        return race;
    }
    // Counts start transaction, each statement of `other`, then the connection_id() read: with one
    // statement in `other`, three before the race starts.
    ++race.statements;
    bool begun = TestDb::ExecuteText(writer, QStringLiteral("start transaction"));
    for (const QString& sql : other) {
        if (!begun)
            break;
        ++race.statements;
        begun = TestDb::ExecuteText(writer, sql);
    }
    if (!begun) {
        QTest::qFail("the other write failed", __FILE__, __LINE__);
        DbDisconnect(writer);
        DbDisconnect(watcher);
        return race;
    }
    ++race.statements;
    // Passed as blockerId, so only waits on this writer's locks count.
    const int writerId = TestDb::ScalarOn(writer, QStringLiteral("select connection_id()")).toInt();
    // Written by the action's thread and read by the committer's `over`, so both are atomic;
    // `statements` gathers the committer's count apart from `race`.
    std::atomic<bool> done{false};
    std::atomic<int> statements{0};
    auto commitOnceWaited = [&] {
        int looks = 0;
        race.waited = AwaitLockWaits(watcher, waits, waiterId, [&] { return bool(done); }, &looks, writerId);
        // The watcher's reads plus the commit.
        statements += looks + 1;
        TestDb::ExecuteText(writer, QStringLiteral("commit"));
    };
    // The lambdas capture locals by reference, so each branch joins its thread before `done` is
    // read and the connections are closed.
    if (actionAside) {
        std::thread t([&] {
            action();
            done = true;
        });
        commitOnceWaited();
        t.join();
    } else {
        std::thread t(commitOnceWaited);
        action();
        done = true;
        t.join();
    }
    race.statements += statements;
    race.finished = done;
    DbDisconnect(writer);
    DbDisconnect(watcher);
    return race;
}

}

HeldWriteRace RaceAgainstHeldWrite(const QStringList& other, const std::function<void()>& action, int waits,
                                   int waiterId)
{
    return raceHeldWrite(other, action, waits, waiterId, true);
}

HeldWriteRace RaceHeldWriteCommittedAside(const QStringList& other, const std::function<void()>& action)
{
    return raceHeldWrite(other, action, 1, 0, false);
}

// Takes the text after the first '|' of the first status row as the count; no row gives an empty
// text and so 0.
int ServerDeadlocks()
{
    DbConn* admin = TestDb::AdminConnect();
    const int n = TestDb::RowsOn(admin, QStringLiteral("show global status like 'Innodb_deadlocks'"))
                      .value(0)
                      .section(QLatin1Char('|'), 1)
                      .toInt();
    DbDisconnect(admin);
    return n;
}

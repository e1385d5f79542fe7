#include "tests/support/held_write.h"

#include "common/db/db.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

QStringList LockWaitStarts(DbConn* watcher, int waiterId)
{
    return TestDb::RowsOn(watcher, QStringLiteral("select trx_wait_started from information_schema.innodb_trx "
                                                  "where trx_state='LOCK WAIT'")
                                       + (waiterId ? QStringLiteral(" and trx_mysql_thread_id=%1").arg(waiterId)
                                                   : QString()));
}

HeldWriteRace RaceAgainstHeldWrite(const QStringList& other, const std::function<void()>& action, int waits,
                                   int waiterId)
{
    HeldWriteRace race;
    DbConn* writer = TestDb::Connect();
    DbConn* watcher = TestDb::AdminConnect();
    if (!writer || !watcher) {
        QTest::qFail("no second connection", __FILE__, __LINE__);
        DbDisconnect(writer);
        DbDisconnect(watcher);
        return race;
    }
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
    std::atomic<bool> done{false};
    std::thread t([&] {
        action();
        done = true;
    });
    // The waits seen, by the time each began.
    QSet<QString> seen;
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000) {
        ++race.statements;
        for (const QString& started : LockWaitStarts(watcher, waiterId))
            seen.insert(started);
        if (seen.size() >= waits) {
            race.waited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockWaitPollMs));
    }
    ++race.statements;
    TestDb::ExecuteText(writer, QStringLiteral("commit"));
    t.join();
    race.finished = done;
    DbDisconnect(writer);
    DbDisconnect(watcher);
    return race;
}

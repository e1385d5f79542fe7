#include "tests/support/held_write.h"

#include "common/db/db.h"
#include "tests/support/testdb.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

bool AwaitLockWaits(DbConn* watcher, int count, int waiterId, const std::function<bool()>& over, int* reads)
{
    const QString looks = QStringLiteral("select trx_wait_started from information_schema.innodb_trx "
                                         "where trx_state='LOCK WAIT'")
                          + (waiterId ? QStringLiteral(" and trx_mysql_thread_id=%1").arg(waiterId) : QString());
    // The waits seen, by the time each began.
    QSet<QString> seen;
    const QDeadlineTimer deadline(10000);
    while (!(over && over()) && !deadline.hasExpired()) {
        if (reads)
            ++*reads;
        for (const QString& started : TestDb::RowsOn(watcher, looks))
            seen.insert(started);
        if (seen.size() >= count)
            return true;
        QThread::msleep(150);
    }
    return false;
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
    race.waited = AwaitLockWaits(watcher, waits, waiterId, [&] { return bool(done); }, &race.statements);
    ++race.statements;
    TestDb::ExecuteText(writer, QStringLiteral("commit"));
    t.join();
    race.finished = done;
    DbDisconnect(writer);
    DbDisconnect(watcher);
    return race;
}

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

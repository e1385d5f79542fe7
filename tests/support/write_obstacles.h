#pragma once
// What stops a write of the program on its way: a refusal of the server (the
// test's own trigger), another user's session holding a lock the write needs
// past the server's lock wait, or the link cut while the write waits for that
// lock. A user action run against one of them, with the program's connection
// notices on, gives what the user was told and how long the action took.
//
//     const ObstacleRun run = RunAgainstObstacle(Obstacle::LockHeld, "select ... for update", [&] { button->click(); });
//     QVERIFY(run.ready);
//     QCOMPARE(run.messages, QStringList{"...失败..."});
//
// A lock held alone: HeldLock; a session's lock wait shortened: ShortLockWait.

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "tests/support/link_cutter.h"
#include "tests/support/testdb.h"
#include "tests/support/time_bounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>

// Another session's lock, in a transaction it keeps open until it lets go
// (or the object ends).
class HeldLock {
public:
    explicit HeldLock(const QString& lockingRead) : m_holder(TestDb::Connect())
    {
        m_ok = m_holder && TestDb::ExecuteText(m_holder, QStringLiteral("start transaction"))
               && TestDb::ExecuteText(m_holder, lockingRead);
    }
    ~HeldLock()
    {
        LetGo();
        DbDisconnect(m_holder);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // True while the lock is held.
    bool ok() const { return m_ok; }
    // Ends the holder's transaction: the lock is free.
    void LetGo()
    {
        if (m_ok)
            TestDb::ExecuteText(m_holder, QStringLiteral("rollback"));
        m_ok = false;
    }

private:
    DbConn* m_holder;
    bool m_ok = false;
};

// The server's lock wait of a session, in seconds, for the object's life (the
// server's default again afterwards; a session the link lost meanwhile has
// its default already).
class ShortLockWait {
public:
    ShortLockWait(DbConn* conn, int seconds) : m_conn(conn)
    {
        m_ok = TestDb::ExecuteText(conn, QStringLiteral("set session innodb_lock_wait_timeout=%1").arg(seconds));
    }
    ~ShortLockWait() { TestDb::ExecuteText(m_conn, QStringLiteral("set session innodb_lock_wait_timeout=default")); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;
    bool ok() const { return m_ok; }

private:
    DbConn* m_conn;
    bool m_ok = false;
};

enum class Obstacle {
    Refused,    // the test has made the server refuse the write (a trigger)
    LockHeld,   // another session holds `lock`; the session's lock wait is 2 s
    LinkCut,    // the same, and the session's link is cut while it waits
};
Q_DECLARE_METATYPE(Obstacle)

// The lock wait of the session while the lock is held: the action answers
// after about this long (and not once more for each run of its transaction).
constexpr int kObstacleLockWaitSeconds = 2;

struct ObstacleRun {
    bool ready = false;            // the lock was held, and the link cut when asked
    QStringList messages;          // the boxes shown, in order
    Dialogs::Icon lastIcon = Dialogs::Icon::None;
    qint64 ms = 0;                 // how long the action took

    // Against a held lock: the action answered after one lock wait (not
    // sooner, not once more for each run of its transaction).
    bool answeredAfterOneWait() const
    {
        return ms >= kObstacleLockWaitSeconds * 900 && ms < (kObstacleLockWaitSeconds * 1000 + 1500) * kTimeBoundScale;
    }
};

// A test's rows, one per obstacle: columns "obstacle" and "message", what
// the user is to be told: `failed`, and after a cut link the link's trouble
// on its second line (one box).
inline void ObstacleRows(const QString& failed)
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << Obstacle::Refused << failed;
    QTest::newRow("lock held") << Obstacle::LockHeld << failed;
    QTest::newRow("link cut") << Obstacle::LinkCut << failed + QLatin1Char('\n') + DbTroubleMessage(DbTrouble::Unreachable);
}

// Runs `action` (a user action on the session's connection) against the
// obstacle; the lock is let go and the connection notices removed before
// it returns.
inline ObstacleRun RunAgainstObstacle(Obstacle obstacle, const QString& lock, const std::function<void()>& action)
{
    ObstacleRun run;
    // Cut: a wait long enough for the cutter to come first.
    const ShortLockWait wait(Session::DbConnection, obstacle == Obstacle::LinkCut ? 10 : kObstacleLockWaitSeconds);
    std::unique_ptr<HeldLock> held;
    if (obstacle != Obstacle::Refused)
        held = std::make_unique<HeldLock>(lock);
    DbConn* watcher = TestDb::AdminConnect();
    LinkCutter cutter(watcher, LinkCutter::Connection(LinkCutter::IdOf(Session::DbConnection)));
    run.ready = wait.ok() && watcher && (!held || held->ok());
    if (!run.ready) {
        DbDisconnect(watcher);
        return run;
    }
    if (obstacle == Obstacle::LinkCut)
        cutter.start();
    InstallConnectionNotices();
    {
        ScopedResponder answers;
        QElapsedTimer took;
        took.start();
        action();
        run.ms = took.elapsed();
        QCoreApplication::processEvents();   // the notices wait for the action's end
        run.messages = answers->messages();
        if (!answers->calls.isEmpty())
            run.lastIcon = answers->calls.last().icon;
    }
    RemoveConnectionNotices();
    cutter.wait();
    DbDisconnect(watcher);
    if (obstacle == Obstacle::LinkCut)
        run.ready = cutter.ok();
    return run;
}

#pragma once
// An action of the program racing another client's write, made
// deterministic: a second connection begins the write and keeps it
// uncommitted while the action runs in a thread of its own (on the
// connection the action uses); once the action waits on the server for the
// write's locks (or has finished without waiting), the write commits.
//
//     const HeldWriteRace race = RaceAgainstHeldWrite({"insert into ..."}, [&] { result = Action(); });
//     QVERIFY(race.finished);
//     QVERIFY(race.waited);

#include "common/db/db.h"

#include <QString>
#include <QStringList>
#include <functional>

struct HeldWriteRace {
    bool waited = false;     // the action waited on the other write's locks
    bool finished = false;   // the action returned
    // Statements the race itself sent (the other write, its commit and the
    // watcher's looks at the server), to tell the action's own apart in
    // DbStatementCount().
    int statements = 0;
};

// Runs `other` on a connection of its own inside a transaction left open,
// then `action` in a thread; commits `other` once the action waits for a
// lock or has returned, and waits for the action. Fails the test when the
// other write cannot be made.
//
// With `waits` above 1 the commit waits until that many waits for a lock
// have begun, each in a later second than the one before: an action whose
// lock wait timed out (innodb_lock_wait_timeout=1 on its connection) and
// that runs its transaction again waits a second time. `waiterId` (the
// server's connection_id() of the action's connection; 0: any) counts only
// that connection's waits.
// The start times of the lock waits the server shows now, read on `watcher`
// (of the connection `waiterId` only, when not 0). The server refreshes that
// view only when it has not been read for a tenth of a second, by any
// session: a poll reads it kLockWaitPollMs apart, and a test that reads it
// is registered with orvanta_reads_lock_waits (tests/CMakeLists.txt) so that
// no other test's polls keep it from being filled again.
QStringList LockWaitStarts(DbConn* watcher, int waiterId = 0);
constexpr int kLockWaitPollMs = 150;

HeldWriteRace RaceAgainstHeldWrite(const QStringList& other, const std::function<void()>& action, int waits = 1,
                                   int waiterId = 0);

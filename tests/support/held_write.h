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
// Waits, reading on `watcher`, until `count` lock waits have begun on the
// server (of the connection `waiterId` only, when not 0), each in a later
// second than the one before, and only waits for the locks of the connection
// `blockerId` when that is not 0; gives up once `over` returns true or after
// ten seconds. True when they were seen; `*reads` (when given) grows by the
// statements it sent. The server fills its view of the waits anew only when
// no session has read it for a tenth of a second, so the view is read a
// little more than that apart (reading faster would keep it from ever being
// filled again: a first look may still see the waits of a race just before,
// which `blockerId` leaves out), and a
// test that reads it is registered with
// orvanta_reads_lock_waits (tests/CMakeLists.txt) so that no other test's
// reads do that either.
bool AwaitLockWaits(DbConn* watcher, int count, int waiterId = 0, const std::function<bool()>& over = {},
                    int* reads = nullptr, int blockerId = 0);

HeldWriteRace RaceAgainstHeldWrite(const QStringList& other, const std::function<void()>& action, int waits = 1,
                                   int waiterId = 0);

// The same with `action` run on the calling thread (a user's press on a
// page, whose widgets belong to it) and the commit sent from a thread of its
// own once the action waits.
HeldWriteRace RaceHeldWriteCommittedAside(const QStringList& other, const std::function<void()>& action);

// Deadlocks the server has met since it started, in all its databases: a
// test that provokes one sees the count grow (other tests' may add to it).
int ServerDeadlocks();

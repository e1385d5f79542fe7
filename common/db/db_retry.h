#pragma once
// A transaction that the server ends because it conflicted with another one
// over locks (a deadlock, a lock wait timeout) did nothing wrong of its own:
// run again a moment later, it goes through. InnoDB expects applications to
// do that; a user who pressed a button should not have to.
//
//     const bool ok = DbRetryOnLockConflict(conn, [&] {
//         DbTransaction tx(conn);
//         return tx.begun() && DbRun(conn, a) && DbRun(conn, b) && tx.commit();
//     });
//
// `attempt` is the whole transaction, from its start to its commit, and
// returns true when it is done (committed, or refused for a reason of its
// own that running it again would not change). It runs again from its start
// when it returned false and the last statement that failed during it was
// ended by the server for a lock conflict (DbIsLockConflict), up to
// kDbLockConflictRetries more times, each after a short pause of random
// length, so that two transactions that met do not meet again at once.
//
// It is never run again when a link broke during it, nor once a change of
// this thread has an unknown fate (DbWriteFate: a commit whose answer was
// lost must not be sent twice), nor after any other error. After a conflict
// an open transaction is rolled back, before the attempt runs again or the
// routine gives up: a lock wait timeout undoes only its statement, and the
// next "start transaction" would commit the rest. An action that tells its
// user about its write makes its DbWriteFate before this routine runs, so
// that a lost answer in any run is seen.
//
// The attempt runs its statements on `conn` only, and leaves results of its
// own (messages, counts) to be set afresh by each run. Not nested.

#include "common/db/db.h"

#include <functional>

constexpr int kDbLockConflictRetries = 3;

bool DbRetryOnLockConflict(DbConn* conn, const std::function<bool()>& attempt);

// Inside an attempt: true when the statement that failed last on `conn` was
// ended by the server for a lock conflict, the link standing. An attempt that
// reads further after such a failure (or whose commit a deadlock refused)
// returns false then, so that it runs again.
bool DbFailedOnLockConflict(DbConn* conn);

#pragma once
// A transaction that the server ends because it conflicted with another one
// over locks did nothing wrong of its own. A deadlock (1213) is found by the
// server at once: run again a moment later, the transaction goes through.
// InnoDB expects applications to do that; a user who pressed a button should
// not have to.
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
// ended by the server for a deadlock, up to kDbLockConflictRetries more
// times, each after a short pause of random length, so that two transactions
// that met do not meet again at once.
//
// A lock wait timeout (1205) is not run again: the transaction has already
// waited the server's whole lock wait for another user's rows, and each run
// would wait it once more while the window stands still. The action answers
// after that one wait, with what it says for a lock conflict.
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
// ended by the server for a lock conflict (DbIsLockConflict), the link
// standing. An attempt that reads further after such a failure (or whose
// commit a deadlock refused) returns false then, so that the routine above
// decides whether it runs again.
bool DbFailedOnLockConflict(DbConn* conn);

// A write that tells its user itself what became of it (a worker's upload or
// import: its own messages, no connection notice): `run(fate, &conflicted)`
// is one run of its whole transaction and returns the write's result. The
// runs share one DbWriteFate, made before the first, and troubles stay quiet
// (DbQuietTroubles). A run that sets *conflicted (the server ended its
// transaction for a lock conflict: nothing of it is stored) is run again as
// DbRetryOnLockConflict says; the last run's result is returned.
template <typename Result, typename Run>
Result DbRetryReportedWrite(DbConn* conn, Run run)
{
    const DbQuietTroubles quiet;
    const DbWriteFate fate;
    Result result{};
    DbRetryOnLockConflict(conn, [&] {
        bool conflicted = false;
        result = run(fate, &conflicted);
        return !conflicted;
    });
    return result;
}

// Why a step of such a write failed, for the run to say what became of it:
// the server ended its transaction for a lock conflict (nothing stored, the
// run may go again), a change's answer was lost (it may or may not be stored:
// never sent again), or the link broke (nothing stored).
enum class DbWriteFailure { LockConflict, FateUnknown, LinkBroken };

// A commit that failed (a refused commit stores nothing: a deadlock is a lock
// conflict, anything else is told as the link).
DbWriteFailure DbFailedCommit(DbConn* conn, const DbWriteFate& fate);
// A read inside the transaction that failed: a lock conflict, a broken link,
// or (false) a refusal of the server's own that the run goes on after.
bool DbFailedRead(DbConn* conn, DbWriteFailure* why);

#pragma once
// A delete guarded by a fact that another writer may be changing at the same
// moment ("has payments", "has scores", "has entries"): the guard is read
// inside the delete's transaction under locks that conflict with that
// writer, so a write that committed first is seen and one in progress is
// waited for.
//
// Two round trips: the transaction begins with the guard's locking reads;
// once they have let the delete pass, the delete's statements and the commit
// go together. The last guard's rows are read by `passes`, which gives the
// result when it refuses (std::optional<Result>, empty to go on). The whole
// delete runs again from its start when the server ended it for a deadlock:
// the guard then reads again what stands now. One that waited out the
// server's lock wait for another write's rows gives up (DbRetryOnLockConflict).
//
//     const Result r = DbGuardedDelete(conn, {lock, count}, passes, {deleteA, deleteB},
//                                      Result::Deleted, Result::Failed);

#include "common/db/db_batch.h"
#include "common/db/db_retry.h"

#include <optional>

template <typename Result, typename Passes>
Result DbGuardedDeleteOnce(DbConn* conn, const QList<DbStatement>& guards, Passes passes,
                           QList<DbStatement> writes, Result deleted, Result failed, DbBatch* done)
{
    DbBatchTransaction tx{conn};
    DbBatch head = DbRunBatch(conn, QList<DbStatement>{DbStatement("start transaction")} + guards);
    tx.begunBy(head);
    if (!head.allRan())
        return failed;
    if (const std::optional<Result> refused = passes(head.rows(int(guards.size()))))
        return *refused;
    writes << DbStatement("commit");
    DbBatch tail = DbRunBatch(conn, writes);
    if (!tail.allRan())
        return failed;
    tx.open = false;
    if (done)
        *done = std::move(tail);
    return deleted;
}

// `done` (when given) receives the batch of the writes and the commit, for
// reads that travel with them.
template <typename Result, typename Passes>
Result DbGuardedDelete(DbConn* conn, const QList<DbStatement>& guards, Passes passes,
                       const QList<DbStatement>& writes, Result deleted, Result failed, DbBatch* done = nullptr)
{
    Result result = failed;
    DbRetryOnLockConflict(conn, [&] {
        result = DbGuardedDeleteOnce(conn, guards, passes, writes, deleted, failed, done);
        return result != failed;
    });
    return result;
}

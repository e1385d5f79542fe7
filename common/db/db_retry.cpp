/*
 * Reruns a whole transaction after the server ended it for a lock conflict, and sorts a failed
 * commit or read into the DbWriteFailure cases. Each run first clears the recorded failures, so
 * the check after it sees only that run's.
 */
#include "common/db/db_retry.h"

#include "common/db/db_insert_rows.h"

#include <QRandomGenerator>
#include <QThread>
#include <mysqld_error.h>

bool DbFailedOnLockConflict(DbConn* conn)
{
    const DbFailureRecord failed = DbRecordedFailures(conn);
    return !failed.linkTrouble && DbIsLockConflict(failed.lastError);
}

bool DbRetryOnLockConflict(DbConn* conn, const std::function<bool()>& attempt)
{
    const DbWriteFate fate;
    for (int retry = 0;; ++retry) {
        DbForgetFailures(conn);
        if (attempt())
            return true;
        if (fate.unknown() || !DbFailedOnLockConflict(conn))
            return false;
        // Read before DbRollback, whose own statement runs on the same connection.
        const bool waitedOut = DbRecordedFailures(conn).lastError == ER_LOCK_WAIT_TIMEOUT;
        if (DbInTransaction(conn))
            DbRollback(conn);
        // With kDbLockConflictRetries at 3 the attempt runs at most four times, pausing 20–49,
        // then 40–99, then 60–149 ms between runs.
        if (waitedOut || retry == kDbLockConflictRetries)
            return false;
        // Longer with each retry: the other transaction holds its locks until
        // it commits, which at a far link takes several round trips.
        QThread::msleep(20 * (retry + 1) + QRandomGenerator::global()->bounded(30 * (retry + 1)));
    }
}

DbWriteFailure DbFailedCommit(DbConn* conn, const DbWriteFate& fate)
{
    if (fate.unknown())
        return DbWriteFailure::FateUnknown;
    if (DbFailedOnLockConflict(conn))
        return DbWriteFailure::LockConflict;
    return DbWriteFailure::LinkBroken;
}

bool DbFailedRead(DbConn* conn, DbWriteFailure* why)
{
    if (DbLinkTrouble(conn)) {
        *why = DbWriteFailure::LinkBroken;
        return true;
    }
    if (DbFailedOnLockConflict(conn)) {
        *why = DbWriteFailure::LockConflict;
        return true;
    }
    return false;
}

#include "common/db/db_retry.h"

#include <QRandomGenerator>
#include <QThread>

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
        if (DbInTransaction(conn))
            DbRollback(conn);
        if (retry == kDbLockConflictRetries)
            return false;
        // Longer with each retry: the other transaction holds its locks until
        // it commits, which at a far link takes several round trips.
        QThread::msleep(20 * (retry + 1) + QRandomGenerator::global()->bounded(30 * (retry + 1)));
    }
}

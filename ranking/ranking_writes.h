#pragma once
// Writing computed values back to many score rows at once: one UPDATE joined
// to a derived table of value rows, in batches, instead of one statement per
// row; and the statements of a computation sent together.

#include "common/db/db_batch.h"
#include "common/db/db_statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Rows for the derived table: each row holds one value per column, a text
// (QString) or a whole number; the values are bound, never written into the
// statement's text.
struct ScoreValueRows {
    QStringList columns;
    QList<QVariantList> rows;
};

// The statements "update wlh_cjb,(rows) t set <assignments> where <join> and
// <condition>" for the rows, `batch` rows each, to be sent together with the
// rest of the transaction. `assignments` and `join` name the derived table as t.
QList<DbStatement> ScoreRowUpdates(const ScoreValueRows& rows, const DbStatement& assignments, const DbStatement& join,
                                   const DbStatement& condition, int batch = 500);

// Reads that travel behind a computation's commit, in the round trip the
// commit takes anyway (the refill of the grid that shows the result). `rows`
// holds one DbRows per statement once the commit and they ran, else nothing.
struct FollowingReads {
    QList<DbStatement> statements;
    std::vector<DbRows> rows;
    bool received() const { return !statements.isEmpty() && rows.size() == size_t(statements.size()); }
};

// `tail` with the reads appended (none when `after` is null).
QList<DbStatement> WithFollowingReads(QList<DbStatement> tail, const FollowingReads* after);
// After the batch of WithFollowingReads: moves the rows of its last
// statements (the reads) into `after` when all of them ran. A read that
// failed after the commit leaves `after` without rows (the commit stands).
void TakeFollowingReads(DbBatch& batch, FollowingReads* after);

// Runs the statements together (DbRunBatch). When not all ran, *error
// receives why: the reason a statement was refused unsent, or the server's
// text of the one that failed, read before anything else is sent (a
// rollback would clear it).
// `work` is done while the server runs them (DbRunBatch).
DbBatch RunScoreBatch(DbConn* conn, const QList<DbStatement>& statements, QString* error,
                      const DbBatchWork& work = {});

// Runs one statement on the session connection, outside a transaction (it
// commits by itself); false with the server's text in *error (when given)
// when it is refused. A statement refused before it is sent (a value that is
// no number) gives its reason in *error. A statement ended by a deadlock is
// run again (DbRetryOnLockConflict); one that waited out the lock wait is not.
bool RunScoreStatement(const DbStatement& statement, QString* error);

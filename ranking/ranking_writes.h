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
QList<DbStatement> ScoreRowUpdates(const ScoreValueRows& rows, const QString& assignments, const QString& join,
                                   const DbStatement& condition, int batch = 500);

// Runs the statements together (DbRunBatch). When not all ran, *error
// receives why: the reason a statement was refused unsent, or the server's
// text of the one that failed, read before anything else is sent (a
// rollback would clear it).
DbBatch RunScoreBatch(DbConn* conn, const QList<DbStatement>& statements, QString* error);

// Runs one statement on the session connection; false with the server's
// text in *error (when given) when it is refused. A statement refused before
// it is sent (a value that is no number) gives its reason in *error.
bool RunScoreStatement(const DbStatement& statement, QString* error);

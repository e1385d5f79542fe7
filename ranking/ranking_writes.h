#pragma once
// Writing computed values back to many score rows at once: one UPDATE joined
// to a derived table of value rows, in batches, instead of one statement per
// row.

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

// Runs "update wlh_cjb,(rows) t set <assignments> where <join> and <condition>"
// for the rows in batches of `batch`. Returns false at the first failed
// statement. `assignments` and `join` name the derived table as t.
bool UpdateScoreRowsFrom(DbConn* conn, const ScoreValueRows& rows, const DbStatement& assignments,
                         const DbStatement& join, const DbStatement& condition, int batch = 500);

// Runs one statement on the session connection; false with the server's
// text in *error (when given) when it is refused. A statement refused before
// it is sent (a value that is no number) gives its reason in *error.
bool RunScoreStatement(const DbStatement& statement, QString* error);

#pragma once
// Writing computed values back to many score rows at once: one UPDATE joined
// to a derived table of literal rows, in batches, instead of one statement
// per row.

#include <QString>
#include <QStringList>

struct DbConn;
class DbStatement;

// Literal rows for the derived table: each row is the list of SQL literals
// (already quoted texts or numbers) for `columns`.
struct LiteralRows {
    QStringList columns;
    QList<QStringList> rows;
};

// Runs "update wlh_cjb,(rows) t set <assignments> where <join> and <condition>"
// for the rows in batches of `batch`. Returns false at the first failed
// statement. `assignments` and `join` name the derived table as t.
bool UpdateScoreRowsFrom(DbConn* conn, const LiteralRows& rows, const QString& assignments,
                         const QString& join, const QString& condition, int batch = 500);

// Runs one statement on the session connection; false with the server's
// text in *error (when given) when it is refused.
bool RunScoreStatement(const QString& sql, QString* error);
// The same for a statement with placeholders; a refused statement is never
// sent and its reason goes to *error.
bool RunScoreStatement(const DbStatement& statement, QString* error);

// A text value as an SQL literal: quoted with the one quoting routine.
QString SqlText(const QString& value);

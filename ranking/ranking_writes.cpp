#include "ranking/ranking_writes.h"

#include "common/db/db.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"

QString SqlText(const QString& value) { return QLatin1Char('\'') + Q(value) + QLatin1Char('\''); }

bool UpdateScoreRowsFrom(DbConn* conn, const LiteralRows& rows, const QString& assignments,
                         const QString& join, const QString& condition, int batch)
{
    for (qsizetype start = 0; start < rows.rows.size(); start += batch) {
        const qsizetype end = qMin(rows.rows.size(), start + batch);
        QString derived;
        for (qsizetype i = start; i < end; ++i) {
            const QStringList& values = rows.rows[i];
            derived += i == start ? QStringLiteral("select ") : QStringLiteral(" union all select ");
            for (int c = 0; c < rows.columns.size(); ++c) {
                if (c)
                    derived += QLatin1Char(',');
                derived += values.value(c);
                // Column names come from the first row of the union.
                if (i == start)
                    derived += QLatin1Char(' ') + rows.columns[c];
            }
        }
        const QString sql = QStringLiteral("update wlh_cjb,(") + derived + QStringLiteral(") t set ")
                            + assignments + QStringLiteral(" where ") + join + QStringLiteral(" and ")
                            + condition;
        if (!DbExecute(conn, sql))
            return false;
    }
    return true;
}

bool RunScoreStatement(const QString& sql, QString* error)
{
    DbConn* c = Session::DbConnection;
    if (DbExecute(c, sql))
        return true;
    if (error)
        *error = DbLastError(c);
    return false;
}

bool RunScoreStatement(const DbStatement& statement, QString* error)
{
    if (!statement.ok()) {
        if (error)
            *error = statement.error();
        return false;
    }
    return RunScoreStatement(statement.sql(Session::DbConnection), error);
}

#include "ranking/ranking_writes.h"

#include "common/db/session.h"

bool UpdateScoreRowsFrom(DbConn* conn, const ScoreValueRows& rows, const QString& assignments,
                         const QString& join, const DbStatement& condition, int batch)
{
    for (qsizetype start = 0; start < rows.rows.size(); start += batch) {
        const qsizetype end = qMin(rows.rows.size(), start + batch);
        QString derived;
        for (qsizetype i = start; i < end; ++i) {
            derived += i == start ? QStringLiteral("select ") : QStringLiteral(" union all select ");
            for (int c = 0; c < rows.columns.size(); ++c) {
                if (c)
                    derived += QLatin1Char(',');
                derived += QLatin1Char('?');
                // Column names come from the first row of the union.
                if (i == start)
                    derived += QLatin1Char(' ') + rows.columns[c];
            }
        }
        DbStatement update(QStringLiteral("update wlh_cjb,(") + derived + QStringLiteral(") t set ") + assignments
                           + QStringLiteral(" where ") + join + QStringLiteral(" and "));
        for (qsizetype i = start; i < end; ++i)
            for (int c = 0; c < rows.columns.size(); ++c) {
                const QVariant v = rows.rows[i].value(c);
                if (v.typeId() == QMetaType::QString)
                    update.text(v.toString());
                else
                    update.integer(v.toLongLong());
            }
        if (!DbRun(conn, update + condition))
            return false;
    }
    return true;
}

bool RunScoreStatement(const DbStatement& statement, QString* error)
{
    if (!statement.ok()) {
        if (error)
            *error = statement.error();
        return false;
    }
    DbConn* c = Session::DbConnection;
    if (DbRun(c, statement))
        return true;
    if (error)
        *error = DbLastError(c);
    return false;
}

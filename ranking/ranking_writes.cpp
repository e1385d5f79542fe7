#include "ranking/ranking_writes.h"

#include "common/db/session.h"

QList<DbStatement> ScoreRowUpdates(const ScoreValueRows& rows, const QString& assignments, const QString& join,
                                   const DbStatement& condition, int batch)
{
    QList<DbStatement> updates;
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
        updates << update + condition;
    }
    return updates;
}

DbBatch RunScoreBatch(DbConn* conn, const QList<DbStatement>& statements, QString* error)
{
    DbBatch b = DbRunBatch(conn, statements);
    if (b.allRan())
        return b;
    for (const DbStatement& st : statements)
        if (!st.ok()) {
            *error = st.error();
            return b;
        }
    *error = DbLastError(conn);
    return b;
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

/*
 * Builds and runs score writes. ScoreRowUpdates packs value rows into multi-table updates of
 * wlh_cjb, each joined to a derived union of bound rows. WithFollowingReads puts the caller's
 * reads behind a tail of statements, and TakeFollowingReads takes their results back out only when
 * the whole batch ran. RunScoreBatch and RunScoreStatement turn a failure into an error text.
 */
#include "ranking/ranking_writes.h"

#include "common/db/db_retry.h"
#include "common/db/session.h"

QList<DbStatement> ScoreRowUpdates(const ScoreValueRows& rows, const DbStatement& assignments, const DbStatement& join,
                                   const DbStatement& condition, int batch)
{
    QList<DbStatement> updates;
    // Rows go in chunks of `batch`, so 250 rows with batch 100 give updates of 100, 100 and 50
    // rows. No rows give no update, and `batch` must be above zero for the loop to advance.
    for (qsizetype start = 0; start < rows.rows.size(); start += batch) {
        const qsizetype end = qMin(rows.rows.size(), start + batch);
        DbStatement derived;
        for (qsizetype i = start; i < end; ++i) {
            derived += i == start ? DbStatement("select ") : DbStatement(" union all select ");
            for (int c = 0; c < rows.columns.size(); ++c) {
                if (c)
                    derived += ",";
                derived += "?";
                // Column names come from the first row of the union.
                if (i == start)
                    derived += " " + DbStatement(DbIdentifier(rows.columns[c]));
            }
        }
        // Placeholders are bound in text order: the derived rows' values first, row by row and
        // column by column, then whatever `condition` carries, since it is appended after them.
        DbStatement update = "update wlh_cjb,(" + derived + ") t set " + assignments + " where " + join + " and ";
        for (qsizetype i = start; i < end; ++i)
            for (int c = 0; c < rows.columns.size(); ++c) {
                const QVariant v = rows.rows[i].value(c);
                // Strings bind as text; every other value binds through toLongLong as an integer.
                if (v.typeId() == QMetaType::QString)
                    update.text(v.toString());
                else
                    update.integer(v.toLongLong());
            }
        updates << update + condition;
    }
    return updates;
}

QList<DbStatement> WithFollowingReads(QList<DbStatement> tail, const FollowingReads* after)
{
    if (after)
        tail += after->statements;
    return tail;
}

void TakeFollowingReads(DbBatch& batch, FollowingReads* after)
{
    if (!after)
        return;
    // Cleared first, so a batch that stopped early leaves no stale rows from an earlier run.
    after->rows.clear();
    if (!batch.allRan())
        return;
    // The reads are the last statements: in a batch of 5 with 2 reads, they are at indexes 3 and
    // 4.
    const int first = batch.size() - int(after->statements.size());
    for (int i = first; i < batch.size(); ++i)
        after->rows.push_back(std::move(batch.rows(i)));
}

DbBatch RunScoreBatch(DbConn* conn, const QList<DbStatement>& statements, QString* error,
                      const DbBatchWork& work)
{
    DbBatch b = DbRunBatch(conn, statements, work);
    if (b.allRan())
        return b;
    // A statement that could not be built is reported in preference to the connection's last
    // error.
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
    // A statement that commits by itself is its whole transaction: the server
    // rolls all of it back for a deadlock, and it runs again as it stands.
    return DbRetryOnLockConflict(c, [&] {
        // On a lock conflict the lambda runs again, and the error of the last failed attempt is
        // the one kept.
        if (DbRun(c, statement))
            return true;
        if (error)
            *error = DbLastError(c);
        return false;
    });
}

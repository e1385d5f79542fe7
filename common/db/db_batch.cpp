/*
 * Sends a list of statements as one batch and packages each statement's result rows, affected
 * count and how many ran into a DbBatch. A transaction wrapper adds the begin and commit around
 * the statements and rolls back what ran when the batch falls short. A batch-scoped guard rolls
 * back a transaction left open.
 */
#include "common/db/db_batch.h"

#include "common/db/db_sql_text.h"

#include <algorithm>

DbBatch DbRunBatch(DbConn* conn, const QList<DbStatement>& statements) { return DbRunBatch(conn, statements, {}); }

DbBatch DbRunBatch(DbConn* conn, const QList<DbStatement>& statements, const DbBatchWork& work)
{
    DbBatch b;
    QList<DbRes*> results(statements.size(), nullptr);
    // -1 marks a statement that did not run; every entry keeps it when nothing is sent.
    b.m_affected.fill(-1, statements.size());
    const bool allOk = conn && std::all_of(statements.begin(), statements.end(),
                                           [](const DbStatement& st) { return st.ok(); });
    if (allOk) {
        QStringList texts;
        for (const DbStatement& st : statements)
            texts << st.sql(conn);
        DbBatchHooks hooks{work.sent, nullptr};
        if (work.answered)
            hooks.answered = [&work, &results](int i, DbRes*) {
                // Views of the batch's results: they stay the batch's own.
                std::vector<DbRows> views;
                for (int j = 0; j <= i; ++j)
                    views.emplace_back(results[j]);
                work.answered(i, views);
                // release() leaves the batch owning the results, so these views must not free
                // them.
                for (DbRows& view : views)
                    view.release();
            };
        b.m_ran = DbExecuteBatch(conn, texts, &results, &b.m_affected, hooks);
        const DbTrouble trouble = DbLastTrouble(conn);
        // A link that could not be opened counts as lost too.
        b.m_lost = trouble == DbTrouble::Lost || trouble == DbTrouble::Unreachable;
    }
    // Filled even for an unsent batch, so size() matches the statement count and allRan() stays
    // false.
    b.m_rows.reserve(size_t(statements.size()));
    for (DbRes* r : results)
        b.m_rows.emplace_back(r);
    return b;
}

bool DbRunTransaction(DbConn* conn, const QList<DbStatement>& statements)
{
    QList<DbStatement> all{DbStatement("start transaction")};
    all << statements << DbStatement("commit");
    const DbBatch b = DbRunBatch(conn, all);
    if (b.allRan())
        return true;
    // A begin that ran, or a link that broke on the way (the lost
    // transaction waits for its rollback).
    if (b.ran() > 0 || b.lost())
        DbRollback(conn);
    return false;
}

DbBatchTransaction::~DbBatchTransaction()
{
    if (open)
        DbRollback(conn);
}

#include "common/db/db_batch.h"

#include <algorithm>

DbBatch DbRunBatch(DbConn* conn, const QList<DbStatement>& statements)
{
    DbBatch b;
    QList<DbRes*> results(statements.size(), nullptr);
    b.affected_.fill(-1, statements.size());
    const bool allOk = conn && std::all_of(statements.begin(), statements.end(),
                                           [](const DbStatement& st) { return st.ok(); });
    if (allOk) {
        QStringList texts;
        for (const DbStatement& st : statements)
            texts << st.sql(conn);
        b.ran_ = DbExecuteBatch(conn, texts, &results, &b.affected_);
        const DbTrouble trouble = DbLastTrouble(conn);
        b.lost_ = trouble == DbTrouble::Lost || trouble == DbTrouble::Unreachable;
    }
    b.rows_.reserve(size_t(statements.size()));
    for (DbRes* r : results)
        b.rows_.emplace_back(r);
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

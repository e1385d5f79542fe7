#include "common/db/db_transaction.h"

DbTransaction::DbTransaction(DbConn* conn) : conn_(conn), open_(DbBegin(conn)) {}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::commit()
{
    if (!open_)
        return false;
    if (!DbCommit(conn_))
        return false;   // still open: rolled back by rollback() or at the end of the scope
    open_ = false;
    return true;
}

void DbTransaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    DbRollback(conn_);
}

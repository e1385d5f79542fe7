#include "common/db/db_transaction.h"

DbTransaction::DbTransaction(DbConn* conn) : m_conn(conn), m_open(DbBegin(conn)) {}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::commit()
{
    if (!m_open)
        return false;
    if (!DbCommit(m_conn))
        return false;   // still open: rolled back by rollback() or at the end of the scope
    m_open = false;
    return true;
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    DbRollback(m_conn);
}

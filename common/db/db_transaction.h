#pragma once
// A transaction on one connection that rolls back unless it is committed:
// a step that fails (or returns early) leaves nothing half done.
//
//     DbTransaction tx(conn);
//     if (!tx.begun() || !DbExecute(conn, a) || !DbExecute(conn, b) || !tx.commit())
//         return false;   // rolled back here

#include "common/db/db.h"

class DbTransaction {
public:
    explicit DbTransaction(DbConn* conn);
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    ~DbTransaction();

    // False when the transaction could not be started (nothing to commit).
    bool begun() const { return m_open; }
    // True when the server committed. After a failed commit the server's
    // error can still be read; the guard rolls back when it goes.
    bool commit();
    void rollback();

private:
    DbConn* m_conn;
    bool m_open = false;
};

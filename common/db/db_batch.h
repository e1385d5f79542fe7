#pragma once
// Several statements of one action sent together, in one round trip, with
// every value bound through DbStatement: the statements of a write whose
// order is fixed and between which the program decides nothing.
//
//     DbBatch b = DbRunBatch(conn, {DbStatement("start transaction"), lock, insert, counts});
//     if (!b.allRan()) { /* rolled back below; b.lost() says whether the link broke */ }
//     if (b.affected(2) == 0) { /* the insert's own guard refused */ }
//
// The server runs the statements in order and stops at the first that
// fails: that one and all after it did not run. A batch is never sent again
// (see DbExecuteBatch): when the link breaks, lost() is true; a commit or a
// change outside a transaction among the statements left unanswered has an
// unknown fate then (DbWriteFate says so), anything else of it is not stored.

#include "common/db/db_statement.h"

#include <QList>
#include <functional>
#include <vector>

// Work done during a batch's round trip: `sent` once the statements are
// sent, before any answer is read; `answered` as the rows of each query
// arrive, while the statements after it still run, given the rows of every
// query answered up to then by statement (empty for the others), each from
// its first row (the batch's rows(i) shows them again from the first).
struct DbBatchWork {
    std::function<void()> sent;
    std::function<void(int statement, std::vector<DbRows>& soFar)> answered;
};

class DbBatch {
public:
    // How many statements the server ran, from the first on.
    int ran() const { return m_ran; }
    int size() const { return int(m_rows.size()); }
    bool allRan() const { return m_ran == size() && size() > 0; }
    bool hasRun(int i) const { return i >= 0 && i < m_ran; }
    // The link broke while the batch ran (or could not be opened for it):
    // a transaction it was in is gone, and nothing more of it may run.
    bool lost() const { return m_lost; }
    // The rows of the i-th statement (a query that ran); not ok() otherwise.
    DbRows& rows(int i) { return m_rows[size_t(i)]; }
    // The rows the i-th statement changed; -1 when it did not run.
    qint64 affected(int i) const { return i >= 0 && i < m_affected.size() ? m_affected[i] : -1; }

private:
    friend DbBatch DbRunBatch(DbConn* conn, const QList<DbStatement>& statements, const DbBatchWork& work);
    std::vector<DbRows> m_rows;
    QList<qint64> m_affected;
    int m_ran = 0;
    bool m_lost = false;
};

// A transaction begun inside a batch: rolled back when it goes out of scope
// still open (the action returned before its commit ran).
struct DbBatchTransaction {
    DbConn* conn;
    bool open = false;
    ~DbBatchTransaction();
    // After the batch that began it: a begin that ran, or a link that broke
    // on the way (the lost transaction waits for its rollback).
    void begunBy(const DbBatch& b, int beginAt = 0) { open = b.hasRun(beginAt) || b.lost(); }
};

// Runs the statements together (DbExecuteBatch). A statement that refuses its
// values (ok() false) keeps the whole batch unsent: none ran.
DbBatch DbRunBatch(DbConn* conn, const QList<DbStatement>& statements);
// The same, with work the program does while the server runs the statements
// (filling a grid, working on the rows of a first query while the next
// runs). It sends nothing on `conn`: a statement from it is refused unsent.
DbBatch DbRunBatch(DbConn* conn, const QList<DbStatement>& statements, const DbBatchWork& work);

// The statements as one transaction in one round trip: "start transaction",
// the statements, "commit". True when all ran and the commit did; else what
// ran is rolled back (one more round trip) and nothing is stored, except
// when the link broke once the commit was sent, whose fate is then unknown
// (DbWriteFate). For writes between which the program decides nothing.
bool DbRunTransaction(DbConn* conn, const QList<DbStatement>& statements);

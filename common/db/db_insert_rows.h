#pragma once
// Many rows into one table in few statements: "insert into t (a,b,c) values
// (?,?,?),(?,?,?),..." with each row's values bound through its placeholders,
// a bounded number of rows per statement. It runs inside the caller's
// transaction, so a link that breaks leaves nothing of the rows behind.
//
//     DbTransaction tx(conn);
//     DbInsertRows insert{"insert into t (a,b) values ", 2, int(items.size()),
//                         [&](DbStatement& st, int i) { st.text(items[i].a).integer(items[i].b); }};
//     const DbInsertOutcome out = DbInsertInBatches(conn, insert, DbRefusedRow::Stop);
//     if (out.linkBroken || !tx.commit()) ...
//
// A statement the server refuses (one of its rows breaks a key or does not
// fit a column) stores none of its rows. When the caller can tell which rows
// another session stored meanwhile (presentNow), those are left out and the
// others go again together. Rows refused for a reason of their own are sent
// again one by one (or in halves), so that the refused row is found and the
// rows before it are stored. A statement (or the read of presentNow) ended
// for a lock conflict ends the insert instead.

#include "common/db/db_statement.h"

#include <QList>
#include <QString>
#include <functional>

// `rows` groups of `columns` placeholders: "(?,?,?),(?,?,?)".
QString DbValueGroups(int columns, int rows);

struct DbInsertRows {
    QString head;      // "insert into t (a,b,c) values "
    int columns = 0;   // values per row
    int rowCount = 0;
    // Binds row `row`'s values, in column order.
    std::function<void(DbStatement&, int row)> bind;
    // Rows per statement: a few hundred keep a statement far below the
    // server's packet limit while a thousand rows cost a handful of round trips.
    int rowsPerStatement = 250;
    // How a refused statement's rows go again: one by one, or (true) in
    // halves, each half that is refused halved again, so that a few refused
    // rows among many cost a few statements each rather than one per row.
    bool resendInHalves = false;
    // Optional. Given the rows of a refused statement, puts into `present`
    // those whose key the table holds now (another session stored them while
    // this one was on its way, e.g. a second import of the same sheet); false
    // when that could not be read. A locking read, so that it sees what was
    // committed after this transaction's snapshot. One read per refusal
    // instead of one statement per row.
    std::function<bool(const QList<int>& rows, QList<int>* present)> presentNow;
};

// What to do after a refused row: end there (the rows after it are not
// sent), or leave it out and go on.
enum class DbRefusedRow { Stop, Skip };

struct DbInsertOutcome {
    int stored = 0;             // rows the server took (stored once the transaction commits)
    QList<int> refused;         // rows the server refused, in order
    QList<int> present;         // rows left out: presentNow found their key stored, in order
    bool linkBroken = false;    // the link broke: the transaction and its rows are gone
    // The server ended a statement for a lock conflict (DbIsLockConflict):
    // the insert stopped there, and the caller's transaction is to be rolled
    // back and run again (DbRetryOnLockConflict).
    bool lockConflict = false;
};

DbInsertOutcome DbInsertInBatches(DbConn* conn, const DbInsertRows& rows, DbRefusedRow whenRefused);

// True when the last statement on `conn` failed because the link broke or
// could not be made (not for an SQL error).
bool DbLinkTrouble(DbConn* conn);

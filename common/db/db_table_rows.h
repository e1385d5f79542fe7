#pragma once
// The plain statements on one table's rows, by the table's and columns'
// names the code picks and values bound as DbStatement binds them:
//
//     DbInsertRow(conn, "wlh_gg", DbAssignments().text("bt", title).date("fbrq", now, 12));
//     DbUpdateRows(conn, "wlh_yhb", DbAssignments().text("mm", hash),
//                  DbStatement("yhm=?").text(account));
//     DbDeleteRows(conn, "wlh_gg", DbStatement("id=?").integer(id));
//
// The ...Statement forms give the statement unsent, for a batch.

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"

#include <QDateTime>
#include <QString>

// "a=?,b=?" with the values, in the order given.
class DbAssignments {
public:
    DbAssignments& text(const DbIdentifier& column, const QString& value);
    DbAssignments& integer(const DbIdentifier& column, qint64 value);
    DbAssignments& number(const DbIdentifier& column, const QString& typed, bool integerOnly = false);
    DbAssignments& date(const DbIdentifier& column, const QDateTime& value, int code = 10);
    DbAssignments& null(const DbIdentifier& column);
    // The column set to an expression of the statement's own ("csrs=0",
    // "jfcs=jfcs+?" with its value).
    DbAssignments& expression(const DbIdentifier& column, const DbStatement& value);
    const DbStatement& statement() const { return m_set; }

private:
    DbStatement& next(const DbIdentifier& column);
    DbStatement m_set;
};

DbStatement DbInsertRowStatement(const DbIdentifier& table, const DbAssignments& assignments);
DbStatement DbUpdateRowsStatement(const DbIdentifier& table, const DbAssignments& assignments,
                                  const DbStatement& condition);
DbStatement DbDeleteRowsStatement(const DbIdentifier& table, const DbStatement& condition);
// `order` empty: the rows in the server's order.
DbStatement DbSelectColumnStatement(const DbIdentifier& table, const DbIdentifier& column,
                                    const DbStatement& condition, const DbStatement& order = DbStatement());

bool DbInsertRow(DbConn* conn, const DbIdentifier& table, const DbAssignments& assignments);
bool DbUpdateRows(DbConn* conn, const DbIdentifier& table, const DbAssignments& assignments,
                  const DbStatement& condition);
bool DbDeleteRows(DbConn* conn, const DbIdentifier& table, const DbStatement& condition);
DbRows DbSelectColumn(DbConn* conn, const DbIdentifier& table, const DbIdentifier& column,
                      const DbStatement& condition, const DbStatement& order = DbStatement());

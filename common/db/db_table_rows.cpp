/*
 * Builds insert, update, delete and one-column select statements on a single table, and can send
 * them. DbAssignments collects its columns into one DbStatement of comma-separated "column=..."
 * pieces. Each value is bound on that same statement through the reference next() returns, so
 * bound values follow the order the columns were added. The ...Statement functions only put the
 * text together. DbInsertRow, DbUpdateRows and DbDeleteRows pass it to DbExecute, and
 * DbSelectColumn passes it to DbSelect.
 */
#include "common/db/db_table_rows.h"

// Adds a comma only when a column is already present. For example, text("bt", t).integer("id", 5)
// builds "bt=?,id=?", with no leading comma. It returns m_set itself, so the caller's "=?" and
// bound value land on the shared statement.
DbStatement& DbAssignments::next(const DbIdentifier& column)
{
    if (!m_set.isEmpty())
        m_set += ",";
    m_set += column;
    return m_set;
}

DbAssignments& DbAssignments::text(const DbIdentifier& column, const QString& value)
{
    (next(column) += "=?").text(value);
    return *this;
}

DbAssignments& DbAssignments::integer(const DbIdentifier& column, qint64 value)
{
    (next(column) += "=?").integer(value);
    return *this;
}

DbAssignments& DbAssignments::number(const DbIdentifier& column, const QString& typed, bool integerOnly)
{
    (next(column) += "=?").number(typed, integerOnly);
    return *this;
}

DbAssignments& DbAssignments::date(const DbIdentifier& column, const QDateTime& value, int code)
{
    (next(column) += "=?").date(value, code);
    return *this;
}

DbAssignments& DbAssignments::null(const DbIdentifier& column)
{
    // Writes NULL into the text itself, so no value is bound for this column.
    next(column) += "=NULL";
    return *this;
}

DbAssignments& DbAssignments::expression(const DbIdentifier& column, const DbStatement& value)
{
    // The value's text follows "=" as written, so it can refer to the column itself, as in
    // "jfcs=jfcs+?".
    next(column) += "=" + value;
    return *this;
}

DbStatement DbInsertRowStatement(const DbIdentifier& table, const DbAssignments& assignments)
{
    return "insert into " + DbStatement(table) + " set " + assignments.statement();
}

DbStatement DbUpdateRowsStatement(const DbIdentifier& table, const DbAssignments& assignments,
                                  const DbStatement& condition)
{
    return "update " + DbStatement(table) + " set " + assignments.statement() + " where " + condition;
}

DbStatement DbDeleteRowsStatement(const DbIdentifier& table, const DbStatement& condition)
{
    return "delete from " + DbStatement(table) + " where " + condition;
}

DbStatement DbSelectColumnStatement(const DbIdentifier& table, const DbIdentifier& column,
                                    const DbStatement& condition, const DbStatement& order)
{
    // The condition always follows " where ".
    DbStatement st = "select " + DbStatement(column) + " from " + table + " where " + condition;
    // An order clause is added only when one is given.
    if (!order.isEmpty())
        st += " order by " + order;
    return st;
}

bool DbInsertRow(DbConn* conn, const DbIdentifier& table, const DbAssignments& assignments)
{
    return DbExecute(conn, DbInsertRowStatement(table, assignments));
}

bool DbUpdateRows(DbConn* conn, const DbIdentifier& table, const DbAssignments& assignments,
                  const DbStatement& condition)
{
    return DbExecute(conn, DbUpdateRowsStatement(table, assignments, condition));
}

bool DbDeleteRows(DbConn* conn, const DbIdentifier& table, const DbStatement& condition)
{
    return DbExecute(conn, DbDeleteRowsStatement(table, condition));
}

DbRows DbSelectColumn(DbConn* conn, const DbIdentifier& table, const DbIdentifier& column,
                      const DbStatement& condition, const DbStatement& order)
{
    return DbSelect(conn, DbSelectColumnStatement(table, column, condition, order));
}

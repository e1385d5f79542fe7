/*
 * Fills plain lists from a query's rows, either code-and-name pairs or one column's texts.
 * DbCodeNames and DbColumnTexts run the query through DbSelect and hand its rows to the From
 * functions, which read each row by column name until next() ends.
 */
#include "common/db/db_lists.h"

QList<DbCodeName> DbCodeNamesFrom(DbRows& rows, const QString& codeColumn, const QString& nameColumn)
{
    QList<DbCodeName> out;
    while (rows.next())
        out.append({rows.text(codeColumn), rows.text(nameColumn)});
    return out;
}

QStringList DbColumnTextsFrom(DbRows& rows, const QString& column)
{
    QStringList out;
    while (rows.next())
        out << rows.text(column);
    return out;
}

QList<DbCodeName> DbCodeNames(DbConn* conn, const DbStatement& query, const QString& codeColumn,
                              const QString& nameColumn)
{
    // r is a local passed by reference, so the rows are read here and go no further.
    DbRows r = DbSelect(conn, query);
    return DbCodeNamesFrom(r, codeColumn, nameColumn);
}

QStringList DbColumnTexts(DbConn* conn, const DbStatement& query, const QString& column)
{
    DbRows r = DbSelect(conn, query);
    return DbColumnTextsFrom(r, column);
}

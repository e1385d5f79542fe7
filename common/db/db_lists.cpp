#include "common/db/db_lists.h"

#include "common/db/db_rows.h"

QList<DbCodeName> DbCodeNames(DbConn* conn, const DbStatement& query, const QString& codeColumn,
                              const QString& nameColumn)
{
    QList<DbCodeName> out;
    DbRows r = DbSelect(conn, query);
    while (r.next())
        out.append({r.text(codeColumn), r.text(nameColumn)});
    return out;
}

QStringList DbColumnTexts(DbConn* conn, const DbStatement& query, const QString& column)
{
    QStringList out;
    DbRows r = DbSelect(conn, query);
    while (r.next())
        out << r.text(column);
    return out;
}

#include "common/db/db_lists.h"

QList<DbCodeName> DbCodeNames(DbConn* conn, const QString& sql, const QString& codeColumn,
                              const QString& nameColumn)
{
    QList<DbCodeName> out;
    DbRes* r = DbQuery(conn, sql);
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out.append({DbText(r, codeColumn), DbText(r, nameColumn)});
    }
    DbFreeResult(r);
    return out;
}

QStringList DbColumnTexts(DbConn* conn, const QString& sql, const QString& column)
{
    QStringList out;
    DbRes* r = DbQuery(conn, sql);
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbText(r, column);
    }
    DbFreeResult(r);
    return out;
}

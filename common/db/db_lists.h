#pragma once
// A query's rows as the plain values list views and combo boxes are filled
// from: code-and-name pairs, or the texts of one column. A failed query gives
// an empty list.

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"

#include <QList>
#include <QString>
#include <QStringList>

struct DbCodeName {
    QString code;
    QString name;
};

QList<DbCodeName> DbCodeNames(DbConn* conn, const DbStatement& query, const QString& codeColumn,
                              const QString& nameColumn);
QStringList DbColumnTexts(DbConn* conn, const DbStatement& query, const QString& column);
// The same lists from rows already read (one result of a DbSelectBatch); rows
// not ok() give an empty list.
QList<DbCodeName> DbCodeNamesFrom(DbRows& rows, const QString& codeColumn, const QString& nameColumn);
QStringList DbColumnTextsFrom(DbRows& rows, const QString& column);

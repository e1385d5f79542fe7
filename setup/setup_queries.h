#pragma once
// The statements of the competition set-up pages, as plain data.

#include "common/db/db.h"
#include <QList>
#include <QString>
#include <QStringList>

struct CategoryRow {
    QString code;      // lbdm
    QString name;      // lbmc
    QString enabled;   // sfqy
};
// Every category, in the server's order.
QList<CategoryRow> ReadCategories(DbConn* conn);
// "gzdw|yhm" of every approved unit account.
QStringList ApprovedUnitAccountLinks(DbConn* conn);
// The designated units' names, by name.
QStringList DesignatedUnitNames(DbConn* conn);
// The region names of wlh_qyb.
QStringList RegionNames(DbConn* conn);

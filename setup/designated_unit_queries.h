#pragma once
// The statements behind a designated unit: its own row (wlh_dddw), its row of
// each category (wlh_mxjsdw) and the teams registered with it, as plain data.

#include "common/db/db.h"
#include "common/db/db_lists.h"

#include <QDateTime>
#include <QList>
#include <QString>

class DbRows;

// The unit's own row (wlh_dddw).
struct DesignatedUnitRecord {
    QString name;           // dwmc, the key
    QString address;        // dwdz
    QString region;         // szqy
    QString head;           // xxfz
    QString headPhone;      // xxdh
    QString contestHead;    // jsfz
    QString contestPhone;   // jsdh
    QString intro;          // xxjj
};
// The unit's row of one category (wlh_mxjsdw).
struct UnitCategorySettings {
    bool takesPart = false;   // sfcy "Y"
    bool selfEntry = false;   // xxcjlr "Y"
    QString notice;           // jsgg
    QDateTime date;           // jsrq
    QDateTime deadline;       // jsbmjz
};

// The unit's columns, and the category row's columns, of the current row of
// a query that selects them (under these names).
DesignatedUnitRecord DesignatedUnitFromRow(const DbRows& r);
UnitCategorySettings UnitCategorySettingsFromRow(const DbRows& r);

// False when the unit cannot be read or there is no such unit.
bool ReadDesignatedUnit(DbConn* conn, const QString& unit, DesignatedUnitRecord* out);
// False when the query fails; a missing row leaves `out` at its empty values.
bool ReadUnitCategorySettings(DbConn* conn, const QString& unit, const QString& categoryCode,
                              UnitCategorySettings* out);
// Both rows in one transaction (the category row is made when missing; its
// forced-participation flag is kept). False when anything was refused: then
// nothing is changed.
bool WriteDesignatedUnitSettings(DbConn* conn, const DesignatedUnitRecord& unit, const QString& categoryCode,
                                 const UnitCategorySettings& settings);

// One team registered with a designated unit.
struct UnitTeamRow {
    QString unit;          // xx
    QString group;         // the name of its group zb
    QString phone;         // lxdh
    QString leader;        // ldxm
    QString leaderPhone;   // lddh
    QString coach;         // jlxm
    QString coachPhone;    // jldh
    QString athletes;      // csrs, as stored
};
// The teams registered with `unit` in the category, by group and unit; false
// when the query fails.
bool ReadUnitTeams(DbConn* conn, const QString& unit, const QString& categoryCode, QList<UnitTeamRow>* out);

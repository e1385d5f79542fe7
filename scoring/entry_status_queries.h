#pragma once
// How far score entry has come in a category, per participating unit: its
// athletes, its athlete entries and the score rows stored for it.

#include "common/db/db_statement.h"

#include <QList>
#include <QString>

struct EntryStatusRow {
    QString school;      // xx of the unit's registration
    int athletes = 0;    // csrs
    int entries = 0;     // user6
    int scoreRows = 0;   // score rows of the unit in the category, any event, any sfyx
    int Missing() const { return entries - scoreRows; }
};

// " wlh_bmxxb.dddw=?" with the unit for a user with a designated unit, " 1=1 " without.
DbStatement StatusUnitCondition(const QString& designatedUnit);

// The units registered under the category condition (the score entry page's
// ScoreEntryStatusFilter) and the unit condition, in the server's order. Units
// with the same school and counts come as one row. False when the query fails.
bool LoadEntryStatusRows(DbConn* conn, const DbStatement& categoryCondition, const DbStatement& unitCondition,
                         QList<EntryStatusRow>* rows);

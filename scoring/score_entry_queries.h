#pragma once
// The statements of the page 成绩录入, as plain data: the lists of the
// selection controls and the rows of the score grid.

#include "common/db/db_lists.h"
#include "common/competition/selection_conditions.h"
#include "common/db/db.h"

#include <QList>
#include <QStringList>

// Enabled categories, by creation date then code.
QList<DbCodeName> ScoreEntryCategories(DbConn* conn);
// Events of a category, by code.
QList<DbCodeName> ScoreEntryEvents(DbConn* conn, const QString& categoryCode);
// Groups (code and name) with entries of the unit in the event.
QList<DbCodeName> ScoreEntryGroups(DbConn* conn, const QString& unit, const QString& categoryCode,
                                    const QString& eventCode);
// Schools with entries of the unit in the event, by name.
QStringList ScoreEntrySchools(DbConn* conn, const QString& unit, const QString& categoryCode,
                              const QString& eventCode);
// Entries of the chosen athletes that have no custom order yet; -1 when
// the count could not be read.
int ScoreEntryEntriesWithoutCustomOrder(DbConn* conn, const SelectionConditions& chosen);

struct ScoreEntryRow {
    QString entryNumber;   // sfzh
    QString name;
    QString sex;
    QString school;
    QString group;         // the group's name
    bool scoresStored = false;
    QStringList scores;    // cj1.. as stored ("" when none stored)
    QString account;       // yhm of the team registration
};
// The chosen athletes of the event with their stored scores, in `orderBy`;
// false when the statement failed.
bool ScoreEntryRows(DbConn* conn, int scoreCount, const SelectionConditions& chosen, const QString& orderBy,
                    QList<ScoreEntryRow>* rows);

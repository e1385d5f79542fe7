#pragma once
// The statements of the page 成绩录入, as plain data: the lists of the
// selection controls and the rows of the score grid.

#include "common/db/db_lists.h"
#include "common/competition/selection_conditions.h"
#include "common/db/db.h"
#include "common/competition/event_definition.h"

#include <QList>
#include <QStringList>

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
// The score row holds cj1 to cj10: an event set up with more shows ten.
inline constexpr int kMaxRawScores = 10;

// What the score grid shows for the chosen event and athletes.
struct ScoreGridRead {
    EventDefinition event;        // found = false when the event is gone or the read failed
    int scoreCount = 0;           // the event's raw scores, at most kMaxRawScores
    bool rowsRead = false;        // false when the rows' read failed or the event has no scores
    QList<ScoreEntryRow> rows;    // in `orderBy`, with their stored scores
};
// The event's definition and the chosen athletes' rows, in one round trip.
ScoreGridRead ReadScoreGrid(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                            const SelectionConditions& chosen, const DbStatement& orderBy);

// What a click on an event reads: the groups (code and name) and the schools
// (by name) with entries of the unit in the event, and the grid; one round trip.
struct ScoreEventRead {
    QList<DbCodeName> groups;
    QStringList schools;
    ScoreGridRead grid;
};
ScoreEventRead ReadScoreEvent(DbConn* conn, const QString& unit, const QString& categoryCode,
                              const QString& eventCode, const SelectionConditions& chosen, const DbStatement& orderBy);

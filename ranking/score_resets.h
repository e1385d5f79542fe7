#pragma once
// Undoing the computed results of an event and removing its score rows.
// Each runs one statement (RunScoreStatement: run again after a deadlock);
// false when the server refused it (nothing changed then), the server's text
// in *error for the log.

#include "ranking/results_selection.h"

#include <QString>

// cj11..cj16 of every score row of the event back to 0.
bool ClearEventCompositeScores(const QString& categoryCode, const QString& eventCode, QString* error = nullptr);
// Places, award numbers and award names of every score row of the event.
bool ClearEventRanking(const QString& categoryCode, const QString& eventCode, QString* error = nullptr);
// Every team field (members, sums, places, awards) of the event's score rows.
bool ClearEventTeamResults(const QString& categoryCode, const QString& eventCode, QString* error = nullptr);

// The score row of one athlete entry of a unit in the event.
bool DeleteAthleteScoreRow(const QString& categoryCode, const QString& eventCode, const QString& unitAccount,
                           const QString& entryNumber, QString* error = nullptr);

// Deletes the event's score rows matching the page's group and sex conditions
// (on the row's own zb and xb) of the units registered under its
// designated-unit and school conditions, whatever sfyx.
bool DeleteFilteredScoreRows(const QString& categoryCode, const QString& eventCode,
                             const ResultsSelection& selection, QString* error = nullptr);

#pragma once
// Hand corrections of single results: one athlete's raw scores, place and
// award, and one unit team's sum of places, place and award. Nothing is
// recomputed; only the addressed rows change.
//
// Every number typed in a correction is checked before it is written without
// quotes: an empty cell or anything that is not a number refuses the whole
// correction and nothing is written. Texts are bound to the statement.

#include "common/db/db_statement.h"

#include <QString>
#include <QStringList>

// Which score row a score correction addresses.
struct ScoreEditKey {
    QString categoryCode;
    QString eventCode;
    QString unitAccount;
    QString athleteKey;   // participant number sfzh
};

// S (cjs) and the raw score titles (cjbt before the first "|").
struct ScoreEditEvent {
    int scoreCount = 0;
    QStringList rawTitles;
};
ScoreEditEvent ReadScoreEditEvent(const QString& categoryCode, const QString& eventCode);

// The athlete's valid score row as the correction window shows it.
struct ScoreEditRow {
    bool found = false;
    QString entryNumber;
    QString name;
    QString sex;
    QString school;
    int group = 0;
    QStringList scores;   // S texts, "" for an empty score
    int place = 0;
    QString awardName;
    int awardNumber = 0;
};
// found is false when the row does not exist (or is not valid) or S is not 1..10.
ScoreEditRow LoadScoreEditRow(const ScoreEditKey& key, int scoreCount);

// What was typed in the correction window, or after CheckScoreCorrection the
// numbers as they are written and shown (8.50 -> 8.5, 03 -> 3).
struct ScoreCorrection {
    QStringList scores;
    QString place;
    QString awardName;
    QString awardNumber;
};
// False when there is no score, or any score, the place or the award number
// is empty or not a number (place and award number whole numbers), or the
// award name holds a character the database cannot store.
bool CheckScoreCorrection(const ScoreCorrection& typed, ScoreCorrection* checked);
// "cj1=?,cj2=?,pm=?,jjm=?,jjh=?" of a checked correction, its values bound.
DbStatement ScoreCorrectionAssignments(const ScoreCorrection& checked);
// Checks, then writes the row with one UPDATE. False when the check or the
// statement fails (nothing written); *saved holds the checked values.
bool SaveScoreCorrection(const ScoreEditKey& key, const ScoreCorrection& typed, ScoreCorrection* saved,
                         QString* error = nullptr);

// Which unit team a team correction addresses (all its groups in the event).
struct TeamEditKey {
    QString categoryCode;
    QString eventCode;
    QString unitAccount;
};

struct TeamEditRow {
    bool found = false;
    QString school;
    int group = 0;
    int sumOfPlaces = 0;   // ttmch
    int teamPlace = 0;     // ttmc
    QString teamAward;     // ttjj
    QString unitAccount;
};
// The first member row of the unit's complete team in the event.
TeamEditRow LoadTeamEditRow(const TeamEditKey& key);

struct TeamCorrection {
    QString sumOfPlaces;
    QString teamPlace;
    QString teamAward;
};
// False when the sum of places or the team place is empty or not a whole
// number, or the team award holds a character the database cannot store.
bool CheckTeamCorrection(const TeamCorrection& typed, TeamCorrection* checked);
// The box that refuses a typed sum of places or team place that is not a
// whole number, naming the first such field ("名次和只能填写整数！"); ""
// when both are whole numbers.
QString TeamCorrectionRefusal(const TeamCorrection& typed);
// Checks, then writes ttmch, ttmc and ttjj on every member row of the unit's
// teams in the event (ttjjh stays). False when nothing was written.
bool SaveTeamCorrection(const TeamEditKey& key, const TeamCorrection& typed, TeamCorrection* saved,
                        QString* error = nullptr);

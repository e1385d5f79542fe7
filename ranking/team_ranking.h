#pragma once
// Unit teams of an event: the athletes of one unit account in one group. The
// team statistics choose each unit's members and write the team's sums on
// their score rows; the team ranking places the complete teams of each group
// by their sum of places.

#include <QString>

struct TeamEventDefinition {
    QString sftt;        // "N": no team statistics
    int hhtt = 0;        // mixed team size; 0 = team by sex
    int boytt = 0;       // men in a team by sex
    int girltt = 0;      // women in a team by sex
    QString pmfs;        // ranking order, also the member order of a mixed team
};

// The event's team fields (all empty/0 when the query fails).
TeamEventDefinition ReadTeamEventDefinition(const QString& categoryCode, const QString& eventCode);

struct TeamTotalsResult {
    bool ok = true;      // false: rolled back, the previous team values stand
    int teams = 0;       // complete unit teams that got their sums
    QString error;
};

// Starts the event's team values afresh, marks each unit's members (ttpm),
// and writes the sums ttcj1..ttcj6 and ttmch on the member rows of every
// complete team; one transaction.
TeamTotalsResult ComputeTeamTotals(const QString& categoryCode, const QString& eventCode, int hhtt,
                                   int boytt, int girltt, const QString& pmfs);

// Team award number (1..3; 0 none) of the unit at position i of n in a group.
int TeamAwardNumber(int n, int i);

struct TeamRankingResult {
    bool ok = true;
    int teamRows = 0;    // score rows with a team sum before ranking
    int updated = 0;     // unit teams given a place
    QString error;
};

// Places and awards of the complete unit teams in each group, smallest sum of
// places first; one transaction.
TeamRankingResult RankEventTeams(const QString& categoryCode, const QString& eventCode);

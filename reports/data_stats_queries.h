#pragma once
// The statements of the sub-page 数据统计 and of the window 参赛统计: the
// team registrations and athlete entries the page's choices narrow, and the
// participation counts. Every value is bound to its statement; results come
// back as plain structs.
//
// The conditions are the page's own: choosing here changes nothing that
// another page (the score statistics page's filtered delete) applies.

#include "common/db/db.h"
#include "common/competition/selection_conditions.h"
#include "reports/report_queries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The choices of the athlete grid, the unit list and the participation
// window: category, group, event, designated unit, sex, check-in state and a
// team registration (the chosen unit). The participation counts look at the
// group, the designated unit and the team's account only. Until the
// designated unit is settled nothing is listed.
struct DataStatsConditions {
    SelectionConditions chosen;
    bool designatedUnitSettled = false;
};

// One team registration of the unit list.
struct TeamRegistrationRow {
    QString unit, address, postcode, phone, category;
    int groupCode = 0;
    int expected = 0, entrants = 0, entries = 0;   // yjcsrs, csrs, user6
    QString designatedUnit, leader, leaderPhone, coach, coachPhone;
    int lodging[8] = {};   // ldbzsrs, ldbzsts, ldgzsrs, ldgzsts, xsbzsrs, xsbzsts, xsgzsrs, xsgzsts
    QString checkedIn;     // user5
    QString account;       // yhm
};

// The conditions joined, in the order the athlete queries apply them.
DbStatement StatsAthleteConditions(const DataStatsConditions& c);
// The athlete query with the event names that the athlete registration export runs.
DbStatement StatsExportQuery(const DataStatsConditions& c);

struct StatsAthlete {
    QString name, sex, sfzh, unit;
    int groupCode = 0;
    QString designatedUnit, category, event, remark, sameGroup, coach;
};
bool ListStatsAthletes(DbConn* conn, const DataStatsConditions& c, QList<StatsAthlete>* athletes);

// What a choice on the page reads, in one round trip: with `withLists` and a
// category chosen, the distinct group codes registered in it (ascending) and
// its events; with `withDesignatedUnits`, the distinct designated units of
// the registrations in the category (every category when unset); then the
// team registrations under the conditions (by category and unit name) and
// the athletes under them (as ListStatsAthletes).
struct StatsCategoryRead {
    QList<int> groups;
    QList<DbCodeName> events;
    QStringList designatedUnits;
    bool teamsRead = false;
    QList<TeamRegistrationRow> teams;
    bool athletesRead = false;
    QList<StatsAthlete> athletes;
};
StatsCategoryRead ReadStatsCategory(DbConn* conn, const DataStatsConditions& c, bool withLists, bool withDesignatedUnits);

// --- participation counts ---

// Counts of entries under the participation conditions: units (distinct
// accounts), persons (distinct participant numbers) and entries (one per
// athlete and event), each in all and per sex.
struct ParticipationCounts {
    int units = 0, maleUnits = 0, femaleUnits = 0;
    int persons = 0, malePersons = 0, femalePersons = 0;
    int entries = 0, maleEntries = 0, femaleEntries = 0;
    bool read = false;   // false when the counting statement failed
};
struct EventParticipation {
    QString code, name;
    ParticipationCounts counts;
};
// Each event of the category with its counts, and the counts over the whole
// category. False when the event list cannot be read.
bool ParticipationByEvent(DbConn* conn, const QString& categoryCode, const DataStatsConditions& c,
                          QList<EventParticipation>* events, ParticipationCounts* total);

struct UnitParticipation {
    QString designatedUnit, unit;
    QString entrants, entries;   // csrs, user6 of the team registration
    int malePersons = 0, femalePersons = 0, maleEntries = 0, femaleEntries = 0;
};
struct UnitParticipationTotal {
    int designatedUnits = 0, units = 0;
    qint64 entrants = 0, entries = 0;
    int malePersons = 0, femalePersons = 0, maleEntries = 0, femaleEntries = 0;
};
// One row per team registration of the category with entries under the
// conditions, by designated unit and unit name, and the total. False when the
// list cannot be read.
bool ParticipationByUnit(DbConn* conn, const QString& categoryCode, const DataStatsConditions& c, QList<UnitParticipation>* units,
                         UnitParticipationTotal* total);

#pragma once
// An event's scoring definition (a row of wlh_mxxm), read in one place for
// every page that enters, ranks, prints or checks scores.

#include "common/db/db.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include <QList>
#include <QString>

struct EventDefinition {
    bool found = false;           // false: no such event (every field empty)
    QString categoryCode;         // lbdm
    QString categoryName;         // lbmc
    QString eventCode;            // mxxm
    QString eventName;            // xmmc
    int groupMask = 0;            // xmdyzb: sum of the group codes the event is open to
    QString remarkField;          // xmpl: an entry carries a remark ("" or "N": it does not)
    QString remarkRequired;       // plqz: "Y" when the remark must be written
    QString remarkPrompt;         // plqzts: what the remark is to hold
    QString sameGroupField;       // tzbz: an entry names its same-group partners ("" or "N": no)
    QString sameGroupRequired;    // tzqz: "Y" when the same-group value must be written
    QString sameGroupPrompt;      // tzqzts: what the same-group value is to hold
    int rawScoreCount = 0;        // cjs: raw scores, 1 to 10
    int roundCount = 0;           // lc
    int entryMode = 0;            // lrfs: 1 manual, 2 console, 3 both, 4 scanning
    QString scoreTitles;          // cjbt: raw titles "|" composite titles
    QString compositeFormulas;    // cjgs: up to six SQL expressions separated by "|"
    QString rankingOrder;         // pmfs: ORDER BY list over cj11..cj16
    int rankingScope = 0;         // pmfs1: 1 all, 2 per designated unit, 3 per school
    int rankingPartition = 0;     // pmfs2: 1 group then sex, 2 group, 3 sex
    float firstAwardShare = 0;    // jjbl1: cumulative percentages of a partition
    float secondAwardShare = 0;   // jjbl2
    float thirdAwardShare = 0;    // jjbl3
    QString teamEvent;            // sftt: "Y" for a team event
    int mixedTeamSize = 0;        // hhtt: 0 = teams by sex
    int boysTeamSize = 0;         // boytt
    int girlsTeamSize = 0;        // girltt
    QString countsTowardsLimit;   // ljxzxm: "Y" when it counts towards the category's limit
    QString masksEntryNumber;     // user1: "Y" when printed lists mask the entry number
};

// The definition of one event of a category (found = false when none);
// `ok` (when given) is false when the query failed rather than found none.
EventDefinition ReadEventDefinition(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                                    bool* ok = nullptr);
// Every event of a category, by event code; `ok` (when given) is false when
// the query failed rather than found none.
QList<EventDefinition> ReadCategoryEvents(DbConn* conn, const QString& categoryCode, bool* ok = nullptr);

// The same read in two halves, for a page that sends it together with its
// other reads: the statement, and the events of its rows (walked to the end).
DbStatement CategoryEventsStatement(const QString& categoryCode);
QList<EventDefinition> CategoryEventsOf(DbRows& rows);

// ReadEventDefinition in the same two halves: found = false when the query
// failed or found no event.
DbStatement EventDefinitionQuery(const QString& categoryCode, const QString& eventCode);
EventDefinition EventDefinitionFrom(DbRows& rows);

// The events of `events` open to a team of `group` (none for a code that is
// not one of the nine groups), in their order.
QList<EventDefinition> EventsOpenTo(const QList<EventDefinition>& events, int group);

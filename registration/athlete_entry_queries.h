#pragma once
// What the athlete entry dialog and the athlete grids read: the events a
// team's group is offered, and one athlete of a team with the entries he holds.

#include "common/competition/event_definition.h"
#include "common/db/db.h"

#include <QList>
#include <QString>

// The category's events offered to a team of `group`, by event code (none
// for a code that is not one of the nine groups). `ok` (when given) is false
// when the query failed.
QList<EventDefinition> ReadOfferedEvents(DbConn* conn, const QString& categoryCode, int group,
                                         bool* ok = nullptr);

// A text as the server compares it in a key: without regard to case or to
// trailing blanks. Rows read apart are matched by it as a join would match them.
QString ServerTextKey(const QString& text);

// One entry of an athlete: the event and the values written with it.
struct AthleteEventEntry {
    QString eventCode;
    QString remark;      // xmpl
    QString sameGroup;   // tzbz
};

// An athlete of a team as the modify modes load him.
struct EnteredAthlete {
    QString memberNumber;   // hyh
    QString name;           // xsxm
    QString sex;            // xb
    QString coach;          // fdy
    QList<AthleteEventEntry> entries;
};

// The athlete with participant number `number` in `account`'s team of the
// category, with every entry he holds (all empty when there is none).
EnteredAthlete ReadEnteredAthlete(DbConn* conn, const QString& account, const QString& categoryCode,
                                  const QString& number);

// The entry of `athlete` for `eventCode`, codes matched as the server matches
// them; null when he has none for it.
const AthleteEventEntry* FindEventEntry(const EnteredAthlete& athlete, const QString& eventCode);

#pragma once
// What choosing a category on a team page (registration, check-in) reads,
// sent together in one round trip: the category's facts and events, the
// team's registration record, the designated units on offer, every event's
// definition (the grid's columns for the team's group, the group buttons of
// a team not yet registered) and page 1 of the team's athletes. The page 1
// read costs nothing more when the team has no record: it finds no rows.
//
// The reads go in the order the pages used them; when one fails, it and
// every read after it are failed (as a dropped link fails them all), and
// each part tells its failure as its own read does.

#include "common/competition/event_definition.h"
#include "registration/entry_grid.h"
#include "registration/registration_queries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TeamRegistration {
    std::optional<CategoryPageFacts> Category;            // empty: the read failed
    LookupResult Record = LookupResult::Failed;
    TeamRecordRow Row;                                    // when Record is Found
    QStringList DesignatedUnits;                          // empty when the read failed
    std::optional<QList<EventDefinition>> Events;         // every event of the category; empty: failed
    EntryGridPage FirstPage;                              // page 1 of `account`'s athletes

    // The distinct group masks of the category's events, for the group
    // buttons of a team not yet registered; empty when the events could not be read.
    std::optional<QList<int>> GroupMasks() const;
    // The events offered to a team of `group`; empty when they could not be read.
    std::optional<QList<EventDefinition>> OfferedTo(int group) const;
};

TeamRegistration ReadTeamRegistration(const QString& account, const QString& categoryCode);

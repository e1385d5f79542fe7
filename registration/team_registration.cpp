/*
 * Reads everything a team page needs for a category in one batch and keeps the category's events,
 * which both methods only filter; both answer nothing when the events read failed.
 */
#include "registration/team_registration.h"

#include "common/db/session.h"

#include <vector>

std::optional<QList<int>> TeamRegistration::GroupMasks() const
{
    if (!Events)
        return std::nullopt;
    QList<int> masks;
    // Duplicates are dropped and first appearances keep their order: masks 3, 1, 3 give [3, 1].
    for (const EventDefinition& event : *Events)
        if (!masks.contains(event.groupMask))
            masks << event.groupMask;
    return masks;
}

std::optional<QList<EventDefinition>> TeamRegistration::OfferedTo(int group) const
{
    if (!Events)
        return std::nullopt;
    return EventsOpenTo(*Events, group);
}

TeamRegistration ReadTeamRegistration(const QString& account, const QString& categoryCode)
{
    QList<DbStatement> reads = {CategoryPageFactsStatement(categoryCode), TeamRecordStatement(account, categoryCode),
                                DesignatedUnitsStatement(categoryCode), CategoryEventsStatement(categoryCode)};
    reads << EntryGridPageStatements(account, categoryCode, 1);
    // The rows come back in the order of `reads`: 0 facts, 1 record, 2 units, 3 events, then 4 and
    // 5 for page 1.
    std::vector<DbRows> rows = DbSelectBatch(Session::DbConnection, reads);

    TeamRegistration out;
    out.Category = CategoryPageFactsOf(rows[0]);
    out.Record = TeamRecordOf(rows[1], &out.Row);
    out.DesignatedUnits = DesignatedUnitsOf(rows[2]);
    if (rows[3])
        out.Events = CategoryEventsOf(rows[3]);
    out.FirstPage = EntryGridPageOf(rows[4], rows[5], 1);
    return out;
}

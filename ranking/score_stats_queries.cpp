#include "ranking/score_stats_queries.h"

#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/db_lists.h"
#include "common/db/db_statement.h"
#include "ranking/results_grid.h"

namespace {

// The distinct values of `selected` over the entries of the event and the
// team records they belong to, under the page's category condition. An entry
// meets only its own category's team record: a unit's team of one category
// must not pair with its entries of another category's event of the same
// code, and the condition on the team's category then bounds the entries
// read to the chosen category's.
DbStatement eventTeamsQuery(const DbStatement& selected, const DbStatement& categoryCondition,
                            const QString& eventCode, const DbStatement& orderBy)
{
    DbStatement st = "select  distinct " + selected
                     + " from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
                                      "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and "
                     + categoryCondition + DbStatement(" and wlh_xsbm.mxxm=?").text(eventCode);
    if (!orderBy.isEmpty())
        st += " order by " + orderBy;
    return st;
}

// The distinct values of a wlh_bmxxb column over the teams whose entries are
// in the event, in value order.
DbStatement teamColumnQuery(const DbIdentifier& column, const DbStatement& categoryCondition, const QString& eventCode)
{
    const DbStatement qualified = "wlh_bmxxb." + DbStatement(column);
    return eventTeamsQuery(qualified, categoryCondition, eventCode, qualified);
}

// The group codes of the event's entries, as the server returns them.
DbStatement eventGroupsQuery(const DbStatement& categoryCondition, const QString& eventCode)
{
    return eventTeamsQuery("wlh_xsbm.zb zb", categoryCondition, eventCode, DbStatement());
}

QList<int> eventGroupsFrom(DbRows& r)
{
    QList<int> out;
    while (r.next())
        out << r.toInt(QStringLiteral("zb"));
    return out;
}

}

ResultsEventRead ReadResultsEvent(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                                  const ResultsSelection& selection)
{
    const DbStatement category = selection.Chosen.CategoryCondition();
    std::vector<DbRows> r = DbSelectBatch(
        conn,
        {eventGroupsQuery(category, eventCode), teamColumnQuery("dddw", category, eventCode),
         teamColumnQuery("xx", category, eventCode), EventDefinitionQuery(categoryCode, eventCode),
         ResultsAllRowsSql(selection)});
    ResultsEventRead out;
    out.groups = eventGroupsFrom(r[0]);
    out.designatedUnits = DbColumnTextsFrom(r[1], QStringLiteral("dddw"));
    out.schools = DbColumnTextsFrom(r[2], QStringLiteral("xx"));
    out.event = EventDefinitionFrom(r[3]);
    out.rows = std::move(r[4]);
    return out;
}

#include "ranking/score_stats_queries.h"

#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/db_lists.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "ranking/results_grid.h"

namespace {

// The distinct values of `selected` over the entries of the event and the
// team records they belong to, under the page's category condition. An entry
// meets only its own category's team record: a unit's team of one category
// must not pair with its entries of another category's event of the same
// code, and the condition on the team's category then bounds the entries
// read to the chosen category's.
DbStatement eventTeamsQuery(const QString& selected, const DbStatement& categoryCondition, const QString& eventCode,
                            const QString& orderBy)
{
    DbStatement st = QStringLiteral("select  distinct ") + selected
                     + QStringLiteral(" from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
                                      "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and ")
                     + categoryCondition + DbStatement(QStringLiteral(" and wlh_xsbm.mxxm=?")).text(eventCode);
    if (!orderBy.isEmpty())
        st += QStringLiteral(" order by ") + orderBy;
    return st;
}

// The distinct values of a wlh_bmxxb column over the teams whose entries are
// in the event, in value order.
DbStatement teamColumnQuery(const QString& column, const DbStatement& categoryCondition, const QString& eventCode)
{
    const QString qualified = QStringLiteral("wlh_bmxxb.") + column;
    return eventTeamsQuery(qualified, categoryCondition, eventCode, qualified);
}

// The group codes of the event's entries, as the server returns them.
DbStatement eventGroupsQuery(const DbStatement& categoryCondition, const QString& eventCode)
{
    return eventTeamsQuery(QStringLiteral("wlh_xsbm.zb zb"), categoryCondition, eventCode, QString());
}

QList<int> eventGroupsFrom(DbRows& r)
{
    QList<int> out;
    while (r.next())
        out << r.toInt(QStringLiteral("zb"));
    return out;
}

}

QList<DbCodeName> ResultsCategories()
{
    return DbCodeNames(Session::DbConnection, DbStatement(QStringLiteral("select lbdm,lbmc from wlh_mxlb order by scrq,lbdm ")),
                       QStringLiteral("lbdm"), QStringLiteral("lbmc"));
}

QList<DbCodeName> ResultsEvents(const QString& categoryCode)
{
    QList<DbCodeName> out;
    for (const EventDefinition& e : ReadCategoryEvents(Session::DbConnection, categoryCode))
        out << DbCodeName{e.eventCode, e.eventName};
    return out;
}

EventRankingOrder ReadEventRankingOrder(const QString& categoryCode, const QString& eventCode)
{
    const EventDefinition d = ReadEventDefinition(Session::DbConnection, categoryCode, eventCode);
    return {d.rankingOrder, d.rankingScope, d.rankingPartition};
}

ResultsEventRead ReadResultsEvent(const QString& categoryCode, const QString& eventCode,
                                  const ResultsSelection& selection)
{
    const DbStatement category = selection.Chosen.CategoryCondition();
    std::vector<DbRows> r = DbSelectBatch(
        Session::DbConnection,
        {eventGroupsQuery(category, eventCode), teamColumnQuery(QStringLiteral("dddw"), category, eventCode),
         teamColumnQuery(QStringLiteral("xx"), category, eventCode), EventDefinitionQuery(categoryCode, eventCode),
         ResultsAllRowsSql(selection)});
    ResultsEventRead out;
    out.groups = eventGroupsFrom(r[0]);
    out.designatedUnits = DbColumnTextsFrom(r[1], QStringLiteral("dddw"));
    out.schools = DbColumnTextsFrom(r[2], QStringLiteral("xx"));
    out.event = EventDefinitionFrom(r[3]);
    out.rows = std::move(r[4]);
    return out;
}

/*
 * Builds the statements that fill the score entry page's group list, school list and score grid,
 * and sends each set in one batch together with the event definition query. ReadScoreGrid serves a
 * refill of the grid alone; ReadScoreEvent also reads the groups and schools for a newly chosen
 * event. Both parse the event definition first, because readGridRows takes the event's raw score
 * count from it to decide how many of the fetched score columns each row keeps.
 */
#include "scoring/score_entry_queries.h"

#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"
#include "common/groups/groups.h"
#include "scoring/score_grid.h"
#include "scoring/sort_orders.h"

namespace {

DbStatement groupsQuery(const QString& unit, const QString& categoryCode, const QString& eventCode)
{
    // Distinct group codes, each with its display name, among entries whose registration belongs
    // to the unit in this category and event. The three placeholders are bound in order: unit,
    // category, event.
    return DbStatement("select  distinct wlh_xsbm.zb zb," + GroupNameCaseSql("wlh_xsbm.zb")
                       + " as zbsm from wlh_bmxxb,wlh_xsbm where "
                                        "wlh_bmxxb.yhm=wlh_xsbm.yhm and "
                                        "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.dddw=? "
                                        "and wlh_xsbm.lbdm=? and wlh_xsbm.mxxm=?")
        .text(unit)
        .text(categoryCode)
        .text(eventCode);
}

DbStatement schoolsQuery(const QString& unit, const QString& categoryCode, const QString& eventCode)
{
    // Distinct school names for the same unit, category and event, sorted by name so the list
    // shows them alphabetically.
    return DbStatement("select  distinct wlh_bmxxb.xx from wlh_bmxxb,wlh_xsbm where "
                                      "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm "
                                      "and wlh_bmxxb.dddw=? and wlh_xsbm.lbdm=? and "
                                      "wlh_xsbm.mxxm=? order by wlh_bmxxb.xx")
        .text(unit)
        .text(categoryCode)
        .text(eventCode);
}

// Every score column the row can hold: the grid's query goes out together
// with the event's definition, before the event's count of scores is known.
DbStatement rowsQuery(const SelectionConditions& chosen, const DbStatement& orderBy)
{
    // The left join to wlh_cjb keeps athletes who have no score row yet; for them the cj columns
    // and sfyx come back null. The text ends in "and ", so chosen.Where() must be a complete
    // condition, such as " 1=1 " when nothing is chosen.
    return DbStatement("select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,wlh_bmxxb.xx xx,")
           + GroupNameCaseSql("wlh_xsbm.zb")
           + " as zb,wlh_xsbm.mxxm mxxm,wlh_mxxm.xmmc xmmc," + ScoreColumnList(kMaxRawScores)
           + ",sfyx,wlh_xsbm.yhm yhm from wlh_mxxm,wlh_bmxxb,wlh_xsbm left join "
                            "wlh_cjb on wlh_xsbm.yhm=wlh_cjb.yhm and wlh_xsbm.sfzh=wlh_cjb.sfzh and "
                            "wlh_xsbm.lbdm=wlh_cjb.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm where "
                            "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
                            "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and "
           + chosen.Where() + orderBy;
}

// The grid's rows once the event's definition is known: its raw scores
// only, none for an event without a usable count.
void readGridRows(DbRows& r, ScoreGridRead* out)
{
    // Clamps the event's count to 0..10, so 12 gives 10 and a negative count gives 0. The caller
    // must have filled out->event first.
    out->scoreCount = qBound(0, out->event.rawScoreCount, kMaxRawScores);
    // A failed read or a count of zero leaves rowsRead false and rows empty.
    if (!r || out->scoreCount == 0)
        return;
    out->rowsRead = true;
    out->rows.reserve(int(r.count()));
    const int scoreCount = out->scoreCount;
    while (r.next()) {
        ScoreEntryRow row;
        row.entryNumber = r.text(QStringLiteral("sfzh"));
        row.name = r.text(QStringLiteral("xsxm"));
        row.sex = r.text(QStringLiteral("xb"));
        row.school = r.text(QStringLiteral("xx"));
        row.group = r.text(QStringLiteral("zb"));
        // Only "Y" counts as stored; any other value, including the null from the left join,
        // leaves every score of the row empty.
        row.scoresStored = r.text(QStringLiteral("sfyx")) == QLatin1String("Y");
        // Keeps only the first scoreCount of the ten fetched columns, cj1 to cjS.
        for (int k = 1; k <= scoreCount; ++k)
            row.scores << (row.scoresStored ? r.text(QStringLiteral("cj%1").arg(k)) : QString());
        row.account = r.text(QStringLiteral("yhm"));
        out->rows.append(row);
    }
}

}

ScoreGridRead ReadScoreGrid(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                            const SelectionConditions& chosen, const DbStatement& orderBy)
{
    // The results come back in the order of the list: index 0 is the event definition and index 1
    // is the grid rows.
    std::vector<DbRows> r =
        DbSelectBatch(conn, {EventDefinitionQuery(categoryCode, eventCode), rowsQuery(chosen, orderBy)});
    ScoreGridRead out;
    // This must run before readGridRows, which reads event.rawScoreCount.
    out.event = EventDefinitionFrom(r[0]);
    readGridRows(r[1], &out);
    return out;
}

ScoreEventRead ReadScoreEvent(DbConn* conn, const QString& unit, const QString& categoryCode,
                              const QString& eventCode, const SelectionConditions& chosen, const DbStatement& orderBy)
{
    // Four statements in one round trip, returned as indices 0 to 3 in this order.
    std::vector<DbRows> r = DbSelectBatch(
        conn, {groupsQuery(unit, categoryCode, eventCode), schoolsQuery(unit, categoryCode, eventCode),
               EventDefinitionQuery(categoryCode, eventCode), rowsQuery(chosen, orderBy)});
    ScoreEventRead out;
    out.groups = DbCodeNamesFrom(r[0], QStringLiteral("zb"), QStringLiteral("zbsm"));
    out.schools = DbColumnTextsFrom(r[1], QStringLiteral("xx"));
    out.grid.event = EventDefinitionFrom(r[2]);
    readGridRows(r[3], &out.grid);
    return out;
}

int ScoreEntryEntriesWithoutCustomOrder(DbConn* conn, const SelectionConditions& chosen)
{
    const DbRows r = DbSelect(conn, CountWithoutCustomOrderSql(chosen.Where()));
    // Returns -1 on a failed read, so a failure is not mistaken for zero entries.
    return r.ok() ? r.toInt(QStringLiteral("count(*)")) : -1;
}

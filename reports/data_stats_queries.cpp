/*
 * Builds and runs the statements behind the 数据统计 sub-page and the 参赛统计 window, and turns their
 * rows into the plain structs the header declares. Each listing statement ANDs condition fragments
 * taken from SelectionConditions, and DesignatedUnitPart adds an always-false clause until the
 * designated unit is settled, so nothing is listed before then. ReadStatsCategory and the two
 * participation functions send several statements in one DbSelectBatch and read the results by
 * position, so the order in which statements are queued must match the order in which they are
 * consumed. The participation counts come from kCountColumns over the joined registration and
 * entry rows, and ReadCounts reads them back by alias.
 */
#include "reports/data_stats_queries.h"

#include "common/competition/event_definition.h"
#include "common/db/db_lists.h"
#include "common/db/db_statement.h"

#include <QHash>
#include <QSet>

namespace {

// The registration and entry rows of one unit and category.
const char kJoined[] = " from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm";

// The conditions are joined in list order with " and "; every caller places the result after a
// "where ... and " prefix, so each fragment narrows the rows further.
DbStatement And(const QList<DbStatement>& conditions)
{
    return DbJoin(conditions, " and ");
}

// Counts per sex as the columns of one statement: the units, persons and
// entries of all, of the male and of the female entries.
const char kCountColumns[] =
    "count(distinct wlh_xsbm.yhm) xxzs,count(distinct wlh_xsbm.sfzh) zrx,count(wlh_xsbm.sfzh) zrs,"
    "count(distinct case when wlh_xsbm.xb='男' then wlh_xsbm.yhm end) boyzds,"
    "count(distinct case when wlh_xsbm.xb='男' then wlh_xsbm.sfzh end) boyzrx,"
    "count(case when wlh_xsbm.xb='男' then wlh_xsbm.sfzh end) boyzrs,"
    "count(distinct case when wlh_xsbm.xb='女' then wlh_xsbm.yhm end) girlzds,"
    "count(distinct case when wlh_xsbm.xb='女' then wlh_xsbm.sfzh end) girlzrx,"
    "count(case when wlh_xsbm.xb='女' then wlh_xsbm.sfzh end) girlzrs";

// The current row must already have been reached with next(). The nine aliases are the only link
// to kCountColumns, so renaming one there needs the same change here. read is set because a row
// was actually present.
ParticipationCounts ReadCounts(const DbRows& r)
{
    ParticipationCounts c;
    c.units = r.toInt(QStringLiteral("xxzs"));
    c.persons = r.toInt(QStringLiteral("zrx"));
    c.entries = r.toInt(QStringLiteral("zrs"));
    c.maleUnits = r.toInt(QStringLiteral("boyzds"));
    c.malePersons = r.toInt(QStringLiteral("boyzrx"));
    c.maleEntries = r.toInt(QStringLiteral("boyzrs"));
    c.femaleUnits = r.toInt(QStringLiteral("girlzds"));
    c.femalePersons = r.toInt(QStringLiteral("girlzrx"));
    c.femaleEntries = r.toInt(QStringLiteral("girlzrs"));
    c.read = true;
    return c;
}

// The designated unit's condition; nothing passes while it is not settled.
DbStatement DesignatedUnitPart(const DataStatsConditions& c)
{
    // Example: before the category choice settles the designated unit, designatedUnitSettled is
    // false, so every statement built with this part gets "1=0" and returns no rows rather than
    // every registration.
    return c.designatedUnitSettled ? c.chosen.DesignatedUnitCondition() : DbStatement(" 1=0 ");
}

// The registration and entry rows the participation counts: those of the
// category under the group, the designated unit and the chosen unit's account.
DbStatement ParticipationWhere(const QString& categoryCode, const DataStatsConditions& c)
{
    // Works on a copy, so the window's category override leaves the page's own choice untouched.
    // The event, sex and check-in choices are not applied to the counts.
    SelectionConditions counted = c.chosen;
    counted.categoryCode = categoryCode;
    // kJoined already ends in a where clause joining the two tables, so the conditions follow it
    // with " and ".
    return DbStatement(kJoined) + " and "
           + And({counted.CategoryCondition(), counted.GroupCondition(), DesignatedUnitPart(c),
                  counted.TeamAccountCondition()});
}

}   // namespace

namespace {

DbStatement teamRegistrationsQuery(const DataStatsConditions& c)
{
    // "1=1 and " gives every condition the same " and " prefix. The rows come back ordered by mxlb
    // and then xx.
    return DbStatement("select * from wlh_bmxxb where 1=1 and ")
           + And({c.chosen.CategoryCondition(), c.chosen.GroupCondition(), DesignatedUnitPart(c)})
           + " order by mxlb,xx";
}

bool teamRegistrationsFrom(DbRows& r, QList<TeamRegistrationRow>* rows)
{
    // The list is emptied first, so a failed statement leaves no stale rows; the false return is
    // what tells the caller.
    rows->clear();
    if (!r)
        return false;
    // These column names are in the same order as TeamRegistrationRow::lodging, and index k pairs
    // each name with its slot. Both lists must keep the same order and the length of 8.
    static const char* const lodging[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                           "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};
    while (r.next()) {
        TeamRegistrationRow t;
        t.unit = r.text(QStringLiteral("xx"));
        t.address = r.text(QStringLiteral("xxdz"));
        t.postcode = r.text(QStringLiteral("yb"));
        t.phone = r.text(QStringLiteral("lxdh"));
        t.category = r.text(QStringLiteral("mxlb"));
        t.groupCode = r.toInt(QStringLiteral("zb"));
        t.expected = r.toInt(QStringLiteral("yjcsrs"));
        t.entrants = r.toInt(QStringLiteral("csrs"));
        t.entries = r.toInt(QStringLiteral("user6"));
        t.designatedUnit = r.text(QStringLiteral("dddw"));
        t.leader = r.text(QStringLiteral("ldxm"));
        t.leaderPhone = r.text(QStringLiteral("lddh"));
        t.coach = r.text(QStringLiteral("jlxm"));
        t.coachPhone = r.text(QStringLiteral("jldh"));
        for (int k = 0; k < 8; ++k)
            t.lodging[k] = r.toInt(QString::fromLatin1(lodging[k]));
        t.checkedIn = r.text(QStringLiteral("user5"));
        t.account = r.text(QStringLiteral("yhm"));
        rows->append(t);
    }
    return true;
}

}   // namespace

// Both the grid statement and StatsExportQuery append this same chain. The export additionally
// joins wlh_mxxm, so an entry whose event has no row there is missing from the export but still
// shown in the grid.
DbStatement StatsAthleteConditions(const DataStatsConditions& c)
{
    const SelectionConditions& s = c.chosen;
    return And({s.CategoryCondition(), s.GroupCondition(), s.EventCondition(), DesignatedUnitPart(c),
                s.SexCondition(), s.CheckinCondition(), s.TeamRegistrationCondition()});
}

DbStatement StatsExportQuery(const DataStatsConditions& c)
{
    // Selects the same athletes as the grid statement, in the same order. The extra join supplies
    // the event name xmmc, and the event is matched on both category and code.
    return DbStatement(
               "select xsxm,xb,sfzh,wlh_bmxxb.xx xx,wlh_xsbm.zb,wlh_bmxxb.dddw,wlh_xsbm.lbdm,wlh_mxxm.mxxm,xmmc,"
               "wlh_xsbm.xmpl,wlh_xsbm.tzbz,fdy from wlh_xsbm,wlh_bmxxb,wlh_mxxm where "
               "wlh_bmxxb.yhm=wlh_xsbm.yhm and  wlh_mxxm.lbdm=wlh_bmxxb.mxlb and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and "
               "wlh_xsbm.mxxm=wlh_mxxm.mxxm and wlh_bmxxb.zb=wlh_xsbm.zb and ")
           + StatsAthleteConditions(c) + " order by wlh_xsbm.lbdm,mxxm,wlh_xsbm.zb,xx,xb,sfzh";
}

namespace {

DbStatement statsAthletesQuery(const DataStatsConditions& c)
{
    // Entries are joined to their registration on account, category and group, so an athlete
    // appears only under the registration of the group it entered.
    return DbStatement("select xsxm,xb,sfzh,wlh_bmxxb.xx xx,wlh_xsbm.zb,wlh_bmxxb.dddw,wlh_xsbm.lbdm,"
                          "mxxm,xmpl,tzbz,fdy from wlh_xsbm,wlh_bmxxb where wlh_bmxxb.yhm=wlh_xsbm.yhm "
                          "and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.zb=wlh_xsbm.zb and ")
           + StatsAthleteConditions(c) + " order by wlh_xsbm.lbdm,mxxm,wlh_xsbm.zb,xx,xb,sfzh";
}

bool statsAthletesFrom(DbRows& r, QList<StatsAthlete>* athletes)
{
    athletes->clear();
    if (!r)
        return false;
    athletes->reserve(int(r.count()));
    while (r.next()) {
        StatsAthlete a;
        a.name = r.text(QStringLiteral("xsxm"));
        a.sex = r.text(QStringLiteral("xb"));
        a.sfzh = r.text(QStringLiteral("sfzh"));
        a.unit = r.text(QStringLiteral("xx"));
        a.groupCode = r.toInt(QStringLiteral("zb"));
        a.designatedUnit = r.text(QStringLiteral("dddw"));
        a.category = r.text(QStringLiteral("lbdm"));
        a.event = r.text(QStringLiteral("mxxm"));
        a.remark = r.text(QStringLiteral("xmpl"));
        a.sameGroup = r.text(QStringLiteral("tzbz"));
        a.coach = r.text(QStringLiteral("fdy"));
        athletes->append(a);
    }
    return true;
}

DbStatement registeredGroupsQuery(const QString& categoryCode)
{
    // The category is bound, not spliced into the text. DISTINCT lists each group once, in
    // ascending order.
    return DbStatement("select DISTINCT zb from wlh_bmxxb where mxlb=? order by zb").text(categoryCode);
}

QList<int> registeredGroupsFrom(DbRows& r)
{
    QList<int> out;
    while (r.next())
        out << r.toInt(QStringLiteral("zb"));
    return out;
}

DbStatement designatedUnitsQuery(const std::optional<QString>& categoryCode)
{
    // Only the category narrows this list, so the designated unit choices do not change when the
    // group, event, sex or check-in choice changes.
    SelectionConditions category;
    category.categoryCode = categoryCode;
    return DbStatement("select distinct dddw from wlh_bmxxb where ") + category.CategoryCondition()
           + " order by dddw";
}

}   // namespace

bool ListStatsAthletes(DbConn* conn, const DataStatsConditions& c, QList<StatsAthlete>* athletes)
{
    // Runs on its own the same grid statement that ReadStatsCategory queues last.
    DbRows r = DbSelect(conn, statsAthletesQuery(c));
    return statsAthletesFrom(r, athletes);
}

StatsCategoryRead ReadStatsCategory(DbConn* conn, const DataStatsConditions& c, bool withLists, bool withDesignatedUnits)
{
    const std::optional<QString>& category = c.chosen.categoryCode;
    QList<DbStatement> queries;
    // Without a chosen category, the group and event lists are skipped even when withLists is
    // true.
    const bool lists = withLists && category.has_value();
    if (lists)
        queries << registeredGroupsQuery(*category) << CategoryEventsStatement(*category);
    if (withDesignatedUnits)
        queries << designatedUnitsQuery(category);
    // The teams and athletes statements are always the last two. Example: with both lists and
    // designated units requested, the batch holds groups 0, events 1, units 2, teams 3 and
    // athletes 4; with neither requested, it holds teams 0 and athletes 1.
    queries << teamRegistrationsQuery(c) << statsAthletesQuery(c);
    std::vector<DbRows> r = DbSelectBatch(conn, queries);
    StatsCategoryRead out;
    size_t i = 0;
    if (lists) {
        // The results are consumed with i++ in the same order they were queued above, so
        // reordering the queue needs the same change here.
        out.groups = registeredGroupsFrom(r[i++]);
        for (const EventDefinition& e : CategoryEventsOf(r[i++]))
            out.events.append({e.eventCode, e.eventName});
    }
    if (withDesignatedUnits)
        out.designatedUnits = DbColumnTextsFrom(r[i++], QStringLiteral("dddw"));
    // teamsRead and athletesRead record each statement's success separately; the list of a failed
    // statement stays empty.
    out.teamsRead = teamRegistrationsFrom(r[i++], &out.teams);
    out.athletesRead = statsAthletesFrom(r[i++], &out.athletes);
    return out;
}

bool ParticipationByEvent(DbConn* conn, const QString& categoryCode, const DataStatsConditions& c,
                          QList<EventParticipation>* events, ParticipationCounts* total)
{
    // The outputs are reset first, so an early false return leaves an empty event list and zero
    // totals with read false.
    events->clear();
    *total = ParticipationCounts();
    // One condition is built once and used by both counting statements, so the per-event counts
    // and the category total cover the same rows.
    const DbStatement where = ParticipationWhere(categoryCode, c);
    // The events, the counts of every event (an event without entries has no
    // row: zeros) and those of the whole category, in one round trip.
    std::vector<DbRows> r = DbSelectBatch(
        conn,
        {DbStatement("select wlh_mxxm.lbdm,mxxm,xmmc from wlh_mxlb,wlh_mxxm where "
                                    "wlh_mxlb.lbdm=wlh_mxxm.lbdm and wlh_mxxm.lbdm=? order by mxxm")
             .text(categoryCode),
         DbStatement("select wlh_xsbm.mxxm mxxm,") + kCountColumns + where
             + " group by wlh_xsbm.mxxm",
         DbStatement("select ") + kCountColumns + where});
    // Only a failure of the event list fails the call; the two counting statements are checked
    // separately below.
    DbRows& list = r[0];
    if (!list)
        return false;
    while (list.next())
        events->append({list.text(QStringLiteral("mxxm")), list.text(QStringLiteral("xmmc")), {}});

    DbRows& perEventRows = r[1];
    // If the per-event statement fails, every event keeps its default counts with read false.
    if (perEventRows) {
        QHash<QString, ParticipationCounts> perEvent;
        while (perEventRows.next())
            perEvent.insert(perEventRows.text(QStringLiteral("mxxm")), ReadCounts(perEventRows));
        // An event with no row gets zeros from QHash::value, and read is still set true, because a
        // missing row means no entries rather than a failed read.
        for (EventParticipation& e : *events) {
            e.counts = perEvent.value(e.code);
            e.counts.read = true;
        }
    }
    DbRows& all = r[2];
    // The total statement has no group by, so it returns one row. If it fails, total stays at its
    // default with read false.
    if (all.next())
        *total = ReadCounts(all);
    return true;
}

bool ParticipationByUnit(DbConn* conn, const QString& categoryCode, const DataStatsConditions& c, QList<UnitParticipation>* units,
                         UnitParticipationTotal* total)
{
    // The outputs are reset first, for the same early-return reason as in ParticipationByEvent.
    units->clear();
    *total = UnitParticipationTotal();
    const DbStatement where = ParticipationWhere(categoryCode, c);
    // The units, the sex counts of every unit and those of the whole
    // selection, in one round trip.
    std::vector<DbRows> r = DbSelectBatch(
        conn,
        {DbStatement("select distinct wlh_bmxxb.yhm yhm,dddw,xx,csrs,user6") + where
             + " order by dddw,xx",
         DbStatement("select wlh_xsbm.yhm yhm,") + kCountColumns + where + " group by wlh_xsbm.yhm",
         DbStatement("select ") + kCountColumns + where});
    // A failed unit list fails the whole call; the counting statements are read only after it
    // succeeds.
    DbRows& list = r[0];
    if (!list)
        return false;
    // accounts is kept parallel to *units by index, so the per-unit counts can later be matched to
    // each row.
    QStringList accounts;
    QSet<QString> designatedUnits;
    while (list.next()) {
        UnitParticipation u;
        u.designatedUnit = list.text(QStringLiteral("dddw"));
        u.unit = list.text(QStringLiteral("xx"));
        u.entrants = list.text(QStringLiteral("csrs"));
        u.entries = list.text(QStringLiteral("user6"));
        accounts << list.text(QStringLiteral("yhm"));
        designatedUnits.insert(u.designatedUnit);
        // csrs and user6 are text columns summed with toLongLong into qint64 totals. A value that
        // does not parse adds 0.
        total->entrants += u.entrants.toLongLong();
        total->entries += u.entries.toLongLong();
        units->append(u);
    }
    // Designated units are counted as distinct values. Example: list rows with designated units A,
    // A and B give 2.
    total->designatedUnits = int(designatedUnits.size());
    // A list row is a distinct combination of account and registration columns, so the same
    // account can appear on several rows; the set counts it once.
    total->units = int(QSet<QString>(accounts.begin(), accounts.end()).size());

    DbRows& perUnitRows = r[1];
    QHash<QString, ParticipationCounts> perUnit;
    while (perUnitRows.next())
        perUnit.insert(perUnitRows.text(QStringLiteral("yhm")), ReadCounts(perUnitRows));
    for (int i = 0; i < units->size(); ++i) {
        // An account missing from perUnit gets zeros. An account listed on several rows gets the
        // same account-wide counts on each of them.
        const ParticipationCounts counts = perUnit.value(accounts[i]);
        UnitParticipation& u = (*units)[i];
        u.malePersons = counts.malePersons;
        u.femalePersons = counts.femalePersons;
        u.maleEntries = counts.maleEntries;
        u.femaleEntries = counts.femaleEntries;
    }
    DbRows& all = r[2];
    // The total persons come from the ungrouped statement rather than a sum of the rows. A person
    // entered under two units therefore counts once here but once in each unit's row.
    if (all.next()) {
        const ParticipationCounts counts = ReadCounts(all);
        total->malePersons = counts.malePersons;
        total->femalePersons = counts.femalePersons;
        total->maleEntries = counts.maleEntries;
        total->femaleEntries = counts.femaleEntries;
    }
    return true;
}

#include "reports/data_stats_queries.h"

#include "common/db/db.h"
#include "common/db/session.h"

#include <QHash>
#include <QSet>

namespace {

// The registration and entry rows of one unit and category.
const QString kJoined = QStringLiteral(
    " from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm");

QString And(const QStringList& conditions)
{
    return conditions.join(QStringLiteral(" and "));
}

// Counts per sex as the columns of one statement: the units, persons and
// entries of all, of the male and of the female entries.
const QString kCountColumns = QStringLiteral(
    "count(distinct wlh_xsbm.yhm) xxzs,count(distinct wlh_xsbm.sfzh) zrx,count(wlh_xsbm.sfzh) zrs,"
    "count(distinct case when wlh_xsbm.xb='男' then wlh_xsbm.yhm end) boyzds,"
    "count(distinct case when wlh_xsbm.xb='男' then wlh_xsbm.sfzh end) boyzrx,"
    "count(case when wlh_xsbm.xb='男' then wlh_xsbm.sfzh end) boyzrs,"
    "count(distinct case when wlh_xsbm.xb='女' then wlh_xsbm.yhm end) girlzds,"
    "count(distinct case when wlh_xsbm.xb='女' then wlh_xsbm.sfzh end) girlzrx,"
    "count(case when wlh_xsbm.xb='女' then wlh_xsbm.sfzh end) girlzrs");

ParticipationCounts ReadCounts(DbRes* r)
{
    ParticipationCounts c;
    c.units = DbInt(r, QStringLiteral("xxzs"));
    c.persons = DbInt(r, QStringLiteral("zrx"));
    c.entries = DbInt(r, QStringLiteral("zrs"));
    c.maleUnits = DbInt(r, QStringLiteral("boyzds"));
    c.malePersons = DbInt(r, QStringLiteral("boyzrx"));
    c.maleEntries = DbInt(r, QStringLiteral("boyzrs"));
    c.femaleUnits = DbInt(r, QStringLiteral("girlzds"));
    c.femalePersons = DbInt(r, QStringLiteral("girlzrx"));
    c.femaleEntries = DbInt(r, QStringLiteral("girlzrs"));
    c.read = true;
    return c;
}

QString ParticipationFilter(const ParticipationConditions& c)
{
    return And({c.groupFilter, c.designatedUnitFilter, c.unitFilter});
}

}   // namespace

QString StatsCategoryCondition(const QString& categoryCode)
{
    return QStringLiteral(" wlh_bmxxb.mxlb='") + Q(categoryCode) + QStringLiteral("'");
}

QString StatsEventCategoryCondition(const QString& categoryCode)
{
    return QStringLiteral(" wlh_mxxm.lbdm='") + Q(categoryCode) + QStringLiteral("'");
}

QString StatsCheckinCondition(int choice)
{
    if (choice == 1)
        return QStringLiteral(" user5='Y' ");
    if (choice == 2)
        return QStringLiteral(" user5<>'Y' ");
    return QStringLiteral(" 1=1 ");
}

QString StatsUnitCondition(const QString& account, const QString& categoryCode, int groupCode)
{
    return QStringLiteral(" wlh_xsbm.yhm='") + Q(account) + QStringLiteral("' and wlh_xsbm.lbdm='")
           + Q(categoryCode) + QStringLiteral("' and wlh_xsbm.zb=") + QString::number(groupCode);
}

QString StatsUnitAccountCondition(const QString& account)
{
    return QStringLiteral(" wlh_xsbm.yhm='") + Q(account) + QStringLiteral("'");
}

QList<CodeName> ListStatisticsCategories(bool enabledOnly)
{
    QList<CodeName> out;
    DbRes* r = DbQuery(Session::DbConnection,
                       enabledOnly ? QStringLiteral("select lbdm,lbmc from wlh_mxlb where sfqy='Y' order by scrq,lbdm")
                                   : QStringLiteral("select lbdm,lbmc from wlh_mxlb  order by scrq,lbdm"));
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out.append({DbText(r, QStringLiteral("lbdm")), DbText(r, QStringLiteral("lbmc"))});
    }
    DbFreeResult(r);
    return out;
}

QList<int> ListRegisteredGroups(const QString& categoryCode)
{
    QList<int> out;
    DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select DISTINCT zb from wlh_bmxxb where mxlb='")
                                                  + Q(categoryCode) + QStringLiteral("' order by zb"));
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbInt(r, QStringLiteral("zb"));
    }
    DbFreeResult(r);
    return out;
}

QStringList ListDesignatedUnits(const QString& categoryFilter)
{
    QStringList out;
    DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select distinct dddw from wlh_bmxxb where ")
                                                  + categoryFilter + QStringLiteral(" order by dddw"));
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbText(r, QStringLiteral("dddw"));
    }
    DbFreeResult(r);
    return out;
}

bool ListTeamRegistrations(const DataStatsConditions& c, QList<TeamRegistrationRow>* rows)
{
    rows->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select * from wlh_bmxxb where 1=1 and ") + c.categoryFilter
                           + QStringLiteral("and ") + c.groupFilter + QStringLiteral(" and ")
                           + c.designatedUnitFilter + QStringLiteral(" order by mxlb,xx"));
    if (!r)
        return false;
    static const char* const lodging[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                           "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        TeamRegistrationRow t;
        t.unit = DbText(r, QStringLiteral("xx"));
        t.address = DbText(r, QStringLiteral("xxdz"));
        t.postcode = DbText(r, QStringLiteral("yb"));
        t.phone = DbText(r, QStringLiteral("lxdh"));
        t.category = DbText(r, QStringLiteral("mxlb"));
        t.groupCode = DbInt(r, QStringLiteral("zb"));
        t.expected = DbInt(r, QStringLiteral("yjcsrs"));
        t.entrants = DbInt(r, QStringLiteral("csrs"));
        t.entries = DbInt(r, QStringLiteral("user6"));
        t.designatedUnit = DbText(r, QStringLiteral("dddw"));
        t.leader = DbText(r, QStringLiteral("ldxm"));
        t.leaderPhone = DbText(r, QStringLiteral("lddh"));
        t.coach = DbText(r, QStringLiteral("jlxm"));
        t.coachPhone = DbText(r, QStringLiteral("jldh"));
        for (int k = 0; k < 8; ++k)
            t.lodging[k] = DbInt(r, QString::fromLatin1(lodging[k]));
        t.checkedIn = DbText(r, QStringLiteral("user5"));
        t.account = DbText(r, QStringLiteral("yhm"));
        rows->append(t);
    }
    DbFreeResult(r);
    return true;
}

QString StatsAthleteConditions(const DataStatsConditions& c)
{
    return And({c.categoryFilter, c.groupFilter, c.eventFilter, c.designatedUnitFilter, c.sexFilter,
                c.checkinFilter, c.unitFilter, c.fixedFilter});
}

QString StatsExportQuery(const DataStatsConditions& c)
{
    return QStringLiteral(
               "select xsxm,xb,sfzh,wlh_bmxxb.xx xx,wlh_xsbm.zb,wlh_bmxxb.dddw,wlh_xsbm.lbdm,wlh_mxxm.mxxm,xmmc,"
               "wlh_xsbm.xmpl,wlh_xsbm.tzbz,fdy from wlh_xsbm,wlh_bmxxb,wlh_mxxm where "
               "wlh_bmxxb.yhm=wlh_xsbm.yhm and  wlh_mxxm.lbdm=wlh_bmxxb.mxlb and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and "
               "wlh_xsbm.mxxm=wlh_mxxm.mxxm and wlh_bmxxb.zb=wlh_xsbm.zb and ")
           + StatsAthleteConditions(c) + QStringLiteral(" order by wlh_xsbm.lbdm,mxxm,wlh_xsbm.zb,xx,xb,sfzh");
}

bool ListStatsAthletes(const DataStatsConditions& c, QList<StatsAthlete>* athletes)
{
    athletes->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select xsxm,xb,sfzh,wlh_bmxxb.xx xx,wlh_xsbm.zb,wlh_bmxxb.dddw,wlh_xsbm.lbdm,"
                                      "mxxm,xmpl,tzbz,fdy from wlh_xsbm,wlh_bmxxb where wlh_bmxxb.yhm=wlh_xsbm.yhm "
                                      "and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.zb=wlh_xsbm.zb and ")
                           + StatsAthleteConditions(c)
                           + QStringLiteral(" order by wlh_xsbm.lbdm,mxxm,wlh_xsbm.zb,xx,xb,sfzh"));
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        StatsAthlete a;
        a.name = DbText(r, QStringLiteral("xsxm"));
        a.sex = DbText(r, QStringLiteral("xb"));
        a.sfzh = DbText(r, QStringLiteral("sfzh"));
        a.unit = DbText(r, QStringLiteral("xx"));
        a.groupCode = DbInt(r, QStringLiteral("zb"));
        a.designatedUnit = DbText(r, QStringLiteral("dddw"));
        a.category = DbText(r, QStringLiteral("lbdm"));
        a.event = DbText(r, QStringLiteral("mxxm"));
        a.remark = DbText(r, QStringLiteral("xmpl"));
        a.sameGroup = DbText(r, QStringLiteral("tzbz"));
        a.coach = DbText(r, QStringLiteral("fdy"));
        athletes->append(a);
    }
    DbFreeResult(r);
    return true;
}

bool ParticipationByEvent(const QString& categoryCode, const ParticipationConditions& c,
                          QList<EventParticipation>* events, ParticipationCounts* total)
{
    events->clear();
    *total = ParticipationCounts();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select wlh_mxxm.lbdm,mxxm,xmmc from wlh_mxlb,wlh_mxxm where "
                                      "wlh_mxlb.lbdm=wlh_mxxm.lbdm and")
                           + c.eventCategoryFilter + QStringLiteral(" order by mxxm"));
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        events->append({DbText(r, QStringLiteral("mxxm")), DbText(r, QStringLiteral("xmmc")), {}});
    }
    DbFreeResult(r);

    const QString filter = ParticipationFilter(c);
    // The counts of every event in one statement; an event without entries has no row: zeros.
    r = DbQuery(Session::DbConnection, QStringLiteral("select wlh_xsbm.mxxm mxxm,") + kCountColumns + kJoined
                                           + QStringLiteral(" and wlh_xsbm.lbdm='") + Q(categoryCode)
                                           + QStringLiteral("' and ") + filter
                                           + QStringLiteral(" group by wlh_xsbm.mxxm"));
    if (r) {
        QHash<QString, ParticipationCounts> perEvent;
        for (qint64 i = 0; i < DbRowCount(r); ++i) {
            DbSeekRow(r, i);
            perEvent.insert(DbText(r, QStringLiteral("mxxm")), ReadCounts(r));
        }
        DbFreeResult(r);
        for (EventParticipation& e : *events) {
            e.counts = perEvent.value(e.code);
            e.counts.read = true;
        }
    }
    r = DbQuery(Session::DbConnection, QStringLiteral("select ") + kCountColumns + kJoined
                                           + QStringLiteral(" and ") + c.categoryFilter
                                           + QStringLiteral(" and ") + filter);
    if (r && DbRowCount(r) > 0)
        *total = ReadCounts(r);
    DbFreeResult(r);
    return true;
}

bool ParticipationByUnit(const ParticipationConditions& c, QList<UnitParticipation>* units,
                         UnitParticipationTotal* total)
{
    units->clear();
    *total = UnitParticipationTotal();
    const QString where = kJoined + QStringLiteral("  and") + c.categoryFilter + QStringLiteral(" and ")
                          + ParticipationFilter(c);
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select distinct wlh_bmxxb.yhm yhm,dddw,xx,csrs,user6") + where
                           + QStringLiteral(" order by dddw,xx"));
    if (!r)
        return false;
    QStringList accounts;
    QSet<QString> designatedUnits;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        UnitParticipation u;
        u.designatedUnit = DbText(r, QStringLiteral("dddw"));
        u.unit = DbText(r, QStringLiteral("xx"));
        u.entrants = DbText(r, QStringLiteral("csrs"));
        u.entries = DbText(r, QStringLiteral("user6"));
        accounts << DbText(r, QStringLiteral("yhm"));
        designatedUnits.insert(u.designatedUnit);
        total->entrants += u.entrants.toLongLong();
        total->entries += u.entries.toLongLong();
        units->append(u);
    }
    DbFreeResult(r);
    total->designatedUnits = int(designatedUnits.size());
    total->units = int(QSet<QString>(accounts.begin(), accounts.end()).size());

    // The sex counts of every unit in one statement, and those of the whole selection.
    r = DbQuery(Session::DbConnection,
                QStringLiteral("select wlh_xsbm.yhm yhm,") + kCountColumns + where
                    + QStringLiteral(" group by wlh_xsbm.yhm"));
    QHash<QString, ParticipationCounts> perUnit;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        perUnit.insert(DbText(r, QStringLiteral("yhm")), ReadCounts(r));
    }
    DbFreeResult(r);
    for (int i = 0; i < units->size(); ++i) {
        const ParticipationCounts counts = perUnit.value(accounts[i]);
        UnitParticipation& u = (*units)[i];
        u.malePersons = counts.malePersons;
        u.femalePersons = counts.femalePersons;
        u.maleEntries = counts.maleEntries;
        u.femaleEntries = counts.femaleEntries;
    }
    r = DbQuery(Session::DbConnection, QStringLiteral("select ") + kCountColumns + where);
    if (r && DbRowCount(r) > 0) {
        const ParticipationCounts counts = ReadCounts(r);
        total->malePersons = counts.malePersons;
        total->femalePersons = counts.femalePersons;
        total->maleEntries = counts.maleEntries;
        total->femaleEntries = counts.femaleEntries;
    }
    DbFreeResult(r);
    return true;
}

#include "ranking/score_stats_queries.h"

#include "common/db/db.h"
#include "common/db/db_lists.h"
#include "common/db/session.h"

QList<DbCodeName> ResultsCategories()
{
    return DbCodeNames(Session::DbConnection, QStringLiteral("select lbdm,lbmc from wlh_mxlb order by scrq,lbdm "),
                       QStringLiteral("lbdm"), QStringLiteral("lbmc"));
}

QList<DbCodeName> ResultsEvents(const QString& categoryCode)
{
    return DbCodeNames(Session::DbConnection,
                       QStringLiteral("select mxxm,xmmc from wlh_mxxm where lbdm='") + Q(categoryCode)
                           + QStringLiteral("' order by mxxm"),
                       QStringLiteral("mxxm"), QStringLiteral("xmmc"));
}

QList<int> ResultsEventGroups(const QString& eventCode)
{
    QList<int> out;
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select  distinct wlh_xsbm.zb zb from wlh_bmxxb,wlh_xsbm where "
                                      "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_xsbm.mxxm='")
                           + Q(eventCode) + QStringLiteral("'"));
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbInt(r, QStringLiteral("zb"));
    }
    DbFreeResult(r);
    return out;
}

QStringList ResultsDesignatedUnits(const QString& categoryCondition, const QString& eventCode)
{
    return DbColumnTexts(Session::DbConnection,
                         QStringLiteral("select  distinct wlh_bmxxb.dddw from wlh_bmxxb,wlh_xsbm where "
                                        "wlh_bmxxb.yhm=wlh_xsbm.yhm and ")
                             + categoryCondition + QStringLiteral(" and wlh_xsbm.mxxm='") + Q(eventCode)
                             + QStringLiteral("' order by wlh_bmxxb.dddw"),
                         QStringLiteral("dddw"));
}

QStringList ResultsSchools(const QString& categoryCondition, const QString& eventCode)
{
    // The condition ends in a blank, so "and" follows it directly here.
    return DbColumnTexts(Session::DbConnection,
                         QStringLiteral("select  distinct wlh_bmxxb.xx from wlh_bmxxb,wlh_xsbm where "
                                        "wlh_bmxxb.yhm=wlh_xsbm.yhm and ")
                             + categoryCondition + QStringLiteral("and wlh_xsbm.mxxm='") + Q(eventCode)
                             + QStringLiteral("' order by wlh_bmxxb.xx"),
                         QStringLiteral("xx"));
}

EventRankingOrder ReadEventRankingOrder(const QString& categoryCode, const QString& eventCode)
{
    EventRankingOrder o;
    if (DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select pmfs,pmfs1,pmfs2 from wlh_mxxm where lbdm='")
                                                      + Q(categoryCode) + QStringLiteral("' and mxxm='")
                                                      + Q(eventCode) + QStringLiteral("'"))) {
        DbReadField(r, QStringLiteral("pmfs"), o.orderBy);
        DbReadField(r, QStringLiteral("pmfs1"), o.scope);
        DbReadField(r, QStringLiteral("pmfs2"), o.partition);
        DbFreeResult(r);
    }
    return o;
}

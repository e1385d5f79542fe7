#include "checkin/checkin_queries.h"

#include "common/db/session.h"

namespace {

// Rows of a two-column result, code/name or name/account.
QList<QPair<QString, QString>> pairs(const QString& sql, const QString& first, const QString& second)
{
    QList<QPair<QString, QString>> out;
    DbRes* r = DbQuery(Session::DbConnection, sql);
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << qMakePair(DbText(r, first), DbText(r, second));
    }
    DbFreeResult(r);
    return out;
}

bool seesAll(const CheckinViewer& v)
{
    return v.UserType == QLatin1String("3") || v.UserType == QLatin1String("2");
}

}

QList<EventItem> CheckinCompetitions(const CheckinViewer& viewer)
{
    QString sql = QStringLiteral(
        "SELECT distinct mxlb,lbmc FROM wlh_dddw,wlh_mxjsdw,wlh_mxlb where wlh_dddw.dwmc=wlh_mxjsdw.dddw "
        "and (sfcy='Y' or qzcs='Y') and mxlb=lbdm and sfqy='Y' ");
    if (viewer.IsUnit())
        sql += "AND wlh_mxjsdw.dddw='" + Q(viewer.DesignatedUnit) + "' ";
    else if (!(viewer.UserType == QLatin1String("3")
               || (viewer.UserType == QLatin1String("2") && !viewer.DesignatedUnit.isEmpty())))
        return {};
    sql += QStringLiteral("order by mxlb ");
    QList<EventItem> out;
    for (const auto& [code, name] : pairs(sql, QStringLiteral("mxlb"), QStringLiteral("lbmc")))
        out << EventItem{code, name};
    return out;
}

QList<CheckinSchool> CheckinSchools(const CheckinViewer& viewer, const QString& categoryCode)
{
    QString sql;
    if (viewer.IsUnit())
        sql = "select distinct xx,yhm from wlh_bmxxb,wlh_mxlb where dddw='" + Q(viewer.DesignatedUnit)
              + "' and wlh_mxlb.lbdm=wlh_bmxxb.mxlb and wlh_mxlb.sfqy='Y' and wlh_mxlb.lbdm='"
              + Q(categoryCode) + "' order by xx";
    else if (seesAll(viewer))
        sql = "select distinct xx,yhm from wlh_bmxxb,wlh_mxlb where wlh_bmxxb.mxlb=wlh_mxlb.lbdm and "
              " wlh_mxlb.sfqy='Y' and wlh_mxlb.lbdm='" + Q(categoryCode) + "' order by xx";
    else
        return {};
    QList<CheckinSchool> out;
    for (const auto& [name, account] : pairs(sql, QStringLiteral("xx"), QStringLiteral("yhm")))
        out << CheckinSchool{name, account};
    return out;
}

QList<EventItem> CheckinSchoolCategories(const CheckinViewer& viewer, const QString& account)
{
    QString sql = "select wlh_mxlb.lbdm,wlh_mxlb.lbmc from wlh_mxlb,wlh_bmxxb where "
                  "wlh_bmxxb.mxlb=wlh_mxlb.lbdm and sfqy='Y' and yhm='" + Q(account) + "'";
    if (viewer.IsUnit())
        sql += " and dddw='" + Q(viewer.DesignatedUnit) + "'";
    else if (!seesAll(viewer))
        return {};
    QList<EventItem> out;
    for (const auto& [code, name] : pairs(sql, QStringLiteral("lbdm"), QStringLiteral("lbmc")))
        out << EventItem{code, name};
    return out;
}

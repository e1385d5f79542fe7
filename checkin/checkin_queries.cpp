#include "checkin/checkin_queries.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

namespace {

// Rows of a two-column result, code/name or name/account.
QList<QPair<QString, QString>> pairs(const DbStatement& statement, const QString& first, const QString& second)
{
    QList<QPair<QString, QString>> out;
    DbRows r = DbSelect(Session::DbConnection, statement);
    while (r.next())
        out << qMakePair(r.text(first), r.text(second));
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
        sql += QStringLiteral("AND wlh_mxjsdw.dddw=? ");
    else if (!(viewer.UserType == QLatin1String("3")
               || (viewer.UserType == QLatin1String("2") && !viewer.DesignatedUnit.isEmpty())))
        return {};
    DbStatement st(sql + QStringLiteral("order by mxlb "));
    if (viewer.IsUnit())
        st.text(viewer.DesignatedUnit);
    QList<EventItem> out;
    for (const auto& [code, name] : pairs(st, QStringLiteral("mxlb"), QStringLiteral("lbmc")))
        out << EventItem{code, name};
    return out;
}

QList<CheckinSchool> CheckinSchools(const CheckinViewer& viewer, const QString& categoryCode)
{
    DbStatement st(QString{});
    if (viewer.IsUnit())
        st = DbStatement("select distinct xx,yhm from wlh_bmxxb,wlh_mxlb where dddw=? and "
                         "wlh_mxlb.lbdm=wlh_bmxxb.mxlb and wlh_mxlb.sfqy='Y' and wlh_mxlb.lbdm=? order by xx")
                 .text(viewer.DesignatedUnit)
                 .text(categoryCode);
    else if (seesAll(viewer))
        st = DbStatement("select distinct xx,yhm from wlh_bmxxb,wlh_mxlb where wlh_bmxxb.mxlb=wlh_mxlb.lbdm and "
                         " wlh_mxlb.sfqy='Y' and wlh_mxlb.lbdm=? order by xx")
                 .text(categoryCode);
    else
        return {};
    QList<CheckinSchool> out;
    for (const auto& [name, account] : pairs(st, QStringLiteral("xx"), QStringLiteral("yhm")))
        out << CheckinSchool{name, account};
    return out;
}

QList<EventItem> CheckinSchoolCategories(const CheckinViewer& viewer, const QString& account)
{
    const QString sql = QStringLiteral("select wlh_mxlb.lbdm,wlh_mxlb.lbmc from wlh_mxlb,wlh_bmxxb where "
                                       "wlh_bmxxb.mxlb=wlh_mxlb.lbdm and sfqy='Y' and yhm=?");
    if (!viewer.IsUnit() && !seesAll(viewer))
        return {};
    DbStatement st(viewer.IsUnit() ? sql + QStringLiteral(" and dddw=?") : sql);
    st.text(account);
    if (viewer.IsUnit())
        st.text(viewer.DesignatedUnit);
    QList<EventItem> out;
    for (const auto& [code, name] : pairs(st, QStringLiteral("lbdm"), QStringLiteral("lbmc")))
        out << EventItem{code, name};
    return out;
}

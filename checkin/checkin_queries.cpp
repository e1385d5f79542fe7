/*
 * Builds the three check-in lists in the page's order: competitions, the schools registered in
 * one, then one school's categories, each limited to categories with sfqy='Y'. A unit viewer gets
 * only rows of its designated unit, bound as a parameter. Types "3" and "2" see every unit. Any
 * other viewer gets an empty list without a query.
 */
#include "checkin/checkin_queries.h"

#include "common/db/db_lists.h"
#include "common/db/db_statement.h"

namespace {


// User types "3" and "2" see the lists of every unit.
bool seesAll(const CheckinViewer& v)
{
    return v.UserType == QLatin1String("3") || v.UserType == QLatin1String("2");
}

}

QList<EventItem> CheckinCompetitions(DbConn* conn, const CheckinViewer& viewer)
{
    DbStatement query(
        "SELECT distinct mxlb,lbmc FROM wlh_dddw,wlh_mxjsdw,wlh_mxlb where wlh_dddw.dwmc=wlh_mxjsdw.dddw "
        "and (sfcy='Y' or qzcs='Y') and mxlb=lbdm and sfqy='Y' ");
    // IsUnit is tested first, so a unit viewer never reaches the type test. Type "2" with no
    // designated unit gets no competitions, although seesAll admits it to the other two lists.
    if (viewer.IsUnit())
        query += "AND wlh_mxjsdw.dddw=? ";
    else if (!(viewer.UserType == QLatin1String("3")
               || (viewer.UserType == QLatin1String("2") && !viewer.DesignatedUnit.isEmpty())))
        return {};
    query += "order by mxlb ";
    // The unit's parameter is bound only after the order clause is appended; the placeholder comes
    // before it, so the binding still matches.
    if (viewer.IsUnit())
        query.text(viewer.DesignatedUnit);
    QList<EventItem> out;
    for (const DbCodeName& c : DbCodeNames(conn, query, QStringLiteral("mxlb"), QStringLiteral("lbmc")))
        out << EventItem{c.code, c.name};
    return out;
}

QList<CheckinSchool> CheckinSchools(DbConn* conn, const CheckinViewer& viewer, const QString& categoryCode)
{
    DbStatement query;
    // Bound in placeholder order: the designated unit, then the category code.
    if (viewer.IsUnit())
        query = DbStatement("select distinct xx,yhm from wlh_bmxxb,wlh_mxlb where dddw=? and "
                                           "wlh_mxlb.lbdm=wlh_bmxxb.mxlb and wlh_mxlb.sfqy='Y' and "
                                           "wlh_mxlb.lbdm=? order by xx")
                    .text(viewer.DesignatedUnit)
                    .text(categoryCode);
    else if (seesAll(viewer))
        query = DbStatement("select distinct xx,yhm from wlh_bmxxb,wlh_mxlb where "
                                           "wlh_bmxxb.mxlb=wlh_mxlb.lbdm and  wlh_mxlb.sfqy='Y' and "
                                           "wlh_mxlb.lbdm=? order by xx")
                    .text(categoryCode);
    else
        return {};
    QList<CheckinSchool> out;
    for (const DbCodeName& s : DbCodeNames(conn, query, QStringLiteral("xx"), QStringLiteral("yhm")))
        out << CheckinSchool{s.code, s.name};
    return out;
}

QList<EventItem> CheckinSchoolCategories(DbConn* conn, const CheckinViewer& viewer, const QString& account)
{
    DbStatement query("select wlh_mxlb.lbdm,wlh_mxlb.lbmc from wlh_mxlb,wlh_bmxxb where "
                      "wlh_bmxxb.mxlb=wlh_mxlb.lbdm and sfqy='Y' and yhm=?");
    if (viewer.IsUnit())
        query += " and dddw=?";
    else if (!seesAll(viewer))
        return {};
    // The account fills the first placeholder, and the unit the "dddw=?" appended after it.
    query.text(account);
    if (viewer.IsUnit())
        query.text(viewer.DesignatedUnit);
    QList<EventItem> out;
    for (const DbCodeName& c : DbCodeNames(conn, query, QStringLiteral("lbdm"), QStringLiteral("lbmc")))
        out << EventItem{c.code, c.name};
    return out;
}

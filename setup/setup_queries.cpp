/*
 * Runs the fixed select statements of the set-up pages and returns their rows as plain strings,
 * with no bound values. ReadCategories and ApprovedUnitAccountLinks walk the results themselves,
 * while the two name lists go through DbColumnTexts.
 */
#include "setup/setup_queries.h"

#include "common/db/db_lists.h"
#include "common/db/db_rows.h"

QList<CategoryRow> ReadCategories(DbConn* conn)
{
    QList<CategoryRow> out;
    DbRows r = DbSelect(conn, "select lbdm,lbmc,sfqy from wlh_mxlb");
    while (r.next())
        out.append({r.text(QStringLiteral("lbdm")), r.text(QStringLiteral("lbmc")), r.text(QStringLiteral("sfqy"))});
    return out;
}

QStringList ApprovedUnitAccountLinks(DbConn* conn)
{
    QStringList out;
    // yhlx '1' with sfsh 'Y' keeps only approved accounts of that type. For example, unit 老学校 with
    // user old1 becomes "老学校|old1".
    DbRows r = DbSelect(conn, "select yhm,gzdw from wlh_yhb where yhlx='1' and sfsh='Y'");
    while (r.next())
        out << r.text(QStringLiteral("gzdw")) + QLatin1Char('|') + r.text(QStringLiteral("yhm"));
    return out;
}

QStringList DesignatedUnitNames(DbConn* conn)
{
    return DbColumnTexts(conn, DbStatement("select dwmc from wlh_dddw where 1=1 order by dwmc "), QStringLiteral("dwmc"));
}

QStringList RegionNames(DbConn* conn)
{
    return DbColumnTexts(conn, DbStatement("select qymc from wlh_qyb where 1=1 "), QStringLiteral("qymc"));
}

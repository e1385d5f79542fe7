/*
 * Reads score-entry progress per registered unit of a category: the unit's school, athlete and
 * entry counts, and the number of score rows stored under its account and category.
 */
#include "scoring/entry_status_queries.h"

#include "common/db/db_statement.h"

DbStatement StatusUnitCondition(const QString& designatedUnit)
{
    // " 1=1 " keeps the caller's "and" valid when the user may see every unit.
    if (designatedUnit.isEmpty())
        return DbStatement(" 1=1 ");
    return DbStatement(" wlh_bmxxb.dddw=?").text(designatedUnit);
}

bool LoadEntryStatusRows(DbConn* conn, const DbStatement& categoryCondition, const DbStatement& unitCondition,
                         QList<EntryStatusRow>* rows)
{
    rows->clear();
    // The left join keeps units that have no score rows; count over the NULL column gives them 0.
    DbRows r = DbSelect(conn,
                        "select wlh_bmxxb.xx,wlh_bmxxb.csrs,wlh_bmxxb.user6,count(wlh_cjb.yhm) from "
                                       "wlh_bmxxb left join wlh_cjb on wlh_bmxxb.yhm=wlh_cjb.yhm and "
                                       "wlh_bmxxb.mxlb=wlh_cjb.lbdm where  "
                            + categoryCondition + " and " + unitCondition
                            + " group by wlh_bmxxb.xx,wlh_bmxxb.csrs,wlh_bmxxb.user6 ");
    if (!r)
        return false;
    while (r.next())
        rows->append({r.textAt(0), r.textAt(1).toInt(), r.textAt(2).toInt(), r.textAt(3).toInt()});
    return true;
}

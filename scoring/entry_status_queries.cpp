#include "scoring/entry_status_queries.h"

#include "common/db/db.h"
#include "common/db/session.h"

QString StatusUnitCondition(const QString& designatedUnit)
{
    if (designatedUnit.isEmpty())
        return QStringLiteral(" 1=1 ");
    return QStringLiteral(" wlh_bmxxb.dddw='") + Q(designatedUnit) + QStringLiteral("'");
}

bool LoadEntryStatusRows(const QString& categoryCondition, const QString& unitCondition, QList<EntryStatusRow>* rows)
{
    rows->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select wlh_bmxxb.xx,wlh_bmxxb.csrs,wlh_bmxxb.user6,count(wlh_cjb.yhm) from "
                                      "wlh_bmxxb left join wlh_cjb on wlh_bmxxb.yhm=wlh_cjb.yhm and "
                                      "wlh_bmxxb.mxlb=wlh_cjb.lbdm where  ")
                           + categoryCondition + QStringLiteral(" and ") + unitCondition
                           + QStringLiteral(" group by wlh_bmxxb.xx,wlh_bmxxb.csrs,wlh_bmxxb.user6 "));
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        rows->append({DbTextAt(r, 0), DbTextAt(r, 1).toInt(), DbTextAt(r, 2).toInt(), DbTextAt(r, 3).toInt()});
    }
    DbFreeResult(r);
    return true;
}

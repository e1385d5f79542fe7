#include "scoring/score_entry_queries.h"

#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"
#include "common/groups/groups.h"
#include "scoring/score_grid.h"
#include "scoring/sort_orders.h"

QList<DbCodeName> ScoreEntryCategories(DbConn* conn)
{
    return DbCodeNames(conn, DbStatement(QStringLiteral("select lbdm,lbmc from wlh_mxlb where sfqy='Y' order by scrq,lbdm")),
                       QStringLiteral("lbdm"), QStringLiteral("lbmc"));
}

QList<DbCodeName> ScoreEntryEvents(DbConn* conn, const QString& categoryCode)
{
    QList<DbCodeName> out;
    for (const EventDefinition& e : ReadCategoryEvents(conn, categoryCode))
        out.append({e.eventCode, e.eventName});
    return out;
}

QList<DbCodeName> ScoreEntryGroups(DbConn* conn, const QString& unit, const QString& categoryCode,
                                    const QString& eventCode)
{
    QList<DbCodeName> out;
    DbRows r = DbSelect(conn, DbStatement(QStringLiteral("select  distinct wlh_xsbm.zb zb,")
                                          + GroupNameCaseSql(QStringLiteral("wlh_xsbm.zb"))
                                          + QStringLiteral(" as zbsm from wlh_bmxxb,wlh_xsbm where "
                                                           "wlh_bmxxb.yhm=wlh_xsbm.yhm and "
                                                           "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.dddw=? "
                                                           "and wlh_xsbm.lbdm=? and wlh_xsbm.mxxm=?"))
                                  .text(unit)
                                  .text(categoryCode)
                                  .text(eventCode));
    while (r.next())
        out.append({r.text(QStringLiteral("zb")), r.text(QStringLiteral("zbsm"))});
    return out;
}

QStringList ScoreEntrySchools(DbConn* conn, const QString& unit, const QString& categoryCode,
                              const QString& eventCode)
{
    QStringList out;
    DbRows r = DbSelect(conn, DbStatement(QStringLiteral("select  distinct wlh_bmxxb.xx from wlh_bmxxb,wlh_xsbm where "
                                                         "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm "
                                                         "and wlh_bmxxb.dddw=? and wlh_xsbm.lbdm=? and "
                                                         "wlh_xsbm.mxxm=? order by wlh_bmxxb.xx"))
                                  .text(unit)
                                  .text(categoryCode)
                                  .text(eventCode));
    while (r.next())
        out << r.text(QStringLiteral("xx"));
    return out;
}

int ScoreEntryEntriesWithoutCustomOrder(DbConn* conn, const SelectionConditions& chosen)
{
    const DbRows r = DbSelect(conn, CountWithoutCustomOrderSql(chosen.Where()));
    return r.ok() ? r.toInt(QStringLiteral("count(*)")) : -1;
}

bool ScoreEntryRows(DbConn* conn, int scoreCount, const SelectionConditions& chosen, const QString& orderBy,
                    QList<ScoreEntryRow>* rows)
{
    rows->clear();
    DbRows r = DbSelect(
        conn, QStringLiteral("select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,wlh_bmxxb.xx xx,")
                  + GroupNameCaseSql(QStringLiteral("wlh_xsbm.zb"))
                  + QStringLiteral(" as zb,wlh_xsbm.mxxm mxxm,wlh_mxxm.xmmc xmmc,") + ScoreColumnList(scoreCount)
                  + QStringLiteral(",sfyx,wlh_xsbm.yhm yhm from wlh_mxxm,wlh_bmxxb,wlh_xsbm left join "
                                   "wlh_cjb on wlh_xsbm.yhm=wlh_cjb.yhm and wlh_xsbm.sfzh=wlh_cjb.sfzh and "
                                   "wlh_xsbm.lbdm=wlh_cjb.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm where "
                                   "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
                                   "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and ")
                  + chosen.Where() + orderBy);
    if (!r.ok())
        return false;
    rows->reserve(int(r.count()));
    while (r.next()) {
        ScoreEntryRow row;
        row.entryNumber = r.text(QStringLiteral("sfzh"));
        row.name = r.text(QStringLiteral("xsxm"));
        row.sex = r.text(QStringLiteral("xb"));
        row.school = r.text(QStringLiteral("xx"));
        row.group = r.text(QStringLiteral("zb"));
        row.scoresStored = r.text(QStringLiteral("sfyx")) == QLatin1String("Y");
        for (int k = 1; k <= scoreCount; ++k)
            row.scores << (row.scoresStored ? r.text(QStringLiteral("cj%1").arg(k)) : QString());
        row.account = r.text(QStringLiteral("yhm"));
        rows->append(row);
    }
    return true;
}

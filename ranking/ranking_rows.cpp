#include "ranking/ranking_rows.h"

#include "common/db/db.h"
#include "common/db/db_scan.h"
#include "ranking/event_ranking.h"
#include "ranking/shown_scores.h"

#include <QList>
#include <QStringList>

RankingOrder orderOf(const EventDefinition& d) { return {d.rankingOrder, d.rankingScope, d.rankingPartition}; }

// The event's score rows: "lbdm=? and mxxm=?" over the columns prefixed with
// `prefix` ("" or "wlh_cjb."), the codes bound.
DbStatement eventCondition(const QString& cat, const QString& event, const DbStatement& prefix)
{
    return (prefix + "lbdm=? and " + prefix + "mxxm=?").text(cat).text(event);
}

// Columns that delimit the partitions of a scope and partition number, and the
// FROM/WHERE part of the scope over the event's score rows as shown
// (ShownScoreRows, `locking` as there); false for numbers outside 1..3.
bool partitionShape(int scope, int partition, const QString& cat, const QString& event, bool locking,
                    DbStatement* keyColumns, DbStatement* source, DbStatement* prefix)
{
    if (scope < 1 || scope > 3 || partition < 1 || partition > 3)
        return false;
    const DbStatement rows = ShownScoreRows(cat, event, locking);
    DbStatement unitColumn;
    if (scope == 1) {
        *prefix = DbStatement();
        *source = " from " + rows + " where ";
    } else {
        unitColumn = scope == 2 ? DbStatement("dddw") : DbStatement("xx");
        *prefix = "wlh_cjb.";
        // Rows take part through their unit's team registration of the category.
        *source = " from wlh_bmxxb," + rows + " where wlh_bmxxb.yhm=wlh_cjb.yhm and wlh_bmxxb.mxlb=wlh_cjb.lbdm and ";
    }
    QList<DbStatement> keys;
    if (!unitColumn.isEmpty())
        keys << unitColumn;
    if (partition == 1 || partition == 2)
        keys << *prefix + "zb";
    if (partition == 1 || partition == 3)
        keys << *prefix + "xb";
    // A row whose partition value is missing belongs to no partition.
    QList<DbStatement> present;
    for (const DbStatement& k : keys)
        present << k + " is not null";
    *source += DbJoin(present, " and ");
    *keyColumns = DbJoin(keys, ",");
    return true;
}

RankingRows rankingRows(const QString& cat, const QString& event, const RankingOrder& order, bool locking,
                        const DbStatement& onlyWhile)
{
    const QStringList ties = RankingTieColumns(order.orderBy);
    DbStatement keys, prefix;
    DbStatement source;
    if (ties.isEmpty() || !partitionShape(order.scope, order.partition, cat, event, locking, &keys, &source, &prefix))
        return {};
    if (!onlyWhile.isEmpty())
        source += " and " + onlyWhile;

    QList<DbStatement> tieValues;
    for (const QString& tie : ties)
        tieValues << prefix + DbStatement(DbIdentifier(tie));
    QList<DbStatement> rawMissing;
    for (int i = 1; i <= 10; ++i)
        rawMissing << prefix + DbStatement(DbIdentifier(QStringLiteral("cj%1").arg(i))) + " is null";

    // All partitions in one statement: the server numbers the partitions (so
    // they compare the way its own conditions would) and orders each by the
    // event's ORDER BY text, which is the administrator's and runs as written.
    const DbStatement sql = "select " + prefix + "yhm," + prefix + "sfzh," + DbJoin(tieValues, ",")
                            + ",dense_rank() over (order by " + keys + ") as ranking_partition"
                            + ",case when " + prefix + "cj11 is null then concat(" + DbJoin(rawMissing, ",")
                            + ") end as raw_missing,case when " + prefix + "cj11 is null then " + prefix
                            + "xsxm end as unplaced_name" + source
                            + " order by ranking_partition," + DbStatement(DbAdminSql(order.orderBy)) + ","
                            + prefix + "yhm," + prefix + "sfzh" + (locking ? DbStatement(" lock in share mode") : DbStatement());
    return {sql, int(ties.size())};
}

// True when an item of the ORDER BY text is a column position ("3 desc",
// "(3)", "+3"): a position in the ranking's read, but a constant inside a
// window's ORDER BY, where the server works out the places. The text is read
// as the server reads it (DbOrderNamesColumnPosition).
bool namesColumnPosition(const QString& orderBy)
{
    return DbOrderNamesColumnPosition(orderBy);
}

QList<DbStatement> LockingReads(const QList<DbStatement>& reads)
{
    QList<DbStatement> locking;
    for (const DbStatement& read : reads)
        locking << read + " lock in share mode";
    return locking;
}

#include "ranking/event_ranking.h"

#include "common/db/db_retry.h"
#include "common/db/db_rows.h"
#include "common/db/db_batch.h"
#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/ranking_writes.h"

#include <QList>
#include <cmath>

namespace {

constexpr double Tolerance = 0.0000001;

// A place is within bound R when place - R <= 0.0000001.
bool within(int place, double bound) { return double(place) - bound <= Tolerance; }

// One partition's rows in ranking order: key and tie values (null = no value).
struct RankedRow {
    QString yhm, sfzh;
    QList<float> ties;
    QList<bool> present;
    int place = 0;
};

bool sameTies(const RankedRow& a, const RankedRow& b)
{
    for (int k = 0; k < a.ties.size(); ++k) {
        if (a.present[k] != b.present[k])
            return false;
        if (a.present[k] && a.ties[k] != b.ties[k])
            return false;
    }
    return true;
}

// The event's score rows: "lbdm=? and mxxm=?" over the columns prefixed with
// `prefix` ("" or "wlh_cjb."), the codes bound.
DbStatement eventCondition(const QString& cat, const QString& event, const DbStatement& prefix)
{
    return (prefix + "lbdm=? and " + prefix + "mxxm=?").text(cat).text(event);
}

// Columns that delimit the partitions of a scope and partition number, and the
// FROM/WHERE part of the scope; false for numbers outside 1..3.
bool partitionShape(int scope, int partition, const QString& cat, const QString& event,
                    DbStatement* keyColumns, DbStatement* source, DbStatement* prefix)
{
    if (scope < 1 || scope > 3 || partition < 1 || partition > 3)
        return false;
    DbStatement unitColumn;
    if (scope == 1) {
        *prefix = DbStatement();
        *source = DbStatement(" from wlh_cjb where ") + eventCondition(cat, event, DbStatement());
    } else {
        unitColumn = scope == 2 ? DbStatement("dddw") : DbStatement("xx");
        *prefix = "wlh_cjb.";
        // Rows take part through their unit's team registration of the category.
        *source = DbStatement(" from wlh_bmxxb,wlh_cjb where wlh_bmxxb.yhm=wlh_cjb.yhm and "
                                             "wlh_bmxxb.mxlb=wlh_cjb.lbdm and ")
                  + eventCondition(cat, event, DbStatement());
    }
    QList<DbStatement> keys;
    if (!unitColumn.isEmpty())
        keys << unitColumn;
    if (partition == 1 || partition == 2)
        keys << *prefix + "zb";
    if (partition == 1 || partition == 3)
        keys << *prefix + "xb";
    // A row whose partition value is missing belongs to no partition.
    for (const DbStatement& k : keys)
        *source += " and " + k + " is not null";
    *keyColumns = DbJoin(keys, ",");
    return true;
}

}

long long RoundHalfUp(double x) { return (long long)std::floor(x + 0.5); }

QStringList RankingTieColumns(const QString& orderBy)
{
    const qsizetype k = orderBy.split(QLatin1Char(',')).size();
    if (orderBy.trimmed().isEmpty() || k < 1 || k > 6)
        return {};
    QStringList cols;
    for (int i = 1; i <= k; ++i)
        cols << QStringLiteral("cj%1").arg(10 + i);
    return cols;
}

bool AlwaysByPercentages(const QString& categoryCode, int scope, int partition)
{
    static const QStringList RU{QStringLiteral("R"), QStringLiteral("U")};
    QStringList list;
    if (scope == 1 || (scope == 2 && partition != 3))
        list = RU;
    else if (scope == 2 && partition == 3)
        list = {QStringLiteral("BB"), QStringLiteral("BE"), QStringLiteral("CC")};
    else if (scope == 3 && partition == 1)
        list = {QStringLiteral("CT"), QStringLiteral("BE"), QStringLiteral("BP"), QStringLiteral("CN")};
    else if (scope == 3)
        list = {QStringLiteral("AI"), QStringLiteral("AH"), QStringLiteral("BP"), QStringLiteral("CN")};
    return list.contains(categoryCode);
}

AwardScheme ChooseAwardScheme(int n, float jjbl3, const QString& categoryCode, int scope, int partition)
{
    const double third = double(RoundHalfUp(double(n) * double(jjbl3) / 100.0));
    if (third - 8.0 >= -Tolerance || AlwaysByPercentages(categoryCode, scope, partition))
        return AwardScheme::ByPercentages;
    return n > 8 ? AwardScheme::LargeField : AwardScheme::SmallField;
}

int AwardNumber(AwardScheme scheme, int place, int n, float jjbl1, float jjbl2, float jjbl3)
{
    double b1 = 0, b2 = 0, b3 = 0;
    switch (scheme) {
    case AwardScheme::ByPercentages:
        b1 = double(RoundHalfUp(double(n) * double(jjbl1) / 100.0));
        b2 = double(RoundHalfUp(double(n) * double(jjbl2) / 100.0));
        b3 = double(RoundHalfUp(double(n) * double(jjbl3) / 100.0));
        break;
    case AwardScheme::LargeField:
        b1 = 1;
        b2 = 4;
        b3 = 8;
        break;
    case AwardScheme::SmallField:
        b1 = double(RoundHalfUp(double(n - 1) / 6.0));
        b2 = double(RoundHalfUp(double(n - 1) / 2.0));
        b3 = double(n - 1);
        break;
    }
    if (within(place, b1))
        return 1;
    if (within(place, b2))
        return 2;
    if (within(place, b3))
        return 3;
    return 0;
}

QString AwardName(int number)
{
    switch (number) {
    case 1: return QStringLiteral("一等奖");
    case 2: return QStringLiteral("二等奖");
    case 3: return QStringLiteral("三等奖");
    default: return QString();
    }
}

namespace {

// One run of the ranking's transaction in two round trips: the event's
// definition (its award shares) and, in the transaction, its rows in ranking
// order; then their places and awards written with the commit. ok false
// (with the server's error) when a step failed, then nothing is written.
EventRankingResult RankOnce(DbConn* c, const DbStatement& sql, const QString& cat, const QString& event, int k,
                            int scope, int partition)
{
    EventRankingResult result;
    DbBatchTransaction tx{c};
    DbBatch head = RunScoreBatch(
        c, {EventDefinitionQuery(cat, event), DbStatement("start transaction"), sql}, &result.error);
    tx.begunBy(head, 1);
    if (!head.allRan()) {
        result.ok = false;
        return result;
    }
    const EventDefinition definition = EventDefinitionFrom(head.rows(0));
    const float jjbl1 = definition.firstAwardShare, jjbl2 = definition.secondAwardShare,
                jjbl3 = definition.thirdAwardShare;
    DbRows& r = head.rows(2);

    ScoreValueRows writes;
    writes.columns = {QStringLiteral("yhm"), QStringLiteral("sfzh"), QStringLiteral("pm"),
                      QStringLiteral("jjh"), QStringLiteral("jjm")};
    QList<RankedRow> part;
    QString partNo;
    auto flush = [&]() {
        const int n = int(part.size());
        if (n == 0)
            return;
        const AwardScheme scheme = ChooseAwardScheme(n, jjbl3, cat, scope, partition);
        for (int i = 0; i < n; ++i) {
            RankedRow& row = part[i];
            row.place = (i > 0 && sameTies(row, part[i - 1])) ? part[i - 1].place : i + 1;
            const int award = AwardNumber(scheme, row.place, n, jjbl1, jjbl2, jjbl3);
            writes.rows << QVariantList{row.yhm, row.sfzh, row.place, award, AwardName(award)};
        }
        part.clear();
    };
    while (r.next()) {
        const QString no = r.textAt(2 + k);
        if (no != partNo) {
            flush();
            partNo = no;
        }
        RankedRow row;
        row.yhm = r.textAt(0);
        row.sfzh = r.textAt(1);
        // cj11 is the first tie column; the composite step fills it for every
        // row it sees, so a row without it arrived after that step ran.
        if (r.textAt(2).isEmpty()) {
            ++result.withoutComposite;
            writes.rows << QVariantList{row.yhm, row.sfzh, 0, 0, QString()};
            continue;
        }
        for (int t = 0; t < k; ++t) {
            const QString v = r.textAt(2 + t);
            row.present << !v.isEmpty();
            row.ties << (v.isEmpty() ? 0.0f : v.toFloat());
        }
        part << row;
    }
    flush();

    QList<DbStatement> tail =
        ScoreRowUpdates(writes, "wlh_cjb.pm=t.pm,wlh_cjb.jjh=t.jjh,wlh_cjb.jjm=t.jjm",
                        "wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh",
                        eventCondition(cat, event, "wlh_cjb."));
    tail << DbStatement("commit");
    if (!RunScoreBatch(c, tail, &result.error).allRan()) {
        result.ok = false;
        return result;
    }
    tx.open = false;
    result.updated = int(writes.rows.size()) - result.withoutComposite;
    return result;
}

}

EventRankingResult RankEventEntries(const QString& cat, const QString& event, const QString& orderBy,
                                    int scope, int partition)
{
    EventRankingResult result;
    DbConn* c = Session::DbConnection;

    const QStringList ties = RankingTieColumns(orderBy);
    DbStatement keys, prefix;
    DbStatement source;
    if (ties.isEmpty() || !partitionShape(scope, partition, cat, event, &keys, &source, &prefix))
        return result;

    // All partitions in one statement: the server numbers the partitions (so
    // they compare the way its own conditions would) and orders each by the
    // event's ORDER BY text, which is the administrator's and runs as written.
    const DbStatement sql = "select " + prefix + "yhm," + prefix + "sfzh," + DbNameList(ties)
                            + ",dense_rank() over (order by " + keys + ") as ranking_partition" + source
                            + " order by ranking_partition," + DbStatement(DbAdminSql(orderBy));

    // Run again from its start when it conflicts with another transaction
    // over the score rows (two rankings of the event at once).
    DbRetryOnLockConflict(c, [&] {
        result = RankOnce(c, sql, cat, event, int(ties.size()), scope, partition);
        return result.ok;
    });
    return result;
}

QString EventRankingMessage(const EventRankingResult& result)
{
    QString text = QString::number(result.updated);
    if (result.withoutComposite > 0)
        text += QStringLiteral("\n另有%1条成绩还没有综合成绩（在统计综合成绩之后上传），未排名、未评奖。"
                               "请重新点击“统计综合成绩”，再点击“成绩排名”。")
                    .arg(result.withoutComposite);
    return text;
}

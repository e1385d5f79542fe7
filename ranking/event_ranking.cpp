#include "ranking/event_ranking.h"

#include "common/db/db_retry.h"
#include "common/db/db_rows.h"
#include "common/db/db_batch.h"
#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/db_scan.h"
#include "common/db/session.h"
#include "ranking/ranking_writes.h"
#include "ranking/shown_scores.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double Tolerance = 0.0000001;

// A place is within bound R when place - R <= 0.0000001.
bool within(int place, double bound) { return double(place) - bound <= Tolerance; }

// One partition's rows in ranking order: key and tie values (null = no value).
// A tie value is the column's value as shown (ShownScoreRows): 9.950001 typed
// and 9.95 both show as "9.95" and tie.
struct RankedRow {
    QString yhm, sfzh;
    QList<double> ties;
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

// What a ranking runs by: the event's ORDER BY text, scope and partition.
struct RankingOrder {
    QString orderBy;
    int scope = 0;
    int partition = 0;
    bool operator==(const RankingOrder&) const = default;
};

RankingOrder orderOf(const EventDefinition& d) { return {d.rankingOrder, d.rankingScope, d.rankingPartition}; }

// The statement that reads every row the order ranks, all partitions in one
// statement; k = the number of tie columns, 0 when the order ranks nothing
// (the statement is then empty). Columns: yhm, sfzh, the k tie columns as
// shown (so that a column position in the order, "3 desc", names cj11 as it
// would in the plain read of yhm, sfzh and the tie columns), the
// partition's number, and for a row without a composite score which raw
// scores cj1..cj10 it lacks ("0010000000") and its name. Rows the order puts
// level come by account and number, so that every reading of the same rows
// sees them in one order. `locking` keeps the rows as read until the
// transaction ends; `onlyWhile` (when not empty) is a condition every row
// read must meet besides.
struct RankingRows {
    DbStatement sql;
    int k = 0;
};

RankingRows rankingRows(const QString& cat, const QString& event, const RankingOrder& order, bool locking = false,
                        const DbStatement& onlyWhile = DbStatement())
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

// True when one of the first `rawCount` raw scores is missing by the flags
// of raw_missing.
bool lacksRawScore(const QString& flags, int rawCount)
{
    return flags.left(qBound(0, rawCount, 10)).contains(QLatin1Char('1'));
}

// The places and awards of the rows a ranking read (`k` tie columns; none
// when `r` is null), the statements that write them and, when `withPlaces`,
// each row's place and award by its key.
struct PlacedRows {
    int written = 0;
    int withoutComposite = 0;
    int withoutRawScores = 0;
    QStringList withoutRawScoresNames;
    QList<DbStatement> updates;
    EntryPlaces places;
};

PlacedRows placeRows(DbRows* r, int k, const EventDefinition& definition, const QString& cat, const QString& event,
                     const RankingOrder& order, bool withPlaces, bool withWrites = true)
{
    PlacedRows result;
    const float jjbl1 = definition.firstAwardShare, jjbl2 = definition.secondAwardShare,
                jjbl3 = definition.thirdAwardShare;
    ScoreValueRows writes;
    writes.columns = {QStringLiteral("yhm"), QStringLiteral("sfzh"), QStringLiteral("pm"),
                      QStringLiteral("jjh"), QStringLiteral("jjm")};
    QList<RankedRow> part;
    QString partNo;
    QList<std::pair<QString, QString>> incomplete;   // number, name
    auto flush = [&]() {
        const int n = int(part.size());
        if (n == 0)
            return;
        const AwardScheme scheme = ChooseAwardScheme(n, jjbl3, cat, order.scope, order.partition);
        for (int i = 0; i < n; ++i) {
            RankedRow& row = part[i];
            row.place = (i > 0 && sameTies(row, part[i - 1])) ? part[i - 1].place : i + 1;
            const int award = AwardNumber(scheme, row.place, n, jjbl1, jjbl2, jjbl3);
            writes.rows << QVariantList{row.yhm, row.sfzh, row.place, award, AwardName(award)};
        }
        part.clear();
    };
    while (r && r->next()) {
        const QString no = r->textAt(2 + k);
        if (no != partNo) {
            flush();
            partNo = no;
        }
        RankedRow row;
        row.yhm = r->textAt(0);
        row.sfzh = r->textAt(1);
        // cj11 is the first tie column. The composite step fills it for
        // every row it sees whose formula has its raw scores; a row without
        // it lacks a raw score or arrived after that step ran.
        if (r->textAt(2).isEmpty()) {
            ++result.withoutComposite;
            if (lacksRawScore(r->textAt(3 + k), definition.rawScoreCount)) {
                ++result.withoutRawScores;
                incomplete << std::pair{row.sfzh, r->textAt(4 + k)};
            }
            writes.rows << QVariantList{row.yhm, row.sfzh, 0, 0, QString()};
            continue;
        }
        for (int t = 0; t < k; ++t) {
            const QString v = r->textAt(2 + t);
            row.present << !v.isEmpty();
            row.ties << (v.isEmpty() ? 0.0 : v.toDouble());
        }
        part << row;
    }
    flush();
    // Named in number order: the rows without a value come in no set order.
    std::sort(incomplete.begin(), incomplete.end());
    for (const auto& [number, name] : incomplete)
        result.withoutRawScoresNames << name + QStringLiteral("（") + number + QStringLiteral("）");

    if (withWrites)
        result.updates = ScoreRowUpdates(writes, "wlh_cjb.pm=t.pm,wlh_cjb.jjh=t.jjh,wlh_cjb.jjm=t.jjm",
                                         "wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh",
                                         eventCondition(cat, event, "wlh_cjb."));
    result.written = int(writes.rows.size());
    if (withPlaces) {
        result.places.reserve(writes.rows.size());
        for (const QVariantList& w : writes.rows)
            result.places.insert({w[0].toString(), w[1].toString()}, {w[2].toInt(), w[4].toString()});
    }
    return result;
}

// A share of the definition as the double the program computes with, which
// is the FLOAT the server holds when they agree. Written with all its
// digits, as text the server reads as a double: a real value goes into a
// statement with a float's seven digits, which reads back as another double.
DbStatement share(float value)
{
    return DbStatement("(?+0e0)").text(QString::number(double(value), 'g', 17));
}

// True for the event's definition row while it holds `held`'s ranking order
// and award shares: what places worked out by the server from `held` rest on.
DbStatement heldDefinitionCondition(const QString& cat, const QString& event, const EventDefinition& held)
{
    return DbStatement("lbdm=? and mxxm=? and pmfs<=>? and pmfs1<=>? and pmfs2<=>? and jjbl1<=>")
               .text(cat)
               .text(event)
               .text(held.rankingOrder)
               .integer(held.rankingScope)
               .integer(held.rankingPartition)
           + share(held.firstAwardShare) + " and jjbl2<=>" + share(held.secondAwardShare) + " and jjbl3<=>"
           + share(held.thirdAwardShare);
}

// True while the event's definition holds `held`'s ranking order and award
// shares: a condition for the statements that rest on them.
DbStatement heldDefinitionStands(const QString& cat, const QString& event, const EventDefinition& held)
{
    return "exists (select 1 from wlh_mxxm where " + heldDefinitionCondition(cat, event, held) + ")";
}

// The statement that gives every row rankingRows reads by `held`'s order its
// place and award, worked out by the server in the same transaction from the
// same rows (which that read, locking, keeps as they were read), so that the
// places go out with the read in one round trip. It writes nothing once the
// event's definition holds another order or other shares than `held`. The
// same rules as placeRows: a row takes its position among the rows of its
// partition with a composite score, or the place of the row before it when
// its tie values equal that row's; a row without a composite score takes
// place 0 and no award; the awards go by the partition's size, with its
// scheme and bounds as ChooseAwardScheme and AwardNumber set them.
DbStatement heldPlacesUpdate(const QString& cat, const QString& event, const EventDefinition& held)
{
    const RankingOrder order = orderOf(held);
    const QStringList ties = RankingTieColumns(order.orderBy);
    DbStatement keys, source, prefix;
    partitionShape(order.scope, order.partition, cat, event, false, &keys, &source, &prefix);

    // Each row's position among the rows of its partition with (or without)
    // a composite score, their number, and whether its tie values (as shown)
    // differ from the row's before it: where a run of tied rows starts.
    QList<DbStatement> sameAsBefore;
    for (const QString& tie : ties) {
        const DbStatement value = prefix + DbStatement(DbIdentifier(tie));
        sameAsBefore << "(lag(" + value + ") over w)<=>" + value;
    }
    const DbStatement withComposite = prefix + "cj11 is not null";
    const DbStatement ordered =
        "select " + prefix + "yhm as yhm," + prefix + "sfzh as sfzh,dense_rank() over (order by " + keys
        + ") as part," + withComposite + " as ranked,row_number() over w as rn,count(*) over (partition by " + keys
        + "," + withComposite + ") as n,case when " + DbJoin(sameAsBefore, " and ") + " then 0 else 1 end as starts"
        + source + " and " + heldDefinitionStands(cat, event, held) + " window w as (partition by " + keys + ","
        + withComposite + " order by "
        + DbStatement(DbAdminSql(order.orderBy)) + "," + prefix + "yhm," + prefix + "sfzh)";
    // The runs numbered in order; a row's place is the position where its
    // run starts. (A running maximum of the starts would take one step less,
    // but the server works it out over the whole frame for every row.)
    const DbStatement runs = "select yhm,sfzh,part,ranked,rn,n,sum(starts) over (partition by part,ranked order by "
                             "rn rows unbounded preceding) as run from (" + ordered + ") o";
    const DbStatement places = "select yhm,sfzh,n,case when ranked then min(rn) over (partition by part,ranked,run) "
                               "else 0 end as place from (" + runs + ") r";

    // The award bounds of a partition of n rows, in doubles as the program
    // works them out: a share of n rounded half up; the percentages when the
    // third bound comes to 8 or more (or the category always takes them),
    // else 1, 4 and 8 above 8 rows, else a sixth, a half and all but one.
    auto ofN = [](float value) {
        return "floor(n*" + share(value) + "/100e0+0.5)";
    };
    const DbStatement percentages = "(" + ofN(held.thirdAwardShare) + "-8e0>=-1e-7 or "
                                    + DbStatement("?").integer(AlwaysByPercentages(cat, order.scope, order.partition))
                                    + ")";
    const DbStatement bounds = "select yhm,sfzh,place,case when " + percentages + " then " + ofN(held.firstAwardShare)
                               + " when n>8 then 1 else floor((n-1)/6e0+0.5) end as b1,case when " + percentages
                               + " then " + ofN(held.secondAwardShare)
                               + " when n>8 then 4 else floor((n-1)/2e0+0.5) end as b2,case when " + percentages
                               + " then " + ofN(held.thirdAwardShare) + " when n>8 then 8 else n-1 end as b3 from ("
                               + places + ") p";
    const DbStatement award = "case when t.place=0 then 0 when t.place-t.b1<=1e-7 then 1 when t.place-t.b2<=1e-7 "
                              "then 2 when t.place-t.b3<=1e-7 then 3 else 0 end";
    DbStatement awardName = "case " + award;
    for (int number = 1; number <= 3; ++number)
        awardName += DbStatement(" when ? then ?").integer(number).text(AwardName(number));
    awardName += DbStatement(" else ? end").text(AwardName(0));
    return "update wlh_cjb,(" + bounds + ") t set wlh_cjb.pm=t.place,wlh_cjb.jjh=" + award + ",wlh_cjb.jjm="
           + awardName + " where wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh and "
           + eventCondition(cat, event, "wlh_cjb.");
}

// One run of the ranking's transaction: the event's definition, the start
// of the transaction, the rows in ranking order and the reads of `work` in
// one round trip; then their places and awards written with the commit,
// with `work`'s grid built meanwhile (or, when its reads did not come back,
// the reads of `after` behind the commit). `fixed` is the order to rank by;
// without it the ranking runs by the definition's order, guessed as `guess`
// (read again when it was wrong: one more round trip). ok false (with the
// server's error) when a step failed, then nothing is written.
EventRankingResult RankOnce(DbConn* c, const QString& cat, const QString& event,
                            const std::optional<RankingOrder>& fixed, const RankingOrder& guess,
                            FollowingReads* after, RankingWork* work)
{
    EventRankingResult result;
    RankingOrder order = fixed ? *fixed : guess;
    RankingRows rows = rankingRows(cat, event, order);
    QList<DbStatement> headStatements{EventDefinitionQuery(cat, event), DbStatement("start transaction")};
    if (rows.k > 0)
        headStatements << rows.sql;
    const int workReadsAt = int(headStatements.size());
    const QList<DbStatement> workReadList = work && work->reads ? work->reads(DbStatement()) : QList<DbStatement>();
    if (work)
        work->wroteAhead = false;
    headStatements << workReadList;
    // The places are worked out as soon as the rows arrive, while the
    // caller's reads still run on the server; when the definition read first
    // holds another order, they are worked out again below.
    const bool workReads = work && work->whileWriting && !workReadList.isEmpty();
    EventDefinition earlyDefinition;
    std::optional<PlacedRows> early;
    DbBatchWork headWork;
    if (work)
        headWork.sent = work->whileReading;
    if (rows.k > 0)
        headWork.answered = [&](int i, std::vector<DbRows>& soFar) {
            if (i == 0)
                earlyDefinition = EventDefinitionFrom(soFar[0]);
            else if (i == 2 && (fixed || orderOf(earlyDefinition) == order))
                early = placeRows(&soFar[2], rows.k, earlyDefinition, cat, event, order, workReads);
        };
    DbBatchTransaction tx{c};
    DbBatch head = RunScoreBatch(c, headStatements, &result.error, headWork);
    tx.begunBy(head, 1);
    // Only the rows by a guessed order may fail and leave the ranking to go
    // on: when the definition holds another order now, the guess was stale.
    const bool guessFailed = !fixed && rows.k > 0 && head.hasRun(1) && !head.hasRun(2) && !head.lost()
                             && !DbFailedOnLockConflict(c);
    // The caller's reads failing leaves the ranking as it is: the grid is
    // then read again after the commit.
    const bool rankingRead = head.ran() >= workReadsAt && !head.lost();
    if (!rankingRead && !guessFailed) {
        result.ok = false;
        return result;
    }
    const EventDefinition definition = EventDefinitionFrom(head.rows(0));
    if (guessFailed && orderOf(definition) == order) {
        result.ok = false;
        return result;
    }
    result.error.clear();

    DbRows reread;
    DbRows* r = rows.k > 0 && !guessFailed ? &head.rows(2) : nullptr;
    if (!fixed && orderOf(definition) != order) {
        // The event was redefined since the page read it.
        order = orderOf(definition);
        rows = rankingRows(cat, event, order);
        r = nullptr;
        if (rows.k > 0) {
            reread = DbSelect(c, rows.sql);
            if (!reread) {
                result.error = DbLastError(c);
                result.ok = false;
                return result;
            }
            r = &reread;
        }
    }
    const int k = rows.k;

    // The caller's reads ran in this transaction: its work with them goes on
    // while the places are written, and it reads nothing behind the commit.
    std::vector<DbRows> workRows;
    if (workReads && head.allRan())
        for (int i = workReadsAt; i < head.size(); ++i)
            workRows.push_back(std::move(head.rows(i)));
    const bool writeAhead = !workRows.empty();
    if (writeAhead)
        after = nullptr;

    // Worked out while the caller's reads ran (never for rows read again:
    // those came by another order than the one the early work checked).
    PlacedRows placed = early ? std::move(*early) : placeRows(r, k, definition, cat, event, order, writeAhead);
    result.withoutComposite = placed.withoutComposite;
    result.withoutRawScores = placed.withoutRawScores;
    result.withoutRawScoresNames = placed.withoutRawScoresNames;

    QList<DbStatement> tail = placed.updates;
    tail << DbStatement("commit");
    const int commitAt = int(tail.size()) - 1;
    DbBatchWork whileWriting;
    if (writeAhead)
        whileWriting.sent = [&] { work->whileWriting(workRows, placed.places); };
    DbBatch written = RunScoreBatch(c, WithFollowingReads(tail, after), &result.error, whileWriting);
    if (!written.hasRun(commitAt)) {
        result.ok = false;
        return result;
    }
    tx.open = false;
    if (work)
        work->wroteAhead = writeAhead;
    TakeFollowingReads(written, after);
    result.updated = placed.written - result.withoutComposite;
    return result;
}

// What the ranking by a definition does next when the server did not write
// the places by it: rank by `definition`, the one the server holds, by the
// server's computation (`byServer`: the event was redefined since it was
// read) or by the program's (the rows could not be read by the order, or
// the server refused its computation).
struct RankAgain {
    EventDefinition definition;
    bool byServer = false;
};

// True when two definitions rank alike: the same order, scope, partition and
// award shares.
bool sameRanking(const EventDefinition& a, const EventDefinition& b)
{
    return orderOf(a) == orderOf(b) && a.firstAwardShare == b.firstAwardShare
           && a.secondAwardShare == b.secondAwardShare && a.thirdAwardShare == b.thirdAwardShare;
}

// True when the server can work out the places by the definition's order: an
// order of one to six items, a scope and partition in 1..3, no column
// position (which the window that orders the rows takes for a constant),
// and the statements sendable as they stand.
bool serverRanks(const QString& cat, const QString& event, const EventDefinition& definition)
{
    const RankingRows rows = rankingRows(cat, event, orderOf(definition), true);
    return rows.k > 0 && rows.sql.ok() && !namesColumnPosition(definition.rankingOrder)
           && heldPlacesUpdate(cat, event, definition).ok();
}

// The ranking by the definition the page read (`held`, of this event, its
// order one the server can follow: serverRanks) in one round trip: the
// definition and the rows read, locking, and the reads of `work`, then the
// places written by the server from the same rows (heldPlacesUpdate) and the
// commit. The places are worked out here too as the rows arrive, for
// `work`'s grid (built while the server writes) and for the message. Nothing
// is written when the server's definition no longer holds `held`'s order
// and shares, when the rows by that order could not be read or when the
// server refused its computation: `*rankAgain` then says how to go on.
EventRankingResult RankWithHeld(DbConn* c, const QString& cat, const QString& event, const EventDefinition& held,
                                FollowingReads* after, RankingWork* work, std::optional<RankAgain>* rankAgain)
{
    rankAgain->reset();
    EventRankingResult result;
    const RankingOrder order = orderOf(held);
    // The rows, and the caller's, are read only while the event holds
    // `held`: once it was redefined this round trip only finds that out.
    const DbStatement stands = heldDefinitionStands(cat, event, held);
    const RankingRows rows = rankingRows(cat, event, order, true, stands);
    QList<DbStatement> statements{
        DbStatement("start transaction"), EventDefinitionQuery(cat, event) + " lock in share mode",
        "select count(*) as holds from wlh_mxxm where " + heldDefinitionCondition(cat, event, held), rows.sql};
    constexpr int definitionAt = 1, heldAt = 2, rowsAt = 3;
    // Whether the server ranks by `held`: its definition still holds it.
    auto holds = [](DbRows& count) { return count.next() && count.toInt64(QStringLiteral("holds")) == 1; };
    const int workReadsAt = int(statements.size());
    const QList<DbStatement> workReadList = work && work->reads ? work->reads(stands) : QList<DbStatement>();
    const bool workReads = work && work->whileWriting && !workReadList.isEmpty();
    if (work)
        work->wroteAhead = false;
    statements << workReadList;
    const int lastWorkRead = int(statements.size()) - 1;
    QList<DbStatement> tail{heldPlacesUpdate(cat, event, held), DbStatement("commit")};
    const int commitAt = int(statements.size()) + 1;
    // Without a grid built ahead, the caller's reads go behind the commit.
    statements << WithFollowingReads(tail, workReads ? nullptr : after);

    // The places as the rows arrive (while the caller's reads run), and the
    // grid with them once those have come (while the places are written).
    std::optional<PlacedRows> placed;
    bool builtAhead = false;
    DbBatchWork batchWork;
    if (work)
        batchWork.sent = work->whileReading;
    batchWork.answered = [&](int i, std::vector<DbRows>& soFar) {
        // Worked out only when the server ranks by the same order.
        if (i == rowsAt && holds(soFar[heldAt]))
            placed = placeRows(&soFar[rowsAt], rows.k, EventDefinitionFrom(soFar[definitionAt]), cat, event, order,
                               workReads, false);
        if (i == lastWorkRead && workReads && placed) {
            std::vector<DbRows> reads;
            for (int j = workReadsAt; j <= lastWorkRead; ++j)
                reads.push_back(std::move(soFar[size_t(j)]));
            work->whileWriting(reads, placed->places);
            for (int j = workReadsAt; j <= lastWorkRead; ++j)
                soFar[size_t(j)] = std::move(reads[size_t(j - workReadsAt)]);
            builtAhead = true;
        }
    };
    DbBatchTransaction tx{c};
    DbBatch batch = RunScoreBatch(c, statements, &result.error, batchWork);
    tx.begunBy(batch);
    if (batch.hasRun(commitAt))
        tx.open = false;
    result.ok = false;
    // A lock conflict is the caller's to run again (a deadlock) or to report
    // (a lock wait, which is not waited again).
    if (!batch.hasRun(heldAt) || DbFailedOnLockConflict(c))
        return result;
    if (!holds(batch.rows(heldAt))) {
        // The event was redefined since the page read it. The definition is
        // locked from its read on, so the update, guarded by the one read,
        // wrote nothing, whatever became of the rest of the batch (a link
        // broken behind the commit included): ranked afresh by the
        // definition the server holds, by the server unless the definition
        // reads as `held` does (a share stored with more digits than the
        // server shows, which no definition read can match).
        const EventDefinition stored = EventDefinitionFrom(batch.rows(definitionAt));
        *rankAgain = RankAgain{stored, !sameRanking(stored, held)};
        return result;
    }
    // The rows unreadable by the order (an order gone wrong), or the
    // server's computation refused (a server that lacks part of it): ranked
    // by the program.
    const bool updateRefused = batch.ran() == lastWorkRead + 1;
    if (!batch.lost() && (!batch.hasRun(rowsAt) || updateRefused)) {
        *rankAgain = RankAgain{EventDefinitionFrom(batch.rows(definitionAt)), false};
        return result;
    }
    // Below the definition holds `held`. The ranking goes on only where its
    // rows came (the commit ran, or only the caller's reads after them
    // failed): the places were worked out as they arrived.
    if (!batch.hasRun(commitAt)) {
        // The caller's reads failed: the places go out on their own, the
        // grid is read again behind the commit.
        const bool readsFailed = !batch.lost() && batch.ran() >= workReadsAt && batch.ran() <= lastWorkRead;
        if (!readsFailed)
            return result;
        result.error.clear();
        DbBatch written = RunScoreBatch(c, WithFollowingReads(tail, after), &result.error);
        if (!written.hasRun(1))
            return result;
        tx.open = false;
        TakeFollowingReads(written, after);
    } else if (!workReads) {
        TakeFollowingReads(batch, after);
    }
    if (work)
        work->wroteAhead = builtAhead;
    result.ok = true;
    result.withoutComposite = placed->withoutComposite;
    result.withoutRawScores = placed->withoutRawScores;
    result.withoutRawScoresNames = placed->withoutRawScoresNames;
    result.updated = placed->written - result.withoutComposite;
    return result;
}

// Runs the ranking again from its start when it conflicts with another
// transaction over the score rows (two rankings of the event at once).
EventRankingResult rank(const QString& cat, const QString& event, const std::optional<RankingOrder>& fixed,
                        const RankingOrder& guess, FollowingReads* after, RankingWork* work)
{
    EventRankingResult result;
    DbConn* c = Session::DbConnection;
    DbRetryOnLockConflict(c, [&] {
        if (after)
            after->rows.clear();
        result = RankOnce(c, cat, event, fixed, guess, after, work);
        return result.ok;
    });
    return result;
}

}

EventRankingResult RankEventEntries(const QString& cat, const QString& event, const QString& orderBy,
                                    int scope, int partition, FollowingReads* after, RankingWork* work)
{
    const RankingOrder order{orderBy, scope, partition};
    // An order that ranks nothing sends nothing.
    if (rankingRows(cat, event, order).k == 0)
        return EventRankingResult();
    return rank(cat, event, order, order, after, work);
}

EventRankingResult RankEventAsDefined(const QString& cat, const QString& event, const EventDefinition& held,
                                      FollowingReads* after, RankingWork* work)
{
    const bool same = held.found && held.categoryCode == cat && held.eventCode == event;
    if (!same)
        return rank(cat, event, std::nullopt, RankingOrder(), after, work);
    // By the definition the page read; when another user changed it since,
    // once more by the one the first round trip found on the server. The
    // program ranks where the server cannot.
    EventDefinition definition = held;
    DbConn* c = Session::DbConnection;
    for (int run = 0; run < 2 && serverRanks(cat, event, definition); ++run) {
        EventRankingResult result;
        std::optional<RankAgain> again;
        DbRetryOnLockConflict(c, [&] {
            if (after)
                after->rows.clear();
            result = RankWithHeld(c, cat, event, definition, after, work, &again);
            return result.ok || again.has_value();
        });
        if (!again)
            return result;
        definition = again->definition;
        if (!again->byServer)
            break;
    }
    return rank(cat, event, std::nullopt, orderOf(definition), after, work);
}

QString EventRankingMessage(const EventRankingResult& result)
{
    QString text = QString::number(result.updated);
    const int late = result.withoutComposite - result.withoutRawScores;
    if (result.withoutRawScores > 0) {
        // A few names say whose scores to complete; a long list is cut.
        constexpr int shown = 5;
        QString names = result.withoutRawScoresNames.mid(0, shown).join(QStringLiteral("、"));
        if (result.withoutRawScoresNames.size() > shown)
            names += QStringLiteral("等");
        text += QStringLiteral("\n另有%1条成绩的原始成绩不全（%2），没有综合成绩，未排名、未评奖。"
                               "请补全各轮成绩后重新点击“统计综合成绩”，再点击“成绩排名”。")
                    .arg(result.withoutRawScores)
                    .arg(names);
    }
    if (late > 0)
        text += QStringLiteral("\n另有%1条成绩还没有综合成绩（在统计综合成绩之后上传），未排名、未评奖。"
                               "请重新点击“统计综合成绩”，再点击“成绩排名”。")
                    .arg(late);
    return text;
}

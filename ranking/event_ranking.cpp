#include "ranking/event_ranking.h"

#include "common/db/db_retry.h"
#include "common/db/db_rows.h"
#include "common/db/db_batch.h"
#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/program_places.h"
#include "ranking/ranking_rows.h"
#include "ranking/ranking_writes.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace {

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

// True when one of the first `rawCount` raw scores is missing by the flags
// of raw_missing.
bool lacksRawScore(const QString& flags, int rawCount)
{
    return flags.left(qBound(0, rawCount, 10)).contains(QLatin1Char('1'));
}

}

PlacedRows placeRows(DbRows* r, int k, const EventDefinition& definition, const QString& cat, const QString& event,
                     const RankingOrder& order, bool withPlaces, bool withWrites)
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

namespace {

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
    // Read locking, the caller's reads too (LockingReads): the rows ranked
    // are the newest committed and stay so until the commit.
    RankingRows rows = rankingRows(cat, event, order, true);
    QList<DbStatement> headStatements{EventDefinitionQuery(cat, event), DbStatement("start transaction")};
    if (rows.k > 0)
        headStatements << rows.sql;
    const int workReadsAt = int(headStatements.size());
    const QList<DbStatement> workReadList = work && work->reads ? LockingReads(work->reads(DbStatement())) : QList<DbStatement>();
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
        rows = rankingRows(cat, event, order, true);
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

}

EventRankingResult RankByProgram(const QString& cat, const QString& event, const std::optional<RankingOrder>& fixed,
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

EventRankingResult RankEventEntries(const QString& cat, const QString& event, const QString& orderBy,
                                    int scope, int partition, FollowingReads* after, RankingWork* work)
{
    const RankingOrder order{orderBy, scope, partition};
    // An order that ranks nothing sends nothing.
    if (rankingRows(cat, event, order).k == 0)
        return EventRankingResult();
    return RankByProgram(cat, event, order, order, after, work);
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

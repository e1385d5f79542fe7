#include "ranking/event_ranking.h"

#include "common/db/db_batch.h"
#include "common/db/db_retry.h"
#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/program_places.h"
#include "ranking/ranking_rows.h"
#include "ranking/ranking_writes.h"
#include "ranking/server_places.h"

#include <functional>
#include <optional>

namespace {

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

// The ranking by the definition the page read (`held`, of this event, its
// order one the server can follow: serverRanks) in one round trip: the
// definition and the rows read, locking, and the reads of `work`, then the
// places written by the server from the same rows (heldPlacesUpdate) and the
// commit. The places are worked out here too as the rows arrive, for
// `work`'s grid (built while the server writes) and for the message. Nothing
// is written when the server's definition no longer holds `held`'s order
// and shares, when the rows by that order could not be read or when the
// server refused its computation: `*rankAgain` then says how to go on.
//
// `*whileReading` (the caller's work while it waits, run once and then
// emptied) runs once this round trip is known to rank: when `held` was just
// read from the server, as soon as the batch is out; else once the check of
// the definition has come back holding `held`. A round trip that finds the
// event redefined leaves it to the next, which then goes out at once.
EventRankingResult RankWithHeld(DbConn* c, const QString& cat, const QString& event, const EventDefinition& held,
                                FollowingReads* after, RankingWork* work, std::function<void()>* whileReading,
                                bool heldJustRead, std::optional<RankAgain>* rankAgain)
{
    rankAgain->reset();
    EventRankingResult result;
    const RankingOrder order = orderOf(held);
    // The rows, and the caller's, are read only while the event holds
    // `held`: once it was redefined this round trip only finds that out.
    // Every read is a locking one: a plain read would fix the transaction's
    // view before the rows' locking read waits for another client's change
    // of them, and the grid would show the rows as they were before it.
    const DbStatement stands = heldDefinitionStands(cat, event, held);
    const RankingRows rows = rankingRows(cat, event, order, true, stands);
    QList<DbStatement> statements{DbStatement("start transaction"),
                                  EventDefinitionQuery(cat, event) + " lock in share mode",
                                  "select count(*) as holds from wlh_mxxm where "
                                      + heldDefinitionCondition(cat, event, held) + " lock in share mode",
                                  rows.sql};
    constexpr int definitionAt = 1, heldAt = 2, rowsAt = 3;
    // Whether the server ranks by `held`: its definition still holds it.
    auto holds = [](DbRows& count) { return count.next() && count.toInt64(QStringLiteral("holds")) == 1; };
    const int workReadsAt = int(statements.size());
    const QList<DbStatement> workReadList =
        work && work->reads ? LockingReads(work->reads(stands)) : QList<DbStatement>();
    const bool workReads = work && work->whileWriting && !workReadList.isEmpty();
    if (work)
        work->wroteAhead = false;
    statements << workReadList;
    const int lastWorkRead = int(statements.size()) - 1;
    QList<DbStatement> tail{heldPlacesUpdate(cat, event, held), DbStatement("commit")};
    const int commitAt = int(statements.size()) + 1;
    // Without a grid built ahead, the caller's reads go behind the commit.
    statements << WithFollowingReads(tail, workReads ? nullptr : after);

    auto waitingWork = [whileReading] {
        if (*whileReading) {
            const std::function<void()> run = std::move(*whileReading);
            *whileReading = nullptr;
            run();
        }
    };
    // The places as the rows arrive (while the caller's reads run), and the
    // grid with them once those have come (while the places are written).
    std::optional<PlacedRows> placed;
    bool builtAhead = false;
    bool seenHolding = false, seenRedefined = false;
    DbBatchWork batchWork;
    if (heldJustRead)
        batchWork.sent = waitingWork;
    batchWork.answered = [&](int i, std::vector<DbRows>& soFar) {
        if (i == heldAt) {
            seenHolding = holds(soFar[heldAt]);
            seenRedefined = !seenHolding;
            if (seenHolding)
                waitingWork();
        }
        // Worked out only when the server ranks by the same order.
        if (i == rowsAt && seenHolding)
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
    DbBatch batch;
    DbTrouble trouble = DbTrouble::None;
    {
        // A broken link is told below, once it is known whether anything
        // the batch might have written is at stake.
        const DbQuietTroubles quiet;
        batch = RunScoreBatch(c, statements, &result.error, batchWork);
        trouble = DbLastTrouble(c);
    }
    if (seenRedefined) {
        // The update was guarded by the definition, which the round trip
        // found changed and which stays locked until the transaction ends:
        // it wrote nothing, whatever became of the commit's answer. The
        // ranking goes on by the stored definition on a new link, and a
        // link that broke here is nothing to tell.
        if (trouble == DbTrouble::Lost)
            DbFateKnownAfterAll();
    } else if (trouble != DbTrouble::None) {
        DbReportTrouble(trouble);
    }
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

}

EventRankingResult RankEventAsDefined(const QString& cat, const QString& event, const EventDefinition& held,
                                      FollowingReads* after, RankingWork* work)
{
    const bool same = held.found && held.categoryCode == cat && held.eventCode == event;
    if (!same)
        return RankByProgram(cat, event, std::nullopt, RankingOrder(), after, work);
    // By the definition the page read; when another user changed it since,
    // once more by the one the first round trip found on the server. The
    // program ranks where the server cannot.
    EventDefinition definition = held;
    DbConn* c = Session::DbConnection;
    std::function<void()> whileReading = work ? work->whileReading : nullptr;
    for (int run = 0; run < 2 && serverRanks(cat, event, definition); ++run) {
        EventRankingResult result;
        std::optional<RankAgain> again;
        DbRetryOnLockConflict(c, [&] {
            if (after)
                after->rows.clear();
            result = RankWithHeld(c, cat, event, definition, after, work, &whileReading, run > 0, &again);
            return result.ok || again.has_value();
        });
        if (!again)
            return result;
        definition = again->definition;
        if (!again->byServer)
            break;
    }
    // The caller's work while waiting, unless it ran already.
    RankingWork rest;
    if (work) {
        rest = *work;
        rest.whileReading = whileReading;
    }
    const EventRankingResult result = RankByProgram(cat, event, std::nullopt, orderOf(definition), after,
                                                    work ? &rest : nullptr);
    if (work)
        work->wroteAhead = rest.wroteAhead;
    return result;
}

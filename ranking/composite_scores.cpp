#include "ranking/composite_scores.h"

#include "common/db/db_retry.h"
#include "common/db/db_batch.h"
#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"
#include "common/db/session.h"
#include "ranking/ranking_writes.h"

#include <QStringList>

DbStatement CompositeAssignmentList(const QString& cjgs)
{
    const QStringList pieces = cjgs.split(QLatin1Char('|'));
    if (pieces.size() > 6)
        return DbStatement();
    // The formulas are the administrator's SQL and run as written.
    DbAssignments set;
    for (int k = 0; k < pieces.size(); ++k)
        set.expression(DbIdentifier(QStringLiteral("cj%1").arg(11 + k)), DbStatement(DbAdminSql(pieces[k])));
    return set.statement();
}

namespace {

// One run of the computation by `formulas` in one round trip: begin, the
// event's definition read under a shared lock, the update, the commit and
// the reads that follow it. With `guard` the update changes nothing unless
// the event still holds these formulas; `stored` then receives the formulas
// the event holds (when the definition was read). `sent` runs while the
// server works.
bool runFormulas(DbConn* c, const QString& cat, const QString& event, const QString& formulas, bool guard,
                 QString* stored, QString* failure, FollowingReads* after, const std::function<void()>& sent)
{
    const DbStatement assignments = CompositeAssignmentList(formulas);
    if (assignments.isEmpty()) {
        *failure = QStringLiteral("more than six formulas");
        return false;
    }
    // The formulas are the administrator's SQL and run as written.
    DbStatement update = "update wlh_cjb set " + assignments + DbStatement(" where lbdm=? and mxxm=?").text(cat).text(event);
    if (guard)
        update += DbStatement(" and exists (select 1 from wlh_mxxm where lbdm=? and mxxm=? and cjgs=?)")
                      .text(cat)
                      .text(event)
                      .text(formulas);
    if (!update.ok()) {
        *failure = update.error();
        return false;
    }
    const QList<DbStatement> statements = WithFollowingReads(
        {DbStatement("start transaction"), EventDefinitionQuery(cat, event) + " lock in share mode", update,
         DbStatement("commit")},
        after);
    return DbRetryOnLockConflict(c, [&] {
        if (after)
            after->rows.clear();
        DbBatchTransaction tx{c};
        DbBatch b = RunScoreBatch(c, statements, failure, {.sent = sent});
        tx.begunBy(b);
        if (stored && b.hasRun(1))
            *stored = EventDefinitionFrom(b.rows(1)).compositeFormulas;
        if (!b.hasRun(3))
            return false;
        tx.open = false;
        TakeFollowingReads(b, after);
        return true;
    });
}

}

bool ComputeEventCompositeScores(const QString& categoryCode, const QString& eventCode, QString* error,
                                 FollowingReads* after, const EventDefinition* held, const std::function<void()>& sent)
{
    DbConn* c = Session::DbConnection;
    QString failure;
    bool done = false;
    // The formulas the page read with the event go with the update; the
    // update changes nothing when the event holds others now, which are then
    // read in the same round trip and run in one more.
    if (held && held->found && held->categoryCode == categoryCode && held->eventCode == eventCode) {
        QString stored = held->compositeFormulas;
        done = runFormulas(c, categoryCode, eventCode, held->compositeFormulas, true, &stored, &failure, after, sent);
        if (stored != held->compositeFormulas)
            done = runFormulas(c, categoryCode, eventCode, stored, false, nullptr, &failure, after, {});
    } else {
        const EventDefinition definition = ReadEventDefinition(c, categoryCode, eventCode);
        done = runFormulas(c, categoryCode, eventCode, definition.compositeFormulas, false, nullptr, &failure, after,
                           sent);
    }
    if (!done && error)
        *error = failure;
    return done;
}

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

bool ComputeEventCompositeScores(const QString& categoryCode, const QString& eventCode, QString* error,
                                 FollowingReads* after)
{
    DbConn* c = Session::DbConnection;
    const DbStatement assignments =
        CompositeAssignmentList(ReadEventDefinition(c, categoryCode, eventCode).compositeFormulas);
    if (assignments.isEmpty()) {
        if (error)
            *error = QStringLiteral("more than six formulas");
        return false;
    }
    // The formulas are the administrator's SQL and run as written.
    const DbStatement update = "update wlh_cjb set " + assignments
                               + DbStatement(" where lbdm=? and mxxm=?").text(categoryCode).text(eventCode);
    if (!update.ok()) {
        if (error)
            *error = update.error();
        return false;
    }
    // The transaction in one round trip: begin, update, commit, and the
    // reads that follow it.
    QString failure;
    const QList<DbStatement> statements =
        WithFollowingReads({DbStatement("start transaction"), update, DbStatement("commit")}, after);
    const bool done = DbRetryOnLockConflict(c, [&] {
        if (after)
            after->rows.clear();
        DbBatchTransaction tx{c};
        DbBatch b = RunScoreBatch(c, statements, &failure);
        tx.begunBy(b);
        if (!b.hasRun(2))
            return false;
        tx.open = false;
        TakeFollowingReads(b, after);
        return true;
    });
    if (!done && error)
        *error = failure;
    return done;
}

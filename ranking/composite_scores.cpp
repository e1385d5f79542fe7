#include "ranking/composite_scores.h"

#include "common/db/db_retry.h"
#include "common/db/db_batch.h"
#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "ranking/ranking_writes.h"

#include <QStringList>

QString CompositeAssignmentList(const QString& cjgs)
{
    const QStringList pieces = cjgs.split(QLatin1Char('|'));
    if (pieces.size() > 6)
        return QString();
    QStringList parts;
    for (int k = 0; k < pieces.size(); ++k)
        parts << QStringLiteral("cj%1=").arg(11 + k) + pieces[k];
    return parts.join(QLatin1Char(','));
}

bool ComputeEventCompositeScores(const QString& categoryCode, const QString& eventCode, QString* error)
{
    DbConn* c = Session::DbConnection;
    const QString assignments =
        CompositeAssignmentList(ReadEventDefinition(c, categoryCode, eventCode).compositeFormulas);
    if (assignments.isEmpty()) {
        if (error)
            *error = QStringLiteral("more than six formulas");
        return false;
    }
    // The formulas are the administrator's SQL and run as written.
    const DbStatement update = QStringLiteral("update wlh_cjb set ") + assignments
                               + DbStatement(QStringLiteral(" where lbdm=? and mxxm=?")).text(categoryCode).text(eventCode);
    if (!update.ok()) {
        if (error)
            *error = update.error();
        return false;
    }
    // The transaction in one round trip: begin, update, commit.
    QString failure;
    const bool done = DbRetryOnLockConflict(c, [&] {
        DbBatchTransaction tx{c};
        const DbBatch b = RunScoreBatch(c, {DbStatement("start transaction"), update, DbStatement("commit")}, &failure);
        tx.begunBy(b);
        if (!b.allRan())
            return false;
        tx.open = false;
        return true;
    });
    if (!done && error)
        *error = failure;
    return done;
}

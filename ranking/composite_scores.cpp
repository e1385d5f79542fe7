#include "ranking/composite_scores.h"

#include "common/db/db_retry.h"
#include "common/db/db_transaction.h"
#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"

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
    QString failure;
    const bool done = DbRetryOnLockConflict(c, [&] {
        DbTransaction tx(c);
        if (tx.begun() && DbRun(c, update) && tx.commit())
            return true;
        failure = DbLastError(c);   // before the guard's rollback
        return false;
    });
    if (!done && error)
        *error = failure;
    return done;
}

#include "ranking/composite_scores.h"

#include "common/db/db.h"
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
    QString cjgs;
    if (DbRes* r = DbQuery(c, QStringLiteral("select cjgs from wlh_mxxm where lbdm='") + Q(categoryCode)
                                  + QStringLiteral("' and mxxm='") + Q(eventCode) + QStringLiteral("'"))) {
        DbReadField(r, QStringLiteral("cjgs"), cjgs);
        DbFreeResult(r);
    }
    const QString assignments = CompositeAssignmentList(cjgs);
    if (assignments.isEmpty()) {
        if (error)
            *error = QStringLiteral("more than six formulas");
        return false;
    }
    // The formulas are the administrator's SQL and run as written.
    const QString sql = QStringLiteral("update wlh_cjb set ") + assignments + QStringLiteral(" where lbdm='")
                        + Q(categoryCode) + QStringLiteral("' and mxxm='") + Q(eventCode) + QStringLiteral("'");
    if (!DbBegin(c)) {
        if (error)
            *error = DbLastError(c);
        return false;
    }
    if (!DbExecute(c, sql) || !DbCommit(c)) {
        if (error)
            *error = DbLastError(c);
        DbRollback(c);
        return false;
    }
    return true;
}

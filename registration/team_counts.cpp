/*
 * Recomputes a team's two registration counts from its entries in wlh_xsbm, stores them in its
 * wlh_bmxxb row and formats them for the form. It also holds the per-category athlete limit check
 * and its message.
 */
#include "registration/team_counts.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

#include <QLineEdit>

QString TeamCountText(int csrs, int user6)
{
    // For example, csrs 3 and user6 5 give "3人（共5项）".
    return QString::number(csrs) + QStringLiteral("人（共") + QString::number(user6) + QStringLiteral("项）");
}

bool AtAthleteLimit(int athletes) { return athletes >= Session::MaxEntriesPerCategory; }

QString AthleteLimitMessage()
{
    return QStringLiteral("单个类别最多报名人数为") + QString::number(Session::MaxEntriesPerCategory)
           + ",不能再继续报名。";
}

DbStatement TeamCountsUpdate(const QString& account, const QString& categoryCode)
{
    // csrs counts distinct sfzh and user6 counts all rows, so one person entered in two events
    // adds 1 to csrs and 2 to user6. The account and code are bound three times, matching the
    // three placeholder pairs in order.
    return DbStatement("update wlh_bmxxb set "
                       "csrs=(select count(distinct sfzh) from wlh_xsbm where yhm=? and lbdm=?),"
                       "user6=(select count(sfzh) from wlh_xsbm where yhm=? and lbdm=?) "
                       "where yhm=? and mxlb=?")
        .text(account).text(categoryCode)
        .text(account).text(categoryCode)
        .text(account).text(categoryCode);
}

bool UpdateTeamCounts(const QString& account, const QString& categoryCode)
{
    return DbRun(Session::DbConnection, TeamCountsUpdate(account, categoryCode));
}

bool RecountTeamEntries(const QString& account, const QString& categoryCode,
                        QLineEdit* countBox, int* csrs, int* user6)
{
    DbConn* conn = Session::DbConnection;
    const bool ok = UpdateTeamCounts(account, categoryCode);
    int people = 0, entries = 0;
    // The read-back and the box update happen only after a successful update. On failure the box
    // keeps its text and both outputs receive 0.
    if (ok) {
        const DbRows r = DbSelect(conn, DbStatement("select csrs,user6 from wlh_bmxxb where yhm=? and mxlb=?")
                                            .text(account)
                                            .text(categoryCode));
        people = r.toInt(QStringLiteral("csrs"));
        entries = r.toInt(QStringLiteral("user6"));
        if (countBox)
            countBox->setText(TeamCountText(people, entries));
    }
    if (csrs)
        *csrs = people;
    if (user6)
        *user6 = entries;
    return ok;
}

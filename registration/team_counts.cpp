#include "registration/team_counts.h"

#include "common/db/session.h"

#include <QLineEdit>

QString TeamCountText(int csrs, int user6)
{
    return QString::number(csrs) + QStringLiteral("人（共") + QString::number(user6) + QStringLiteral("项）");
}

bool AtAthleteLimit(int athletes) { return athletes >= Session::MaxEntriesPerCategory; }

QString AthleteLimitMessage()
{
    return QStringLiteral("单个类别最多报名人数为") + QString::number(Session::MaxEntriesPerCategory)
           + QStringLiteral(",不能再继续报名。");
}

bool UpdateTeamCounts(const QString& account, const QString& categoryCode)
{
    const QString who = "yhm='" + Q(account) + "' and ";
    return DbExecute(Session::DbConnection,
        "update wlh_bmxxb set csrs=(select count(distinct sfzh) from wlh_xsbm where " + who
        + "lbdm='" + Q(categoryCode) + "'),user6=(select count(sfzh) from wlh_xsbm where " + who
        + "lbdm='" + Q(categoryCode) + "') where " + who + "mxlb='" + Q(categoryCode) + "'");
}

bool RecountTeamEntries(const QString& account, const QString& categoryCode,
                        QLineEdit* countBox, int* csrs, int* user6)
{
    const QString who = "yhm='" + Q(account) + "' and ";
    const bool ok = UpdateTeamCounts(account, categoryCode);
    int people = 0, entries = 0;
    if (ok) {
        DbRes* r = DbQuery(Session::DbConnection, "select csrs,user6 from wlh_bmxxb where " + who
                                                     + "mxlb='" + Q(categoryCode) + "'");
        DbReadField(r, "csrs", people);
        DbReadField(r, "user6", entries);
        DbFreeResult(r);
        if (countBox)
            countBox->setText(TeamCountText(people, entries));
    }
    if (csrs)
        *csrs = people;
    if (user6)
        *user6 = entries;
    return ok;
}

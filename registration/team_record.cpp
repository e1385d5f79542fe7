#include "registration/team_record.h"

#include "common/db/session.h"
#include "registration/team_counts.h"

#include <climits>

namespace {

// The unit's own columns; the update writes the expected count among them.
QString formAssignments(const TeamRecordForm& f, const QString& expectedCount, bool withExpected)
{
    QString s = "xx='" + Q(f.Unit) + "',xxdz='" + Q(f.Address) + "',yb='" + Q(f.Postcode) + "'";
    if (withExpected)
        s += ",yjcsrs=" + expectedCount;
    s += ",lxdh='" + Q(f.Phone) + "'";
    return s;
}

// The designated unit is written at registration; check-in writes its
// checked-in mark instead and never changes the unit.
QString peopleAssignments(const TeamRecordForm& f, const std::optional<QString>& checkinMark = std::nullopt)
{
    static const char* const lodging[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                           "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};
    QString s = "ldxm='" + Q(f.Leader) + "',lddh='" + Q(f.LeaderPhone) + "',jlxm='" + Q(f.Coach)
              + "',jldh='" + Q(f.CoachPhone) + "'";
    for (int i = 0; i < 8; ++i)
        s += QStringLiteral(",") + QLatin1String(lodging[i]) + "='" + Q(f.Lodging[i]) + "'";
    if (checkinMark)
        s += ",user5='" + Q(*checkinMark) + "'";
    else
        s += ",dddw='" + Q(f.DesignatedUnit) + "'";
    return s;
}

QString recordKey(const QString& account, const QString& categoryCode)
{
    return "yhm='" + Q(account) + "' and mxlb='" + Q(categoryCode) + "'";
}

// -1 when the count statement fails.
int countOf(const QString& sql)
{
    DbRes* r = DbQuery(Session::DbConnection, sql);
    if (!r)
        return -1;
    const int n = QString(DbTextAt(r, 0)).toInt();
    DbFreeResult(r);
    return n;
}

AthleteDeleteResult deleteEntries(const QString& condition, int* csrs, int* user6,
                                  const QString& account, const QString& categoryCode)
{
    // Deleting entries whose scores exist would orphan the scores.
    const int scores = countOf("select count(*) from wlh_cjb where " + condition);
    if (scores < 0)
        return AthleteDeleteResult::Failed;
    if (scores > 0)
        return AthleteDeleteResult::HasScores;
    // The entries and the team's head counts change together or not at all.
    if (!DbBegin(Session::DbConnection))
        return AthleteDeleteResult::Failed;
    if (!DbExecute(Session::DbConnection, "delete from wlh_xsbm where " + condition)
        || !RecountTeamEntries(account, categoryCode, nullptr, csrs, user6)
        || !DbCommit(Session::DbConnection)) {
        DbRollback(Session::DbConnection);
        return AthleteDeleteResult::Failed;
    }
    return AthleteDeleteResult::Deleted;
}

}

QString ExpectedCountText(const QString& typed, bool* ok)
{
    bool good = false;
    const QString text = DbNumberText(typed, &good, true);
    const qint64 value = good ? text.toLongLong() : -1;
    good = good && value >= 0 && value <= INT_MAX;
    if (ok)
        *ok = good;
    return good ? text : QString();
}

bool InsertTeamRecord(const QString& account, const QString& categoryCode, int groupCode,
                      const TeamRecordForm& form, const QString& expectedCount)
{
    return DbInsertRow(Session::DbConnection, QStringLiteral("wlh_bmxxb"),
        "yhm='" + Q(account) + "'," + formAssignments(form, expectedCount, false) + ",mxlb='"
        + Q(categoryCode) + "',zb=" + QString::number(groupCode) + ",yjcsrs=" + expectedCount
        + ",csrs=0," + peopleAssignments(form));
}

TeamUpdateResult UpdateTeamRecord(const QString& account, const QString& categoryCode,
                                  const TeamRecordForm& form, const QString& expectedCount,
                                  const std::optional<QString>& checkinMark)
{
    if (!DbUpdateRows(Session::DbConnection, QStringLiteral("wlh_bmxxb"),
                      formAssignments(form, expectedCount, true) + "," + peopleAssignments(form, checkinMark),
                      recordKey(account, categoryCode)))
        return TeamUpdateResult::Failed;
    // No changed row is also what an unchanged form gives; only a missing
    // record is a failure.
    if (DbAffectedRows(Session::DbConnection) == 0
        && countOf("select count(*) from wlh_bmxxb where " + recordKey(account, categoryCode)) == 0)
        return TeamUpdateResult::Missing;
    return TeamUpdateResult::Updated;
}

int TeamEntryCount(const QString& account, const QString& categoryCode)
{
    return countOf("select count(*) from wlh_xsbm where yhm='" + Q(account) + "' and lbdm='"
                   + Q(categoryCode) + "'");
}

bool DeleteTeamRecordRow(const QString& account, const QString& categoryCode)
{
    return DbDeleteRows(Session::DbConnection, QStringLiteral("wlh_bmxxb"),
                        recordKey(account, categoryCode));
}

AthleteDeleteResult DeleteAthleteEntries(const QString& account, const QString& categoryCode,
                                         const QString& participantNumber, int* csrs, int* user6)
{
    return deleteEntries("yhm='" + Q(account) + "' and lbdm='" + Q(categoryCode) + "' and sfzh='"
                             + Q(participantNumber) + "'",
                         csrs, user6, account, categoryCode);
}

AthleteDeleteResult DeleteAllAthleteEntries(const QString& account, const QString& categoryCode,
                                            int* csrs, int* user6)
{
    return deleteEntries("yhm='" + Q(account) + "' and lbdm='" + Q(categoryCode) + "'", csrs,
                         user6, account, categoryCode);
}

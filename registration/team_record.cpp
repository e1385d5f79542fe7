#include "registration/team_record.h"

#include "common/db/db_batch.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "registration/team_counts.h"

#include <climits>

namespace {

// The form's columns written by both the insert and the update, bound by
// bindForm in this order.
const QString kFormColumns = QStringLiteral(
    "xx=?,xxdz=?,yb=?,lxdh=?,ldxm=?,lddh=?,jlxm=?,jldh=?,"
    "ldbzsrs=?,ldbzsts=?,ldgzsrs=?,ldgzsts=?,xsbzsrs=?,xsbzsts=?,xsgzsrs=?,xsgzsts=?");

void bindForm(DbStatement& st, const TeamRecordForm& f)
{
    st.text(f.Unit).text(f.Address).text(f.Postcode).text(f.Phone);
    st.text(f.Leader).text(f.LeaderPhone).text(f.Coach).text(f.CoachPhone);
    for (const QString& lodging : f.Lodging)
        st.text(lodging);
}

// -1 when the count statement fails.
int countOf(const DbStatement& statement)
{
    const DbRows r = DbSelect(Session::DbConnection, statement);
    return r.ok() ? r.textAt(0).toInt() : -1;
}

// The entries of the account in the category; of one athlete when `number` is given.
DbStatement entriesStatement(const QString& head, const QString& account, const QString& categoryCode,
                             const std::optional<QString>& number)
{
    DbStatement st(head + QStringLiteral(" where yhm=? and lbdm=?")
                   + (number ? QStringLiteral(" and sfzh=?") : QString()));
    st.text(account).text(categoryCode);
    if (number)
        st.text(*number);
    return st;
}

AthleteDeleteResult deleteEntries(const QString& account, const QString& categoryCode,
                                  const std::optional<QString>& number, int* csrs, int* user6)
{
    // Deleting entries whose scores exist would orphan the scores.
    const int scores = countOf(entriesStatement(QStringLiteral("select count(*) from wlh_cjb"), account,
                                                categoryCode, number));
    if (scores < 0)
        return AthleteDeleteResult::Failed;
    if (scores > 0)
        return AthleteDeleteResult::HasScores;
    // The entries and the team's head counts change together or not at all.
    DbTransaction tx(Session::DbConnection);
    if (!tx.begun()
        || !DbRun(Session::DbConnection,
                  entriesStatement(QStringLiteral("delete from wlh_xsbm"), account, categoryCode, number))
        || !RecountTeamEntries(account, categoryCode, nullptr, csrs, user6) || !tx.commit())
        return AthleteDeleteResult::Failed;
    return AthleteDeleteResult::Deleted;
}

DbStatement recordCount(const QString& account, const QString& categoryCode)
{
    return DbStatement("select count(*) from wlh_bmxxb where yhm=? and mxlb=?").text(account).text(categoryCode);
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
    DbStatement st("insert into wlh_bmxxb set yhm=?,mxlb=?,zb=?,yjcsrs=?,csrs=0,dddw=?," + kFormColumns);
    st.text(account).text(categoryCode).integer(groupCode).number(expectedCount, true).text(form.DesignatedUnit);
    bindForm(st, form);
    return DbRun(Session::DbConnection, st);
}

TeamUpdateResult UpdateTeamRecord(const QString& account, const QString& categoryCode,
                                  const TeamRecordForm& form, const QString& expectedCount,
                                  const std::optional<QString>& checkinMark)
{
    // The designated unit is written at registration; check-in writes its
    // checked-in mark instead and never changes the unit.
    DbStatement st(QStringLiteral("update wlh_bmxxb set yjcsrs=?,") + (checkinMark ? "user5=?," : "dddw=?,")
                   + kFormColumns + QStringLiteral(" where yhm=? and mxlb=?"));
    st.number(expectedCount, true).text(checkinMark ? *checkinMark : form.DesignatedUnit);
    bindForm(st, form);
    st.text(account).text(categoryCode);
    // No changed row is also what an unchanged form gives; only a missing
    // record is a failure: the record is counted in the same round trip.
    DbBatch b = DbRunBatch(Session::DbConnection, {st, recordCount(account, categoryCode)});
    if (!b.hasRun(0))
        return TeamUpdateResult::Failed;
    if (b.affected(0) == 0 && b.hasRun(1) && b.rows(1).textAt(0).toInt() == 0)
        return TeamUpdateResult::Missing;
    return TeamUpdateResult::Updated;
}

int TeamEntryCount(const QString& account, const QString& categoryCode)
{
    return countOf(entriesStatement(QStringLiteral("select count(*) from wlh_xsbm"), account, categoryCode,
                                    std::nullopt));
}

bool DeleteTeamRecordRow(const QString& account, const QString& categoryCode)
{
    return DbRun(Session::DbConnection,
                 DbStatement("delete from wlh_bmxxb where yhm=? and mxlb=?").text(account).text(categoryCode));
}

AthleteDeleteResult DeleteAthleteEntries(const QString& account, const QString& categoryCode,
                                         const QString& participantNumber, int* csrs, int* user6)
{
    return deleteEntries(account, categoryCode, participantNumber, csrs, user6);
}

AthleteDeleteResult DeleteAllAthleteEntries(const QString& account, const QString& categoryCode,
                                            int* csrs, int* user6)
{
    return deleteEntries(account, categoryCode, std::nullopt, csrs, user6);
}

#include "registration/team_record.h"

#include "common/db/db_batch.h"
#include "common/db/db_guarded_delete.h"
#include "common/db/db_retry.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "registration/team_counts.h"

#include <climits>

namespace {

// The form's columns, written by both the insert and the update.
void assignForm(DbAssignments& set, const TeamRecordForm& f)
{
    set.text("xx", f.Unit).text("xxdz", f.Address).text("yb", f.Postcode).text("lxdh", f.Phone);
    set.text("ldxm", f.Leader).text("lddh", f.LeaderPhone).text("jlxm", f.Coach).text("jldh", f.CoachPhone);
    static const DbIdentifier lodgingColumns[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                                   "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};
    for (int i = 0; i < 8; ++i)
        set.text(lodgingColumns[i], f.Lodging[i]);
}

DbStatement recordKey(const QString& account, const QString& categoryCode)
{
    return DbStatement("yhm=? and mxlb=?").text(account).text(categoryCode);
}

// The entries of the account in the category; of one athlete when `number` is given.
DbStatement entriesStatement(const DbStatement& head, const QString& account, const QString& categoryCode,
                             const std::optional<QString>& number)
{
    DbStatement st = head + " where yhm=? and lbdm=?";
    if (number)
        st += " and sfzh=?";
    st.text(account).text(categoryCode);
    if (number)
        st.text(*number);
    return st;
}

AthleteDeleteResult deleteEntries(const QString& account, const QString& categoryCode,
                                  const std::optional<QString>& number, int* csrs, int* user6)
{
    // Deleting entries whose scores exist would orphan the scores. The
    // entries are locked first: a score upload reads the entries it writes
    // for with a lock in share mode before it inserts, so it either waits for
    // this delete and then finds the entries gone, or this delete waits for
    // the upload and then counts its scores. Both take the entry locks
    // first, so neither holds a lock the other needs while it waits. The
    // count is a locking read over the scores' key range (account, category[,
    // number]): it waits for a score insert into the range that is not yet
    // committed and keeps new ones out until this transaction ends, so no
    // score arrives between the count and the delete. The primary key keeps
    // the locked ranges to these entries; on the event index the server would
    // lock the whole category's scores.
    const DbStatement entries =
        entriesStatement("select count(*) from wlh_xsbm force index (primary)", account,
                         categoryCode, number)
        + " for update";
    const DbStatement scores =
        entriesStatement("select count(*) from wlh_cjb force index (primary)", account,
                         categoryCode, number)
        + " lock in share mode";
    auto passes = [](const DbRows& rows) -> std::optional<AthleteDeleteResult> {
        if (rows.isEmpty())
            return AthleteDeleteResult::Failed;
        if (rows.textAt(0).toInt() > 0)
            return AthleteDeleteResult::HasScores;
        return std::nullopt;
    };
    // The entries and the team's head counts change together or not at all.
    DbBatch done;
    const AthleteDeleteResult result = DbGuardedDelete(
        Session::DbConnection, {entries, scores}, passes,
        {entriesStatement("delete from wlh_xsbm", account, categoryCode, number),
         TeamCountsUpdate(account, categoryCode),
         DbStatement("select csrs,user6 from wlh_bmxxb where yhm=? and mxlb=?").text(account).text(categoryCode)},
        AthleteDeleteResult::Deleted, AthleteDeleteResult::Failed, &done);
    if (result == AthleteDeleteResult::Deleted) {
        if (csrs)
            *csrs = done.rows(2).toInt(QStringLiteral("csrs"));
        if (user6)
            *user6 = done.rows(2).toInt(QStringLiteral("user6"));
    }
    return result;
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
    DbAssignments set;
    set.text("yhm", account).text("mxlb", categoryCode).integer("zb", groupCode).number("yjcsrs", expectedCount, true);
    set.integer("csrs", 0).text("dddw", form.DesignatedUnit);
    assignForm(set, form);
    return DbRetryOnLockConflict(Session::DbConnection,
                                 [&] { return DbInsertRow(Session::DbConnection, "wlh_bmxxb", set); });
}

TeamUpdateResult UpdateTeamRecord(const QString& account, const QString& categoryCode,
                                  const TeamRecordForm& form, const QString& expectedCount,
                                  const std::optional<QString>& checkinMark)
{
    // The designated unit is written at registration; check-in writes its
    // checked-in mark instead and never changes the unit.
    DbAssignments set;
    set.number("yjcsrs", expectedCount, true);
    if (checkinMark)
        set.text("user5", *checkinMark);
    else
        set.text("dddw", form.DesignatedUnit);
    assignForm(set, form);
    const DbStatement st = DbUpdateRowsStatement("wlh_bmxxb", set, recordKey(account, categoryCode));
    // No changed row is also what an unchanged form gives; only a missing
    // record is a failure: the record is counted in the same round trip.
    DbBatch b;
    DbRetryOnLockConflict(Session::DbConnection, [&] {
        b = DbRunBatch(Session::DbConnection, {st, recordCount(account, categoryCode)});
        return b.hasRun(0);
    });
    if (!b.hasRun(0))
        return TeamUpdateResult::Failed;
    if (b.affected(0) == 0 && b.hasRun(1) && b.rows(1).textAt(0).toInt() == 0)
        return TeamUpdateResult::Missing;
    return TeamUpdateResult::Updated;
}

TeamRecordDeleteResult DeleteEmptyTeamRecord(const QString& account, const QString& categoryCode)
{
    // Under the category's lock, the one an athlete save takes, the team's
    // entries are counted as committed: a save either came first and its
    // entries are counted here, or it waits and then finds no record.
    DbStatement lock("select (select count(*) from wlh_xsbm where yhm=? and lbdm=? lock in share mode) as entries "
                     "from wlh_mxlb where lbdm=? for update");
    lock.text(account).text(categoryCode).text(categoryCode);
    auto passes = [](const DbRows& rows) -> std::optional<TeamRecordDeleteResult> {
        if (rows.isEmpty())
            return TeamRecordDeleteResult::Failed;
        if (rows.toInt(QStringLiteral("entries")) > 0)
            return TeamRecordDeleteResult::HasEntries;
        return std::nullopt;
    };
    return DbGuardedDelete(Session::DbConnection, {lock}, passes,
                           {DbDeleteRowsStatement("wlh_bmxxb", recordKey(account, categoryCode))},
                           TeamRecordDeleteResult::Deleted, TeamRecordDeleteResult::Failed);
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

#include "registration/member_sync.h"

#include "common/db/db_batch.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "registration/entry_context.h"

namespace {

// The birth year stands in characters 7 to 10 of an identity-card number.
// Anything else there counts as year 0: a number that is not one must not
// make the statement fail for every other athlete of the unit.
DbStatement AgeExpression()
{
    return "year(jsrq)-(case when substring(wlh_xsbm.hyh,7,4) regexp '^[0-9]{4}$' "
           "then substring(wlh_xsbm.hyh,7,4) else 0 end)";
}

DbStatement EntryRowsCondition(const QString& categoryCode, const QString& account)
{
    return DbStatement("wlh_mxlb.lbdm=wlh_xsbm.lbdm and mxlb=wlh_xsbm.lbdm and wlh_bmxxb.yhm=wlh_xsbm.yhm"
                       " and wlh_xsbm.lbdm=? AND wlh_xsbm.yhm=? and wlh_xsbm.hyh<>''")
        .text(categoryCode)
        .text(account);
}

// The member facts of the entries, as `aa`: one row per member number (the
// key of wlh_hyb), with the category's year (jsrq) and, for a new member row,
// the athlete's name, sex and unit. A number entered for two athletes under
// two names is one member: the athlete entered first (the lowest sequence
// number, then participant number) gives the row, so that the other numbers
// of the unit are not kept from their rows by it.
DbStatement MemberRows(const QString& categoryCode, const QString& account)
{
    return "(select jsrq,hyh,xsxm,xb,xx from (select year(jsrq) as jsrq,wlh_xsbm.hyh,xsxm,wlh_xsbm.xb,xx,"
           "row_number() over (partition by wlh_xsbm.hyh order by wlh_xsbm.user3,wlh_xsbm.sfzh,wlh_xsbm.mxxm) as nth "
           "from wlh_mxlb,wlh_xsbm,wlh_bmxxb where "
           + EntryRowsCondition(categoryCode, account) + ") numbered where nth=1) aa";
}
// The same per member and year, for the dues rows.
DbStatement DuesRows(const QString& categoryCode, const QString& account)
{
    return "(select distinct year(jsrq) as jsrq,wlh_xsbm.hyh," + AgeExpression()
           + " as nl from wlh_mxlb,wlh_xsbm,wlh_bmxxb where " + EntryRowsCondition(categoryCode, account)
           + " ) aa";
}

const char kMemberMissing[] = "not exists (select * from wlh_hyb where wlh_hyb.hyh=aa.hyh)";
// One dues row per member and year: the key allows no second one, so an
// age listed by two standards takes the first of them instead of making the
// whole statement fail.
#define ORVANTA_DUES_STANDARD "bztj like concat('%/',aa.nl,'/%')"
const char kStandard[] = ORVANTA_DUES_STANDARD;
// Dues are owed by a member: never a dues row without its member row, also
// when the member's row could not be made (its statement failed).
const char kDuesMissing[] = "exists (select * from wlh_hysfbz where " ORVANTA_DUES_STANDARD
                            ") and not exists (select * from wlh_hyjf where wlh_hyjf.hyh=aa.hyh and jfnd=aa.jsrq)"
                            " and exists (select * from wlh_hyb where wlh_hyb.hyh=aa.hyh)";

}

QList<DbStatement> MemberSyncStatements(const QString& categoryCode, const QString& account,
                                       const QDateTime& joinDate)
{
    // An empty date leaves the joining date NULL.
    DbStatement head("insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,dw,rhrq,user3) select aa.hyh,?,aa.hyh,xsxm,aa.xb,xx,?,? from ");
    head.text(QStringLiteral("个人会员")).date(joinDate, 10).text(account);
    return {head + MemberRows(categoryCode, account) + " where  " + kMemberMissing,
            DbStatement("insert into wlh_hyjf (hyh,jfnd,jfbz)  select aa.hyh,aa.jsrq,(select hfbz from wlh_hysfbz where ")
                + kStandard + " order by hyxz,hylx limit 1) from " + DuesRows(categoryCode, account) + " where "
                + kDuesMissing};
}

void FinishMemberSync(const DbBatch& batch, int first, const QList<DbStatement>& statements)
{
    // The member rows' statement was refused (another session made one of
    // them meanwhile): the dues rows go alone, for the members that stand.
    // After a lock wait or a broken link the sync stops: the dues rows would
    // wait on the same rows once more, and the next sync (the dues window's
    // opening, the next save) makes what is missing.
    if (batch.hasRun(first) || batch.lost() || statements.size() < 2
        || DbFailedOnLockConflict(Session::DbConnection))
        return;
    DbRun(Session::DbConnection, statements[1]);
}

void SyncMembersAfterEntry(const QString& categoryCode, const QString& account,
                           const QDateTime& joinDate)
{
    // Both in one round trip; a failure of the member rows is judged by its own cause.
    const QList<DbStatement> sync = MemberSyncStatements(categoryCode, account, joinDate);
    DbForgetFailures(Session::DbConnection);
    FinishMemberSync(DbRunBatch(Session::DbConnection, sync), 0, sync);
}

DbStatement MemberSyncNeededSql(const QString& categoryCode, const QString& account)
{
    return "(exists (select * from " + MemberRows(categoryCode, account) + " where " + kMemberMissing
           + ") or exists (select * from " + DuesRows(categoryCode, account) + " where " + kDuesMissing + "))";
}

QList<DbStatement> MemberSyncStatements(const EntryDialogContext& context)
{
    if (context.EntryDialogMode < 1 || context.EntryDialogMode > 4)
        return {};
    return MemberSyncStatements(context.SelectedCategoryCode, context.EntryAccount, Session::ServerNow);
}

void SyncMembersAfterEntry(const EntryDialogContext& context)
{
    const QList<DbStatement> sync = MemberSyncStatements(context);
    if (sync.isEmpty())
        return;
    DbForgetFailures(Session::DbConnection);
    FinishMemberSync(DbRunBatch(Session::DbConnection, sync), 0, sync);
}

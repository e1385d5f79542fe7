#include "registration/member_sync.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "registration/entry_context.h"

namespace {

// The birth year stands in characters 7 to 10 of an identity-card number.
// Anything else there counts as year 0: a number that is not one must not
// make the statement fail for every other athlete of the unit.
QString AgeExpression()
{
    return QStringLiteral(
        "year(jsrq)-(case when substring(wlh_xsbm.hyh,7,4) regexp '^[0-9]{4}$' "
        "then substring(wlh_xsbm.hyh,7,4) else 0 end)");
}

// The unit's entry rows of the category that name a member; binds the
// category and the account, in this order.
const QString kEntryRows = QStringLiteral(
    "wlh_mxlb.lbdm=wlh_xsbm.lbdm and mxlb=wlh_xsbm.lbdm and wlh_bmxxb.yhm=wlh_xsbm.yhm"
    " and wlh_xsbm.lbdm=? AND wlh_xsbm.yhm=? and wlh_xsbm.hyh<>''");

}

void SyncMembersAfterEntry(const QString& categoryCode, const QString& account,
                           const QString& joinDate)
{
    DbConn* c = Session::DbConnection;

    DbStatement members(QStringLiteral("insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,dw,rhrq,user3) select aa.hyh,"
                                       "'个人会员',aa.hyh,xsxm,aa.xb,xx,")
                        + (joinDate.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("?"))
                        + QStringLiteral(",? from (select distinct year(jsrq) as jsrq,wlh_xsbm.hyh,xsxm,wlh_xsbm.xb,xx,")
                        + AgeExpression() + QStringLiteral(" as nl from wlh_mxlb,wlh_xsbm,wlh_bmxxb where ")
                        + kEntryRows
                        + QStringLiteral(") aa where  not exists (select * from wlh_hyb where wlh_hyb.hyh=aa.hyh)"));
    if (!joinDate.isEmpty())
        members.text(joinDate);
    members.text(account).text(categoryCode).text(account);
    DbRun(c, members);

    // One dues row per member and year: the key allows no second one, so an
    // age listed by two standards takes the first of them instead of making
    // the whole statement fail.
    const QString standard = QStringLiteral("bztj like concat('%/',aa.nl,'/%')");
    DbRun(c, DbStatement("insert into wlh_hyjf (hyh,jfnd,jfbz)  select aa.hyh,aa.jsrq,(select hfbz from wlh_hysfbz where "
                         + standard + " order by hyxz,hylx limit 1) from (select distinct year(jsrq) as jsrq,"
                         "wlh_xsbm.hyh," + AgeExpression() + " as nl from wlh_mxlb,wlh_xsbm,wlh_bmxxb where "
                         + kEntryRows + " ) aa where exists (select * from wlh_hysfbz where " + standard
                         + ") and not exists (select * from wlh_hyjf where wlh_hyjf.hyh=aa.hyh and jfnd=aa.jsrq)")
                 .text(categoryCode)
                 .text(account));
}

void SyncMembersAfterEntry(const EntryDialogContext& context)
{
    if (context.EntryDialogMode < 1 || context.EntryDialogMode > 4)
        return;
    SyncMembersAfterEntry(context.SelectedCategoryCode, context.EntryAccount,
                          DbDateText(Session::ServerNow, 10));
}

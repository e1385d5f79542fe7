#include "registration/member_dues.h"

#include "common/db/db_batch.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "registration/member_sync.h"

namespace {

DbConn* db() { return Session::DbConnection; }

}

MemberFeeAmounts ReadMemberFeeAmounts(const DbRows& r)
{
    return MemberFeeAmounts{r.text(QStringLiteral("hyh")),   r.text(QStringLiteral("xsxm")),
                            r.text(QStringLiteral("xb")),    r.text(QStringLiteral("xm")),
                            r.toFloat(QStringLiteral("jfbz")), r.toFloat(QStringLiteral("jfje")),
                            r.toFloat(QStringLiteral("sfje"))};
}

DbStatement CategoryFeeModeQuery(const QString& categoryCode)
{
    return DbStatement(QStringLiteral("select distinct sffs from wlh_hyxmsf where sflb=?")).text(categoryCode);
}

int CategoryFeeModeFrom(DbRows& rows)
{
    return rows.next() ? rows.toInt(QStringLiteral("sffs")) : 0;
}

namespace {

// The window's rows with the fee mode given by `mode`: a piece that is the
// mode's value (a subquery of the category's own mode, so that the rows come
// in the same read as the mode).
// Per category every entry finds the category's fee row; per event each
// entry the fee of its own event.
DbStatement duesRowsQuery(const QString& categoryCode, const QString& account, const DbStatement& mode)
{
    DbStatement st = QStringLiteral(
        "select aa.sfzh,aa.hyh,max(aa.xsxm) xsxm,max(aa.xb) xb,aa.jsrq,group_concat(aa.mxxm order by aa.mxxm) xm,"
        "ifnull(j.jfbz,0) jfbz,ifnull(j.jfje,0) jfje,"
        "case when max(aa.mode)=1 then max(aa.sfje) else sum(aa.sfje) end sfje,ifnull(bb.yjf,0) yjf,"
        "min(aa.user3) seq "
        "from (select wlh_xsbm.sfzh,wlh_xsbm.hyh,xsxm,xb,mxxm,sfje,user3,year(jsrq) as jsrq,m.mode from wlh_xsbm,"
        "wlh_hyxmsf,wlh_mxlb,(select ") + mode;
    st += QStringLiteral(
        " mode) m where wlh_mxlb.lbdm=wlh_xsbm.lbdm and sflb=wlh_xsbm.lbdm and (m.mode=1 or sfxm=mxxm) and yhm=? and "
        "wlh_xsbm.lbdm=?) aa "
        "left join wlh_hyjf j on aa.hyh=j.hyh and aa.jsrq=j.jfnd "
        "left join (select hyh,sum(jfje) yjf from wlh_hyjfmx where jflb=? group by hyh) bb "
        "on aa.hyh=bb.hyh group by aa.sfzh,aa.hyh,aa.jsrq,j.jfbz,j.jfje,bb.yjf order by seq");
    st.text(account).text(categoryCode).text(categoryCode);
    return st;
}

bool duesRowsFrom(DbRows& r, const QString& categoryCode, QList<DuesWindowRow>* rows)
{
    rows->clear();
    if (!r)
        return false;
    while (r.next()) {
        DuesWindowRow m{ReadMemberFeeAmounts(r)};
        m.Year = QString::number(r.toInt(QStringLiteral("jsrq")));
        m.Number = r.text(QStringLiteral("sfzh"));
        m.Category = categoryCode;
        m.Y = r.toFloat(QStringLiteral("yjf"));
        *rows << m;
    }
    return true;
}

}

DuesWindowRead ReadDuesWindow(const QString& categoryCode, const QString& account, bool withSyncCheck)
{
    QList<DbStatement> queries;
    if (withSyncCheck)
        queries << "select " + MemberSyncNeededSql(categoryCode, account) + " as needed";
    queries << CategoryFeeModeQuery(categoryCode)
            << duesRowsQuery(categoryCode, account,
                             DbStatement(QStringLiteral("(select sffs from wlh_hyxmsf where sflb=? limit 1)"))
                                 .text(categoryCode));
    std::vector<DbRows> r = DbSelectBatch(db(), queries);
    DuesWindowRead out;
    size_t i = 0;
    if (withSyncCheck) {
        // A check that could not be read syncs, as the window always did.
        DbRows& needed = r[i++];
        out.syncNeeded = !needed.ok() || needed.isEmpty() || needed.toInt(QStringLiteral("needed")) != 0;
    }
    out.feeMode = CategoryFeeModeFrom(r[i++]);
    DbRows& rows = r[i];
    if (out.feeMode == 1 || out.feeMode == 2)
        out.read = duesRowsFrom(rows, categoryCode, &out.rows);
    else
        out.read = true;   // nothing is charged: no rows
    return out;
}

PaymentUploadResult UploadPayments(const QList<DuesWindowRow>& rows, const QString& account,
                                   const QString& method, const QString& accountNumber)
{
    // One insert of every payment record, so that all take the same moment
    // (the server's now()), and the dues rows raised by them: one round trip.
    DbStatement payments(QStringLiteral("insert into wlh_hyjfmx (hyh,jfnd,jfrq,jfje,jfyhm,jflb,jfxm,jfbz,user1) "
                                        "values "));
    QList<DbStatement> dues;
    for (const DuesWindowRow& m : rows) {
        const double amount = m.ToPay();
        if (amount <= 0.0000001)
            continue;
        // Nine digits give back every float exactly; the server reads the
        // quoted amount as the same number in both statements.
        const QString money = QString::number(amount, 'g', 9);
        payments += QString(dues.isEmpty() ? "" : ",") + "(?,?,now(),?,?,?,?,?,?)";
        payments.text(m.hyh).text(m.Year).text(money).text(account).text(m.Category).text(m.Events)
            .text(method).text(accountNumber);
        dues << DbStatement(QStringLiteral("update wlh_hyjf set jfcs=jfcs+1,jfje=jfje+? where hyh=? and jfnd=?"))
                    .text(money).text(m.hyh).text(m.Year);
    }
    if (dues.isEmpty())
        return PaymentUploadResult::NothingToPay;
    return DbRunTransaction(db(), QList<DbStatement>{payments} + dues) ? PaymentUploadResult::Uploaded
                                                                       : PaymentUploadResult::Failed;
}

#include "registration/member_dues.h"

#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"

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

int CategoryFeeModeOf(const QString& categoryCode)
{
    DbRows r = DbSelect(db(), CategoryFeeModeQuery(categoryCode));
    return CategoryFeeModeFrom(r);
}

bool DuesWindowRows(const QString& categoryCode, const QString& account, int feeMode, QList<DuesWindowRow>* rows)
{
    rows->clear();
    if (feeMode != 1 && feeMode != 2)
        return true;
    const QString fee = feeMode == 1 ? QStringLiteral("max(aa.sfje)") : QStringLiteral("sum(aa.sfje)");
    const QString eventJoin = feeMode == 2 ? QStringLiteral(" and sfxm=mxxm") : QString();
    DbStatement st(
        "select aa.sfzh,aa.hyh,max(aa.xsxm) xsxm,max(aa.xb) xb,aa.jsrq,group_concat(aa.mxxm order by aa.mxxm) xm,"
        "ifnull(j.jfbz,0) jfbz,ifnull(j.jfje,0) jfje," + fee + " sfje,ifnull(bb.yjf,0) yjf,min(aa.user3) seq "
        "from (select wlh_xsbm.sfzh,wlh_xsbm.hyh,xsxm,xb,mxxm,sfje,user3,year(jsrq) as jsrq from wlh_xsbm,wlh_hyxmsf,"
        "wlh_mxlb where wlh_mxlb.lbdm=wlh_xsbm.lbdm and sflb=wlh_xsbm.lbdm" + eventJoin + " and yhm=? and "
        "wlh_xsbm.lbdm=?) aa "
        "left join wlh_hyjf j on aa.hyh=j.hyh and aa.jsrq=j.jfnd "
        "left join (select hyh,sum(jfje) yjf from wlh_hyjfmx where jflb=? group by hyh) bb "
        "on aa.hyh=bb.hyh group by aa.sfzh,aa.hyh,aa.jsrq,j.jfbz,j.jfje,bb.yjf order by seq");
    st.text(account).text(categoryCode).text(categoryCode);
    DbRows r = DbSelect(db(), st);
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

PaymentUploadResult UploadPayments(const QList<DuesWindowRow>& rows, const QString& account,
                                   const QString& method, const QString& accountNumber)
{
    const QDateTime now = DbSelect(db(), QStringLiteral("select now() as datetime")).toDateTime(
        QStringLiteral("datetime"));
    QList<DbStatement> statements;
    for (const DuesWindowRow& m : rows) {
        const double amount = m.ToPay();
        if (amount <= 0.0000001)
            continue;
        // Nine digits give back every float exactly; the server reads the
        // quoted amount as the same number in both statements.
        const QString money = QString::number(amount, 'g', 9);
        DbStatement payment(QStringLiteral("insert into wlh_hyjfmx (hyh,jfnd,jfrq,jfje,jfyhm,jflb,jfxm,jfbz,user1) "
                                           "values (?,?,?,?,?,?,?,?,?)"));
        payment.text(m.hyh).text(m.Year).date(now, 12).text(money).text(account).text(m.Category).text(m.Events)
            .text(method).text(accountNumber);
        DbStatement dues(QStringLiteral("update wlh_hyjf set jfcs=jfcs+1,jfje=jfje+? where hyh=? and jfnd=?"));
        dues.text(money).text(m.hyh).text(m.Year);
        statements << payment << dues;
    }
    if (statements.isEmpty())
        return PaymentUploadResult::NothingToPay;
    DbTransaction tx(db());
    if (!tx.begun())
        return PaymentUploadResult::Failed;
    for (const DbStatement& st : statements)
        if (!DbRun(db(), st))
            return PaymentUploadResult::Failed;
    return tx.commit() ? PaymentUploadResult::Uploaded : PaymentUploadResult::Failed;
}

#include "registration/member_dues.h"

#include "common/db/session.h"

namespace {

DbConn* db() { return Session::DbConnection; }
QString quoted(const QString& text) { return "'" + Q(text) + "'"; }

}

int MemberDuesFeeMode(const QString& categoryCode)
{
    DbRes* r = DbQuery(db(), "select distinct sffs from wlh_hyxmsf where sflb=" + quoted(categoryCode));
    const int mode = r && DbRowCount(r) > 0 ? DbInt(r, QStringLiteral("sffs")) : 0;
    DbFreeResult(r);
    return mode;
}

bool DuesWindowRows(const QString& categoryCode, const QString& account, int feeMode, QList<DuesWindowRow>* rows)
{
    rows->clear();
    if (feeMode != 1 && feeMode != 2)
        return true;
    const QString code = quoted(categoryCode);
    const QString fee = feeMode == 1 ? QStringLiteral("max(aa.sfje)") : QStringLiteral("sum(aa.sfje)");
    const QString eventJoin = feeMode == 2 ? QStringLiteral(" and sfxm=mxxm") : QString();
    DbRes* r = DbQuery(db(),
        "select aa.sfzh,aa.hyh,max(aa.xsxm) xsxm,max(aa.xb) xb,aa.jsrq,group_concat(aa.mxxm order by aa.mxxm) xm,"
        "ifnull(j.jfbz,0) jfbz,ifnull(j.jfje,0) jfje," + fee + " sfje,ifnull(bb.yjf,0) yjf,min(aa.user3) seq "
        "from (select wlh_xsbm.sfzh,wlh_xsbm.hyh,xsxm,xb,mxxm,sfje,user3,year(jsrq) as jsrq from wlh_xsbm,wlh_hyxmsf,"
        "wlh_mxlb where wlh_mxlb.lbdm=wlh_xsbm.lbdm and sflb=wlh_xsbm.lbdm" + eventJoin + " and yhm="
        + quoted(account) + " and wlh_xsbm.lbdm=" + code + ") aa "
        "left join wlh_hyjf j on aa.hyh=j.hyh and aa.jsrq=j.jfnd "
        "left join (select hyh,sum(jfje) yjf from wlh_hyjfmx where jflb=" + code + " group by hyh) bb "
        "on aa.hyh=bb.hyh group by aa.sfzh,aa.hyh,aa.jsrq,j.jfbz,j.jfje,bb.yjf order by seq");
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        DuesWindowRow m;
        m.Year = QString::number(DbInt(r, QStringLiteral("jsrq")));
        m.Number = DbText(r, QStringLiteral("sfzh"));
        m.hyh = DbText(r, QStringLiteral("hyh"));
        m.Name = DbText(r, QStringLiteral("xsxm"));
        m.Sex = DbText(r, QStringLiteral("xb"));
        m.Category = categoryCode;
        m.Events = DbText(r, QStringLiteral("xm"));
        m.S = DbFloat(r, QStringLiteral("jfbz"));
        m.P = DbFloat(r, QStringLiteral("jfje"));
        m.F = DbFloat(r, QStringLiteral("sfje"));
        m.Y = DbFloat(r, QStringLiteral("yjf"));
        *rows << m;
    }
    DbFreeResult(r);
    return true;
}

PaymentUploadResult UploadPayments(const QList<DuesWindowRow>& rows, const QString& account,
                                   const QString& method, const QString& accountNumber)
{
    QDateTime now;
    DbRes* t = DbQuery(db(), QStringLiteral("select now() as datetime"));
    if (t)
        now = DbDateTime(t, QStringLiteral("datetime"));
    DbFreeResult(t);
    QStringList statements;
    for (const DuesWindowRow& m : rows) {
        const double amount = m.ToPay();
        if (amount <= 0.0000001)
            continue;
        const QString money = QString::number(amount, 'g', 9);
        statements << "insert into wlh_hyjfmx (hyh,jfnd,jfrq,jfje,jfyhm,jflb,jfxm,jfbz,user1) values ("
                          + QStringList{quoted(m.hyh), quoted(m.Year), quoted(DbDateText(now, 12)), quoted(money),
                                        quoted(account), quoted(m.Category), quoted(m.Events), quoted(method),
                                        quoted(accountNumber)}.join(QLatin1Char(','))
                          + ")";
        statements << "update wlh_hyjf set jfcs=jfcs+1,jfje=jfje+" + money + " where hyh=" + quoted(m.hyh)
                          + " and jfnd=" + quoted(m.Year);
    }
    if (statements.isEmpty())
        return PaymentUploadResult::NothingToPay;
    if (!DbBegin(db()))
        return PaymentUploadResult::Failed;
    for (const QString& sql : statements)
        if (!DbExecute(db(), sql)) {
            DbRollback(db());
            return PaymentUploadResult::Failed;
        }
    if (!DbCommit(db())) {
        DbRollback(db());
        return PaymentUploadResult::Failed;
    }
    return PaymentUploadResult::Uploaded;
}

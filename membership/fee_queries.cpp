#include "membership/fee_queries.h"

#include "common/db/session.h"

namespace {

DbConn* db() { return Session::DbConnection; }

QString quoted(const QString& text) { return "'" + Q(text) + "'"; }

FeeStandard standardAt(DbRes* r)
{
    return FeeStandard{DbText(r, QStringLiteral("hyxz")), DbText(r, QStringLiteral("hylx")),
                       DbShowReal(DbFloat(r, QStringLiteral("hfbz"))), DbText(r, QStringLiteral("bztj"))};
}

// Runs `statements` in one transaction; false (everything undone) when one fails.
bool runTogether(const QStringList& statements)
{
    if (!DbBegin(db()))
        return false;
    for (const QString& sql : statements)
        if (!DbExecute(db(), sql)) {
            DbRollback(db());
            return false;
        }
    if (DbCommit(db()))
        return true;
    DbRollback(db());
    return false;
}

QString deleteFees(const QString& code) { return "delete from wlh_hyxmsf where sflb=" + quoted(code); }

}

QList<FeeStandard> FeeStandards()
{
    QList<FeeStandard> out;
    DbRes* r = DbQuery(db(), QStringLiteral("select hyxz,hylx,hfbz,bztj from wlh_hysfbz where 1=1"));
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << standardAt(r);
    }
    DbFreeResult(r);
    return out;
}

FeeStandard FeeStandardOf(const QString& hyxz, const QString& hylx)
{
    FeeStandard s;
    DbRes* r = DbQuery(db(), "select hyxz,hylx,hfbz,bztj from wlh_hysfbz where hyxz=" + quoted(hyxz)
                                 + " and hylx=" + quoted(hylx));
    if (r && DbRowCount(r) > 0)
        s = standardAt(r);
    DbFreeResult(r);
    return s;
}

bool FeeNumber(const QString& typed, QString* number)
{
    bool ok = false;
    *number = DbNumberText(typed.trimmed(), &ok);
    return ok;
}

bool UpdateFeeStandard(const QString& oldNature, const QString& oldType, const FeeStandard& s)
{
    QString fee;
    if (!FeeNumber(s.hfbz, &fee))
        return false;
    return DbExecute(db(), "update wlh_hysfbz set hyxz=" + quoted(s.hyxz) + ",hylx=" + quoted(s.hylx)
                               + ",hfbz=" + fee + ",bztj=" + quoted(s.bztj) + " where  hyxz=" + quoted(oldNature)
                               + " and hylx=" + quoted(oldType));
}

bool DeleteFeeStandard(const QString& hyxz, const QString& hylx)
{
    return DbExecute(db(), "delete from wlh_hysfbz where hyxz=" + quoted(hyxz) + " and hylx=" + quoted(hylx));
}

QList<CompetitionFeeLine> CompetitionFeeLines()
{
    QList<CompetitionFeeLine> out;
    DbRes* r = DbQuery(db(), QStringLiteral(
        "SELECT sflb, lbmc, GROUP_CONCAT( sfxm ORDER BY sfxm ) AS xm,sffs, max( sfje) sfje FROM wlh_hyxmsf,wlh_mxxm "
        "WHERE sflb = lbdm AND sfxm = mxxm and sffs=2  GROUP BY SFLB, lbmc union all SELECT sflb, lbmc,'',sffs,sfje "
        "from wlh_hyxmsf,wlh_mxlb  where sflb = lbdm and sffs=1 order by sflb"));
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        CompetitionFeeLine l;
        l.sflb = DbText(r, QStringLiteral("sflb"));
        l.lbmc = DbText(r, QStringLiteral("lbmc"));
        l.events = DbText(r, QStringLiteral("xm"));
        l.mode = DbInt(r, QStringLiteral("sffs")) == 1 ? QStringLiteral("1.按类别收费") : QStringLiteral("2.按项目收费");
        l.sfje = DbShowReal(DbFloat(r, QStringLiteral("sfje")));
        out << l;
    }
    DbFreeResult(r);
    return out;
}

bool DeleteCompetitionFees(const QString& categoryCode) { return DbExecute(db(), deleteFees(categoryCode)); }

QList<FeeCategory> FeeCategories()
{
    QList<FeeCategory> out;
    DbRes* r = DbQuery(db(), QStringLiteral("select lbdm,lbmc from wlh_mxlb where 1=1 "));
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << FeeCategory{DbText(r, QStringLiteral("lbdm")), DbText(r, QStringLiteral("lbmc"))};
    }
    DbFreeResult(r);
    return out;
}

QList<FeeEventRow> FeeEventRows(const QString& categoryCode)
{
    QList<FeeEventRow> out;
    DbRes* r = DbQuery(db(), "select mxxm,xmmc,sfxm,sfje from wlh_mxxm left join wlh_hyxmsf on lbdm=sflb and "
                             "mxxm=sfxm where lbdm=" + quoted(categoryCode) + " order by mxxm");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        FeeEventRow e;
        e.Code = DbText(r, QStringLiteral("mxxm"));
        e.Name = DbText(r, QStringLiteral("xmmc"));
        e.Charged = !DbText(r, QStringLiteral("sfxm")).isEmpty();
        if (e.Charged)
            e.Fee = DbShowReal(DbFloat(r, QStringLiteral("sfje")));
        out << e;
    }
    DbFreeResult(r);
    return out;
}

int CategoryFeeMode(const QString& categoryCode, QString* fee)
{
    fee->clear();
    DbRes* r = DbQuery(db(), "select sffs,max(sfje) as sfje from wlh_hyxmsf where sflb=" + quoted(categoryCode)
                                 + " group by sffs");
    int mode = 0;
    if (r && DbRowCount(r) > 0) {
        mode = DbInt(r, QStringLiteral("sffs"));
        *fee = DbShowReal(DbFloat(r, QStringLiteral("sfje")));
    }
    DbFreeResult(r);
    return mode;
}

FeeSaveResult SaveCategoryFee(const QString& categoryCode, const QString& fee)
{
    QString number;
    if (!FeeNumber(fee, &number))
        return FeeSaveResult::NotANumber;
    return runTogether({deleteFees(categoryCode),
                        "insert into wlh_hyxmsf (sflb,sffs,sfje) values (" + quoted(categoryCode) + ",1," + number + ")"})
               ? FeeSaveResult::Saved
               : FeeSaveResult::Failed;
}

FeeSaveResult SaveEventFees(const QString& categoryCode, const QList<QPair<QString, QString>>& eventFees)
{
    QStringList statements{deleteFees(categoryCode)};
    for (const auto& [event, fee] : eventFees) {
        QString number;
        if (!FeeNumber(fee, &number))
            return FeeSaveResult::NotANumber;
        statements << "insert into wlh_hyxmsf (sflb,sfxm,sffs,sfje) values (" + quoted(categoryCode) + ","
                          + quoted(event) + ",2," + number + ")";
    }
    if (!runTogether(statements))
        return FeeSaveResult::Failed;
    return eventFees.isEmpty() ? FeeSaveResult::Cleared : FeeSaveResult::Saved;
}

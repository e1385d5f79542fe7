/*
 * Reads and writes the two fee tables: standards are read whole or by the pair (hyxz, hylx), and
 * competition fees are listed, read per category and replaced. Each save of competition fees first
 * builds the category's delete and all its inserts, then hands them to runTogether, so a failed
 * statement leaves the old rows in place. Amounts leave the database as DbShowReal text and enter
 * through DbStatement::amount. A statement whose ok() is false after binding its amount is refused
 * before anything runs.
 */
#include "membership/fee_queries.h"

#include "common/db/db_lists.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/typed_text.h"

namespace {


// Maps one row of wlh_hysfbz, read with the four columns selected by FeeStandards and
// FeeStandardOf, to a FeeStandard; hfbz becomes its shown text through DbShowReal.
FeeStandard standardAt(const DbRows& r)
{
    return FeeStandard{r.text(QStringLiteral("hyxz")), r.text(QStringLiteral("hylx")),
                       DbShowReal(r.toFloat(QStringLiteral("hfbz"))), r.text(QStringLiteral("bztj"))};
}

// Runs `statements` in one transaction; false (everything undone) when one fails.
bool runTogether(DbConn* conn, const QList<DbStatement>& statements)
{
    // Each early return below skips commit(), so nothing of the list is committed unless every
    // statement ran.
    DbTransaction tx(conn);
    if (!tx.begun())
        return false;
    for (const DbStatement& st : statements)
        if (!DbRun(conn, st))
            return false;
    return tx.commit();
}

// Deletes every fee row of the category, of both sffs 1 and sffs 2. Both saves put it first in
// their transaction, so the inserts replace the old rows rather than add to them.
DbStatement deleteFees(const QString& code)
{
    DbStatement st("delete from wlh_hyxmsf where sflb=?");
    st.text(code);
    return st;
}

}

QList<FeeStandard> FeeStandards(DbConn* conn)
{
    QList<FeeStandard> out;
    DbRows r = DbSelect(conn, "select hyxz,hylx,hfbz,bztj from wlh_hysfbz where 1=1");
    // Rows come in the server's order; the statement has no order by.
    while (r.next())
        out << standardAt(r);
    return out;
}

FeeStandard FeeStandardOf(DbConn* conn, const QString& hyxz, const QString& hylx)
{
    DbStatement st("select hyxz,hylx,hfbz,bztj from wlh_hysfbz where hyxz=? and hylx=?");
    st.text(hyxz).text(hylx);
    DbRows r = DbSelect(conn, st);
    // No matching row gives a default FeeStandard whose hyxz is empty. When several rows match,
    // only the first one read is used.
    return r.next() ? standardAt(r) : FeeStandard{};
}

// *number is written with DbAmountText's result even when ok stays false, so only the return value
// says whether it is an amount.
bool FeeNumber(const QString& typed, QString* number)
{
    bool ok = false;
    *number = DbAmountText(typed, &ok);
    return ok;
}

QString FeeNotAnAmountMessage(const QString& caption)
{
    return caption + QStringLiteral("必须是不小于0的数字，") + AmountLimitText() + QStringLiteral("！");
}

bool UpdateFeeStandard(DbConn* conn, const QString& oldNature, const QString& oldType, const FeeStandard& s)
{
    DbStatement st("update wlh_hysfbz set hyxz=?,hylx=?,hfbz=?,bztj=? where hyxz=? and hylx=?");
    // Bind order follows the placeholders: the four new values, then the old pair of the where
    // clause. Because the where clause uses the old pair, the same statement also renames the
    // pair.
    st.text(s.hyxz).text(s.hylx).amount(s.hfbz).text(s.bztj).text(oldNature).text(oldType);
    return DbRun(conn, st);
}

bool DeleteFeeStandard(DbConn* conn, const QString& hyxz, const QString& hylx)
{
    DbStatement st("delete from wlh_hysfbz where hyxz=? and hylx=?");
    return DbRun(conn, st.text(hyxz).text(hylx));
}

QList<CompetitionFeeLine> CompetitionFeeLines(DbConn* conn)
{
    QList<CompetitionFeeLine> out;
    // Per-event rows (sffs=2) are grouped by category, with their event codes joined in code order
    // and the largest fee; the join to wlh_mxxm counts only events that exist. Per-category rows
    // (sffs=1) come one each with an empty event list. Example: A01 at 10 and A02 at 15 give
    // "A01,A02" and 15.
    DbRows r = DbSelect(conn, "SELECT sflb, lbmc, GROUP_CONCAT( sfxm ORDER BY sfxm ) AS xm,sffs, max( sfje) sfje FROM wlh_hyxmsf,wlh_mxxm "
        "WHERE sflb = lbdm AND sfxm = mxxm and sffs=2  GROUP BY SFLB, lbmc union all SELECT sflb, lbmc,'',sffs,sfje "
        "from wlh_hyxmsf,wlh_mxlb  where sflb = lbdm and sffs=1 order by sflb");
    while (r.next()) {
        CompetitionFeeLine l;
        l.sflb = r.text(QStringLiteral("sflb"));
        l.lbmc = r.text(QStringLiteral("lbmc"));
        l.events = r.text(QStringLiteral("xm"));
        // Any sffs other than 1 gets the per-event label.
        l.mode = r.toInt(QStringLiteral("sffs")) == 1 ? QStringLiteral("1.按类别收费") : QStringLiteral("2.按项目收费");
        l.sfje = DbShowReal(r.toFloat(QStringLiteral("sfje")));
        out << l;
    }
    return out;
}

// Runs as a single statement, outside runTogether.
bool DeleteCompetitionFees(DbConn* conn, const QString& categoryCode) { return DbRun(conn, deleteFees(categoryCode)); }

QList<FeeCategory> FeeCategories(DbConn* conn)
{
    QList<FeeCategory> out;
    for (const DbCodeName& c : DbCodeNames(conn, DbStatement("select lbdm,lbmc from wlh_mxlb where 1=1 "),
                                           QStringLiteral("lbdm"), QStringLiteral("lbmc")))
        out << FeeCategory{c.code, c.name};
    return out;
}

QList<FeeEventRow> FeeEventRows(DbConn* conn, const QString& categoryCode)
{
    QList<FeeEventRow> out;
    // The left join keeps every event of the category. An event without a fee row has no sfxm,
    // read as empty text, so Charged is false and Fee stays empty.
    DbStatement st("select mxxm,xmmc,sfxm,sfje from wlh_mxxm left join wlh_hyxmsf on lbdm=sflb and "
                                  "mxxm=sfxm where lbdm=? order by mxxm");
    DbRows r = DbSelect(conn, st.text(categoryCode));
    while (r.next()) {
        FeeEventRow e;
        e.Code = r.text(QStringLiteral("mxxm"));
        e.Name = r.text(QStringLiteral("xmmc"));
        e.Charged = !r.text(QStringLiteral("sfxm")).isEmpty();
        if (e.Charged)
            e.Fee = DbShowReal(r.toFloat(QStringLiteral("sfje")));
        out << e;
    }
    return out;
}

int CategoryFeeMode(DbConn* conn, const QString& categoryCode, QString* fee)
{
    fee->clear();
    // Grouping by sffs yields one row per mode present, and only the first row read is used.
    DbStatement st("select sffs,max(sfje) as sfje from wlh_hyxmsf where sflb=? group by sffs");
    DbRows r = DbSelect(conn, st.text(categoryCode));
    // A category without fee rows gives 0, with fee left cleared by the clear() above.
    if (!r.next())
        return 0;
    *fee = DbShowReal(r.toFloat(QStringLiteral("sfje")));
    return r.toInt(QStringLiteral("sffs"));
}

FeeSaveResult SaveCategoryFee(DbConn* conn, const QString& categoryCode, const QString& fee)
{
    // sffs is the literal 1 and sfxm is left out, so this is the one per-category row.
    DbStatement insert("insert into wlh_hyxmsf (sflb,sffs,sfje) values (?,1,?)");
    insert.text(categoryCode).amount(fee);
    // Checked before runTogether, so a refused amount writes nothing, not even the delete.
    if (!insert.ok())
        return FeeSaveResult::NotANumber;
    return runTogether(conn, {deleteFees(categoryCode), insert}) ? FeeSaveResult::Saved : FeeSaveResult::Failed;
}

FeeSaveResult SaveEventFees(DbConn* conn, const QString& categoryCode, const QList<QPair<QString, QString>>& eventFees,
                            int* refusedAt)
{
    // The delete heads the list, so the old rows go before any insert runs.
    QList<DbStatement> statements{deleteFees(categoryCode)};
    for (int i = 0; i < eventFees.size(); ++i) {
        DbStatement insert("insert into wlh_hyxmsf (sflb,sfxm,sffs,sfje) values (?,?,2,?)");
        insert.text(categoryCode).text(eventFees[i].first).amount(eventFees[i].second);
        // Stops at the first refused amount: the third pair gives refusedAt 2, and no statement
        // has run.
        if (!insert.ok()) {
            if (refusedAt)
                *refusedAt = i;
            return FeeSaveResult::NotANumber;
        }
        statements << insert;
    }
    if (!runTogether(conn, statements))
        return FeeSaveResult::Failed;
    // With an empty list only the delete runs, so the category is left without fee rows and
    // Cleared is returned.
    return eventFees.isEmpty() ? FeeSaveResult::Cleared : FeeSaveResult::Saved;
}

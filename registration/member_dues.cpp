#include "registration/member_dues.h"

#include "common/db/db_batch.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "registration/member_sync.h"

#include <QHash>
#include <QSet>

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
    return DbStatement("select distinct sffs from wlh_hyxmsf where sflb=?").text(categoryCode);
}

int CategoryFeeModeFrom(DbRows& rows)
{
    return rows.next() ? rows.toInt(QStringLiteral("sffs")) : 0;
}

namespace {

// Member numbers compare as the server's collation does: the final check
// character x and X are the same number.
QString memberKey(const QString& hyh) { return hyh.toUpper(); }

// The window's entries with the fee mode given by `mode`: a piece that is the
// mode's value (a subquery of the category's own mode, so that the rows come
// in the same read as the mode). One row per entry and fee row, with the
// member's dues of the category's year and his payments for the category,
// in entry order.
// Per category every entry finds the category's fee row; per event each
// entry the fee of its own event.
DbStatement duesRowsQuery(const QString& categoryCode, const QString& account, const DbStatement& mode)
{
    DbStatement st = "select aa.sfzh,aa.hyh,aa.xsxm,aa.xb,aa.jsrq,aa.mxxm,aa.sfje,"
        "ifnull(j.jfbz,0) jfbz,ifnull(j.jfje,0) jfje,ifnull(bb.yjf,0) yjf "
        "from (select wlh_xsbm.sfzh,wlh_xsbm.hyh,xsxm,xb,mxxm,sfje,user3,year(jsrq) as jsrq from wlh_xsbm,"
        "wlh_hyxmsf,wlh_mxlb,(select " + mode;
    st += " mode) m where wlh_mxlb.lbdm=wlh_xsbm.lbdm and sflb=wlh_xsbm.lbdm and (m.mode=1 or sfxm=mxxm) and yhm=? and "
        "wlh_xsbm.lbdm=?) aa "
        "left join wlh_hyjf j on aa.hyh=j.hyh and aa.jsrq=j.jfnd "
        "left join (select hyh,sum(jfje) yjf from wlh_hyjfmx where jflb=? group by hyh) bb "
        "on aa.hyh=bb.hyh order by aa.user3,aa.sfzh,aa.mxxm";
    st.text(account).text(categoryCode).text(categoryCode);
    return st;
}

// An event's fee as the entries found it: the sum of its fee rows.
struct EventFee {
    QString code;
    double fee = 0;
};
void addFee(QList<EventFee>* fees, const QString& code, double fee)
{
    for (EventFee& e : *fees)
        if (e.code.compare(code, Qt::CaseInsensitive) == 0) {
            e.fee += fee;
            return;
        }
    *fees << EventFee{code, fee};
}
QString joinedCodes(QList<EventFee> fees)
{
    std::stable_sort(fees.begin(), fees.end(), [](const EventFee& a, const EventFee& b) {
        return a.code.compare(b.code, Qt::CaseInsensitive) < 0;
    });
    QStringList codes;
    for (const EventFee& e : fees)
        codes << e.code;
    return codes.join(QLatin1Char(','));
}

// The entries read into one row per participant number (and member number),
// and the rows of one member number into one member: the first row pays, F
// over the events of them all, each event's fee once (fee mode 2) or the
// category's fee once (fee mode 1).
bool duesRowsFrom(DbRows& r, const QString& categoryCode, int feeMode, QList<DuesWindowRow>* rows)
{
    rows->clear();
    if (!r)
        return false;
    QList<QList<EventFee>> ownFees;     // per row
    QHash<QString, int> rowOf;          // participant and member number -> its row
    QHash<QString, int> payer;          // member number -> its first row
    QHash<int, QList<EventFee>> memberFees;
    QHash<int, double> categoryFee;     // fee mode 1: per paying row
    while (r.next()) {
        const QString number = r.text(QStringLiteral("sfzh")), hyh = r.text(QStringLiteral("hyh"));
        const QString key = number.toUpper() + QLatin1Char('\n') + memberKey(hyh);
        int at = rowOf.value(key, -1);
        if (at < 0) {
            DuesWindowRow m;
            m.hyh = hyh;
            m.Name = r.text(QStringLiteral("xsxm"));
            m.Sex = r.text(QStringLiteral("xb"));
            m.S = r.toFloat(QStringLiteral("jfbz"));
            m.P = r.toFloat(QStringLiteral("jfje"));
            m.Y = r.toFloat(QStringLiteral("yjf"));
            m.Year = QString::number(r.toInt(QStringLiteral("jsrq")));
            m.Number = number;
            m.Category = categoryCode;
            at = int(rows->size());
            rowOf.insert(key, at);
            *rows << m;
            ownFees << QList<EventFee>{};
            if (!hyh.isEmpty() && !payer.contains(memberKey(hyh)))
                payer.insert(memberKey(hyh), at);
        }
        const QString code = r.text(QStringLiteral("mxxm"));
        const double fee = r.toFloat(QStringLiteral("sfje"));
        addFee(&ownFees[at], code, fee);
        const int pays = hyh.isEmpty() ? at : payer.value(memberKey(hyh));
        categoryFee[pays] = std::max(categoryFee.value(pays), fee);
    }
    for (int i = 0; i < rows->size(); ++i) {
        DuesWindowRow& m = (*rows)[i];
        m.OwnEvents = joinedCodes(ownFees[i]);
        const int pays = m.hyh.isEmpty() ? i : payer.value(memberKey(m.hyh));
        if (pays != i) {
            m.PaidWith = (*rows)[pays].Number;
            m.Events = m.OwnEvents;
        }
        // An event entered under two participant numbers is charged once:
        // the fee the first of them found.
        QList<EventFee>& fees = memberFees[pays];
        for (const EventFee& e : ownFees[i]) {
            bool known = false;
            for (const EventFee& f : fees)
                known = known || f.code.compare(e.code, Qt::CaseInsensitive) == 0;
            if (!known)
                fees << e;
        }
    }
    for (int i = 0; i < rows->size(); ++i) {
        DuesWindowRow& m = (*rows)[i];
        if (!m.PaidWith.isEmpty())
            continue;
        const QList<EventFee>& fees = memberFees[i];
        m.Events = joinedCodes(fees);
        double sum = 0;
        for (const EventFee& e : fees)
            sum += e.fee;
        m.F = feeMode == 1 ? categoryFee.value(i) : sum;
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
                             DbStatement("(select sffs from wlh_hyxmsf where sflb=? limit 1)")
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
        out.read = duesRowsFrom(rows, categoryCode, out.feeMode, &out.rows);
    else
        out.read = true;   // nothing is charged: no rows
    return out;
}

namespace {

QString duesKey(const QString& hyh, const QString& year) { return memberKey(hyh) + QLatin1Char('/') + year; }

// "name（number）" of each row, joined as the messages list them.
QString namedRows(const QList<const DuesWindowRow*>& rows)
{
    QStringList names;
    for (const DuesWindowRow* m : rows)
        names << m->Name + QStringLiteral("（") + m->hyh + QStringLiteral("）");
    return names.join(QStringLiteral("、"));
}

// The dues row has room for `amount` beside what it holds paid (`paid`):
// never past the yearly standard, up to a cent for the rounding of reals.
#define ROOM_UNDER_STANDARD(paid, amount) paid "+" amount "<=jfbz+0.005"

// One run of the upload, from the transaction's start to its end. The first
// round trip begins the transaction, reads the members paid for in share
// mode and their dues rows for update, and sends the writes, each guarded by
// the same facts: a payment record and a dues raise only for a member whose
// member and dues rows stand, and whose dues row, as committed, has room
// for the amount under the yearly standard (another payment since the
// window read it may have used it up). A member delete locks the member's row first
// and then counts his payment records: it either came first and its member
// is gone here, or it waits until this upload has ended and then finds the
// records. What the writes changed is checked against what the reads found
// before the second round trip commits.
PaymentUpload uploadOnce(DbConn* conn, const QList<const DuesWindowRow*>& toPay, const QString& account,
                         const QString& method, const QString& accountNumber)
{
    PaymentUpload out;
    const DbStatement marks = DbMarks(int(toPay.size()));
    DbStatement members = "select hyh from wlh_hyb where hyh in (" + marks + ") lock in share mode";
    DbStatement dues = "select hyh,jfnd from wlh_hyjf where hyh in (" + marks + ") for update";
    // One insert of every payment record, so that all take the same moment
    // (the server's now()).
    DbStatement payments("insert into wlh_hyjfmx (hyh,jfnd,jfrq,jfje,jfyhm,jflb,jfxm,jfbz,user1) "
                         "select p.hyh,p.jfnd,now(),p.jfje,?,p.jflb,p.jfxm,?,? from (");
    payments.text(account).text(method).text(accountNumber);
    QList<DbStatement> raises;
    for (const DuesWindowRow* m : toPay) {
        // Nine digits give back every float exactly; the server reads the
        // quoted amount as the same number in both statements.
        const QString money = QString::number(m->ToPay(), 'g', 9);
        members.text(m->hyh);
        dues.text(m->hyh);
        payments += raises.isEmpty() ? DbStatement("select ? hyh,? jfnd,? jfje,? jflb,? jfxm")
                                     : DbStatement(" union all select ?,?,?,?,?");
        payments.text(m->hyh).integer(m->Year.toInt()).text(money).text(m->Category).text(m->Events);
        raises << DbStatement("update wlh_hyjf set jfcs=jfcs+1,jfje=jfje+? where hyh=? and jfnd=? and "
                              "exists (select * from wlh_hyb where hyh=?) and " ROOM_UNDER_STANDARD("jfje", "?"))
                      .text(money).text(m->hyh).integer(m->Year.toInt()).text(m->hyh).text(money);
    }
    payments += ") p where exists (select * from wlh_hyb b where b.hyh=p.hyh) and "
                "exists (select * from wlh_hyjf j where j.hyh=p.hyh and j.jfnd=p.jfnd and "
                ROOM_UNDER_STANDARD("j.jfje", "p.jfje") ")";

    DbBatchTransaction tx{conn};
    DbBatch b = DbRunBatch(conn, QList<DbStatement>{DbStatement("start transaction"), members, dues, payments} + raises);
    tx.begunBy(b);
    if (!b.allRan())
        return out;
    QSet<QString> standing, duesStanding;
    while (b.rows(1).next())
        standing.insert(memberKey(b.rows(1).text(QStringLiteral("hyh"))));
    while (b.rows(2).next())
        duesStanding.insert(duesKey(b.rows(2).text(QStringLiteral("hyh")),
                                    QString::number(b.rows(2).toInt(QStringLiteral("jfnd")))));
    QList<const DuesWindowRow*> membersGone, duesGone, unrecorded, overStandard;
    for (int i = 0; i < toPay.size(); ++i) {
        const DuesWindowRow* m = toPay[i];
        const bool stands = standing.contains(memberKey(m->hyh)) && duesStanding.contains(duesKey(m->hyh, m->Year));
        // A raise changes its dues row only for a member who stands, and
        // then unless the row has no room left; the payment record goes with it.
        const qint64 raised = b.affected(4 + i);
        if (raised != 0 && (raised != 1 || !stands))
            return out;
        const bool paid = raised == 1;
        // A member delete takes the dues rows with the member: a dues row
        // that stands alone belongs to a member whose row was never made.
        if (paid)
            ++out.paid;
        else if (stands)
            overStandard << m;
        else if (standing.contains(memberKey(m->hyh)))
            duesGone << m;
        else if (duesStanding.contains(duesKey(m->hyh, m->Year)))
            unrecorded << m;
        else
            membersGone << m;
    }
    if (b.affected(3) != out.paid)
        return out;
    out.membersGone = namedRows(membersGone);
    out.duesGone = namedRows(duesGone);
    out.unrecorded = namedRows(unrecorded);
    out.overStandard = namedRows(overStandard);
    if (out.paid == 0) {
        // Nothing written: the transaction is rolled back.
        out.outcome = PaymentUpload::Outcome::NonePaid;
        return out;
    }
    if (!DbRunBatch(conn, {DbStatement("commit")}).allRan())
        return out;
    tx.open = false;
    out.outcome = PaymentUpload::Outcome::Uploaded;
    return out;
}

}

PaymentUpload UploadPayments(DbConn* conn, const QList<DuesWindowRow>& rows, const QString& account,
                             const QString& method, const QString& accountNumber)
{
    // One payment per member number, whatever rows it has.
    QList<const DuesWindowRow*> toPay;
    QSet<QString> members;
    for (const DuesWindowRow& m : rows)
        if (m.ToPay() > 0.0000001 && !members.contains(memberKey(m.hyh))) {
            members.insert(memberKey(m.hyh));
            toPay << &m;
        }
    if (toPay.isEmpty())
        return PaymentUpload{PaymentUpload::Outcome::NothingToPay};
    PaymentUpload out;
    // Run again from its start when the server ended it for a lock conflict
    // (a deadlock with another write over the same members).
    DbRetryOnLockConflict(conn, [&] {
        out = uploadOnce(conn, toPay, account, method, accountNumber);
        return out.outcome != PaymentUpload::Outcome::Failed;
    });
    return out;
}

QString PaymentUploadMessage(const PaymentUpload& upload)
{
    switch (upload.outcome) {
    case PaymentUpload::Outcome::NothingToPay:
        return {};
    case PaymentUpload::Outcome::Failed:
        return QStringLiteral("上传失败，本次收费信息未保存！");
    case PaymentUpload::Outcome::Uploaded:
    case PaymentUpload::Outcome::NonePaid:
        break;
    }
    QStringList unpaid;
    if (!upload.membersGone.isEmpty())
        unpaid << QStringLiteral("以下会员已不存在，未缴费：") + upload.membersGone;
    if (!upload.unrecorded.isEmpty())
        unpaid << QStringLiteral("以下人员没有会员记录，未缴费：") + upload.unrecorded;
    if (!upload.duesGone.isEmpty())
        unpaid << QStringLiteral("以下会员的年度会费记录已不存在，未缴费：") + upload.duesGone;
    if (!upload.overStandard.isEmpty())
        unpaid << QStringLiteral("以下会员在本窗口打开后已有缴费，本次缴费将超过年度会费标准，未缴费（请重新打开本窗口）：")
                      + upload.overStandard;
    if (unpaid.isEmpty())
        return QStringLiteral("上传成功！");
    return QStringLiteral("已缴费%1人，").arg(upload.paid) + unpaid.join(QStringLiteral("；"));
}

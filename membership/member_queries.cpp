#include "membership/member_queries.h"

#include "common/db/db_guarded_delete.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/gbk_text.h"
#include "registration/entry_save.h"

#include <QSet>

namespace {


// The rows of a query, each made by `read` from the current row; none when
// the query fails.
template <typename Read>
auto rowsOf(DbConn* conn, const DbStatement& statement, Read read)
{
    QList<decltype(read(std::declval<const DbRows&>()))> out;
    DbRows r = DbSelect(conn, statement);
    while (r.next())
        out << read(r);
    return out;
}

// The values of a new member's row in the order hyh, hyxz (`nature`), sfzh
// (the number again), xm, xb, jg, dw, lxdh, dzyj, qq, zfb.
DbStatement& bindMember(DbStatement& st, const NewMember& m, const QString& nature)
{
    return st.text(m.hyh).text(nature).text(m.hyh).text(m.xm).text(m.xb).text(m.jg).text(m.dw).text(m.lxdh)
        .text(m.dzyj).text(m.qq).text(m.zfb);
}

// Member numbers compare as the server's collation does: the final check
// character x and X are the same number.
QString numberKey(const QString& hyh) { return hyh.toUpper(); }

}

QList<MemberUnit> MemberUnits(DbConn* conn, const MemberViewer& viewer)
{
    DbStatement st = "select distinct gzdw,yhm from wlh_hyb,wlh_yhb where "
                     + (viewer.SeesAll() ? DbStatement("1=1") : DbStatement("yhm=?")) + " and user3=yhm order by gzdw";
    if (!viewer.SeesAll())
        st.text(viewer.UserName);
    return rowsOf(conn, st, [](const DbRows& r) {
        return MemberUnit{r.text(QStringLiteral("gzdw")), r.text(QStringLiteral("yhm"))};
    });
}

bool ListMembers(DbConn* conn, const MemberUnitFilter& filter, const QString& search, QList<MemberRow>* rows)
{
    rows->clear();
    DbStatement st("select hyh,hyxz,xm,xb,jg,dw,lxdh,dzyj,qq,zfb,rhrq from wlh_hyb where ");
    st += filter.All ? DbStatement(" 1=1 ") : DbStatement(" user3=?");
    if (!search.isEmpty())
        st += DbStatement(" and (hyh=? or xm like ?") + kDbLikeEscape + ")";
    st += " order by user3 ";
    if (!filter.All)
        st.text(filter.Account);
    if (!search.isEmpty())
        st.text(search).text(DbLikeContains(search));
    DbRows r = DbSelect(conn, st);
    if (!r)
        return false;
    // The row's fields bear the names of their columns.
    auto text = [&r](const char* column) { return r.text(QLatin1String(column)); };
    while (r.next())
        *rows << MemberRow{text("hyh"), text("hyxz"), text("xm"),   text("xb"), text("jg"),
                           text("dw"),  text("lxdh"), text("dzyj"), text("qq"), text("zfb"),
                           DbShowDateTime(r.toDateTime(QStringLiteral("rhrq")))};
    return true;
}

QList<MemberDuesRow> MemberDues(DbConn* conn, const QString& hyh)
{
    DbStatement st("select wlh_hyjf.hyh,xm,jfnd,jfbz,jfcs,jfje from wlh_hyb,wlh_hyjf where "
                                  "wlh_hyb.hyh=wlh_hyjf.hyh and wlh_hyb.hyh=? order by jfnd desc");
    return rowsOf(conn, st.text(hyh), [](const DbRows& r) {
        return MemberDuesRow{QString::number(r.toInt(QStringLiteral("jfnd"))), r.text(QStringLiteral("hyh")),
                             r.text(QStringLiteral("xm")), DbShowReal(r.toFloat(QStringLiteral("jfbz"))),
                             QString::number(r.toInt(QStringLiteral("jfcs"))),
                             DbShowReal(r.toFloat(QStringLiteral("jfje")))};
    });
}

QList<MemberPaymentRow> MemberPayments(DbConn* conn, const QString& hyh)
{
    DbStatement st("select jfnd,wlh_hyjfmx.hyh,xm,jflb,jfxm,jfje,jfrq from wlh_hyjfmx,wlh_hyb where "
                                  "wlh_hyjfmx.hyh=wlh_hyb.hyh and wlh_hyjfmx.hyh=? order by jflb desc,jfrq desc");
    return rowsOf(conn, st.text(hyh), [](const DbRows& r) {
        return MemberPaymentRow{QString::number(r.toInt(QStringLiteral("jfnd"))), r.text(QStringLiteral("hyh")),
                                r.text(QStringLiteral("xm")), r.text(QStringLiteral("jflb")),
                                r.text(QStringLiteral("jfxm")), DbShowReal(r.toFloat(QStringLiteral("jfje"))),
                                DbDateText(r.toDateTime(QStringLiteral("jfrq")), 12)};
    });
}

QString CheckNewMember(DbConn* conn, const NewMember& m, int currentYear)
{
    if (!MemberNumberValid(m.hyh, currentYear))
        return QStringLiteral("会员号（身份证号）输入有误！");
    DbStatement st("select count(*) from wlh_hyb where hyh=?");
    if (DbSelect(conn, st.text(m.hyh)).textAt(0).toInt() > 0)
        return QStringLiteral("此会员号已存在！");
    if (m.xm.isEmpty() || m.dw.isEmpty() || m.lxdh.isEmpty() || m.xb.isEmpty())
        return QStringLiteral("带*必须完整输入！");
    return {};
}

bool InsertMember(DbConn* conn, const NewMember& m, const QDateTime& now, const QString& owner)
{
    DbStatement st("insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,jg,dw,lxdh,dzyj,QQ,zfb,rhrq,user3) values "
                                  "(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bindMember(st, m, QStringLiteral("个人会员")).date(now, 12).text(owner);
    return DbRun(conn, st);
}

MemberDeleteResult DeleteMemberRows(DbConn* conn, const QString& hyh)
{
    // A payment reads the member's row in share mode before it writes (see
    // UploadPayments): the member is locked for update first, so either the
    // payment has committed and its record is counted here, or it waits for
    // this delete and then finds the member gone. The count is a locking read
    // as well: it reads the payments as committed now, whatever wrote them.
    DbStatement member("select hyh from wlh_hyb where hyh=? for update");
    DbStatement payments("select count(*) from wlh_hyjfmx where hyh=? lock in share mode");
    auto passes = [](const DbRows& rows) -> std::optional<MemberDeleteResult> {
        if (rows.isEmpty())
            return MemberDeleteResult::Failed;
        if (rows.textAt(0).toInt() > 0)
            return MemberDeleteResult::HasPayments;
        return std::nullopt;
    };
    // The member and its dues go together or not at all.
    return DbGuardedDelete(conn, {member.text(hyh), payments.text(hyh)}, passes,
                           {DbStatement("delete from wlh_hyb where hyh=?").text(hyh),
                            DbStatement("delete from wlh_hyjf where hyh=?").text(hyh)},
                           MemberDeleteResult::Deleted, MemberDeleteResult::Failed);
}

bool MemberRecordTaken(const NewMember& record)
{
    return GbkByteLength(record.hyh) == 18 && !record.xm.isEmpty() && !record.xb.isEmpty();
}

namespace {

// The numbers of `numbers` that wlh_hyb holds, as numberKey; false when the
// query failed. `locking` reads them as committed now, whatever the
// transaction's snapshot holds.
bool recordedNumbers(DbConn* conn, const QStringList& numbers, QSet<QString>* recorded, bool locking = false)
{
    if (numbers.isEmpty())
        return true;
    DbStatement lookUp = "select hyh from wlh_hyb where hyh in (" + DbMarks(int(numbers.size())) + ")";
    if (locking)
        lookUp += " lock in share mode";
    for (const QString& hyh : numbers)
        lookUp.text(hyh);
    DbRows r = DbSelect(conn, lookUp);
    if (!r)
        return false;
    while (r.next())
        recorded->insert(numberKey(r.text(QStringLiteral("hyh"))));
    return true;
}

// One run of the import; *conflicted when the server ended its transaction
// for a lock conflict (nothing imported). `fate` is the whole import's, made
// before its first run.
MemberImportCount importOnce(DbConn* conn, const QList<NewMember>& records, const DbWriteFate& fate, bool* conflicted)
{
    MemberImportCount count;
    QStringList numbers;
    for (const NewMember& m : records)
        if (MemberRecordTaken(m))
            numbers << m.hyh;
    if (numbers.isEmpty())
        return count;

    // One look-up for the numbers already recorded instead of one per record.
    QSet<QString> recorded;
    if (!recordedNumbers(conn, numbers, &recorded)) {
        count.LinkBroken = DbLinkTrouble(conn);
        return count;
    }
    QList<const NewMember*> newMembers;
    for (const NewMember& m : records) {
        if (!MemberRecordTaken(m))
            continue;
        if (recorded.contains(numberKey(m.hyh))) {
            ++count.Present;   // existing members are never changed
            continue;
        }
        recorded.insert(numberKey(m.hyh));
        newMembers << &m;
    }
    if (newMembers.isEmpty())
        return count;

    DbTransaction tx(conn);
    if (!tx.begun()) {
        count.LinkBroken = true;
        return count;
    }
    DbInsertRows rows;
    rows.head = "insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,jg,dw,lxdh,dzyj,qq,zfb) values ";
    rows.columns = 11;
    rows.rowCount = int(newMembers.size());
    rows.bind = [&](DbStatement& st, int i) { bindMember(st, *newMembers[i], QStringLiteral("1")); };
    // Members another user recorded meanwhile (a second import of the same
    // sheet) make a statement refused on the key: they are read in one
    // statement and the other rows go again together.
    rows.presentNow = [&](const QList<int>& which, QList<int>* present) {
        QStringList numbers;
        for (const int i : which)
            numbers << newMembers[i]->hyh;
        QSet<QString> recordedNow;
        if (!recordedNumbers(conn, numbers, &recordedNow, true))
            return false;
        for (const int i : which)
            if (recordedNow.contains(numberKey(newMembers[i]->hyh)))
                *present << i;
        return true;
    };
    // A member the server refuses for a reason of its own (a text too long
    // for its column) is left out; the others go in.
    const DbInsertOutcome out = DbInsertInBatches(conn, rows, DbRefusedRow::Skip);
    if (out.linkBroken) {
        count.LinkBroken = true;
        return count;
    }
    if (out.lockConflict) {
        *conflicted = true;
        return MemberImportCount{};
    }
    // A row refused one by one may also be a member recorded meanwhile.
    QStringList refused;
    for (const int i : out.refused)
        refused << newMembers[i]->hyh;
    QSet<QString> recordedMeanwhile;
    DbWriteFailure why;
    if (!recordedNumbers(conn, refused, &recordedMeanwhile, true) && DbFailedRead(conn, &why)) {
        if (why == DbWriteFailure::LockConflict) {
            *conflicted = true;
            return MemberImportCount{};
        }
        count.LinkBroken = true;
        return count;
    }
    if (!tx.commit()) {
        // A commit refused because a deadlock ended the transaction stored nothing.
        why = DbFailedCommit(conn, fate);
        if (why == DbWriteFailure::LockConflict) {
            *conflicted = true;
            return MemberImportCount{};
        }
        count.FateUnknown = why == DbWriteFailure::FateUnknown;
        count.LinkBroken = !count.FateUnknown;
        count.Present = 0;
        return count;
    }
    count.Imported = out.stored;
    count.Present += int(out.present.size());
    for (const QString& hyh : refused)
        if (recordedMeanwhile.contains(numberKey(hyh)))
            ++count.Present;
    return count;
}

}

MemberImportCount ImportMemberRecords(DbConn* conn, const QList<NewMember>& records)
{
    // The import says itself what a broken link did. Run again from its
    // start when its transaction deadlocks with another over the members'
    // keys (another import of the same members).
    return DbRetryReportedWrite<MemberImportCount>(
        conn, [&](const DbWriteFate& fate, bool* conflicted) { return importOnce(conn, records, fate, conflicted); });
}

QString MemberImportMessage(const MemberImportCount& c)
{
    if (c.FateUnknown)
        return DbTroubleMessage(DbTrouble::Lost);
    if (c.LinkBroken)
        return QStringLiteral("与网站服务器的连接中断，没有导入任何会员。请稍后重新导入该文件。");
    if (c.Imported > 0 && c.Present > 0)
        return QStringLiteral("导入成功%1条，已在会员表中%2条！").arg(c.Imported).arg(c.Present);
    if (c.Imported > 0)
        return QStringLiteral("导入成功%1条").arg(c.Imported);
    if (c.Present > 0)
        return QStringLiteral("导入失败，已在会员表中%1条！").arg(c.Present);
    return QStringLiteral("导入失败");
}

#include "membership/member_queries.h"

#include "common/db/gbk_text.h"
#include "common/db/session.h"
#include "registration/entry_save.h"

#include <QSet>

namespace {

DbConn* db() { return Session::DbConnection; }

QString quoted(const QString& text) { return "'" + Q(text) + "'"; }

QString valueList(const QStringList& values)
{
    QStringList out;
    for (const QString& v : values)
        out << quoted(v);
    return "(" + out.join(QLatin1Char(',')) + ")";
}

// Member numbers compare as the server's collation does: the final check
// character x and X are the same number.
QString numberKey(const QString& hyh) { return hyh.toUpper(); }

}

QList<MemberUnit> MemberUnits(const MemberViewer& viewer)
{
    const QString condition = viewer.SeesAll() ? QStringLiteral(" 1=1 ")
                                               : " yhm=" + quoted(viewer.UserName);
    QList<MemberUnit> out;
    DbRes* r = DbQuery(db(), "select distinct gzdw,yhm from wlh_hyb,wlh_yhb where " + condition
                                 + " and user3=yhm order by gzdw");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << MemberUnit{DbText(r, QStringLiteral("gzdw")), DbText(r, QStringLiteral("yhm"))};
    }
    DbFreeResult(r);
    return out;
}

bool ListMembers(const MemberUnitFilter& filter, const QString& search, QList<MemberRow>* rows)
{
    rows->clear();
    QString sql = QStringLiteral("select hyh,hyxz,xm,xb,jg,dw,lxdh,dzyj,qq,zfb,rhrq from wlh_hyb where ");
    sql += filter.All ? QStringLiteral(" 1=1 ") : " user3=" + quoted(filter.Account);
    if (!search.isEmpty())
        sql += " and (hyh=" + quoted(search) + " or xm like '%" + Q(search) + "%')";
    sql += QStringLiteral(" order by user3 ");
    DbRes* r = DbQuery(db(), sql);
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        MemberRow m;
        m.hyh = DbText(r, QStringLiteral("hyh"));
        m.hyxz = DbText(r, QStringLiteral("hyxz"));
        m.xm = DbText(r, QStringLiteral("xm"));
        m.xb = DbText(r, QStringLiteral("xb"));
        m.jg = DbText(r, QStringLiteral("jg"));
        m.dw = DbText(r, QStringLiteral("dw"));
        m.lxdh = DbText(r, QStringLiteral("lxdh"));
        m.dzyj = DbText(r, QStringLiteral("dzyj"));
        m.qq = DbText(r, QStringLiteral("qq"));
        m.zfb = DbText(r, QStringLiteral("zfb"));
        m.rhrq = DbShowDateTime(DbDateTime(r, QStringLiteral("rhrq")));
        *rows << m;
    }
    DbFreeResult(r);
    return true;
}

QList<MemberDuesRow> MemberDues(const QString& hyh)
{
    QList<MemberDuesRow> out;
    DbRes* r = DbQuery(db(), "select wlh_hyjf.hyh,xm,jfnd,jfbz,jfcs,jfje from wlh_hyb,wlh_hyjf where "
                             "wlh_hyb.hyh=wlh_hyjf.hyh and wlh_hyb.hyh=" + quoted(hyh)
                                 + " order by jfnd desc");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        MemberDuesRow d;
        d.jfnd = QString::number(DbInt(r, QStringLiteral("jfnd")));
        d.hyh = DbText(r, QStringLiteral("hyh"));
        d.xm = DbText(r, QStringLiteral("xm"));
        d.jfbz = DbShowReal(DbFloat(r, QStringLiteral("jfbz")));
        d.jfcs = QString::number(DbInt(r, QStringLiteral("jfcs")));
        d.jfje = DbShowReal(DbFloat(r, QStringLiteral("jfje")));
        out << d;
    }
    DbFreeResult(r);
    return out;
}

QList<MemberPaymentRow> MemberPayments(const QString& hyh)
{
    QList<MemberPaymentRow> out;
    DbRes* r = DbQuery(db(), "select jfnd,wlh_hyjfmx.hyh,xm,jflb,jfxm,jfje,jfrq from wlh_hyjfmx,wlh_hyb where "
                             "wlh_hyjfmx.hyh=wlh_hyb.hyh and wlh_hyjfmx.hyh=" + quoted(hyh)
                                 + " order by jflb desc,jfrq desc");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        MemberPaymentRow p;
        p.jfnd = QString::number(DbInt(r, QStringLiteral("jfnd")));
        p.hyh = DbText(r, QStringLiteral("hyh"));
        p.xm = DbText(r, QStringLiteral("xm"));
        p.jflb = DbText(r, QStringLiteral("jflb"));
        p.jfxm = DbText(r, QStringLiteral("jfxm"));
        p.jfje = DbShowReal(DbFloat(r, QStringLiteral("jfje")));
        p.jfrq = DbDateText(DbDateTime(r, QStringLiteral("jfrq")), 12);
        out << p;
    }
    DbFreeResult(r);
    return out;
}

QString CheckNewMember(const NewMember& m, int currentYear)
{
    if (!MemberNumberValid(m.hyh, currentYear))
        return QStringLiteral("会员号（身份证号）输入有误！");
    DbRes* r = DbQuery(db(), "select count(*) from wlh_hyb where hyh=" + quoted(m.hyh));
    const int present = r ? DbTextAt(r, 0).toInt() : 0;
    DbFreeResult(r);
    if (present > 0)
        return QStringLiteral("此会员号已存在！");
    if (m.xm.isEmpty() || m.dw.isEmpty() || m.lxdh.isEmpty() || m.xb.isEmpty())
        return QStringLiteral("带*必须完整输入！");
    return {};
}

bool InsertMember(const NewMember& m, const QDateTime& now, const QString& owner)
{
    const QStringList values{m.hyh, QStringLiteral("个人会员"), m.hyh, m.xm, m.xb, m.jg, m.dw, m.lxdh,
                             m.dzyj, m.qq, m.zfb, DbDateText(now, 12), owner};
    return DbExecute(db(), "insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,jg,dw,lxdh,dzyj,QQ,zfb,rhrq,user3) values "
                               + valueList(values));
}

MemberDeleteResult DeleteMemberRows(const QString& hyh)
{
    DbRes* r = DbQuery(db(), "select count(*) from wlh_hyjfmx where hyh=" + quoted(hyh));
    if (!r)
        return MemberDeleteResult::Failed;
    const int payments = DbTextAt(r, 0).toInt();
    DbFreeResult(r);
    if (payments > 0)
        return MemberDeleteResult::HasPayments;
    // The member and its dues go together or not at all.
    if (!DbBegin(db()))
        return MemberDeleteResult::Failed;
    if (DbExecute(db(), "delete from wlh_hyb where hyh=" + quoted(hyh))
        && DbExecute(db(), "delete from wlh_hyjf where hyh=" + quoted(hyh)) && DbCommit(db()))
        return MemberDeleteResult::Deleted;
    DbRollback(db());
    return MemberDeleteResult::Failed;
}

bool MemberRecordTaken(const NewMember& record)
{
    return GbkByteLength(record.hyh) == 18 && !record.xm.isEmpty() && !record.xb.isEmpty();
}

MemberImportCount ImportMemberRecords(const QList<NewMember>& records)
{
    MemberImportCount count;
    QStringList numbers;
    for (const NewMember& m : records)
        if (MemberRecordTaken(m))
            numbers << quoted(m.hyh);
    if (numbers.isEmpty())
        return count;

    // One look-up for the numbers already recorded instead of one per record.
    QSet<QString> recorded;
    DbRes* r = DbQuery(db(), "select hyh from wlh_hyb where hyh in (" + numbers.join(QLatin1Char(',')) + ")");
    if (!r)
        return count;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        recorded.insert(numberKey(DbText(r, QStringLiteral("hyh"))));
    }
    DbFreeResult(r);

    for (const NewMember& m : records) {
        if (!MemberRecordTaken(m))
            continue;
        if (recorded.contains(numberKey(m.hyh))) {
            ++count.Present;   // existing members are never changed
            continue;
        }
        const QStringList values{m.hyh, QStringLiteral("1"), m.hyh, m.xm, m.xb, m.jg, m.dw, m.lxdh,
                                 m.dzyj, m.qq, m.zfb};
        if (DbExecute(db(), "insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,jg,dw,lxdh,dzyj,qq,zfb) values "
                                + valueList(values))) {
            ++count.Imported;
            recorded.insert(numberKey(m.hyh));
        }
    }
    return count;
}

QString MemberImportMessage(const MemberImportCount& c)
{
    if (c.Imported > 0 && c.Present > 0)
        return QStringLiteral("导入成功%1条，已在会员表中%2条！").arg(c.Imported).arg(c.Present);
    if (c.Imported > 0)
        return QStringLiteral("导入成功%1条").arg(c.Imported);
    if (c.Present > 0)
        return QStringLiteral("导入失败，已在会员表中%1条！").arg(c.Present);
    return QStringLiteral("导入失败");
}

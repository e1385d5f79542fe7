#include "membership/fee_query.h"

#include "common/db/session.h"

namespace {

DbConn* db() { return Session::DbConnection; }
QString quoted(const QString& text) { return "'" + Q(text) + "'"; }

}

QList<FeeQueryCategory> FeeQueryCategories(const FeeQueryViewer& viewer)
{
    const QString sql = viewer.UserType == QLatin1String("1")
        ? QStringLiteral("select lbdm,lbmc from wlh_mxlb where sfqy='Y' and hyz='Y' order by scrq,lbdm")
        : QStringLiteral("select lbdm,lbmc from wlh_mxlb where hyz='Y' order by scrq,lbdm");
    QList<FeeQueryCategory> out;
    DbRes* r = DbQuery(db(), sql);
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << FeeQueryCategory{DbText(r, QStringLiteral("lbdm")), DbText(r, QStringLiteral("lbmc"))};
    }
    DbFreeResult(r);
    return out;
}

QStringList FeeQueryDesignatedUnits(const QString& categoryCode)
{
    QStringList out;
    DbRes* r = DbQuery(db(), "select distinct dddw from wlh_bmxxb where wlh_bmxxb.mxlb=" + quoted(categoryCode)
                                 + " order by dddw");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbText(r, QStringLiteral("dddw"));
    }
    DbFreeResult(r);
    return out;
}

int CategoryFeeModeOf(const QString& categoryCode)
{
    DbRes* r = DbQuery(db(), "select sffs from wlh_hyxmsf where sflb=" + quoted(categoryCode));
    const int mode = r && DbRowCount(r) > 0 ? DbInt(r, QStringLiteral("sffs")) : 0;
    DbFreeResult(r);
    return mode;
}

bool FeeQueryMembers(const QString& categoryCode, int feeMode, const QString& designatedUnit,
                     QList<FeeQueryMember>* members)
{
    members->clear();
    const QString code = quoted(categoryCode);
    // Per category every entry finds the category's one fee row; per event
    // each entry finds the fee of its own event, if it has one.
    const QString feeJoin = feeMode == 1 ? QStringLiteral("sflb=lbdm") : QStringLiteral("sflb=lbdm and sfxm=mxxm");
    const QString feeSum = feeMode == 1 ? QStringLiteral("ifnull(max(sfje),0)") : QStringLiteral("ifnull(sum(sfje),0)");
    QString sql =
        "select e.yhm,e.hyh,e.xsxm,e.xb,e.zb ezb,e.events,e.fee,ifnull(j.jfbz,0) jfbz,ifnull(j.jfje,0) jfje1,"
        "ifnull(h.jfje,0) jfje2,b.xx,b.xxdz,b.lxdh,b.mxlb,b.zb,b.csrs,b.user6,b.dddw,b.ldxm,b.lddh,b.jlxm,b.jldh "
        "from (select yhm,hyh,max(xsxm) xsxm,max(xb) xb,max(zb) zb,min(wlh_xsbm.user3) seq,"
        "group_concat(distinct mxxm order by mxxm) events," + feeSum + " fee from wlh_xsbm left join wlh_hyxmsf on "
        + feeJoin + " where lbdm=" + code + " and hyh<>'' group by yhm,hyh) e "
        "join wlh_bmxxb b on b.yhm=e.yhm and b.mxlb=" + code + " "
        "left join wlh_hyjf j on j.hyh=e.hyh and j.jfnd=(select year(jsrq) from wlh_mxlb where lbdm=" + code + ") "
        "left join (select hyh,jfnd,sum(jfje) jfje from wlh_hyjfmx where jflb=" + code + " group by hyh,jfnd) h "
        "on h.hyh=e.hyh and h.jfnd=j.jfnd";
    if (!designatedUnit.isEmpty())
        sql += " where b.dddw=" + quoted(designatedUnit);
    sql += QStringLiteral(" order by e.yhm,e.seq");
    DbRes* r = DbQuery(db(), sql);
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        FeeQueryMember m;
        m.Account = DbText(r, QStringLiteral("yhm"));
        m.School = DbText(r, QStringLiteral("xx"));
        m.Address = DbText(r, QStringLiteral("xxdz"));
        m.Phone = DbText(r, QStringLiteral("lxdh"));
        m.Category = DbText(r, QStringLiteral("mxlb"));
        m.DesignatedUnit = DbText(r, QStringLiteral("dddw"));
        m.Leader = DbText(r, QStringLiteral("ldxm"));
        m.LeaderPhone = DbText(r, QStringLiteral("lddh"));
        m.Coach = DbText(r, QStringLiteral("jlxm"));
        m.CoachPhone = DbText(r, QStringLiteral("jldh"));
        m.TeamGroup = DbInt(r, QStringLiteral("zb"));
        m.Csrs = DbInt(r, QStringLiteral("csrs"));
        m.User6 = DbInt(r, QStringLiteral("user6"));
        m.hyh = DbText(r, QStringLiteral("hyh"));
        m.Name = DbText(r, QStringLiteral("xsxm"));
        m.Sex = DbText(r, QStringLiteral("xb"));
        m.Events = DbText(r, QStringLiteral("events"));
        m.Group = DbInt(r, QStringLiteral("ezb"));
        m.S = DbFloat(r, QStringLiteral("jfbz"));
        m.P = DbFloat(r, QStringLiteral("jfje1"));
        m.H = DbFloat(r, QStringLiteral("jfje2"));
        m.F = DbFloat(r, QStringLiteral("fee"));
        *members << m;
    }
    DbFreeResult(r);
    return true;
}

QList<TeamFeeLine> TeamFeeLines(const QList<FeeQueryMember>& members)
{
    QList<TeamFeeLine> out;
    for (const FeeQueryMember& m : members) {
        if (out.isEmpty() || out.last().Team.Account != m.Account)
            out << TeamFeeLine{m, 0, 0};
        out.last().Due += m.TeamDue();
        out.last().Paid += m.H;
    }
    return out;
}

#include "session/personal_queries.h"

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/groups/groups.h"

namespace {
DbConn* conn() { return Session::DbConnection; }
}

bool ReadOwnAccount(const QString& user, OwnAccount* out)
{
    *out = OwnAccount();
    DbRes* r = DbQuery(conn(), "select yhm,xm,gzdw,dwdz,dwdh,lxdh,dzyj,qq,bz,sqrq,dlrq from wlh_yhb where yhm='"
                                   + Q(user) + "'");
    if (!r)
        return false;
    const bool found = DbRowCount(r) > 0;
    DbReadField(r, "yhm", out->name);
    DbReadField(r, "xm", out->personName);
    DbReadField(r, "gzdw", out->workUnit);
    DbReadField(r, "dwdz", out->unitAddress);
    DbReadField(r, "dwdh", out->unitPhone);
    DbReadField(r, "lxdh", out->phone);
    DbReadField(r, "dzyj", out->email);
    DbReadField(r, "qq", out->qq);
    DbReadField(r, "bz", out->remark);
    DbReadField(r, "sqrq", out->applied);
    DbReadField(r, "dlrq", out->lastLogin);
    DbFreeResult(r);
    return found;
}

bool WriteOwnAccount(const QString& user, const OwnAccount& d, const QString& newPassword)
{
    QString assignments;
    if (!newPassword.isEmpty()) {
        const QString hash = PasswordHash(newPassword);
        if (hash.isEmpty())
            return false;
        assignments = "mm='" + Q(hash) + "',";
    }
    assignments += "xm='" + Q(d.personName) + "',gzdw='" + Q(d.workUnit) + "',dwdz='" + Q(d.unitAddress)
                   + "',dwdh='" + Q(d.unitPhone) + "',lxdh='" + Q(d.phone) + "',dzyj='" + Q(d.email)
                   + "',qq='" + Q(d.qq) + "',bz='" + Q(d.remark) + "'";
    return DbUpdateRows(conn(), "wlh_yhb", assignments, "yhm='" + Q(user) + "'");
}

QList<DbCodeName> RegisteredCategories(const QString& user)
{
    return DbCodeNames(conn(),
                       "select lbdm,lbmc from wlh_bmxxb,wlh_mxlb where wlh_bmxxb.mxlb=wlh_mxlb.lbdm and "
                       "sfqy='Y' AND yhm='" + Q(user) + "'",
                       "lbdm", "lbmc");
}

bool ReadChosenDesignatedUnit(const QString& user, const QString& categoryCode, ChosenDesignatedUnit* out)
{
    *out = ChosenDesignatedUnit();
    DbRes* r = DbQuery(conn(),
                       "select dwmc,dwdz,xxfz,xxdh,jsfz,jsdh,xxjj,szqy,jsgg,jsrq,jsbmjz from "
                       "wlh_bmxxb,wlh_mxjsdw,wlh_dddw where wlh_bmxxb.mxlb=wlh_mxjsdw.mxlb and "
                       "wlh_bmxxb.dddw=wlh_mxjsdw.dddw and wlh_mxjsdw.dddw=wlh_dddw.dwmc and wlh_bmxxb.mxlb='"
                           + Q(categoryCode) + "' AND wlh_bmxxb.yhm='" + Q(user) + "'");
    if (!r)
        return false;
    const bool found = DbRowCount(r) > 0;
    DbReadField(r, "dwmc", out->name);
    DbReadField(r, "dwdz", out->address);
    DbReadField(r, "xxfz", out->head);
    DbReadField(r, "xxdh", out->headPhone);
    DbReadField(r, "jsfz", out->contestHead);
    DbReadField(r, "jsdh", out->contestPhone);
    DbReadField(r, "xxjj", out->intro);
    DbReadField(r, "szqy", out->region);
    DbReadField(r, "jsgg", out->notice);
    DbReadField(r, "jsrq", out->date);
    DbReadField(r, "jsbmjz", out->deadline);
    DbFreeResult(r);
    return found;
}

bool ReadTeamSummary(const QString& user, const QString& categoryCode, QList<TeamSummaryRow>* out)
{
    out->clear();
    DbRes* r = DbQuery(
        conn(),
        "SELECT wlh_bmxxb.xx xx,wlh_bmxxb.zb zb,wlh_bmxxb.lxdh lxdh,wlh_bmxxb.ldxm ldxm,wlh_bmxxb.lddh lddh,"
        "wlh_bmxxb.jlxm jlxm,wlh_bmxxb.jldh jldh,wlh_bmxxb.csrs csrs,count(*) csrx FROM wlh_bmxxb,wlh_xsbm "
        "WHERE wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.zb=wlh_xsbm.zb and  mxlb='"
            + Q(categoryCode) + "' and wlh_bmxxb.yhm='" + Q(user)
            + "' GROUP BY wlh_bmxxb.xx,wlh_bmxxb.zb,wlh_bmxxb.lxdh,wlh_bmxxb.ldxm,wlh_bmxxb.lddh,wlh_bmxxb.jlxm,"
              "wlh_bmxxb.jldh,wlh_bmxxb.csrs order by wlh_bmxxb.zb");
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        TeamSummaryRow row;
        row.unit = DbText(r, "xx");
        row.group = GroupNameOfCode(DbText(r, "zb"));
        row.phone = DbText(r, "lxdh");
        row.leader = DbText(r, "ldxm");
        row.leaderPhone = DbText(r, "lddh");
        row.coach = DbText(r, "jlxm");
        row.coachPhone = DbText(r, "jldh");
        row.athletes = DbInt(r, "csrs");
        row.entries = DbInt(r, "csrx");
        out->append(row);
    }
    DbFreeResult(r);
    return true;
}

QString GroupNameOfCode(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    const QString name = ok ? GroupCodeNames(n) : QString();
    return name.isEmpty() ? code : name;
}

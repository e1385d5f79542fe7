/*
 * Reads and writes the rows behind the personal page through the connection it is given: the
 * user's own account row, the enabled categories he is registered in, the designated unit a
 * registration chose and a per-team entry summary. Each read binds its values in the order of its
 * placeholders. The summary turns stored group codes into names through GroupNameOfCode.
 */
#include "session/personal_queries.h"

#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"
#include "common/db/passwords.h"
#include "common/groups/groups.h"

bool WriteOwnAccount(DbConn* conn, const QString& user, const AccountRecord& d, const QString& newPassword)
{
    // The hash is made before anything is written, so a failing hash returns false with no update
    // sent.
    QString hash;
    if (!newPassword.isEmpty()) {
        hash = PasswordHash(newPassword);
        if (hash.isEmpty())
            return false;
    }
    DbAssignments set;
    // Without a new password the mm column is left out of the assignments, so the stored hash
    // stays as it is.
    if (!hash.isEmpty())
        set.text("mm", hash);
    set.text("xm", d.PersonName).text("gzdw", d.Unit).text("dwdz", d.UnitAddress).text("dwdh", d.UnitPhone);
    set.text("lxdh", d.Phone).text("dzyj", d.Email).text("qq", d.Qq).text("bz", d.Remark);
    return DbUpdateRows(conn, "wlh_yhb", set, DbStatement("yhm=?").text(user));
}

QList<DbCodeName> RegisteredCategories(DbConn* conn, const QString& user)
{
    // There is no DISTINCT, so a category appears once for each matching registration row of the
    // user.
    DbStatement query("select lbdm,lbmc from wlh_bmxxb,wlh_mxlb where wlh_bmxxb.mxlb=wlh_mxlb.lbdm "
                                     "and sfqy='Y' AND yhm=?");
    query.text(user);
    return DbCodeNames(conn, query, QStringLiteral("lbdm"), QStringLiteral("lbmc"));
}

bool ReadChosenDesignatedUnit(DbConn* conn, const QString& user, const QString& categoryCode, ChosenDesignatedUnit* out)
{
    const DbRows r = DbSelect(
        conn, DbStatement("select dwmc,dwdz,xxfz,xxdh,jsfz,jsdh,xxjj,szqy,sfcy,jsgg,jsrq,jsbmjz,xxcjlr "
                                           "from wlh_bmxxb,wlh_mxjsdw,wlh_dddw where wlh_bmxxb.mxlb=wlh_mxjsdw.mxlb and "
                                           "wlh_bmxxb.dddw=wlh_mxjsdw.dddw and wlh_mxjsdw.dddw=wlh_dddw.dwmc and "
                                           "wlh_bmxxb.mxlb=? AND wlh_bmxxb.yhm=?")
                    .text(categoryCode)
                    .text(user));
    // out is assigned whether or not a row came back; only the return value tells a found unit
    // from none.
    out->unit = DesignatedUnitFromRow(r);
    out->category = UnitCategorySettingsFromRow(r);
    return !r.isEmpty();
}

bool ReadTeamSummary(DbConn* conn, const QString& user, const QString& categoryCode, QList<TeamSummaryRow>* out)
{
    out->clear();
    // The inner join with wlh_xsbm and count(*) give each team its number of entry rows: a team
    // with three matching wlh_xsbm rows gets entries 3, and a team with none is not listed at all.
    DbRows r = DbSelect(
        conn,
        DbStatement(
            "SELECT wlh_bmxxb.xx xx,wlh_bmxxb.zb zb,wlh_bmxxb.lxdh lxdh,wlh_bmxxb.ldxm ldxm,"
                           "wlh_bmxxb.lddh lddh,wlh_bmxxb.jlxm jlxm,wlh_bmxxb.jldh jldh,wlh_bmxxb.csrs csrs,count(*) csrx "
                           "FROM wlh_bmxxb,wlh_xsbm WHERE wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm "
                           "and wlh_bmxxb.zb=wlh_xsbm.zb and  mxlb=? and wlh_bmxxb.yhm=? GROUP BY wlh_bmxxb.xx,"
                           "wlh_bmxxb.zb,wlh_bmxxb.lxdh,wlh_bmxxb.ldxm,wlh_bmxxb.lddh,wlh_bmxxb.jlxm,wlh_bmxxb.jldh,"
                           "wlh_bmxxb.csrs order by wlh_bmxxb.zb")
            .text(categoryCode)
            .text(user));
    // out was cleared first, so a failed query leaves it empty.
    if (!r)
        return false;
    while (r.next()) {
        TeamSummaryRow row;
        row.unit = r.text(QStringLiteral("xx"));
        row.group = GroupNameOfCode(r.text(QStringLiteral("zb")));
        row.phone = r.text(QStringLiteral("lxdh"));
        row.leader = r.text(QStringLiteral("ldxm"));
        row.leaderPhone = r.text(QStringLiteral("lddh"));
        row.coach = r.text(QStringLiteral("jlxm"));
        row.coachPhone = r.text(QStringLiteral("jldh"));
        row.athletes = r.toInt(QStringLiteral("csrs"));
        row.entries = r.toInt(QStringLiteral("csrx"));
        out->append(row);
    }
    return true;
}

QString GroupNameOfCode(const QString& code)
{
    bool ok = false;
    // Surrounding blanks are ignored for the number, so " 2 " is looked up as 2. Text that is no
    // integer, or a number GroupCodeNames gives no name for, comes back exactly as passed, blanks
    // included.
    const int n = code.trimmed().toInt(&ok);
    const QString name = ok ? GroupCodeNames(n) : QString();
    return name.isEmpty() ? code : name;
}

/*
 * Builds one statement that lists a category's entered members with their fees and dues, and maps
 * its rows to FeeQueryMember. FeeQueryMembers runs it with a bound fee mode. ReadFeeQueryCategory
 * batches it after the category's fee-mode query, and optionally the designated-unit list, and
 * lets the server choose the mode. TeamFeeLines folds the resulting list into one line per team
 * account, which works only because the statement sorts by account.
 */
#include "membership/fee_query.h"

#include "common/competition/code_name_lists.h"
#include "common/db/db_lists.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"

namespace {

// Every query here goes through the session's shared connection.
DbConn* db() { return Session::DbConnection; }

}

QList<FeeQueryCategory> FeeQueryCategories(const FeeQueryViewer& viewer)
{
    // Only UserType "1" limits the list to enabled categories; membershipOnly is set for every
    // viewer.
    const CategoryListChoice choice{.enabledOnly = viewer.UserType == QLatin1String("1"), .membershipOnly = true};
    QList<FeeQueryCategory> out;
    for (const DbCodeName& c : ReadCategoryCodeNames(db(), choice))
        out << FeeQueryCategory{c.code, c.name};
    return out;
}

namespace {

DbStatement designatedUnitsQuery(const QString& categoryCode)
{
    // The distinct designated units of the category's team registrations, sorted, which fill the
    // unit combo.
    return DbStatement("select distinct dddw from wlh_bmxxb where wlh_bmxxb.mxlb=? order by dddw")
        .text(categoryCode);
}

// The members' query with the fee mode given by `mode`: a piece that is the
// mode's value (a bound number, or a subquery of the category's own mode).
// Per category every entry finds the category's one fee row; per event each
// entry finds the fee of its own event, if it has one.
DbStatement membersQuery(const QString& categoryCode, const DbStatement& mode, const QString& designatedUnit)
{
    // The inner select groups wlh_xsbm entries by account and member number. In mode 1 fee is the
    // largest sfje (the category's one row); otherwise it is the sum over the matched events, so
    // events at 10 and 15 give 25. mode's text comes before the other placeholders, so its values
    // are bound ahead of the four below.
    DbStatement st = "select e.yhm,e.hyh,e.xsxm,e.xb,e.zb ezb,e.events xm,e.fee sfje,ifnull(j.jfbz,0) jfbz,ifnull(j.jfje,0) jfje,"
        "ifnull(h.jfje,0) jfje2,b.xx,b.xxdz,b.lxdh,b.mxlb,b.zb,b.csrs,b.user6,b.dddw,b.ldxm,b.lddh,b.jlxm,b.jldh "
        "from (select yhm,hyh,max(xsxm) xsxm,max(xb) xb,max(zb) zb,min(wlh_xsbm.user3) seq,"
        "group_concat(distinct mxxm order by mxxm) events,"
        "case when m.mode=1 then ifnull(max(sfje),0) else ifnull(sum(sfje),0) end fee "
        "from wlh_xsbm join (select " + mode;
    // With mode 1 every entry matches the category's row; otherwise only the row of the entry's
    // own event matches. hyh<>'' drops entries without a member number.
    st += " mode) m left join wlh_hyxmsf on sflb=lbdm and (m.mode=1 or sfxm=mxxm) "
        "where lbdm=? and hyh<>'' group by yhm,hyh) e "
        "join wlh_bmxxb b on b.yhm=e.yhm and b.mxlb=? "
        "left join wlh_hyjf j on j.hyh=e.hyh and j.jfnd=(select year(jsrq) from wlh_mxlb where lbdm=?) "
        "left join (select hyh,jfnd,sum(jfje) jfje from wlh_hyjfmx where jflb=? group by hyh,jfnd) h "
        "on h.hyh=e.hyh and h.jfnd=j.jfnd";
    // The four binds, in text order, are: the entries' lbdm, the registration's mxlb, the category
    // whose jsrq year picks the dues year, and the payments' jflb.
    st.text(categoryCode).text(categoryCode).text(categoryCode).text(categoryCode);
    // An empty designatedUnit adds no filter, so every unit is listed.
    if (!designatedUnit.isEmpty()) {
        st += " where b.dddw=?";
        st.text(designatedUnit);
    }
    // Sorting by account and then by the earliest user3 keeps each team's members together, which
    // TeamFeeLines depends on.
    st += " order by e.yhm,e.seq";
    return st;
}

bool membersFrom(DbRows& r, QList<FeeQueryMember>* members)
{
    members->clear();
    // When the select failed, members is left empty and false is returned.
    if (!r)
        return false;
    members->reserve(int(r.count()));
    while (r.next()) {
        // The base amounts come from ReadMemberFeeAmounts. H is jfje2, the sum of this category's
        // payments in the dues year, and 0 when there are none.
        FeeQueryMember m{ReadMemberFeeAmounts(r)};
        m.Account = r.text(QStringLiteral("yhm"));
        m.School = r.text(QStringLiteral("xx"));
        m.Address = r.text(QStringLiteral("xxdz"));
        m.Phone = r.text(QStringLiteral("lxdh"));
        m.Category = r.text(QStringLiteral("mxlb"));
        m.DesignatedUnit = r.text(QStringLiteral("dddw"));
        m.Leader = r.text(QStringLiteral("ldxm"));
        m.LeaderPhone = r.text(QStringLiteral("lddh"));
        m.Coach = r.text(QStringLiteral("jlxm"));
        m.CoachPhone = r.text(QStringLiteral("jldh"));
        m.TeamGroup = r.toInt(QStringLiteral("zb"));
        m.Csrs = r.toInt(QStringLiteral("csrs"));
        m.User6 = r.toInt(QStringLiteral("user6"));
        m.Group = r.toInt(QStringLiteral("ezb"));
        m.H = r.toFloat(QStringLiteral("jfje2"));
        *members << m;
    }
    return true;
}

}

bool FeeQueryMembers(const QString& categoryCode, int feeMode, const QString& designatedUnit,
                     QList<FeeQueryMember>* members)
{
    // Here the mode is a plain bound number rather than the server's coalesce.
    DbRows r = DbSelect(db(), membersQuery(categoryCode, DbStatement("?").integer(feeMode),
                                           designatedUnit));
    return membersFrom(r, members);
}

FeeQueryCategoryRead ReadFeeQueryCategory(const QString& categoryCode, int lastFeeMode, bool withDesignatedUnits,
                                          const QString& designatedUnit)
{
    // The members' fee mode is the category's own, or the last one when the
    // category has no fee rows, decided on the server in the same statement.
    const DbStatement mode =
        DbStatement("coalesce((select sffs from wlh_hyxmsf where sflb=? limit 1),?)")
            .text(categoryCode)
            .integer(lastFeeMode);
    // Batch order fixes the indexes: r[0] holds the fee mode, r[1] the units only when asked for,
    // and the members always come last, hence r.back().
    QList<DbStatement> queries{CategoryFeeModeQuery(categoryCode)};
    if (withDesignatedUnits)
        queries << designatedUnitsQuery(categoryCode);
    queries << membersQuery(categoryCode, mode, designatedUnit);
    std::vector<DbRows> r = DbSelectBatch(db(), queries);
    FeeQueryCategoryRead out;
    const int own = CategoryFeeModeFrom(r[0]);
    // An own mode of 0 means no fee rows, so lastFeeMode is kept, which is the same value the
    // coalesce picked for the members.
    out.feeMode = own != 0 ? own : lastFeeMode;
    if (withDesignatedUnits)
        out.designatedUnits = DbColumnTextsFrom(r[1], QStringLiteral("dddw"));
    out.membersRead = membersFrom(r.back(), &out.members);
    return out;
}

QList<TeamFeeLine> TeamFeeLines(const QList<FeeQueryMember>& members)
{
    QList<TeamFeeLine> out;
    for (const FeeQueryMember& m : members) {
        // A new line starts whenever the account changes; the first member's fields then stand for
        // the team.
        if (out.isEmpty() || out.last().Team.Account != m.Account)
            out << TeamFeeLine{m, 0, 0};
        // Example: S 100, P 80 and H 20 give R 40. With F 50 above R, the member adds 40 to Due
        // and 20 to Paid.
        out.last().Due += m.TeamDue();
        out.last().Paid += m.H;
    }
    return out;
}

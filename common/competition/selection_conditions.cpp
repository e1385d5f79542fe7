/*
 * Turns each set optional of SelectionConditions into a where-clause piece with its value bound,
 * and each unset one into " 1=1 ". That way the pieces can always be joined with "and". Where
 * joins the six basic conditions. The check-in and team-registration pieces are built separately
 * for the pages that use them.
 */
#include "common/competition/selection_conditions.h"

namespace {
DbStatement all() { return DbStatement(" 1=1 "); }

// " column=? " with the value bound: `lead` is what stands before the
// placeholder, `tail` after it.
DbStatement condition(const DbStatement& lead, const std::optional<QString>& value, const DbStatement& tail = " ")
{
    // An unset value yields the always-true piece, so joining it changes nothing.
    if (!value)
        return all();
    return (lead + "?" + tail).text(*value);
}
}

DbStatement SelectionConditions::CategoryCondition() const { return condition(" wlh_bmxxb.mxlb =", categoryCode); }
DbStatement SelectionConditions::EventCondition() const { return condition(" wlh_xsbm.mxxm=", eventCode, ""); }
DbStatement SelectionConditions::GroupCondition() const { return condition(" wlh_bmxxb.zb=", groupCode); }
DbStatement SelectionConditions::DesignatedUnitCondition() const { return condition(" wlh_bmxxb.dddw=", designatedUnit); }
DbStatement SelectionConditions::SchoolCondition() const { return condition(" wlh_bmxxb.xx=", school); }
DbStatement SelectionConditions::SexCondition() const { return condition(" wlh_xsbm.xb=", sex); }

DbStatement SelectionConditions::CheckinCondition() const
{
    if (!teamCheckedIn)
        return all();
    // In SQL, a NULL user5 matches neither the = 'Y' form nor the <> 'Y' form.
    return *teamCheckedIn ? DbStatement(" wlh_bmxxb.user5='Y' ") : DbStatement(" wlh_bmxxb.user5<>'Y' ");
}

DbStatement SelectionConditions::TeamRegistrationCondition() const
{
    if (!teamRegistration)
        return all();
    // Account and category are bound as text and the group as an integer, after the account piece
    // from TeamAccountCondition.
    return TeamAccountCondition() + condition(" and wlh_xsbm.lbdm=", teamRegistration->categoryCode, "")
           + DbStatement(" and wlh_xsbm.zb=?").integer(teamRegistration->groupCode);
}

DbStatement SelectionConditions::TeamAccountCondition() const
{
    if (!teamRegistration)
        return all();
    return condition(" wlh_xsbm.yhm=", teamRegistration->account, "");
}

DbStatement SelectionConditions::Where() const
{
    return DbJoin({CategoryCondition(), EventCondition(), GroupCondition(), DesignatedUnitCondition(),
                   SchoolCondition(), SexCondition()},
                  "and");
}

DbStatement SelectionConditions::ScoreRowWhere() const
{
    // The column names are unqualified, so this fits only a statement over one table with zb and
    // xb. For example, with both unset it gives " 1=1 and 1=1 ".
    return condition(" zb=", groupCode) + "and" + condition(" xb=", sex);
}

#include "common/competition/selection_conditions.h"

#include "common/db/db.h"

namespace {
const QString kAll = QStringLiteral(" 1=1 ");

// " column='value' ": `lead` is what stands before the value, `tail` after it.
QString condition(const char* lead, const std::optional<QString>& value, const char* tail = "' ")
{
    if (!value)
        return kAll;
    return QLatin1String(lead) + Q(*value) + QLatin1String(tail);
}
}

QString SelectionConditions::CategoryCondition() const { return condition(" wlh_bmxxb.mxlb ='", categoryCode); }
QString SelectionConditions::EventCondition() const { return condition(" wlh_xsbm.mxxm='", eventCode, "'"); }
QString SelectionConditions::GroupCondition() const { return condition(" wlh_bmxxb.zb='", groupCode); }
QString SelectionConditions::DesignatedUnitCondition() const { return condition(" wlh_bmxxb.dddw='", designatedUnit); }
QString SelectionConditions::SchoolCondition() const { return condition(" wlh_bmxxb.xx='", school); }
QString SelectionConditions::SexCondition() const { return condition(" wlh_xsbm.xb='", sex); }

QString SelectionConditions::CheckinCondition() const
{
    if (!teamCheckedIn)
        return kAll;
    return *teamCheckedIn ? QStringLiteral(" wlh_bmxxb.user5='Y' ") : QStringLiteral(" wlh_bmxxb.user5<>'Y' ");
}

QString SelectionConditions::TeamRegistrationCondition() const
{
    if (!teamRegistration)
        return kAll;
    return TeamAccountCondition() + condition(" and wlh_xsbm.lbdm='", teamRegistration->categoryCode, "'")
           + QStringLiteral(" and wlh_xsbm.zb=") + QString::number(teamRegistration->groupCode);
}

QString SelectionConditions::TeamAccountCondition() const
{
    if (!teamRegistration)
        return kAll;
    return condition(" wlh_xsbm.yhm='", teamRegistration->account, "'");
}

QString SelectionConditions::Where() const
{
    return CategoryCondition() + QStringLiteral("and") + EventCondition() + QStringLiteral("and") + GroupCondition()
           + QStringLiteral("and") + DesignatedUnitCondition() + QStringLiteral("and") + SchoolCondition()
           + QStringLiteral("and") + SexCondition();
}

QString SelectionConditions::ScoreRowWhere() const
{
    return condition(" zb='", groupCode) + QStringLiteral("and") + condition(" xb='", sex);
}

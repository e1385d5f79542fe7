#include "ranking/results_selection.h"

#include "common/db/db.h"

void ResultsSelection::ResetGridConditions()
{
    const QString all = QStringLiteral(" 1=1 ");
    ResultsCategoryFilter = all;
    ResultsEventFilter = all;
    ResultsGroupFilter = all;
    ResultsDesignatedUnitFilter = all;
    ResultsSchoolFilter = all;
    ResultsSexFilter = all;
}

QString ResultsCategoryCondition(const QString& categoryCode)
{
    return QStringLiteral(" wlh_bmxxb.mxlb ='") + Q(categoryCode) + QStringLiteral("' ");
}

QString ResultsEventCondition(const QString& eventCode)
{
    return QStringLiteral(" wlh_xsbm.mxxm='") + Q(eventCode) + QStringLiteral("'");
}

QString ResultsGroupCondition(const QString& groupCode)
{
    return QStringLiteral(" wlh_bmxxb.zb='") + Q(groupCode) + QStringLiteral("' ");
}

QString ResultsDesignatedUnitCondition(const QString& unit)
{
    return QStringLiteral(" wlh_bmxxb.dddw='") + Q(unit) + QStringLiteral("' ");
}

QString ResultsSchoolCondition(const QString& school)
{
    return QStringLiteral(" wlh_bmxxb.xx='") + Q(school) + QStringLiteral("' ");
}

QString ResultsSexCondition(const QString& sex)
{
    return QStringLiteral(" wlh_xsbm.xb='") + Q(sex) + QStringLiteral("' ");
}

#include "ranking/results_selection.h"

#include "common/competition/selection_conditions.h"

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

void ResultsSelection::SetGridConditions(const SelectionConditions& chosen)
{
    ResultsCategoryFilter = chosen.CategoryCondition();
    ResultsEventFilter = chosen.EventCondition();
    ResultsGroupFilter = chosen.GroupCondition();
    ResultsDesignatedUnitFilter = chosen.DesignatedUnitCondition();
    ResultsSchoolFilter = chosen.SchoolCondition();
    ResultsSexFilter = chosen.SexCondition();
}

QString ResultsCategoryCondition(const QString& categoryCode)
{
    SelectionConditions c;
    c.categoryCode = categoryCode;
    return c.CategoryCondition();
}

QString ResultsEventCondition(const QString& eventCode)
{
    SelectionConditions c;
    c.eventCode = eventCode;
    return c.EventCondition();
}

QString ResultsGroupCondition(const QString& groupCode)
{
    SelectionConditions c;
    c.groupCode = groupCode;
    return c.GroupCondition();
}

QString ResultsDesignatedUnitCondition(const QString& unit)
{
    SelectionConditions c;
    c.designatedUnit = unit;
    return c.DesignatedUnitCondition();
}

QString ResultsSchoolCondition(const QString& school)
{
    SelectionConditions c;
    c.school = school;
    return c.SchoolCondition();
}

QString ResultsSexCondition(const QString& sex)
{
    SelectionConditions c;
    c.sex = sex;
    return c.SexCondition();
}

/*
 * Each choice is stored three times at once: as a grid condition, as a filter without a table name
 * for the delete, and as a print value.
 */
#include "ranking/results_selection.h"

void ResultsSelection::ChooseGroup(const std::optional<QString>& code, const QString& name)
{
    Chosen.groupCode = code;
    SharedPageFilter1 = code ? DbStatement(" zb=? ").text(*code) : DbStatement(" 1=1 ");
    Printed.groupName = code ? name : QString();
}

void ResultsSelection::ChooseSex(const QString& sex)
{
    Chosen.sex = sex.isEmpty() ? std::nullopt : std::optional<QString>(sex);
    SharedPageFilter2 = sex.isEmpty() ? DbStatement(" 1=1 ") : DbStatement(" xb=? ").text(sex);
    Printed.sexValue = sex;
}

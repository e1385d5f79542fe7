#include "ranking/results_selection.h"

#include "common/db/db.h"

void ResultsSelection::ChooseGroup(const std::optional<QString>& code, const QString& name)
{
    Chosen.groupCode = code;
    SharedPageFilter1 = code ? QStringLiteral(" zb='") + Q(*code) + QStringLiteral("' ") : QStringLiteral(" 1=1 ");
    Printed.groupName = code ? name : QString();
}

void ResultsSelection::ChooseSex(const QString& sex)
{
    Chosen.sex = sex.isEmpty() ? std::nullopt : std::optional<QString>(sex);
    SharedPageFilter2 = sex.isEmpty() ? QStringLiteral(" 1=1 ") : QStringLiteral(" xb='") + Q(sex) + QStringLiteral("' ");
    Printed.sexValue = sex;
}

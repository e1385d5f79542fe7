#pragma once
// A row of the member dues window as the payment takes it: a member whose
// dues of 2026 (standard 100) are unpaid and who owes the competition fee
// `fee` of one event, nothing paid for the category yet.

#include "registration/member_dues.h"

inline DuesWindowRow DuesRowOwing(const QString& hyh, const QString& name, const QString& category,
                                  const QString& event, double fee)
{
    DuesWindowRow row;
    row.hyh = row.Number = hyh;
    row.Name = name;
    row.Events = event;
    row.S = 100;
    row.F = fee;
    row.Year = QStringLiteral("2026");
    row.Category = category;
    return row;
}

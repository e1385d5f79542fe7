#pragma once
// Group codes of teams, entries and score rows, and the one rule that says
// which groups an event's group mask is open to.

#include "common/db/db_statement.h"

#include <QList>
#include <QString>

// The nine group codes in their order: 1, 2, 4, ..., 256.
const QList<int>& GroupCodes();
// "小学" for 1, ... "青年" for 256; empty for any other code.
QString GroupCodeNames(int code);
// The code of a group name; 0 when the name is not one of the nine.
int GroupCodeOf(const QString& name);
// The 39 masks under which events are offered at all.
const QList<int>& EligibleMasks();
// True when an event with mask `mask` is offered to group `group`.
bool EventEligibilityRule(int mask, int group);
// The masks under which `group` is offered an event, ascending.
QList<int> MasksOpenToGroup(int group);
// The SQL case expression that turns the column holding a group code into its name.
DbStatement GroupNameCaseSql(const DbStatement& column = "zb");

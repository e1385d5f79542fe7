#pragma once
// The six sort choices of the athlete lists of a chosen event (score entry,
// roll-call sheets, score record sheets) and the ORDER BY clause of each.
// The sixth orders by the custom order wlh_xsbm.user4, which a page may use
// only when every listed entry has one.

#include "common/db/db_statement.h"

#include <QString>
#include <QStringList>

// "1、组别/单位/性别/参赛编号" ... "6、自定义", in list order.
QStringList EntrySortItems();
// The clause of item `index` (0 to 5); "" for any other index.
DbStatement EntrySortOrder(int index);
// The index of the custom order item.
constexpr int kCustomSortIndex = 5;

// The count of the listed entries that have no custom order yet, for a page's
// selection conditions (joined after "and"); read as column "count(*)".
DbStatement CountWithoutCustomOrderSql(const DbStatement& conditions);
// The refusal of 6、自定义 while that count is above 0.
QString CustomOrderMissingMessage();

#pragma once
// The athlete grid of a team (registration and check-in pages): row 0 holds
// the headings (序号, 参赛证号, 姓名, 性别, 单位, 组别, then the event columns built
// by BuildEntryGridHeader), data rows 1 to 20 one athlete each. A grid row
// number therefore names the athlete directly; 0 means "no athlete".

#include "registration/entry_context.h"

#include <QString>

class QTableWidget;

// Athletes shown on one grid page.
constexpr int kAthletesPerPage = 20;

// Pages needed for `athletes` athletes (0 for none).
int EntryPageCount(int athletes);

// Leaves only the headings row (or nothing when no heading was built).
void ClearEntryGridRows(QTableWidget* grid);

// Fills the rows of page `pageNumber` (1-based) with the athletes of `account`
// in the category, in entry order: number, participant number, name, sex, the
// unit of the team record, group name, and "√" (with remark and same-group
// value where the grid has those columns) under each event entered. Events
// without a column are not shown. False when the page query fails; the grid
// then keeps its headings row only.
bool FillEntryGrid(QTableWidget* grid, const QString& account, const QString& categoryCode,
                   int pageNumber, const EntryGridMaps& maps);

#pragma once
// Grid columns keep the widths the pages give them unless the text needs
// more: a CJK heading such as "第1轮成绩" is wider than the width an event's
// score column was laid out for, and a large-font cell wider than its column.

class QTableView;

// Widens every shown column of `grid` to its heading's width; with
// `cells`, also to the widest cell of the column. Never narrows a column,
// and leaves hidden ones hidden.
void WidenColumnsToText(QTableView* grid, bool cells = false);

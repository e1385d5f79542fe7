#pragma once
// Small helpers the sub-pages of 打印报表 share for their list views and
// grids, besides the list and grid fillers of common/ui/grid_fill.h.

#include "common/ui/grid_fill.h"
#include "common/ui/headed_grid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace ReportWidgets {

// Column `column` of the current row ("" without one).
QString CurrentText(const QTreeWidget* list, int column);
// The name of a group code; a code outside the known groups shows as itself.
QString GroupName(int code);
// Empties a grid to its heading row with the given headings and widths
// (width 0 hides the column).
void SetUpGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widths);
// The same with each column's heading and width side by side.
void SetUpGrid(QTableWidget* grid, std::initializer_list<GridColumn> columns);
// Column widths of a list view (width 0 hides the column).
void SetListWidths(QTreeWidget* list, const QList<int>& widths);

}

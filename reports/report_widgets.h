#pragma once
// Small helpers the sub-pages of 打印报表 share for their list views and grids.

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace ReportWidgets {

// Appends a row with the given column texts.
QTreeWidgetItem* AddListItem(QTreeWidget* list, const QStringList& texts);
// Column `column` of the current row ("" without one).
QString CurrentText(const QTreeWidget* list, int column);
// A cell the user cannot edit.
QTableWidgetItem* FixedItem(const QString& text);
// The name of a group code; a code outside the known groups shows as itself.
QString GroupName(int code);
// Empties a grid to its heading row with the given headings and widths
// (width 0 hides the column).
void SetUpGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widths);
// Column widths of a list view (width 0 hides the column).
void SetListWidths(QTreeWidget* list, const QList<int>& widths);

}

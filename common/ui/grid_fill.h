#pragma once
// Filling the lists and grids of a page: the small steps every
// page repeats, in one place.

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// A list row showing the texts in its columns.
QTreeWidgetItem* AddListRow(QTreeWidget* list, const QStringList& texts);
// The code (first column) of the list's current row, "" when none.
QString CurrentListCode(const QTreeWidget* list);
// The list's first selected row (null when none) and the text in one of its columns ("" when none).
QTreeWidgetItem* SelectedListRow(const QTreeWidget* list);
QString SelectedListText(const QTreeWidget* list, int column);

// A grid cell the user cannot type into.
QTableWidgetItem* ReadOnlyItem(const QString& text);
// Headings in the header, centred; a width of 0 hides the column.
void SetGridHeadings(QTableWidget* grid, const QStringList& headings, const QList<int>& widths);
// No rows, no columns, no headings; the grid's signals stay quiet meanwhile.
void ResetGrid(QTableWidget* grid);
// No rows; the columns and headings stay.
void ClearGridRows(QTableWidget* grid);

// While it lives, the cells put into the grid's rows (setItem) are not
// announced one by one; at its end every view of the grid (the grid and
// the overlay of its fixed columns) is drawn again once. For the fill of
// rows just made: a changed cell gets no signal (itemChanged) of its own.
class QuietGridFill {
public:
    explicit QuietGridFill(QTableWidget* grid);
    ~QuietGridFill();
    QuietGridFill(const QuietGridFill&) = delete;
    QuietGridFill& operator=(const QuietGridFill&) = delete;

private:
    QTableWidget* m_grid;
    bool m_wasBlocked;
};

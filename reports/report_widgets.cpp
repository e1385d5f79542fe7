/*
 * Shared helpers of the report sub-pages that read the current row of a list view, name group
 * codes and reset grids and list views to given headings and widths.
 */
#include "reports/report_widgets.h"

#include "common/groups/groups.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

namespace ReportWidgets {

QString CurrentText(const QTreeWidget* list, int column)
{
    const QTreeWidgetItem* item = list->currentItem();
    return item ? item->text(column) : QString();
}

// A code with a known name shows that name; an unknown nonzero code such as 7 shows "7", while
// code 0 without a name shows empty.
QString GroupName(int code)
{
    const QString name = GroupCodeNames(code);
    return name.isEmpty() && code != 0 ? QString::number(code) : name;
}

// Signals are blocked so clearing the grid fires no change handlers. Widths shorter than the
// headings leave the extra columns at default width and visible; a negative width neither hides
// nor resizes its column.
void SetUpGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widths)
{
    const QSignalBlocker block(grid);
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < widths.size(); ++c) {
        grid->setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0)
            grid->setColumnWidth(c, widths[c]);
    }
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void SetUpGrid(QTableWidget* grid, std::initializer_list<GridColumn> columns)
{
    QStringList headings;
    QList<int> widths;
    for (const GridColumn& c : columns) {
        headings << QString::fromUtf8(c.title);
        widths << c.width;
    }
    SetUpGrid(grid, headings, widths);
}

// Each listed column is shown again unless its width is 0, so a list can be re-sized to unhide a
// column; columns past the list keep their state.
void SetListWidths(QTreeWidget* list, const QList<int>& widths)
{
    for (int c = 0; c < widths.size(); ++c) {
        list->setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0)
            list->setColumnWidth(c, widths[c]);
    }
}

}

/*
 * Grows each shown column of a table view to the width asked for by its header section, and
 * optionally by the view's cell measure; columns are only ever widened.
 */
#include "common/ui/column_widths.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

void WidenColumnsToText(QTableView* grid, bool cells)
{
    if (!grid || !grid->model())
        return;
    QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemView* view = grid;   // the table's own measure of its cells
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // A column at width 0 is treated as hidden and stays that way.
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        int needed = header->sectionSizeHint(c);
        if (cells)
            needed = std::max(needed, view->sizeHintForColumn(c));
        if (needed > grid->columnWidth(c))
            grid->setColumnWidth(c, needed);
    }
}

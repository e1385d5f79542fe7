/*
 * Resets a QTableWidget to a grid with only a header, whose titles and pixel widths come from a
 * list of GridColumn entries.
 */
#include "common/ui/headed_grid.h"

#include <QHeaderView>
#include <QTableWidget>

void SetupHeadedGrid(QTableWidget* grid, std::initializer_list<GridColumn> columns)
{
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const GridColumn& c : columns)
        titles << QString::fromUtf8(c.title);
    grid->setHorizontalHeaderLabels(titles);
    // Narrow columns (36 pixels) are narrower than the header's default minimum.
    grid->horizontalHeader()->setMinimumSectionSize(16);
    // Widths follow the same order as the titles, so the i-th GridColumn sets column i.
    int i = 0;
    for (const GridColumn& c : columns)
        grid->setColumnWidth(i++, c.width);
}

#pragma once
// Printing a grid as it stands on screen: the grid's visible columns, its
// heading row and its rows go into a PrintTable under a title, the column
// widths in proportion to the grid's, the texts at their screen size. A grid taller than a page is cut into
// page blocks that each repeat the title and the heading row.

#include "common/print/print_table.h"

#include <QString>

class QTableWidget;

struct GridPrintTitle {
    QString text;
    QString fontName = QStringLiteral("黑体");
    int pointSize = 12;
};

// Fills `table` (reset first) from `grid`. Cell alignment follows the grid's
// items (centred and right-aligned cells stay so, others are set left); the
// heading row is bold and centred.
void BuildGridPrint(PrintTable& table, const QTableWidget& grid, const GridPrintTitle& title);

// The number of grid rows one printed page holds under a title of
// `titlePoints` and the heading row, for a table whose column widths add up
// to `totalWidth`. The texts print at 9 pt (the title at its own size) on a
// portrait page, or on a landscape one when the grid is wider than a
// portrait page holds at its screen size.
int GridRowsPerPage(qint64 totalWidth, int titlePoints = 12);

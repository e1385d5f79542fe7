#pragma once
// A list printed as page blocks of a PrintTable: each block starts with the
// title rows and the column headings, holds up to `rowsPerBlock` data rows
// and ends with a footer row. With print slot 18 set to the rows of a full
// block (rowsPerBlock + titles + 2) each block is one printed page. Result
// lists, roll-call sheets, record sheets and passes are built this way.

#include "common/print/print_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct PagedListTitle {
    QString text;
    int height = 90;
    int fontSize = 50;
    int align = kAlignCentre;
};

struct PagedListColumn {
    QString heading;
    int width = 0;              // 0 hides the column on paper
    int align = kAlignCentre;   // of its data cells
};

struct PagedList {
    QList<PagedListTitle> titles;              // merged across the page, repeated on every block
    QString titleFont = QStringLiteral("黑体");
    int span = 50;                              // columns the titles, footer and borders reach over
    QList<PagedListColumn> columns;
    int headingHeight = 100;
    QList<QStringList> rows;                    // one text per column
    int rowsPerBlock = 30;
    // Height of a data row: `rowInBlock` counts from 1; empty gives 92.
    std::function<int(int rowInBlock, bool inLastBlock)> rowHeight;
    int dataFontSize = 41;
    // The font size covers this many columns of a data row; the first row of
    // a block takes it over fewer.
    int dataFontColumns = 8;
    int firstRowFontColumns = 6;
    int boldColumn = 0;                          // 1-based; 0 = none
    // Adjacent rows of a block with equal keys share one cell in
    // each of `mergedColumns` (1-based), e.g. a team's place shown once.
    QStringList runKeys;
    QList<int> mergedColumns;
    // Borders round every cell of the whole table at the end (otherwise the
    // headings and data rows alone get them).
    bool borderWholeTable = true;
    QString footer;
    int footerHeight = 180;
};

// Resets the table and lays the list out in it.
void BuildPagedList(PrintTable& table, const PagedList& list);
// Rows of the table for `dataRows` rows of the list.
int PagedListRowCount(const PagedList& list, int dataRows);

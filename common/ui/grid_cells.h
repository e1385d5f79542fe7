#pragma once
// Reading and writing grid cells by text.

#include <QList>
#include <QStringList>
#include <QTableWidget>

// The text of a cell; "" when the cell has no item.
inline QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Sets a cell's text, making its item when it has none.
inline void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// The texts of the grid's rows from `firstRow` on, top to bottom, each with
// the cells of its first `columns` columns (every column when `columns` is
// negative); a cell without an item gives "". The copy a print or an export
// takes of what the grid shows.
inline QList<QStringList> GridRowTexts(const QTableWidget* grid, int columns = -1, int firstRow = 0)
{
    QList<QStringList> rows;
    const int count = columns < 0 ? grid->columnCount() : columns;
    for (int r = firstRow; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < count; ++c)
            row << CellText(grid, r, c);
        rows << row;
    }
    return rows;
}

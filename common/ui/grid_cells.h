#pragma once
// Reading and writing single grid cells by text.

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

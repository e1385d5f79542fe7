/*
 * Shared helpers for filling and reading QTreeWidget lists and QTableWidget grids. QuietGridFill
 * silences a grid's model for a batch of setItem calls and repaints the grid's views once it goes
 * out of scope.
 */
#include "common/ui/grid_fill.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

QTreeWidgetItem* AddListRow(QTreeWidget* list, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(list);
    for (int c = 0; c < texts.size(); ++c)
        item->setText(c, texts[c]);
    return item;
}

QString CurrentListCode(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
    return item ? item->text(0) : QString();
}

QTreeWidgetItem* SelectedListRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> items = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    return items.isEmpty() ? nullptr : items.first();
}

QString SelectedListText(const QTreeWidget* list, int column)
{
    const QTreeWidgetItem* item = SelectedListRow(list);
    return item ? item->text(column) : QString();
}

QTableWidgetItem* ReadOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Only the editable flag is removed; the item keeps Qt's other default flags.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void SetGridHeadings(QTableWidget* grid, const QStringList& headings, const QList<int>& widths)
{
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c) {
        grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
        // widths.value(c) gives 0 past the end of the list, so a heading with no width given is
        // hidden.
        grid->setColumnWidth(c, widths.value(c));
        grid->setColumnHidden(c, widths.value(c) == 0);
    }
}

void ResetGrid(QTableWidget* grid)
{
    const QSignalBlocker block(grid);
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(0);
}

// blockSignals returns the model's earlier blocked state, which the destructor restores, so a
// model that was already quiet stays quiet.
QuietGridFill::QuietGridFill(QTableWidget* grid) : m_grid(grid), m_wasBlocked(grid->model()->blockSignals(true)) {}

QuietGridFill::~QuietGridFill()
{
    m_grid->model()->blockSignals(m_wasBlocked);
    // No change signals were sent meanwhile, so the grid and every item view found under it are
    // asked to repaint.
    m_grid->viewport()->update();
    for (QAbstractItemView* view : m_grid->findChildren<QAbstractItemView*>())
        view->viewport()->update();
}

void ClearGridRows(QTableWidget* grid)
{
    // clearContents deletes the cell items but keeps the header items, so the headings survive.
    grid->clearContents();
    grid->setRowCount(0);
}

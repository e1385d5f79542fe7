/*
 * Lays a second table view over the left part of a grid, so the grid's first columns stay in place
 * while the rest scrolls horizontally beneath them. The overlay shares the grid's model and
 * selection model, copies column widths and row heights through header signals, and has its
 * vertical scroll bar tied both ways to the grid's. An event filter on the grid, its viewport and
 * its header re-places the overlay whenever they resize or show, and clicks on the overlay are
 * re-emitted as the grid's signals. The helper is a child of the grid, and TableAlive stops all
 * work once the grid is being torn down.
 */
#include "common/ui/frozen_columns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {

// Gives no editor: the fixed columns are shown, not typed into.
class NoEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Installed on the grid's own cells of the fixed columns, which lie under the overlay, so no
    // editor opens there.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }
};

class FrozenColumns : public QObject {
public:
    FrozenColumns(QTableView* table, int count);
    QTableView* view() const { return m_frozen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncColumns();
    void updateGeometry();
    void keepCurrentInView(const QModelIndex& current);

    // Whether the grid is still whole. A grid being destroyed stops being a
    // table view (its class's destructor has run) before it closes its
    // window, deletes its headers, viewport and model, and this helper; the
    // events and signals of that teardown must find nothing to do, and
    // nothing of the grid or the overlay may be touched any more. Only the
    // grid's QObject part, valid to its end, is asked.
    bool TableAlive()
    {
        // While the base destructors of a table view run, the virtual metaObject reports a base
        // class, so the check turns false; once false, it is never checked again.
        if (m_alive && !m_tableObject->metaObject()->inherits(&QTableView::staticMetaObject))
            m_alive = false;
        return m_alive;
    }

    // Kept apart from m_table so that TableAlive uses only the QObject part.
    QObject* m_tableObject;
    QTableView* m_table;
    QTableView* m_frozen;
    // The number of leading columns held fixed; the overlay hides every column at or beyond it.
    int m_count;
    bool m_alive = true;
};

FrozenColumns::FrozenColumns(QTableView* table, int count)
    : QObject(table), m_tableObject(table), m_table(table), m_frozen(new QTableView(table)), m_count(count)
{
    m_frozen->setObjectName(QStringLiteral("fixedColumns"));
    m_frozen->setModel(table->model());
    // With a shared selection model, a selection made in either view shows in both.
    m_frozen->setSelectionModel(table->selectionModel());
    // The overlay never takes focus, so keys always go to the grid.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionBehavior(table->selectionBehavior());
    m_frozen->setSelectionMode(table->selectionMode());
    m_frozen->setWordWrap(table->wordWrap());
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(table->verticalScrollMode());
    // The scrolled columns slide smoothly under the fixed ones.
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* noEditor = new NoEditor(table);
    for (int c = 0; c < count; ++c)
        table->setItemDelegateForColumn(c, noEditor);

    // The viewport goes under the overlay, so the overlay paints over the scrolled cells.
    table->viewport()->stackUnder(m_frozen);

    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Only the fixed columns matter here; a fixed column that the grid narrows to 0 is hidden
        // in the overlay, and any other width is copied.
        if (column >= m_count || !TableAlive())
            return;
        m_frozen->setColumnHidden(column, size == 0);
        if (size > 0)
            m_frozen->setColumnWidth(column, size);
        updateGeometry();
    });
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) {
                if (TableAlive())
                    m_frozen->setRowHeight(row, size);
            });
    // Both directions are connected; setValue with the current value emits nothing, so the pair
    // does not loop.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);

    QAbstractItemModel* model = table->model();
    // Inserting or removing columns shifts which of them are fixed, so the overlay's hidden set is
    // rebuilt.
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model, signal, this, [this] { syncColumns(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { syncColumns(); });
    // Moving the current cell into a scrolled column that the overlay covers scrolls that cell out
    // from under it.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { keepCurrentInView(current); });

    // What is done on the fixed columns is done on the grid.
    connect(m_frozen, &QAbstractItemView::clicked, table, [table](const QModelIndex& i) { emit table->clicked(i); });
    connect(m_frozen, &QAbstractItemView::pressed, table, [table](const QModelIndex& i) { emit table->pressed(i); });
    connect(m_frozen, &QAbstractItemView::activated, table,
            [table](const QModelIndex& i) { emit table->activated(i); });
    connect(m_frozen, &QAbstractItemView::doubleClicked, table,
            [table](const QModelIndex& i) { emit table->doubleClicked(i); });
    // Header clicks on the overlay are re-emitted by the grid's own header.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, table->horizontalHeader(),
            [table](int c) { emit table->horizontalHeader()->sectionClicked(c); });
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionDoubleClicked, table->horizontalHeader(),
            [table](int c) { emit table->horizontalHeader()->sectionDoubleClicked(c); });

    // Resize, show and layout events of the grid, its viewport and its header move the overlay;
    // the overlay's viewport and its header viewport are watched for mouse and paint events.
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    table->horizontalHeader()->installEventFilter(this);
    m_frozen->viewport()->installEventFilter(this);
    m_frozen->horizontalHeader()->viewport()->installEventFilter(this);
    // Hides the overlay's non-fixed columns before the first layout.
    syncColumns();
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    // Once the grid is no longer whole, every event passes through untouched.
    if (!TableAlive())
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if ((watched == m_table || watched == m_table->viewport() || watched == m_table->horizontalHeader())
        && (type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest)) {
        updateGeometry();
    } else if (watched == m_frozen->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // A click on a fixed cell must not scroll the grid back to its
            // first column.
            m_table->setAutoScroll(false);
        } else if (type == QEvent::MouseButtonRelease) {
            // Auto-scroll is switched back on only after the release has been handled.
            QTimer::singleShot(0, m_table, [t = m_table] { t->setAutoScroll(true); });
        }
        if (type == QEvent::MouseButtonDblClick) {
            auto* e = static_cast<QMouseEvent*>(event);
            // Only a double-click on empty space is forwarded; one on a cell reaches the grid
            // through the overlay's doubleClicked, which is re-emitted above.
            if (!m_frozen->indexAt(e->position().toPoint()).isValid()) {
                // The grid's empty area answers a double-click the same way
                // beside and below the fixed columns.
                QMouseEvent copy(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                                 e->buttons(), e->modifiers());
                // The position is kept as it is, because the overlay's viewport starts where the
                // grid's does, below a header of the same height.
                QCoreApplication::sendEvent(m_table->viewport(), &copy);
                // Returning true keeps the overlay from also handling the double-click.
                return true;
            }
        }
    } else if (watched == m_frozen->horizontalHeader()->viewport() && type == QEvent::Paint) {
        // Pages set the heading alignment after filling the grid.
        const Qt::Alignment a = m_table->horizontalHeader()->defaultAlignment();
        // Checked on every paint and set only when it differs.
        if (m_frozen->horizontalHeader()->defaultAlignment() != a)
            m_frozen->horizontalHeader()->setDefaultAlignment(a);
    }
    return QObject::eventFilter(watched, event);
}

void FrozenColumns::syncColumns()
{
    if (!TableAlive())
        return;
    const int columns = m_table->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        // A column the grid hides is hidden in the overlay too, even among the first m_count.
        const bool fixed = c < m_count && !m_table->isColumnHidden(c);
        m_frozen->setColumnHidden(c, !fixed);
        if (fixed)
            m_frozen->setColumnWidth(c, m_table->columnWidth(c));
    }
    updateGeometry();
}

void FrozenColumns::updateGeometry()
{
    if (!TableAlive())
        return;
    m_frozen->verticalHeader()->setDefaultSectionSize(m_table->verticalHeader()->defaultSectionSize());
    int width = 0;
    // qMin keeps the loop within the model's columns when m_count exceeds them.
    const int columns = qMin(m_count, m_table->model()->columnCount());
    for (int c = 0; c < columns; ++c)
        if (!m_table->isColumnHidden(c))
            width += m_table->columnWidth(c);
    const QRect viewport = m_table->viewport()->geometry();
    // Example: fixed columns 120 and 80 wide give a width of 200, and a viewport 150 wide caps it
    // at 150.
    width = qMin(width, viewport.width());
    // With no visible fixed column, or a viewport of zero width, the overlay is hidden.
    if (width <= 0) {
        m_frozen->hide();
        return;
    }
    const QHeaderView* header = m_table->horizontalHeader();
    const int headerHeight = header->isHidden() ? 0 : header->height();
    m_frozen->horizontalHeader()->setVisible(!header->isHidden());
    m_frozen->horizontalHeader()->setFixedHeight(headerHeight);
    // The overlay starts headerHeight above the viewport, so its header covers the grid's header
    // over the same columns.
    m_frozen->setGeometry(viewport.x(), viewport.y() - headerHeight, width, viewport.height() + headerHeight);
    // Brings the overlay level with the grid, which may have scrolled while the overlay was
    // hidden.
    m_frozen->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
    m_frozen->show();
}

void FrozenColumns::keepCurrentInView(const QModelIndex& current)
{
    if (!TableAlive() || !current.isValid() || current.column() < m_count || m_frozen->isHidden())
        return;
    const QRect cell = m_table->visualRect(current);
    // Example: with the overlay 200 wide and the cell's left edge at 150, 50 pixels are covered,
    // so the grid scrolls back by 50 and the cell starts at the overlay's right edge.
    const int covered = m_frozen->width() - cell.left();
    if (covered > 0)
        m_table->horizontalScrollBar()->setValue(m_table->horizontalScrollBar()->value() - covered);
}

}

QTableView* FreezeColumns(QTableView* table, int count)
{
    // The helper's QObject parent is the grid; the caller gets the overlay view, which is also a
    // child of the grid.
    return (new FrozenColumns(table, count))->view();
}

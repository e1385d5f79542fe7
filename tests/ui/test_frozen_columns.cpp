// Fixed first columns of a grid: they stay in view while the grid scrolls
// sideways, follow the grid's columns and rows, and what is done on them
// arrives as the grid's own signals. A quiet fill of the grid is drawn by
// the grid and by the overlay.
#include "common/ui/frozen_columns.h"
#include "common/ui/grid_fill.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

// A grid of `columns` columns 100 wide and 30 rows, 420 x 300 on screen.
void Fill(QTableWidget& g, int columns)
{
    g.setColumnCount(columns);
    g.setRowCount(30);
    for (int c = 0; c < columns; ++c) {
        g.setColumnWidth(c, 100);
        for (int r = 0; r < 30; ++r)
            g.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    }
}

// The grid filled and shown with its first two columns fixed; the overlay.
QTableView* ShowFixed(QTableWidget& g, int columns, bool rowNumbers = false)
{
    g.verticalHeader()->setVisible(rowNumbers);
    Fill(g, columns);
    QTableView* fixed = FreezeColumns(&g, 2);
    g.resize(420, 300);
    g.show();
    if (!QTest::qWaitForWindowExposed(&g))
        return nullptr;
    return fixed;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The overlay's columns in view.
QList<int> Shown(const QTableView* v)
{
    QList<int> out;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c))
            out << c;
    return out;
}

}

class TestFrozenColumns : public QObject {
    Q_OBJECT

private slots:
    void fixedColumnsStayWhileTheGridScrolls()
    {
        QTableWidget g;
        QTableView* fixed = ShowFixed(g, 10);
        QVERIFY(fixed);

        QCOMPARE(fixed->objectName(), QStringLiteral("fixedColumns"));
        QCOMPARE(Shown(fixed), (QList<int>{0, 1}));
        QCOMPARE(fixed->width(), 200);
        QCOMPARE(fixed->geometry().left(), g.viewport()->geometry().left());
        QCOMPARE(fixed->viewport()->height(), g.viewport()->height());

        // Scrolled to the far right, the fixed columns still cover the left
        // edge, showing rows in step with the grid.
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        g.verticalScrollBar()->setValue(5);   // rows scroll item by item
        QVERIFY(g.columnViewportPosition(0) < 0);
        QVERIFY(fixed->isVisible());
        QCOMPARE(fixed->columnViewportPosition(0), 0);
        QCOMPARE(fixed->rowAt(1), g.rowAt(1));
        QCOMPARE(fixed->rowAt(1), 5);

        // A wider fixed column widens the overlay; a count change keeps only
        // the first two shown.
        g.setColumnWidth(1, 150);
        QCOMPARE(fixed->columnWidth(1), 150);
        QCOMPARE(fixed->width(), 250);
        g.setColumnCount(0);
        QVERIFY(fixed->isHidden());
        Fill(g, 12);
        QCOMPARE(Shown(fixed), (QList<int>{0, 1}));
        QVERIFY(!fixed->isHidden());
        g.setColumnHidden(0, true);
        QCOMPARE(Shown(fixed), QList<int>{1});
        QCOMPARE(fixed->width(), 100);
    }

    // Moving the cursor into a scrolled column never leaves it under the
    // fixed columns; clicking a fixed cell does not scroll the grid back.
    void cursorStaysVisible()
    {
        QTableWidget g;
        QTableView* fixed = ShowFixed(g, 10);
        QVERIFY(fixed);
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        const int scrolled = g.horizontalScrollBar()->value();
        g.setCurrentCell(0, 3);
        QVERIFY2(g.visualRect(g.model()->index(0, 3)).left() >= fixed->width(),
                 qPrintable(QString::number(g.visualRect(g.model()->index(0, 3)).left())));

        g.horizontalScrollBar()->setValue(scrolled);
        const QRect cell = fixed->visualRect(fixed->model()->index(2, 1));
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(g.currentRow(), 2);
        QCOMPARE(g.currentColumn(), 1);
        QCOMPARE(g.horizontalScrollBar()->value(), scrolled);
    }

    // Clicks and double-clicks on fixed cells are the grid's own; the fixed
    // cells open no editor.
    void signalsArriveFromTheGrid()
    {
        QTableWidget g;
        QTableView* fixed = ShowFixed(g, 6, true);
        QVERIFY(fixed);
        // Beside the row numbers.
        QCOMPARE(fixed->geometry().left(), g.viewport()->geometry().left());
        QVERIFY(fixed->geometry().left() >= g.verticalHeader()->width());
        QSignalSpy clicked(&g, &QTableWidget::cellClicked);
        QSignalSpy doubled(&g, &QTableWidget::cellDoubleClicked);
        QSignalSpy changed(&g, &QTableWidget::currentCellChanged);
        const QPoint p = fixed->visualRect(fixed->model()->index(3, 0)).center();
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(fixed->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(clicked.value(0), (QVariantList{3, 0}));
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.value(0), (QVariantList{3, 0}));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(g.currentRow(), 3);
        QVERIFY(!g.findChild<QLineEdit*>());
        g.editItem(g.item(3, 0));
        QVERIFY(!g.findChild<QLineEdit*>());
        g.editItem(g.item(3, 4));
        QVERIFY(g.findChild<QLineEdit*>());
    }

    // Cells put in while the fill is quiet send no signal each, and both
    // views are drawn again once it ends, showing the new cells.
    void quietFillDrawsEveryView()
    {
        QTableWidget g;
        QTableView* fixed = ShowFixed(g, 6);
        QVERIFY(fixed);
        // The paints the showing asked for are done before counting.
        QCoreApplication::processEvents();
        PaintCounter onGrid, onFixed;
        g.viewport()->installEventFilter(&onGrid);
        fixed->viewport()->installEventFilter(&onFixed);
        QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
        {
            QuietGridFill quiet(&g);
            for (int r = 0; r < 30; ++r)
                for (int c = 0; c < 6; ++c)
                    g.setItem(r, c, new QTableWidgetItem(QStringLiteral("新%1").arg(r)));
            QCoreApplication::processEvents();
            QCOMPARE(onGrid.paints + onFixed.paints, 0);
        }
        QCOMPARE(changed.size(), 0);
        QVERIFY(!g.model()->signalsBlocked());
        QTRY_VERIFY(onGrid.paints > 0 && onFixed.paints > 0);
        QCOMPARE(fixed->model()->index(2, 0).data().toString(), QStringLiteral("新2"));
        // Later changes are announced again.
        g.item(0, 0)->setText(QStringLiteral("改"));
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_MAIN(TestFrozenColumns)
#include "test_frozen_columns.moc"

// Grid columns keep their laid-out width unless their text needs more.

#include "common/ui/column_widths.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

// Checks that WidenColumnsToText widens a one-column grid only when the heading, or the cell text
// when its second argument is true, needs more than the set width, and that it never narrows a
// column or shows a hidden one. Each case builds a fresh grid with setUp, calls the widening once
// and then reads the column width back.
class TestColumnWidths : public QObject {
    Q_OBJECT

    // A grid with one column headed `heading`, `width` wide, holding `cell`
    // in a 20-point font.
    static void setUp(QTableWidget& grid, const QString& heading, int width, const QString& cell)
    {
        grid.setColumnCount(1);
        grid.setRowCount(1);
        grid.setHorizontalHeaderLabels({heading});
        QFont big = grid.font();
        big.setPointSize(20);
        auto* item = new QTableWidgetItem(cell);
        item->setFont(big);
        grid.setItem(0, 0, item);
        grid.setColumnWidth(0, width);
    }

private slots:
    // One fixed application font for the whole run keeps the heading sizes the same in every case.
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9)); }

    void widenedOnlyWhereTheTextNeedsIt_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("cell");
        // `cells` goes to WidenColumnsToText as its second argument; `wider` says whether the
        // width must grow.
        QTest::addColumn<bool>("cells");
        QTest::addColumn<bool>("wider");
        QTest::newRow("short heading keeps 55") << "成绩" << 55 << "" << false << false;
        QTest::newRow("score heading wider than 55") << "第1轮成绩" << 55 << "" << false << true;
        // Only the heading is measured here, and it fits in 150, so the long number leaves the
        // width alone.
        QTest::newRow("large number, cells ignored") << "编号" << 150 << "CM2026001CM" << false << false;
        QTest::newRow("large number, cells measured") << "编号" << 150 << "CM2026001CM" << true << true;
        // A 300-wide column with short text must keep exactly 300.
        QTest::newRow("wide column never narrowed") << "成绩" << 300 << "1" << true << false;
    }
    void widenedOnlyWhereTheTextNeedsIt()
    {
        QFETCH(QString, heading);
        QFETCH(int, width);
        QFETCH(QString, cell);
        QFETCH(bool, cells);
        QFETCH(bool, wider);
        QTableWidget grid;
        setUp(grid, heading, width, cell);
        WidenColumnsToText(&grid, cells);
        if (!wider) {
            QCOMPARE(grid.columnWidth(0), width);
            return;
        }
        QVERIFY(grid.columnWidth(0) > width);
        // The grown width must also cover the header's own size hint, not just exceed the old
        // width.
        QVERIFY(grid.columnWidth(0) >= grid.horizontalHeader()->sectionSizeHint(0));
        if (cells) {
            const int text = QFontMetrics(grid.item(0, 0)->font()).horizontalAdvance(cell);
            // The width must be strictly greater than the text's advance; on failure the actual
            // width is printed.
            QVERIFY2(grid.columnWidth(0) > text, qPrintable(QString::number(grid.columnWidth(0))));
        }
    }

    void hiddenColumnStaysHidden()
    {
        QTableWidget grid;
        setUp(grid, QStringLiteral("用户名"), 55, QStringLiteral("u1"));
        grid.setColumnHidden(0, true);
        // Cells are measured here too, yet the hidden column must stay hidden.
        WidenColumnsToText(&grid, true);
        QVERIFY(grid.isColumnHidden(0));
    }
};

QTEST_MAIN(TestColumnWidths)
#include "test_column_widths.moc"

// A grid printed as it stands: visible columns in proportion, a title in its
// font, the heading row, the rows, and page blocks that repeat title and
// headings when the grid is taller than a page.

#include "common/print/grid_print.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace {

// A grid of `rows` rows under the headings A, B (hidden), C; cell (r, c) holds "r:c".
QTableWidget* MakeGrid(int rows)
{
    auto* grid = new QTableWidget(rows, 3);
    grid->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    grid->setColumnWidth(0, 200);
    grid->setColumnWidth(2, 58);
    grid->setColumnHidden(1, true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1:%2").arg(r).arg(c)));
    return grid;
}

}   // namespace

class TestGridPrint : public QObject {
    Q_OBJECT
private slots:
    void shortGridOnePage()
    {
        std::unique_ptr<QTableWidget> grid(MakeGrid(2));
        grid->item(1, 2)->setTextAlignment(Qt::AlignCenter);
        PrintTable t;
        BuildGridPrint(t, *grid, {QStringLiteral("标题"), QStringLiteral("黑体"), 12});
        QCOMPARE(t.ColumnCount(), 2);
        QCOMPARE(t.RowCount(), 4);
        // Widths keep the grid's proportion 200 : 58.
        QCOMPARE(t.ColumnWidth(1) * 58, t.ColumnWidth(2) * 200);
        QCOMPARE(t.CellText(1, 1), QStringLiteral("标题"));
        QCOMPARE(t.MergeAt(1, 2), QRect(1, 1, 2, 1));
        QCOMPARE(t.CellAt(1, 1).fontName, QStringLiteral("黑体"));
        // 12 points are 16 pixels: the title's em is 16/12 of the rows' text.
        QCOMPARE(t.CellAt(1, 1).fontSize * 12, t.CellAt(3, 1).fontSize * 16);
        QCOMPARE(t.CellText(2, 1) + t.CellText(2, 2), QStringLiteral("AC"));
        QVERIFY(t.CellAt(2, 2).bold);
        QCOMPARE(t.CellText(4, 2), QStringLiteral("1:2"));
        QCOMPARE(t.CellAt(4, 2).align, int(kAlignCentre));
        QCOMPARE(t.CellAt(4, 1).align, int(kAlignLeft));
        QVERIFY(t.CellAt(4, 2).sides.bottom && t.CellAt(2, 1).sides.top);
        QVERIFY(!t.CellAt(1, 1).sides.top);
    }

    void tallGridRepeatsTitleAndHeadings()
    {
        std::unique_ptr<QTableWidget> grid(MakeGrid(150));
        PrintTable t;
        BuildGridPrint(t, *grid, {QStringLiteral("标题")});
        const int perPage = GridRowsPerPage(t.ColumnWidth(1) + t.ColumnWidth(2));
        QVERIFY(perPage > 10 && perPage < 150);
        const int block = perPage + 2;
        QCOMPARE(t.ReadPrintSettings().Slot(PrintSettings::kRowsPerPage), block);
        const int blocks = (150 + perPage - 1) / perPage;
        QCOMPARE(t.RowCount(), (blocks - 1) * block + 2 + (150 - (blocks - 1) * perPage));
        QCOMPARE(t.CellText(block + 1, 1), QStringLiteral("标题"));
        QCOMPARE(t.CellText(block + 2, 1), QStringLiteral("A"));
        QCOMPARE(t.CellText(block + 3, 1), QStringLiteral("%1:0").arg(perPage));
        QCOMPARE(t.CellText(t.RowCount(), 2), QStringLiteral("149:2"));
    }

    void headingOnlyGridStillPrintsItsHead()
    {
        std::unique_ptr<QTableWidget> grid(MakeGrid(0));
        PrintTable t;
        BuildGridPrint(t, *grid, {QStringLiteral("空表")});
        QCOMPARE(t.RowCount(), 2);
        QCOMPARE(t.CellText(2, 2), QStringLiteral("C"));
    }
};

QTEST_MAIN(TestGridPrint)
#include "test_grid_print.moc"

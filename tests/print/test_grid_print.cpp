// A grid printed as it stands: visible columns in proportion, a title in its
// font, the heading row, the rows, and page blocks that repeat title and
// headings when the grid is taller than a page.

#include "common/print/grid_print.h"
#include "common/print/print_output.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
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

// The room in points between the page's left margin and the left of "0:0",
// and between the right of "0:2" and the right margin (10 mm each), in the
// table's PDF: the table fills the page between its margins, so its outer
// lines lie on them.
QList<double> Gaps(const PrintTable& t)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("gaps.pdf"));
    if (!PrintOutput::WritePdf(t, pdf, QStringLiteral("gaps")))
        return {};
    const double margin = 10 / 25.4 * 72;
    const double pageWidth = PdfText::PageSize(pdf).section(QLatin1Char(' '), 0, 0).toDouble();
    QList<double> gaps;
    for (const PdfText::Word& w : PdfText::Words(pdf, 1)) {
        if (w.text == QStringLiteral("0:0"))
            gaps.prepend(w.box.left() - margin);
        else if (w.text == QStringLiteral("0:2"))
            gaps.append(pageWidth - margin - w.box.right());
    }
    return gaps;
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
        // The title's 12 points against the rows' 9 (to a unit's rounding).
        QVERIFY(qAbs(t.CellAt(1, 1).fontSize * 9 - t.CellAt(3, 1).fontSize * 12) <= 12);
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

    // However wide the grid, its texts print at their screen size of 9 pt:
    // a grid wider than a portrait page goes across a landscape one.
    void textsKeepTheirSizeOnThePage_data()
    {
        QTest::addColumn<int>("width");       // of the grid's first column, in pixels
        QTest::addColumn<bool>("landscape");
        QTest::newRow("narrow") << 100 << false;
        QTest::newRow("as wide as a portrait page") << 600 << false;
        QTest::newRow("wider") << 900 << true;
        QTest::newRow("far wider than a landscape page") << 1800 << true;
    }
    void textsKeepTheirSizeOnThePage()
    {
        QFETCH(int, width);
        QFETCH(bool, landscape);
        std::unique_ptr<QTableWidget> grid(MakeGrid(40));
        grid->setColumnWidth(0, width);
        grid->setHorizontalHeaderLabels({QStringLiteral("会员号"), QStringLiteral("B"), QStringLiteral("本期需缴")});
        PrintTable t;
        BuildGridPrint(t, *grid, {QStringLiteral("会员信息")});
        QCOMPARE(t.ReadPrintSettings().Slot(PrintSettings::kOrientation), landscape ? 1 : 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(PrintOutput::WritePdf(t, pdf, QStringLiteral("grid")));
        const QList<PdfText::Word> words = PdfText::Words(pdf, 1);
        QStringList texts;
        for (const PdfText::Word& w : words) {
            texts << w.text;
            // 9 pt, the title 12 (read through the serif font's box: the
            // title's sans font reads 1 % large).
            const double want = w.text == QStringLiteral("会员信息") ? 12 : 9;
            QVERIFY2(qAbs(w.Points() / want - 1) < 0.015, qPrintable(QStringLiteral("%1: %2 pt").arg(w.text).arg(w.Points())));
        }
        for (const QString& text : {QStringLiteral("会员号"), QStringLiteral("本期需缴"), QStringLiteral("0:0")})
            QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char(' '))));
    }

    // Cell texts keep the room from the lines beside them that the lists
    // keep (some half a millimetre), however wide the grid (its widths in
    // table units grow with it).
    void textsKeepClearOfTheLines_data()
    {
        QTest::addColumn<int>("width");       // of the grid's first column, in pixels
        QTest::newRow("narrow") << 100;
        QTest::newRow("as wide as a portrait page") << 600;
        QTest::newRow("across a landscape page") << 1000;
    }
    void textsKeepClearOfTheLines()
    {
        QFETCH(int, width);
        // A list as the result lists lay it out: some 2200 units across.
        PrintTable list;
        PrintSettings s = list.ReadPrintSettings();
        for (int slot : {PrintSettings::kMarginLeft, PrintSettings::kMarginRight})
            s.SetSlot(slot, PrintSettings::kOwnPageMargin);
        list.WritePrintSettings(s);
        list.SetRowCount(1);
        list.SetColumnCount(3);
        list.SetColumnWidth(1, 1, 400);
        list.SetColumnWidth(2, 1, 1400);
        list.SetColumnWidth(3, 1, 410);
        list.SetFontSize(1, 1, 1, 50, 41);
        list.SetCellText(1, 1, QStringLiteral("0:0"));
        list.SetCellText(1, 3, QStringLiteral("0:2"));
        list.SetAlignment(1, 3, 1, 1, kAlignRight);
        list.SetBorders(1, 1, 1, 50, kBorderAll);
        const QList<double> lists = Gaps(list);

        std::unique_ptr<QTableWidget> grid(MakeGrid(3));
        grid->setColumnWidth(0, width);
        grid->item(0, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PrintTable t;
        BuildGridPrint(t, *grid, {QStringLiteral("参赛统计")});
        const QList<double> grids = Gaps(t);
        QCOMPARE(grids.size(), 2);
        QCOMPARE(lists.size(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(lists[i] > 0.8 && qAbs(grids[i] - lists[i]) < 0.3,
                     qPrintable(QStringLiteral("grid %1 pt, list %2 pt").arg(grids[i]).arg(lists[i])));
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

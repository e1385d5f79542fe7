#include "common/print/cell_text.h"
#include "common/print/print_output.h"
#include "common/print/print_table.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using Sides = PrintTable::Sides;
using PageRows = QList<QPair<int, int>>;
Q_DECLARE_METATYPE(PrintTable::Sides)

namespace {

// A two-page table as the block prints lay it out: per block a merged title,
// a bordered heading row and data rows.
PrintTable TwoBlockTable()
{
    PrintTable t;
    PrintSettings s = t.ReadPrintSettings();
    s.SetSlot(PrintSettings::kRowsPerPage, 5);
    t.WritePrintSettings(s);
    t.SetRowCount(9);   // block 1: rows 1-5, block 2: rows 6-9
    t.SetColumnCount(3);
    t.SetColumnWidth(1, 3, 500);
    const QStringList names = {QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("李娜"),
                               QStringLiteral("刘洋"), QStringLiteral("陈静")};
    int next = 0;
    for (int base : {0, 5}) {
        t.Merge(base + 1, 1, 1, 50);
        t.SetCellText(base + 1, 1, QStringLiteral("航空模型竞赛成绩单"));
        t.SetFontName(base + 1, 1, 1, 50, QStringLiteral("黑体"));
        t.SetFontSize(base + 1, 1, 1, 50, 90);
        t.SetRowHeight(base + 1, 1, 120);
        t.SetAlignment(base + 1, 1, 1, 50, kAlignCentre);
        const QStringList heads = {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("单位")};
        for (int c = 0; c < 3; ++c)
            t.SetCellText(base + 2, c + 1, heads[c]);
        t.SetBold(base + 2, 1, 1, 50, 1);
        const int last = std::min(base + 5, t.RowCount());
        for (int r = base + 3; r <= last; ++r, ++next) {
            t.SetCellText(r, 1, QString::number(next + 1));
            t.SetCellText(r, 2, names[next]);
            t.SetCellText(r, 3, QStringLiteral("杭州市第十四中学"));
        }
        t.SetBorders(base + 2, 1, last - base - 1, 50, kBorderAll);
    }
    return t;
}

// A print of the two-block table into `folder` (ORVANTA_PRINT_PDF), every
// box it shows answered at once.
struct FolderPrint {
    bool printed = false;
    QString pdf;
    QStringList messages;
};
FolderPrint PrintIntoFolder(const QString& folder, const QString& documentName)
{
    qputenv("ORVANTA_PRINT_PDF", folder.toUtf8());
    ScopedResponder answers;
    FolderPrint p;
    p.printed = TwoBlockTable().Print(documentName, &p.pdf);
    qunsetenv("ORVANTA_PRINT_PDF");
    p.messages = answers->messages();
    return p;
}


}

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    }

    // Ranges whose counts run past the edge reach the last row or column;
    // ranges starting outside the table change nothing.
    void rangesClipToTable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QRect>("merged");   // expected block at (row, column); null: none
        QTest::newRow("50 columns on a 9-column table") << 2 << 1 << 1 << 50 << QRect(1, 2, 9, 1);
        QTest::newRow("from column 4 to the edge") << 3 << 4 << 1 << 50 << QRect(4, 3, 6, 1);
        QTest::newRow("rows past the last row") << 4 << 7 << 10 << 2 << QRect(7, 4, 2, 3);
        QTest::newRow("single cell") << 1 << 1 << 1 << 1 << QRect(1, 1, 1, 1);
        QTest::newRow("row outside the table") << 7 << 1 << 1 << 50 << QRect();
        QTest::newRow("column outside the table") << 1 << 10 << 1 << 50 << QRect();
    }
    void rangesClipToTable()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QRect, merged);
        PrintTable t;
        t.SetRowCount(6);
        t.SetColumnCount(9);
        t.Merge(row, column, rows, columns);
        t.SetBold(row, column, rows, columns, 1);
        t.SetAlignment(row, column, rows, columns, kAlignRight);
        QCOMPARE(t.MergeAt(row, column), merged);
        // Formats land on exactly the cells of the clipped block.
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 9; ++c) {
                const bool inside = merged.isValid() && merged.contains(c, r);
                QCOMPARE(t.CellAt(r, c).bold, inside);
                QCOMPARE(t.CellAt(r, c).align, inside ? int(kAlignRight) : 0);
                if (!inside)
                    QCOMPARE(t.MergeAt(r, c), QRect(c, r, 1, 1));
            }
        }
        QCOMPARE(t.Merges().size(), merged.isValid() && merged.width() * merged.height() > 1 ? 1 : 0);
    }

    void mergeReplacesOverlappedMerges()
    {
        PrintTable t;
        t.SetRowCount(4);
        t.SetColumnCount(5);
        t.Merge(1, 1, 1, 50);
        t.Merge(2, 4, 2, 2);
        t.Merge(3, 1, 1, 2);
        t.Merge(1, 4, 2, 1);   // overlaps the first two: both go
        QCOMPARE(t.Merges(), (QList<QRect>{QRect(1, 3, 2, 1), QRect(4, 1, 1, 2)}));
        QCOMPARE(t.MergeAt(1, 1), QRect(1, 1, 1, 1));
        QCOMPARE(t.MergeAt(2, 4), QRect(4, 1, 1, 2));
        QCOMPARE(t.MergeAt(3, 5), QRect(5, 3, 1, 1));
    }

    void shrinkingDropsWhatFallsOutside()
    {
        PrintTable t;
        t.SetRowCount(10);
        t.SetColumnCount(4);
        t.SetCellText(2, 2, QStringLiteral("保留"));
        t.SetCellText(9, 4, QStringLiteral("丢弃"));
        t.Merge(1, 1, 1, 50);
        t.Merge(8, 1, 3, 2);
        t.SetRowHeight(2, 1, 77);
        t.SetRowCount(5);
        t.SetColumnCount(3);
        QCOMPARE(t.Merges(), QList<QRect>{QRect(1, 1, 3, 1)});
        t.SetRowCount(10);
        t.SetColumnCount(4);
        QCOMPARE(t.CellText(2, 2), QStringLiteral("保留"));
        QCOMPARE(t.CellText(9, 4), QString());
        QCOMPARE(t.RowHeight(2), 77);
        QCOMPARE(t.RowHeight(9), PrintTable::kDefaultRowHeight);
        QCOMPARE(t.Merges().size(), 1);
    }

    // Writing a record keeps every slot the writer did not set; reset keeps the record.
    void settingsWriteKeepsUnsetSlots()
    {
        PrintTable t;
        PrintSettings s = t.ReadPrintSettings();
        for (int n = 1; n <= PrintSettings::kSlots; ++n)
            s.SetSlot(n, 1000 + n);
        t.WritePrintSettings(s);

        PrintSettings again = t.ReadPrintSettings();
        again.SetSlot(7, 6);
        again.SetSlot(18, 35);
        again.SetSlot(19, -2);
        t.WritePrintSettings(again);
        t.SetRowCount(3);
        t.Reset();
        QCOMPARE(t.RowCount(), 0);
        QCOMPARE(t.ColumnCount(), 0);
        const PrintSettings now = t.ReadPrintSettings();
        for (int n = 1; n <= PrintSettings::kSlots; ++n) {
            const int expected = n == 7 ? 6 : n == 18 ? 35 : n == 19 ? -2 : 1000 + n;
            QCOMPARE(now.Slot(n), expected);
        }
        // Slot n is the 32-bit value at byte offset 4 * (n - 1).
        const QByteArray bytes = now.ToBytes();
        QCOMPARE(bytes.size(), 76);
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 4 * 17), 35);
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 4 * 18), -2);
        QCOMPARE(PrintSettings::FromBytes(bytes), now);
        QCOMPARE(now.Slot(0), 0);
        QCOMPARE(now.Slot(20), 0);
    }

    // The bits of one call draw the block's outer edges and its inner lines.
    void borderBits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<Sides>>("sides");   // cells (1,1), (1,2), (2,1), (2,2) of a 2x2 block
        const Sides none;
        QTest::newRow("63 all") << 63 << QList<Sides>{{true, true, true, true}, {true, true, true, true},
                                                      {true, true, true, true}, {true, true, true, true}};
        QTest::newRow("7 top and sides") << 7 << QList<Sides>{{true, true, false, false}, {false, true, true, false},
                                                              {true, false, false, false}, {false, false, true, false}};
        QTest::newRow("5 sides") << 5 << QList<Sides>{{true, false, false, false}, {false, false, true, false},
                                                      {true, false, false, false}, {false, false, true, false}};
        QTest::newRow("13 sides and bottom") << 13 << QList<Sides>{{true, false, false, false}, {false, false, true, false},
                                                                    {true, false, false, true}, {false, false, true, true}};
        QTest::newRow("16 between rows") << 16 << QList<Sides>{{false, false, false, true}, {false, false, false, true},
                                                                {false, true, false, false}, {false, true, false, false}};
        QTest::newRow("32 between columns") << 32 << QList<Sides>{{false, false, true, false}, {true, false, false, false},
                                                                   {false, false, true, false}, {true, false, false, false}};
        QTest::newRow("0 clears") << 0 << QList<Sides>{none, none, none, none};
    }
    void borderBits()
    {
        QFETCH(int, bits);
        QFETCH(QList<Sides>, sides);
        PrintTable t;
        t.SetRowCount(3);
        t.SetColumnCount(3);
        t.SetBorders(1, 1, 3, 3, 63);   // a later call replaces these
        t.SetBorders(1, 1, 2, 2, bits);
        QCOMPARE(t.CellAt(1, 1).sides, sides[0]);
        QCOMPARE(t.CellAt(1, 2).sides, sides[1]);
        QCOMPARE(t.CellAt(2, 1).sides, sides[2]);
        QCOMPARE(t.CellAt(2, 2).sides, sides[3]);
        QCOMPARE(t.CellAt(3, 3).sides, (Sides{true, true, true, true}));
    }

    // Slot 18 makes every block of that many rows one page, the last one cut
    // at the table's end; the scale keeps the tallest block on its page.
    void blocksArePages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("block");
        QTest::addColumn<PageRows>("pages");
        QTest::newRow("41 rows of 35") << 41 << 35 << PageRows{{1, 35}, {36, 41}};
        QTest::newRow("35 rows of 35") << 35 << 35 << PageRows{{1, 35}};
        QTest::newRow("6 rows of 35") << 6 << 35 << PageRows{{1, 6}};
        QTest::newRow("76 rows of 35") << 76 << 35 << PageRows{{1, 35}, {36, 70}, {71, 76}};
        QTest::newRow("by height") << 30 << 0 << PageRows{{1, 12}, {13, 24}, {25, 30}};
    }
    void blocksArePages()
    {
        QFETCH(int, rows);
        QFETCH(int, block);
        QFETCH(PageRows, pages);
        PrintTable t;
        PrintSettings s = t.ReadPrintSettings();
        s.SetSlot(18, block);
        t.WritePrintSettings(s);
        t.SetRowCount(rows);
        t.SetColumnCount(2);
        t.SetColumnWidth(1, 2, 500);     // 1000 wide
        t.SetRowHeight(1, 50, 100);
        // A page 2000 wide and 2500 high: scale 2, so a page holds 12 rows of 100.
        const PrintOutput::PageLayout layout = PrintOutput::LayoutPages(t, QSizeF(2000, 2500));
        QCOMPARE(layout.pages, pages);
        if (block == 35 && rows >= 35) {
            // 35 rows of 100 at scale 2 would be 7000 high: shrunk to fit 2500.
            QVERIFY(qAbs(layout.scale - 2500.0 / 3500.0) < 1e-9);
            QVERIFY(layout.offsetX > 0);
        } else if (block == 0) {
            QCOMPARE(layout.scale, 2.0);
        }
    }

    // The renderer's PDF: one page per block, the texts extractable.
    void pdfHasOnePagePerBlock()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        ScopedResponder responder;
        const PrintTable t = TwoBlockTable();
        QString pdf, pdf2;
        QVERIFY(t.Print(QStringLiteral("测试/成绩单"), &pdf));
        QVERIFY(t.Print(QStringLiteral("测试/成绩单"), &pdf2));
        qunsetenv("ORVANTA_PRINT_PDF");
        QVERIFY(responder->calls.isEmpty());
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
        QVERIFY(pdf != pdf2);   // each print its own file
        QCOMPARE(QFileInfo(pdf).dir().absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY(QFileInfo(pdf).fileName().startsWith(QStringLiteral("测试_成绩单_")));

        QCOMPARE(PdfText::PageCount(pdf), 2);
        QCOMPARE(PdfText::PageSize(pdf).left(3), QStringLiteral("595"));   // A4 portrait
        const QString one = PdfText::PageText(pdf, 1);
        const QString two = PdfText::PageText(pdf, 2);
        for (const QString& page : {one, two}) {
            QVERIFY2(page.contains(QStringLiteral("航空模型竞赛成绩单")), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("姓名")));
            QVERIFY2(page.contains(QStringLiteral("杭州市第十四中学")), qPrintable(page));
        }
        for (const QString& name : {QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("李娜")}) {
            QVERIFY2(one.contains(name), qPrintable(one));
            QVERIFY(!two.contains(name));
        }
        QVERIFY(two.contains(QStringLiteral("刘洋")) && two.contains(QStringLiteral("陈静")));
        QVERIFY(!one.contains(QStringLiteral("刘洋")));
    }

    void landscapeWhenTheSettingsSayIt()
    {
        QTemporaryDir dir;
        PrintTable t = TwoBlockTable();
        PrintSettings s = t.ReadPrintSettings();
        s.SetSlot(PrintSettings::kOrientation, 1);
        t.WritePrintSettings(s);
        const QString pdf = dir.filePath(QStringLiteral("landscape.pdf"));
        QVERIFY(PrintOutput::WritePdf(t, pdf, QStringLiteral("x")));
        QCOMPARE(PdfText::PageSize(pdf).left(3), QStringLiteral("842"));
        QCOMPARE(PdfText::PageCount(pdf), 2);
    }

    // A column whose heading cannot show whole at 8 pt even wrapped takes the
    // room it needs from columns with room to spare; the table keeps its
    // width, a hidden column stays hidden, texts that fit move nothing, and a
    // title merged across the columns claims none of them.
    void narrowColumnsWidenForTheirHeadings_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<int>>("change");   // 1 wider, -1 narrower or as it was, 0 exactly as it was
        QTest::newRow("everything fits") << QList<int>{300, 1200, 300}
                                         << QStringList{QStringLiteral("序号"), QStringLiteral("单位"), QStringLiteral("名次")}
                                         << QList<int>{0, 0, 0};
        QTest::newRow("a narrow heading") << QList<int>{300, 1200, 60}
                                          << QStringList{QStringLiteral("序号"), QStringLiteral("单位"), QStringLiteral("第1轮成绩")}
                                          << QList<int>{-1, -1, 1};
        QTest::newRow("beside a hidden column") << QList<int>{300, 1200, 0, 60}
                                                << QStringList{QStringLiteral("序号"), QStringLiteral("单位"),
                                                               QStringLiteral("名次"), QStringLiteral("第1轮成绩")}
                                                << QList<int>{-1, -1, 0, 1};
    }
    void narrowColumnsWidenForTheirHeadings()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, change);
        PrintTable t;
        t.SetRowCount(2);
        t.SetColumnCount(int(widths.size()));
        t.Merge(1, 1, 1, 50);
        t.SetCellText(1, 1, QStringLiteral("航空模型竞赛成绩单 航空模型竞赛成绩单 航空模型竞赛成绩单"));
        t.SetRowHeight(2, 1, 150);
        t.SetBold(2, 1, 1, 50, 1);
        for (int c = 1; c <= widths.size(); ++c) {
            t.SetColumnWidth(c, 1, widths[c - 1]);
            t.SetCellText(2, c, headings[c - 1]);
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const double scale = 5.0;   // a 40-unit font is 12 pt at 1200 dpi; 60 units are 18 pt
        const QList<double> on = PrintOutput::ColumnWidthsOnPage(t, scale, &printer);
        QCOMPARE(on.size(), widths.size() + 1);
        double total = 0;
        for (int c = 1; c <= widths.size(); ++c) {
            const double before = widths[c - 1] * scale;
            total += on[c];
            if (change[c - 1] == 1)
                QVERIFY2(on[c] > before, qPrintable(QString::number(c)));
            else if (change[c - 1] == -1)
                QVERIFY2(on[c] <= before, qPrintable(QString::number(c)));
            else
                QCOMPARE(on[c], before);
            // Every heading now shows whole at 8 pt or more.
            if (on[c] > 0) {
                QFont font;
                font.setFamilies(PrintOutput::MappedFontFamilies(QString()));
                font.setBold(true);
                font.setPixelSize(PrintTable::kDefaultFontSize * scale);
                const int floor = CellText::FloorPixels(printer.logicalDpiY());
                const CellText::Fit fit = CellText::FitText(headings[c - 1], font, &printer, on[c] - 12 * scale,
                                                            150 * scale, floor);
                QVERIFY2(fit.whole && fit.pixelSize >= floor, qPrintable(headings[c - 1]));
            }
        }
        QVERIFY(qAbs(total - t.TotalWidth() * scale) < 1e-6);
    }

    // Where pages break by height, a row too low for its text at 8 pt grows
    // until the text shows whole at that size; other rows keep their height.
    void rowsGrowForTextsTooLongForThem()
    {
        PrintTable t;
        t.SetRowCount(3);
        t.SetColumnCount(2);
        t.SetColumnWidth(1, 2, 500);
        t.SetRowHeight(1, 3, 50);
        t.SetCellText(1, 1, QStringLiteral("项目说明："));
        t.Merge(2, 1, 1, 50);
        t.SetCellText(2, 1, QStringLiteral("项目说明：\r\nA02：橡筋动力飞机\r\nA03：手掷飞机\r\n报到流程：1、人员核准"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const double scale = 5.0;
        const QList<double> widths = PrintOutput::ColumnWidthsOnPage(t, scale, &printer);
        const QList<double> heights = PrintOutput::RowHeightsOnPage(t, widths, scale, &printer);
        QCOMPARE(heights.value(1), 50.0);
        QCOMPARE(heights.value(3), 50.0);
        // Four lines of the 8 pt floor (134 pixels) 1.2 apart.
        QVERIFY2(heights.value(2) * scale >= 4 * 1.2 * 134, qPrintable(QString::number(heights.value(2))));
        QVERIFY(heights.value(2) * scale < 4 * 1.2 * 200);
        // The pages are laid out with the grown row.
        QCOMPARE(PrintOutput::LayoutPages(t, QSizeF(5000, 800), heights).pages, (PageRows{{1, 1}, {2, 2}, {3, 3}}));
        QCOMPARE(PrintOutput::LayoutPages(t, QSizeF(5000, 800)).pages, (PageRows{{1, 3}}));
    }

    // A text that does not fit its box: one line a little smaller while that
    // stays at 8 pt or more, else wrapped onto the lines the box holds, never
    // broken inside a number; only a box too small for that gets a smaller text.
    void textsShrinkToTheFloorThenWrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("widthEm");    // box width in ems of the 12 pt text
        QTest::addColumn<double>("heightEm");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("atFloorOrMore");
        QTest::newRow("fits") << QStringLiteral("总成绩") << 3.5 << 1.5 << false << 1 << true;
        QTest::newRow("a little smaller") << QStringLiteral("总成绩") << 2.6 << 1.5 << false << 1 << true;
        QTest::newRow("two lines") << QStringLiteral("第1轮成绩") << 2.2 << 3.0 << true << 2 << true;
        QTest::newRow("a number does not break") << QStringLiteral("12345.5") << 1.5 << 3.0 << false << 1 << false;
        QTest::newRow("too low for two lines at 8 pt") << QStringLiteral("第1轮成绩") << 2.2 << 1.3 << true << 2 << false;
    }
    void textsShrinkToTheFloorThenWrap()
    {
        QFETCH(QString, text);
        QFETCH(double, widthEm);
        QFETCH(double, heightEm);
        QFETCH(bool, wrapped);
        QFETCH(int, lines);
        QFETCH(bool, atFloorOrMore);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QFont font;
        font.setFamilies(PrintOutput::MappedFontFamilies(QString()));
        font.setPixelSize(200);   // 12 pt at 1200 dpi
        const int floor = CellText::FloorPixels(printer.logicalDpiY());
        QCOMPARE(floor, 134);     // 8 pt, rounded up
        const CellText::Fit fit = CellText::FitText(text, font, &printer, widthEm * 200, heightEm * 200, floor);
        QCOMPARE(fit.wrapped, wrapped);
        QCOMPARE(fit.lines, lines);
        QCOMPARE(fit.pixelSize >= floor, atFloorOrMore);
        QVERIFY(fit.pixelSize <= 200);
        QVERIFY(fit.whole);   // smaller, but whole
        if (QTest::currentDataTag() == QByteArray("fits"))
            QCOMPARE(fit.pixelSize, 200);
    }

    // The default file name of a print is the document name with each run of
    // characters a file name cannot hold made "_"; the rest stays.
    void fileNameKeepsWhatAFileNameCanHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("an event with a slash") << QStringLiteral("竞赛成绩单_航空模型_HK02.F1A/F1B 橡筋")
                                               << QStringLiteral("竞赛成绩单_航空模型_HK02.F1A_F1B 橡筋");
        QTest::newRow("each character another system refuses")
            << QStringLiteral("检录单_a\\b:c*d?e\"f<g>h|i") << QStringLiteral("检录单_a_b_c_d_e_f_g_h_i");
        QTest::newRow("a run of them is one") << QStringLiteral("成绩单_A//B: C") << QStringLiteral("成绩单_A_B_ C");
        QTest::newRow("control characters") << QStringLiteral("参赛证_第一\t中学\n") << QStringLiteral("参赛证_第一_中学_");
        QTest::newRow("blanks, dots, brackets and wide forms kept")
            << QStringLiteral("领队教练裁判证_航模 (决赛) 1.2级，Ａ／Ｂ：")
            << QStringLiteral("领队教练裁判证_航模 (决赛) 1.2级，Ａ／Ｂ：");
    }
    void fileNameKeepsWhatAFileNameCanHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(PrintOutput::FileName(name), file);
    }

    // The print dialog offers the job's name as the file to print to, taking
    // what follows its last dot (and a character other than a blank) for a
    // file suffix that ".pdf" replaces, in the folder it starts in: the name
    // it offers is the whole document's file name, and a PDF can be written
    // there under it.
    void jobNameKeepsTheWholeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("offered");
        QTest::newRow("an event label") << QStringLiteral("竞赛成绩单_航空模型_HK01.遥控直升机")
                                        << QStringLiteral("竞赛成绩单_航空模型_HK01.遥控直升机.pdf");
        QTest::newRow("dots in the event and in its name") << QStringLiteral("检录单_1.2级_E1.竞速 (决赛)")
                                                           << QStringLiteral("检录单_1.2级_E1.竞速 (决赛).pdf");
        QTest::newRow("no dot") << QStringLiteral("参赛统计_航空模型") << QStringLiteral("参赛统计_航空模型.pdf");
        QTest::newRow("a dot before a blank") << QStringLiteral("成绩单 No. 3") << QStringLiteral("成绩单 No. 3.pdf");
        QTest::newRow("a dot at the end") << QStringLiteral("领队教练裁判证_航模.")
                                          << QStringLiteral("领队教练裁判证_航模..pdf");
        QTest::newRow("an event with a slash") << QStringLiteral("竞赛成绩单_航空模型_HK02.F1A/F1B 橡筋")
                                               << QStringLiteral("竞赛成绩单_航空模型_HK02.F1A_F1B 橡筋.pdf");
        QTest::newRow("a slash after the last dot") << QStringLiteral("获奖成绩_HK.03/04")
                                                    << QStringLiteral("获奖成绩_HK.03_04.pdf");
    }
    void jobNameKeepsTheWholeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, offered);
        const QString job = PrintOutput::JobName(name);
        const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("(.*)\\.\\S+")).match(job);
        QCOMPARE((suffix.hasMatch() ? suffix.captured(1) : job) + QStringLiteral(".pdf"), offered);
        QTemporaryDir dir;
        const QString path = dir.filePath(offered);
        QVERIFY(PrintOutput::WritePdf(TwoBlockTable(), path, name));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{offered});
    }

    // Printed to a folder (ORVANTA_PRINT_PDF), the file lies in that folder
    // under the same name and the time. (A print that cannot write its file
    // says so in a box, answered at once: the test fails, it does not wait.)
    void printToAFolderKeepsTheName()
    {
        QTemporaryDir dir;
        const FolderPrint print = PrintIntoFolder(dir.path(), QStringLiteral("竞赛成绩单_航空模型_HK02.F1A/F1B 橡筋"));
        QCOMPARE(print.messages, QStringList{});
        QVERIFY(print.printed);
        const QString pdf = print.pdf;
        QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY2(QFileInfo(pdf).fileName().startsWith(QStringLiteral("竞赛成绩单_航空模型_HK02.F1A_F1B 橡筋_")),
                 qPrintable(pdf));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});
    }

    // A category's and an event's name hold up to 100 characters each (300
    // bytes of UTF-8 for Chinese); a file's name 255 bytes. Such a list is
    // printed into the folder under a name that fits with its time and
    // suffix, cut between whole characters, with its kind, its category, the
    // event's code and "无名次" kept; the name the print dialog offers fits
    // too, and a PDF can be written under it.
    void longNamesFitAFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");   // the file's name in the folder, a pattern
        const QString event = QString(100, QChar(0x9065));   // 遥
        const QString category = QString(100, QChar(0x822A));   // 航
        const QString stamp = QStringLiteral("_\\d{8}-\\d{6}\\.pdf");
        QTest::newRow("a long event, without places")
            << QStringLiteral("竞赛成绩单_航空模型_HK01.") + event + QStringLiteral("_无名次")
            << QStringLiteral("竞赛成绩单_航空模型_HK01\\.遥{50,}_无名次") + stamp;
        QTest::newRow("a long category and event")
            << QStringLiteral("获奖成绩单_") + category + QStringLiteral("_HK01.") + event
            << QStringLiteral("获奖成绩单_航{30,}_HK01\\.遥{30,}") + stamp;
        QTest::newRow("an event code before 、")
            << QStringLiteral("检录单_") + category + QStringLiteral("_E12、") + event
            << QStringLiteral("检录单_航{30,}_E12、遥{30,}") + stamp;
        QTest::newRow("characters of four bytes")
            << QStringLiteral("成绩记录单_航空模型_X1.") + QStringLiteral("𠮷").repeated(100)
            << QStringLiteral("成绩记录单_航空模型_X1\\.(𠮷){30,}") + stamp;
        QTest::newRow("an event of many slashes")
            << QStringLiteral("竞赛成绩单_航空模型_HK01.") + QStringLiteral("遥控/").repeated(50) + QStringLiteral("_无名次")
            << QStringLiteral("竞赛成绩单_航空模型_HK01\\.遥控(_遥控)*_无名次") + stamp;
    }
    void longNamesFitAFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const FolderPrint print = PrintIntoFolder(dir.path(), name);
        QCOMPARE(print.messages, QStringList{});
        QVERIFY(print.printed);
        const QString pdf = print.pdf;
        const QString written = QFileInfo(pdf).fileName();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY2(written.toUtf8().size() <= 255, qPrintable(written));
        QVERIFY2(written.isValidUtf16(), qPrintable(written));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(file)).match(written).hasMatch(),
                 qPrintable(written));
        QVERIFY(QFileInfo(pdf).size() > 0);

        const QString job = PrintOutput::JobName(name);
        const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("(.*)\\.\\S+")).match(job);
        const QString offered = (suffix.hasMatch() ? suffix.captured(1) : job) + QStringLiteral(".pdf");
        QVERIFY2(offered.toUtf8().size() <= 255, qPrintable(offered));
        QVERIFY2(offered.isValidUtf16(), qPrintable(offered));
        QVERIFY(PrintOutput::WritePdf(TwoBlockTable(), dir.filePath(offered), name));
        QVERIFY(QFileInfo(dir.filePath(offered)).size() > 0);
    }

    // What another user of the folder planted under the name the next print
    // takes (for the next seconds) is left as it is: the print goes to the
    // next free name, a file of its own in the folder, never through a link
    // to where it leads nor over a file.
    void printNeverOpensWhatLiesUnderItsName_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a link that leads nowhere") << "dangling link";
        QTest::newRow("a link to a file outside") << "link";
        QTest::newRow("a file") << "file";
    }
    void printNeverOpensWhatLiesUnderItsName()
    {
        QFETCH(QString, planted);
        QTemporaryDir dir, outside;
        const QString name = QStringLiteral("检录单_航空模型_E1、弹射飞机");
        const QString target = outside.filePath(QStringLiteral("target.pdf"));
        if (planted == QLatin1String("link")) {
            QFile t(target);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("kept");
        }
        const QDateTime now = QDateTime::currentDateTime();
        QStringList plants;
        for (int s = -2; s <= 20; ++s) {
            const QString path = dir.filePath(
                name + QLatin1Char('_') + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".pdf"));
            if (planted == QLatin1String("file")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("kept");
            } else {
                QVERIFY(QFile::link(target, path));
            }
            plants << QFileInfo(path).fileName();
        }
        const FolderPrint print = PrintIntoFolder(dir.path(), name);
        QCOMPARE(print.messages, QStringList{});
        QVERIFY(print.printed);
        const QString pdf = print.pdf;
        const QFileInfo info(pdf);
        QCOMPARE(info.absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY2(!plants.contains(info.fileName()), qPrintable(pdf));
        QVERIFY2(info.fileName().endsWith(QStringLiteral("_2.pdf")), qPrintable(pdf));
        QVERIFY(!info.isSymLink());
        QVERIFY(info.size() > 0);
        // What was planted is as it was, and nothing was written outside.
        if (planted == QLatin1String("dangling link"))
            QVERIFY(!QFileInfo::exists(target));
        if (planted == QLatin1String("link")) {
            QFile t(target);
            QVERIFY(t.open(QIODevice::ReadOnly));
            QCOMPARE(t.readAll(), QByteArray("kept"));
        }
        for (const QString& p : plants) {
            const QFileInfo plant(dir.filePath(p));
            QCOMPARE(plant.isSymLink(), planted != QLatin1String("file"));
            if (planted == QLatin1String("file"))
                QCOMPARE(plant.size(), 4);
        }
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::System),
                 planted == QLatin1String("link") ? QStringList{"target.pdf"} : QStringList{});
    }

    // The preview's printer carries that name into the dialog.
    void previewPrinterCarriesTheJobName()
    {
        qunsetenv("ORVANTA_PRINT_PDF");
        QString job;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
                    job = preview->printer()->docName();
                    preview->reject();
                }
        });
        QVERIFY(TwoBlockTable().Print(QStringLiteral("竞赛成绩单_航空模型_HK01.遥控直升机")));
        QCOMPARE(job, QStringLiteral("竞赛成绩单_航空模型_HK01.遥控直升机.pdf"));
    }

    // Nothing to print is refused with a message, and no file is written.
    void emptyTableIsRefused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::newRow("no rows") << 0 << 5 << 100;
        QTest::newRow("no columns") << 5 << 0 << 100;
        QTest::newRow("every column zero wide") << 5 << 3 << 0;
    }
    void emptyTableIsRefused()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, width);
        QTemporaryDir dir;
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        ScopedResponder responder;
        PrintTable t;
        t.SetRowCount(rows);
        t.SetColumnCount(columns);
        t.SetColumnWidth(1, 50, width);
        QString pdf = QStringLiteral("unchanged");
        QVERIFY(!t.Print(QStringLiteral("空表"), &pdf));
        qunsetenv("ORVANTA_PRINT_PDF");
        QCOMPARE(responder->messages(), QStringList{QStringLiteral("没有可打印的内容！")});
        QVERIFY(pdf.isEmpty());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"

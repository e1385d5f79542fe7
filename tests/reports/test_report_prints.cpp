// The tables of the report page's prints, built from plain texts, and the
// PDFs they print to.

#include "common/db/gbk_text.h"
#include "common/print/print_output.h"
#include "reports/report_prints.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Builds the report page's print tables straight from plain texts, with no database rows. It
// checks their cells, merges, fonts, line sides, row heights, column widths and print-setting
// slots, then prints some to PDF and checks the page breaks and what each page shows. The helpers
// make predictable inputs: Name and Number pad their index to a fixed width (Name(7) is "学生007",
// Number(12) is "HK20270012"), so no name or number contains another when page texts are searched.
// IsSheetFooter recognises a sheet block's footer row, and Pages lays a table out on an A4 printer
// configured from the table's own settings.
QString Name(int i) { return QStringLiteral("学生%1").arg(i, 3, 10, QLatin1Char('0')); }
QString Number(int i) { return QStringLiteral("HK2027%1").arg(i, 4, 10, QLatin1Char('0')); }

// Eight columns in the roll-call grid's order: ordinal, number, name, sex (男 for odd i), a school
// cycling over three names, group, event label, and a remark set only on athlete 2.
QList<QStringList> RollCallRows(int n)
{
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringList{QString::number(i), Number(i), Name(i), i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                            QStringLiteral("第%1中学").arg(i % 3 + 1), QStringLiteral("初中"),
                            QStringLiteral("E1、弹射飞机"), i == 2 ? QStringLiteral("迟到") : QString()};
    return rows;
}

// The choices printed in each sheet's footer; the expected footer in rollCallBlocks is built from
// these fields in order.
SheetChoices Choices()
{
    SheetChoices c;
    c.title = QStringLiteral("航空模型");
    c.eventLabel = QStringLiteral("E1、弹射飞机");
    c.categoryCode = QStringLiteral("C1");
    c.eventCode = QStringLiteral("E1");
    c.groupName = QStringLiteral("全部");
    c.school = QStringLiteral("全部");
    c.sexLabel = QStringLiteral("男");
    c.sortItem = QStringLiteral("5、参赛编号");
    return c;
}

// Each pass carries a school with a quote and an event text ending in a space, both expected
// unchanged on the pass.
QList<EntryPassTexts> Passes(int n)
{
    QList<EntryPassTexts> out;
    for (int i = 1; i <= n; ++i)
        out.append({Number(i), Name(i), QStringLiteral("男"), QStringLiteral("圣'玛丽学校"), QStringLiteral("小学"),
                    QStringLiteral("E1 E3 ")});
    return out;
}

// Columns are numbered from 1, as in every PrintTable call here.
QStringList RowTexts(const PrintTable& t, int r)
{
    QStringList s;
    for (int c = 1; c <= t.ColumnCount(); ++c)
        s << t.CellText(r, c);
    return s;
}

bool IsSheetFooter(const PrintTable& t, int r)
{
    // A footer row starts with 选择顺序：, is 180 high and is merged over all columns; the three tests
    // together keep title and athlete rows from matching.
    return t.CellText(r, 1).startsWith(QStringLiteral("选择顺序：")) && t.RowHeight(r) == 180
           && t.MergeAt(r, 1).width() == t.ColumnCount();
}

// First and last row of each printed page on A4 with the table's own settings.
QList<QPair<int, int>> Pages(const PrintTable& t)
{
    // The printable page rect in device pixels is the space LayoutPages divides; the result holds
    // one (first, last) row pair per page.
    QPrinter printer(QPrinter::HighResolution);
    PrintOutput::ConfigurePrinter(printer, t.ReadPrintSettings());
    return PrintOutput::LayoutPages(t, printer.pageRect(QPrinter::DevicePixel).size()).pages;
}

}   // namespace

class TestReportPrints : public QObject {
    Q_OBJECT
    QTemporaryDir m_tempDir;

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(m_tempDir.isValid());
        // A directory already named by the variable is kept, so the PDFs can be looked at after
        // the run; otherwise the temporary directory is used, and it goes away with the test
        // object.
        const QString dir = qEnvironmentVariable("ORVANTA_PRINT_PDF", m_tempDir.path());
        QDir().mkpath(dir);
        qputenv("ORVANTA_PRINT_PDF", dir.toUtf8());
    }

    void cutGbkBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        QTest::newRow("short") << QStringLiteral("E1、弹射飞机") << QStringLiteral("E1、弹射飞机");
        // "E12、" is 5 bytes, then 10 characters of 2 bytes make 25 exactly.
        QTest::newRow("exactly 25") << QStringLiteral("E12、一二三四五六七八九十") << QStringLiteral("E12、一二三四五六七八九十");
        // 5 + 11 × 2 = 27 bytes; the cut at 25 falls right after 十.
        QTest::newRow("cut after a whole character")
            << QStringLiteral("E12、一二三四五六七八九十拾") << QStringLiteral("E12、一二三四五六七八九十");
        // "E1、" is 4 bytes: the 11th character would take bytes 24 and 25 + 1.
        QTest::newRow("cut inside a character drops it")
            << QStringLiteral("E1、一二三四五六七八九十拾") << QStringLiteral("E1、一二三四五六七八九十");
        // One byte per Latin letter: 30 letters are cut to the first 25.
        QTest::newRow("latin only") << QString(30, QLatin1Char('x')) << QString(25, QLatin1Char('x'));
        QTest::newRow("empty") << QString() << QString();
    }
    void cutGbkBytes()
    {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        // Every row is cut at 25 bytes, the same limit rollCallColumnsAndFormats expects on the
        // event column.
        QCOMPARE(CutGbkBytes(text, 25), cut);
    }

    // Blocks of 35 rows: 4 head rows, 30 athletes, the footer; the last block
    // ends at its footer.
    void rollCallBlocks_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("footers");
        // 29 athletes give 4 + 29 + 1 = 34 rows in one block. 45 give a full block of 35, then 4 +
        // 15 + 1 = 20 rows, with footers at 35 and 55.
        QTest::newRow("29") << 29 << 34 << QList<int>{34};
        QTest::newRow("30") << 30 << 35 << QList<int>{35};
        QTest::newRow("45") << 45 << 55 << QList<int>{35, 55};
        QTest::newRow("60") << 60 << 70 << QList<int>{35, 70};
        QTest::newRow("1") << 1 << 6 << QList<int>{6};
    }
    void rollCallBlocks()
    {
        QFETCH(int, n);
        QFETCH(int, rows);
        QFETCH(QList<int>, footers);
        PrintTable t;
        BuildRollCallSheet(t, RollCallRows(n), Choices());
        QCOMPARE(t.RowCount(), rows);
        QCOMPARE(SheetRowCount(n), rows);
        // Slot 18 is expected to equal the block height of 35.
        QCOMPARE(t.ReadPrintSettings().Slot(18), 35);
        QList<int> found;
        for (int r = 1; r <= t.RowCount(); ++r)
            if (IsSheetFooter(t, r))
                found << r;
        QCOMPARE(found, footers);
        // Each block starts 35 rows after the one before: title, the 检录单 heading, the event line,
        // the column headings, then its athletes. With 45 athletes, the second block's rows 40 and
        // 54 hold 学生031 and 学生045.
        for (int b = 0; b < footers.size(); ++b) {
            const int base = 35 * b;
            QCOMPARE(t.CellText(base + 1, 1), QStringLiteral("航空模型"));
            QCOMPARE(t.CellText(base + 2, 1), QStringLiteral("检  录  单"));
            QCOMPARE(t.CellText(base + 3, 1),
                     QStringLiteral("项目：E1、弹射飞机         场地：             日期："));
            QCOMPARE(t.CellText(base + 4, 3), QStringLiteral("姓名"));
            QCOMPARE(t.CellText(base + 5, 3), Name(30 * b + 1));
            QCOMPARE(t.CellText(footers[b] - 1, 3), Name(std::min(n, 30 * b + 30)));
        }
        // Only the last footer is compared in full; its text lists the six choices of Choices() in
        // order.
        QCOMPARE(t.CellText(footers.last(), 1),
                 QStringLiteral("选择顺序：1、类别码（C1）→2、项目码（E1）→3、组别（全部）→4、单位（全部）→5、性别（男)→6、排序（5、参赛编号)"));
    }

    void rollCallColumnsAndFormats()
    {
        PrintTable t;
        QList<QStringList> rows = RollCallRows(3);
        // An event label of 4 + 12 × 2 = 28 bytes, which the sheet is expected to cut to 24.
        rows[0][6] = QStringLiteral("E1、一二三四五六七八九十拾壹");
        BuildRollCallSheet(t, rows, Choices());
        QList<int> widths;
        for (int c = 1; c <= t.ColumnCount(); ++c)
            widths << t.ColumnWidth(c);
        QCOMPARE(widths, (QList<int>{120, 400, 190, 110, 600, 150, 550, 200}));
        QCOMPARE(RowTexts(t, 4), (QStringList{QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                                              QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别"),
                                              QStringLiteral("项目"), QStringLiteral("备注")}));
        QCOMPARE(t.CellText(5, 7), QStringLiteral("E1、一二三四五六七八九十"));   // 25 bytes, no half character
        // Row 6 is athlete 2, the one with the remark.
        QCOMPARE(t.CellText(6, 8), QStringLiteral("迟到"));
        QCOMPARE(t.CellText(6, 2), Number(2));
        // Titles: 黑体 60 / 90 / 50, rows 90 / 120 / 90; the event line left.
        QCOMPARE(t.CellAt(1, 1).fontName, QStringLiteral("黑体"));
        QCOMPARE(t.CellAt(1, 1).fontSize, 60);
        QCOMPARE(t.CellAt(2, 1).fontSize, 90);
        QCOMPARE(t.RowHeight(2), 120);
        QCOMPARE(t.CellAt(3, 1).align, int(kAlignLeft));
        QCOMPARE(t.MergeAt(3, 1).width(), 8);
        QVERIFY(t.CellAt(4, 8).bold);
        QCOMPARE(t.CellAt(4, 8).align, int(kAlignCentre));
        // Athlete rows: size 41, centred 1 3 4 6, left 2 5 7, 8 unset; lines all round.
        const QList<int> aligns = {5, 4, 5, 5, 4, 5, 4, 0};
        for (int c = 1; c <= 8; ++c) {
            QCOMPARE(t.CellAt(6, c).align, aligns[c - 1]);
            QCOMPARE(t.CellAt(6, c).fontSize, 41);
        }
        QCOMPARE(t.RowHeight(6), 92);
        QCOMPARE(t.CellAt(6, 1).sides, (PrintTable::Sides{true, true, true, true}));
        QCOMPARE(t.CellAt(1, 1).sides, PrintTable::Sides{});   // titles without lines
        // With three athletes the footer is row 8: 4 head rows, 3 athletes, 1 footer.
        QCOMPARE(t.CellAt(8, 1).sides, PrintTable::Sides{});   // nor the footer
    }

    // A full block's signature line has 17 blanks before 现场裁判：, the last
    // partial block's 16; the columns follow the event's score count.
    void recordSheet_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("blanks");   // before 现场裁判： in each footer
        // The six fixed widths come first, and 200 for the signature column ends every row. The
        // score columns share 750 in whole numbers: 750 / 3 = 250, and 750 / 7 gives 107.
        const QList<int> fixed = {120, 400, 190, 110, 400, 150};
        // 31 athletes fill one block of 30 and leave one for a second, partial block, so 17
        // blanks, then 16.
        QTest::newRow("31 athletes, no score column") << 31 << QStringList{} << fixed + QList<int>{200}
                                                      << QList<int>{17, 16};
        QTest::newRow("three scores") << 5 << QStringList{QStringLiteral("成绩1"), QStringLiteral("时间1"), QStringLiteral("成绩2")}
                                      << fixed + QList<int>{250, 250, 250, 200} << QList<int>{16};
        QTest::newRow("one score, a full block") << 30 << QStringList{QStringLiteral("成绩")}
                                                 << fixed + QList<int>{750, 200} << QList<int>{17};
        // 61 athletes make two full blocks and one with a single athlete.
        QTest::newRow("seven scores, 61 athletes") << 61 << QStringList(7, QStringLiteral("x"))
                                                   << fixed + QList<int>(7, 107) + QList<int>{200}
                                                   << QList<int>{17, 17, 16};
    }
    void recordSheet()
    {
        QFETCH(int, n);
        QFETCH(QStringList, scores);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, blanks);
        PrintTable t;
        QList<QStringList> rows;
        for (const QStringList& r : RollCallRows(n))
            rows << r.mid(0, 6);
        // The unit holds a quote and must appear unchanged in the event line.
        BuildScoreRecordSheet(t, rows, scores, Choices(), QStringLiteral("一号'定点"), QStringLiteral("2027-04-18"));
        QList<int> w;
        for (int c = 1; c <= t.ColumnCount(); ++c)
            w << t.ColumnWidth(c);
        QCOMPARE(w, widths);
        QCOMPARE(t.RowCount(), SheetRowCount(n));
        QCOMPARE(RowTexts(t, 4), QStringList({QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                                              QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")})
                                     + scores + QStringList{QStringLiteral("签 名")});
        QCOMPARE(t.CellText(2, 1), QStringLiteral("成绩记录单"));
        QCOMPARE(t.CellText(3, 1), QStringLiteral("项目：E1、弹射飞机     定点单位(盖章)：一号'定点"));
        QVERIFY(t.CellAt(5, 3).bold);
        QVERIFY(!t.CellAt(5, 2).bold);
        // Column 7 is the first score column, or the signature column when there are none; either
        // way it is left blank.
        QCOMPARE(t.CellText(5, 7), QString());   // score or signature cell empty
        QCOMPARE(t.CellAt(5, t.ColumnCount()).sides, (PrintTable::Sides{true, true, true, true}));
        QList<int> found;
        for (int r = 1; r <= t.RowCount(); ++r) {
            if (!IsSheetFooter(t, r))
                continue;
            // A footer holds two lines joined by CRLF: the choices text and the signature line.
            const QStringList lines = t.CellText(r, 1).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0], SheetChoicesText(Choices()));
            // found.size() is this footer's index, picking its blank count from the data row in
            // order.
            const QString expected = QStringLiteral("巡视员：") + QString(17, QLatin1Char(' ')) + QStringLiteral("裁判长：")
                                     + QString(blanks.value(found.size()), QLatin1Char(' ')) + QStringLiteral("现场裁判：")
                                     + QString(25, QLatin1Char(' ')) + QStringLiteral("打印日期：2027-04-18");
            QCOMPARE(lines[1], expected);
            found << r;
        }
        QCOMPARE(found.size(), blanks.size());
    }

    // Each print sets its own slots and keeps the others of the record.
    void settingsSlots_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("values");   // slots 1 to 7, 15, 18, 19
        // Slot 18 is 35 for both sheets, matching rollCallBlocks, 12 for staff passes and 0 for
        // entry passes.
        QTest::newRow("entry passes") << 0 << QList<int>{2, 0, 100, 180, 100, 180, 6, 0, 0, -2};
        QTest::newRow("roll-call") << 1 << QList<int>{2, 0, 100, 160, 100, 150, 6, 0, 35, -2};
        QTest::newRow("record sheet") << 2 << QList<int>{2, 0, 100, 160, 100, 130, 6, 0, 35, -2};
        QTest::newRow("staff passes") << 3 << QList<int>{2, 0, 175, 180, 100, 180, 6, 0, 12, -2};
    }
    void settingsSlots()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, values);
        PrintTable t;
        PrintSettings s;
        // Every slot is prefilled with 500 + n, which differs from every expected value, so a slot
        // a build leaves alone can be told apart from one it sets.
        for (int n = 1; n <= PrintSettings::kSlots; ++n)
            s.SetSlot(n, 500 + n);
        t.WritePrintSettings(s);
        switch (kind) {
        // The record sheet and the staff passes are built with no rows at all, and their slots
        // must still be written.
        case 0: BuildEntryPasses(t, Passes(1), QString()); break;
        case 1: BuildRollCallSheet(t, RollCallRows(1), Choices()); break;
        case 2: BuildScoreRecordSheet(t, {}, {}, Choices(), QString(), QString()); break;
        default: BuildStaffPasses(t, {}, QString(), QString(), QString()); break;
        }
        const QList<int> numbers = {1, 2, 3, 4, 5, 6, 7, 15, 18, 19};
        for (int n = 1; n <= PrintSettings::kSlots; ++n) {
            // indexOf gives -1 for a slot outside the listed ten, and such a slot must keep its
            // 500 + n.
            const int i = int(numbers.indexOf(n));
            QCOMPARE(t.ReadPrintSettings().Slot(n), i >= 0 ? values[i] : 500 + n);
        }
    }

    void entryPasses_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rows");
        // Two passes per block of 8 rows: 4 and 3 athletes both take two blocks (16 rows), 1 takes
        // one, and none gives an empty table.
        QTest::newRow("4 athletes") << 4 << 16;
        QTest::newRow("3 athletes") << 3 << 16;
        QTest::newRow("1 athlete") << 1 << 8;
        QTest::newRow("none") << 0 << 0;
    }
    void entryPasses()
    {
        QFETCH(int, n);
        QFETCH(int, rows);
        PrintTable t;
        BuildEntryPasses(t, Passes(n), QStringLiteral("一号'定点"));
        QCOMPARE(t.RowCount(), rows);
        QCOMPARE(t.ColumnCount(), 5);
        for (int b = 0; b < rows / 8; ++b) {
            const int base = 8 * b;
            QCOMPARE(t.RowHeight(base + 1), 105);
            QCOMPARE(t.RowHeight(base + 2), 73);
            // QRect takes column, row, width and height: column 3 is a gap merged down the 7 pass
            // rows, and row 8 a separator merged over all 5 columns.
            QCOMPARE(t.MergeAt(base + 1, 3), QRect(3, base + 1, 1, 7));   // the gap
            QCOMPARE(t.MergeAt(base + 8, 1), QRect(1, base + 8, 5, 1));   // the separator
            for (int side = 0; side < 2; ++side) {
                // The left pass uses columns 1 and 2, the right one 4 and 5. Block b holds
                // athletes 2b + 1 and 2b + 2, so with 3 athletes the right half of block 1 would
                // be athlete 4 and stays empty.
                const int i = 2 * b + side + 1;   // athlete number
                const int c = side ? 4 : 1;
                if (i > n) {
                    // The odd last athlete's block leaves its right half empty, without lines.
                    for (int r = base + 1; r <= base + 7; ++r) {
                        QCOMPARE(t.CellText(r, c), QString());
                        QCOMPARE(t.CellText(r, c + 1), QString());
                        QCOMPARE(t.CellAt(r, c + 1).sides, PrintTable::Sides{});
                        QCOMPARE(t.MergeAt(r, c), QRect(c, r, 1, 1));
                    }
                    continue;
                }
                QCOMPARE(t.CellText(base + 1, c), QStringLiteral("参 赛 证"));
                QCOMPARE(t.CellAt(base + 1, c).fontSize, 65);
                QVERIFY(t.CellAt(base + 1, c).bold);
                // The photo box is merged over the first four rows of the pass's right column.
                QCOMPARE(t.MergeAt(base + 1, c + 1), QRect(c + 1, base + 1, 1, 4));
                QCOMPARE(t.CellText(base + 1, c + 1), QStringLiteral("\r\n\r\n贴照\r\n\r\n片处"));
                QCOMPARE(t.CellText(base + 2, c), QStringLiteral(" 参赛证号：") + Number(i));
                // The test expects five blanks before 性别 for athlete 2 and six for every other
                // athlete.
                const QString gap(i == 2 ? 5 : 6, QLatin1Char(' '));
                QCOMPARE(t.CellText(base + 3, c), QStringLiteral(" 姓名：") + Name(i) + gap + QStringLiteral("性别：男"));
                QCOMPARE(t.CellText(base + 4, c), QStringLiteral(" 组别：小学"));
                QCOMPARE(t.CellText(base + 5, c), QStringLiteral(" 单位：圣'玛丽学校"));
                QCOMPARE(t.CellText(base + 6, c), QStringLiteral(" 参赛项目：E1 E3 "));
                QCOMPARE(t.CellText(base + 7, c), QStringLiteral(" 定点单位：一号'定点"));
                // The event line is merged over both columns of the pass, reaching under the photo
                // box.
                QCOMPARE(t.MergeAt(base + 6, c), QRect(c, base + 6, 2, 1));
                QCOMPARE(t.CellAt(base + 2, c).align, int(kAlignLeft));
                QCOMPARE(t.CellAt(base + 2, c).sides, (PrintTable::Sides{true, true, true, true}));
            }
        }
    }

    void staffNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Empty text gives no names. Separators split the text, and empty parts, at the end or
        // between two separators, are kept as empty names.
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("one") << QStringLiteral("丙") << QStringList{QStringLiteral("丙")};
        QTest::newRow("two") << QStringLiteral("甲、乙") << QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
        QTest::newRow("trailing separator") << QStringLiteral("丁、") << QStringList{QStringLiteral("丁"), QString()};
        QTest::newRow("two separators") << QStringLiteral("甲、、乙")
                                        << QStringList{QStringLiteral("甲"), QString(), QStringLiteral("乙")};
    }
    void staffNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(SplitStaffNames(text), names);
    }

    // Leaders 甲、乙 and coach 丙 of one registration, referees "丁、": five
    // passes in three blocks, the last with its right column empty.
    void staffPasses()
    {
        // One registration row (school, leaders 甲、乙, coach 丙) and the referee text 丁、; the
        // trailing separator adds a fifth person with an empty name.
        const QList<StaffPerson> persons =
            StaffPersons({{QStringLiteral("一中"), QStringLiteral("甲、乙"), QStringLiteral("丙")}}, QStringLiteral("丁、"));
        QStringList names;
        for (const StaffPerson& p : persons)
            names << p.name;
        QCOMPARE(names, (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                                     QStringLiteral("丁"), QString()}));
        PrintTable t;
        BuildStaffPasses(t, persons, QStringLiteral("航空模型"), QStringLiteral("一号定点"), QStringLiteral("2027-04-18"));
        // Five passes, two per block of 6 rows, need three blocks, 18 rows.
        QCOMPARE(t.RowCount(), 18);
        QCOMPARE(t.ColumnCount(), 2);
        QCOMPARE(t.ColumnWidth(2), 830);
        QList<int> heights;
        for (int r = 1; r <= 6; ++r)
            heights << t.RowHeight(r);
        QCOMPARE(heights, (QList<int>{200, 600, 100, 100, 100, 150}));
        // Block 1: 甲 (leader) and 乙; block 2: 丙 (coach) and 丁 (referee).
        QCOMPARE(t.CellText(1, 1), QStringLiteral("航空模型"));
        // Rows 1 to 6 are the first block: title, role, name, school, unit, date. The role text
        // spells 领队 down the cell with CRLF lines.
        QCOMPARE(t.CellText(2, 1), QStringLiteral("\r\n领\r\n\r\n队"));
        QCOMPARE(t.CellText(3, 2), QStringLiteral("     姓    名：乙"));
        QCOMPARE(t.CellText(4, 1), QStringLiteral("     学    校：一中"));
        QCOMPARE(t.CellText(5, 1), QStringLiteral("     定点单位：一号定点"));
        QCOMPARE(t.CellText(6, 1), QStringLiteral("2027-04-18"));
        QCOMPARE(t.CellText(8, 1), QStringLiteral("\r\n教\r\n\r\n练"));
        QCOMPARE(t.CellText(9, 1), QStringLiteral("     姓    名：丙"));
        // Block 2 starts at row 7, so its role and name rows are 8 and 9; the referee in column 2
        // gets its own role text.
        QCOMPARE(t.CellText(8, 2), QStringLiteral("\r\n裁\r\n\r\n判"));
        QCOMPARE(t.CellText(9, 2), QStringLiteral("     姓    名：丁"));
        QCOMPARE(t.CellText(10, 2), QString(5, QLatin1Char(' ')));   // referee: no unit line
        // The empty-named referee opens block 3 at row 13, alone in column 1.
        QCOMPARE(t.CellText(15, 1), QStringLiteral("     姓    名："));   // the empty name
        QCOMPARE(t.CellText(13, 2), QString());                         // no sixth person
        // Fonts and the frame of one pass: 7 on top, 5 at the sides, 13 at the bottom.
        QCOMPARE(t.CellAt(2, 1).fontSize, 120);
        QVERIFY(t.CellAt(2, 1).bold);
        QCOMPARE(t.CellAt(1, 1).fontName, QStringLiteral("黑体"));
        QCOMPARE(t.CellAt(6, 1).align, int(kAlignBottomCentre));
        QCOMPARE(t.CellAt(1, 1).sides, (PrintTable::Sides{true, true, true, false}));
        QCOMPARE(t.CellAt(3, 1).sides, (PrintTable::Sides{true, false, true, false}));
        QCOMPARE(t.CellAt(6, 1).sides, (PrintTable::Sides{true, false, true, true}));
        QCOMPARE(t.CellAt(13, 2).sides, PrintTable::Sides{});
        // Staff passes set slot 18 to 12, as settingsSlots also expects.
        QCOMPARE(t.ReadPrintSettings().Slot(18), 12);
    }

    // The last block of passes with an odd count leaves its right half
    // blank: no line of the pass above it on the page before, nothing else.
    void staffPassesLeaveTheEmptyHalfBlank_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("blank");   // the right half of the last page
        QTest::newRow("one pass") << 1 << true;
        QTest::newRow("five: the fifth alone on page 2") << 5 << true;
        QTest::newRow("nine: the ninth alone on page 3") << 9 << true;
        QTest::newRow("six: the sixth on the right") << 6 << false;
    }
    void staffPassesLeaveTheEmptyHalfBlank()
    {
        QFETCH(int, count);
        QFETCH(bool, blank);
        QList<StaffPerson> persons;
        for (int i = 1; i <= count; ++i)
            persons.append({Name(i), QStringLiteral("\r\n裁\r\n\r\n判"), QString()});
        PrintTable t;
        BuildStaffPasses(t, persons, QStringLiteral("航空模型"), QStringLiteral("一号定点"), QStringLiteral("2027-04-18"));
        QString pdf;
        QVERIFY(t.Print(QStringLiteral("报表"), &pdf));
        const int pages = PdfText::PageCount(pdf);
        // Four passes fit on a page, two blocks of two, so 5 passes give 2 pages and 9 give 3.
        QCOMPARE(pages, (count + 3) / 4);
        // The two equal columns fill the width between the margins: the
        // line between the passes lies halfway; the right half begins a
        // millimetre and a half past it (the line is 0.2 mm wide).
        const int dpi = 100;
        // Only the last page is rendered, at 100 pixels per inch.
        const QImage page = PdfText::PageImage(pdf, pages, dpi);
        QVERIFY(!page.isNull());
        // The margin slots are divided by 10 to give millimetres. With 10 mm on each side the
        // middle is at 105 mm, and the scan starts at ceil(106.5 / 25.4 × 100) = 420 px.
        const double left = t.ReadPrintSettings().Slot(PrintSettings::kMarginLeft) / 10.0;
        const double right = t.ReadPrintSettings().Slot(PrintSettings::kMarginRight) / 10.0;
        const double middleMm = left + (210 - left - right) / 2;
        const int from = int(std::ceil((middleMm + 1.5) / 25.4 * dpi));
        // The start must fall between the page's middle and two thirds of its width, so the scan
        // covers only the right half.
        QVERIFY(from > page.width() / 2 && from < page.width() * 2 / 3);
        int dark = 0;
        QPoint firstDark;
        // A pixel darker than grey 200 counts as ink; the first one is kept for the failure
        // message.
        for (int y = 0; y < page.height(); ++y)
            for (int x = from; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200 && dark++ == 0)
                    firstDark = QPoint(x, y);
        QVERIFY2((dark == 0) == blank, qPrintable(QStringLiteral("%1 dark pixels, the first at %2,%3 of %4 x %5")
                                                       .arg(dark).arg(firstDark.x()).arg(firstDark.y())
                                                       .arg(page.width()).arg(page.height())));
    }

    // In the PDFs every sheet block is one page, and the passes are never cut
    // by a page end.
    void pdfPages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("blockRows");
        QTest::addColumn<int>("pages");
        // Each row gives the build kind as in settingsSlots, the item count, the rows per block
        // and the pages expected.
        QTest::newRow("roll-call 45") << 1 << 45 << 35 << 2;
        QTest::newRow("record sheet 61") << 2 << 61 << 35 << 3;
        QTest::newRow("entry passes 9") << 0 << 9 << 8 << 2;
        QTest::newRow("entry passes 20") << 0 << 20 << 8 << 3;
        QTest::newRow("staff passes 5") << 3 << 5 << 6 << 2;
    }
    void pdfPages()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, blockRows);
        QFETCH(int, pages);
        PrintTable t;
        QStringList names;
        switch (kind) {
        case 0:
            BuildEntryPasses(t, Passes(count), QStringLiteral("一号定点"));
            break;
        case 1:
            BuildRollCallSheet(t, RollCallRows(count), Choices());
            break;
        case 2: {
            QList<QStringList> rows;
            for (const QStringList& r : RollCallRows(count))
                rows << r.mid(0, 6);
            BuildScoreRecordSheet(t, rows, {QStringLiteral("成绩1"), QStringLiteral("时间1")}, Choices(),
                                  QStringLiteral("一号定点"), QStringLiteral("2027-04-18"));
            break;
        }
        default: {
            QList<StaffPerson> persons;
            for (int i = 1; i <= count; ++i)
                persons.append({Name(i), QStringLiteral("\r\n裁\r\n\r\n判"), QString()});
            BuildStaffPasses(t, persons, QStringLiteral("航空模型"), QStringLiteral("一号定点"), QStringLiteral("2027-04-18"));
        }
        }
        const QList<QPair<int, int>> layout = Pages(t);
        QCOMPARE(int(layout.size()), pages);
        for (const auto& [first, last] : layout) {
            // A page must start on a block's first row and end on a block's last row or the
            // table's last row; for roll-call 45 that makes rows 1 to 35 and 36 to 55.
            QCOMPARE((first - 1) % blockRows, 0);
            QVERIFY2(last % blockRows == 0 || last == t.RowCount(), qPrintable(QString::number(last)));
        }
        QString pdf;
        QVERIFY(t.Print(QStringLiteral("报表"), &pdf));
        QCOMPARE(PdfText::PageCount(pdf), pages);
        // The athletes of each page are exactly those of its rows.
        for (int p = 0; p < pages; ++p) {
            const QString text = PdfText::PageText(pdf, p + 1);
            for (int i = 1; i <= count; ++i) {
                int row = 0;
                // The row search stops at the first match.
                for (int r = layout[p].first; r <= layout[p].second && !row; ++r)
                    for (int c = 1; c <= t.ColumnCount(); ++c)
                        if (t.CellText(r, c).contains(Name(i)) || t.CellText(r, c).contains(Number(i)))
                            row = r;
                QVERIFY2(text.contains(Name(i)) == (row != 0), qPrintable(Name(i) + QLatin1Char('\n') + text));
            }
        }
    }
};

QTEST_MAIN(TestReportPrints)
#include "test_report_prints.moc"

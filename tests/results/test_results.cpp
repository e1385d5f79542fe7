/*
 * Tests the printing of competition results lists. Each test fills a QTableWidget laid out like
 * the results page, then either reads it with ReadResultsGrid and a builder into a PrintTable
 * (through Build), or calls the click handler that also writes a PDF (through HandlerOf). The
 * tests check the table's row blocks, columns, formats, merged team cells and settings slots, the
 * refusal messages, entry number masking, and the text and fonts on the PDF pages, read back with
 * PdfText. initTestCase must run first: it fills the test database with the four events the
 * selections name and points ORVANTA_PRINT_PDF at the folder the handlers write into.
 */
#include "common/db/session.h"
#include "common/print/print_table.h"
#include "results/result_prints.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The five lists under test. Build maps each one to a builder and HandlerOf maps it to its click
// handler; the sheet and the award list each come with and without the place column.
enum Kind { Sheet, SheetNoPlaces, Award, AwardNoPlaces, Team };

// The category name every block expects in its first title row. It is the same as the categoryName
// that Selection sets and the lbmc of the database rows.
const QString kCategory = QStringLiteral("航空模型");
// Four rounds of a score and a time: ten score columns with the composites.
const QStringList kRoundTitles = {
    QStringLiteral("第1轮成绩"), QStringLiteral("第1轮用时"), QStringLiteral("第2轮成绩"), QStringLiteral("第2轮用时"),
    QStringLiteral("第3轮成绩"), QStringLiteral("第3轮用时"), QStringLiteral("第4轮成绩"), QStringLiteral("第4轮用时")};

// Fourteen fixed digits plus the index padded to four gives 18 characters. For example, i = 1
// gives "330106201001010001", which masks to "3301062010******01".
QString EntryNumber(int i) { return QStringLiteral("33010620100101%1").arg(i, 4, 10, QLatin1Char('0')); }
// The fixed width of three digits means no name can be a substring of another. The page checks
// rely on this: Name(3) is "学生003" and cannot match inside Name(30), which is "学生030".
QString Name(int i) { return QStringLiteral("学生%1").arg(i, 3, 10, QLatin1Char('0')); }

// QTableWidget::setItem takes ownership of the new item, so nothing here deletes it.
void Set(QTableWidget& g, int r, int c, const QString& text) { g.setItem(r, c, new QTableWidgetItem(text)); }

// The individual results grid as the page lays it out: row 0 the headings,
// then n athletes; S raw and C composite score columns.
void FillIndividualGrid(QTableWidget& g, int n, const QStringList& raw, const QStringList& composite)
{
    // t is the number of score columns. The grid has t + 9 columns: six fixed, t scores, then 名次,
    // 奖级 and 用户名. For example, 2 raw and 2 composite scores give 13 columns.
    const int t = int(raw.size() + composite.size());
    g.clear();
    g.setColumnCount(t + 9);
    // One more row than athletes, because row 0 holds the headings rather than a header item.
    g.setRowCount(n + 1);
    const QStringList fixed = {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                               QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
    const QStringList heads = fixed + raw + composite
                              + QStringList{QStringLiteral("名次"), QStringLiteral("奖级"), QStringLiteral("用户名")};
    for (int c = 0; c < heads.size(); ++c)
        Set(g, 0, c, heads[c]);
    // Athletes 1 to 3 get the three awards. std::min(i - 1, 3) gives every later athlete the empty
    // string.
    const QStringList awards = {QStringLiteral("一等奖"), QStringLiteral("二等奖"), QStringLiteral("三等奖"), QString()};
    for (int i = 1; i <= n; ++i) {
        Set(g, i, 0, QString::number(i));
        Set(g, i, 1, EntryNumber(i));
        Set(g, i, 2, Name(i));
        Set(g, i, 3, i % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        Set(g, i, 4, QStringLiteral("杭州市第%1中学").arg(i % 5 + 1));
        Set(g, i, 5, QStringLiteral("初中"));
        for (int j = 0; j < t; ++j)
            Set(g, i, 6 + j, QString::number(50 + i + j * 0.5));
        // The place equals the row index, so the place column can be checked against the grid
        // directly.
        Set(g, i, t + 6, QString::number(i));
        Set(g, i, t + 7, awards[std::min(i - 1, 3)]);
        // The username column ends the grid. The printed lists stop before it: no gridColumns
        // entry in columns_data reaches it.
        Set(g, i, t + 8, QStringLiteral("u%1").arg(i % 5));
    }
}

// The team results grid: one unit team per entry of `sizes`, its members in a row.
void FillTeamGrid(QTableWidget& g, const QList<int>& sizes)
{
    g.clear();
    g.setColumnCount(10);
    const QStringList heads = {QStringLiteral("参赛编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                               QStringLiteral("单位"), QStringLiteral("组别"), QStringLiteral("名次"),
                               QStringLiteral("名次和"), QStringLiteral("团体名次"), QStringLiteral("团体奖级"),
                               QStringLiteral("用户名")};
    // n is the total number of members; each member takes one row below the heading row.
    int n = 0;
    for (int s : sizes)
        n += s;
    g.setRowCount(n + 1);
    for (int c = 0; c < 10; ++c)
        Set(g, 0, c, heads[c]);
    // i counts grid rows across all teams, starting at 1 under the headings, so EntryNumber and
    // Name stay unique over the whole grid.
    int i = 1;
    for (int team = 0; team < sizes.size(); ++team) {
        for (int m = 0; m < sizes[team]; ++m, ++i) {
            Set(g, i, 0, EntryNumber(i));
            Set(g, i, 1, Name(i));
            Set(g, i, 2, QStringLiteral("男"));
            // Every member of one team shares the same unit. The merged team cells in
            // teamCellsFollowTheTeams follow these runs.
            Set(g, i, 3, QStringLiteral("第%1中学").arg(team + 1));
            Set(g, i, 4, QStringLiteral("初中"));
            Set(g, i, 5, QString::number(i));
            // The place sum and the team place are the same for every member of a team. For
            // example, team index 1 gives 名次和 "20" and 团体名次 "2".
            Set(g, i, 6, QString::number(10 * (team + 1)));
            Set(g, i, 7, QString::number(team + 1));
            // Only the first team is 一等奖; every other team is 二等奖.
            Set(g, i, 8, team == 0 ? QStringLiteral("一等奖") : QStringLiteral("二等奖"));
            Set(g, i, 9, QStringLiteral("unit%1").arg(team + 1));
        }
    }
}

// Defaults to event A01, whose database row has user1 'Y'; the printed tests show its entry
// numbers masked. The event label gives the "项目：A01.弹射飞机" line.
ResultsPrintSelection Selection(const QString& event = QStringLiteral("A01"))
{
    ResultsPrintSelection s;
    s.categoryCode = QStringLiteral("HK");
    s.categoryName = kCategory;
    s.eventCode = event;
    s.eventLabel = event + QStringLiteral(".弹射飞机");
    return s;
}

// Returns the builder's message. An empty string means the table was built, and every test expects
// that. The final return is reached only for a value outside the enum.
QString Build(Kind kind, PrintTable& t, const QTableWidget& g, const ResultsPrintSelection& sel,
              const ResultsEventSettings& ev)
{
    // The heading passed to the reader is 序号 for individual grids and 参赛编号 for the team grid,
    // which has no 序号 column.
    const ResultsGridContent c = ReadResultsGrid(&g, kind == Team ? QStringLiteral("参赛编号") : QStringLiteral("序号"));
    switch (kind) {
    // The last argument chooses the variant with the place column.
    case Sheet: return BuildResultsSheet(t, c, sel, ev, true);
    case SheetNoPlaces: return BuildResultsSheet(t, c, sel, ev, false);
    case Award: return BuildAwardList(t, c, sel, ev, true);
    case AwardNoPlaces: return BuildAwardList(t, c, sel, ev, false);
    case Team: return BuildTeamAwardList(t, c, sel, ev);
    }
    return {};
}

using Handler = bool (*)(PrintTable&, const QTableWidget*, const ResultsPrintSelection&, QString*);
// The handlers take the grid itself rather than its content. They report success as a bool and
// give the path of the PDF they wrote through the last argument.
Handler HandlerOf(Kind kind)
{
    switch (kind) {
    case Sheet: return PrintResultsSheet;
    case SheetNoPlaces: return PrintResultsSheetWithoutPlaces;
    case Award: return PrintAwardList;
    case AwardNoPlaces: return PrintAwardListWithoutPlaces;
    case Team: return PrintTeamAwardList;
    }
    return nullptr;
}

// PrintTable columns count from 1, unlike the grid's, which count from 0.
QList<int> Widths(const PrintTable& t)
{
    QList<int> w;
    for (int c = 1; c <= t.ColumnCount(); ++c)
        w << t.ColumnWidth(c);
    return w;
}

QStringList RowTexts(const PrintTable& t, int r)
{
    QStringList s;
    for (int c = 1; c <= t.ColumnCount(); ++c)
        s << t.CellText(r, c);
    return s;
}

// A footer row is recognised by three traits together: text starting with 打印日期： once the leading
// padding is trimmed, a height of 180, and a merge spanning every column.
bool IsFooter(const PrintTable& t, int r)
{
    return t.CellText(r, 1).trimmed().startsWith(QStringLiteral("打印日期：")) && t.RowHeight(r) == 180
           && t.MergeAt(r, 1).width() == t.ColumnCount();
}

}   // namespace

// QTest::addColumn<Kind> needs Kind registered as a metatype.
Q_DECLARE_METATYPE(Kind)

class TestResults : public QObject {
    Q_OBJECT
    QTemporaryDir m_tempDir;
    QString m_pdfDir;   // ORVANTA_PRINT_PDF when set (to look at the pages), else a temporary folder

private slots:
    // Fixes the application font and its size, so layouts and PDF text do not depend on the
    // platform default.
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // For each event, cjs equals the number of titles before the bar in cjbt, and the titles
        // after the bar are the composites. A03 has no composite, which the refusal cases use. A04
        // takes the eight round titles plus two composites.
        QVERIFY(TestDb::Create(QStringLiteral("results_prints"), {QStringLiteral(
            "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,cjs,cjbt,user1) VALUES "
            "('HK','航空模型','A01','弹射飞机',2,'第一轮,第二轮|总成绩','Y'),"
            "('HK','航空模型','A02','手掷飞机',2,'第一轮,第二轮|总成绩,附加分',''),"
            "('HK','航空模型','A03','橡筋动力',3,'第一轮,第二轮,第三轮',''),"   // no composite title
            "('HK','航空模型','A04','遥控滑翔',8,'%1|总成绩,总用时','');").arg(kRoundTitles.join(QLatin1Char(',')))}));
        QVERIFY(m_tempDir.isValid());
        // A folder already given in the environment wins; otherwise the temporary folder is used.
        m_pdfDir = qEnvironmentVariable("ORVANTA_PRINT_PDF", m_tempDir.path());
        QDir().mkpath(m_pdfDir);
        // The variable is written back so the handlers put their PDFs in m_pdfDir. refusals counts
        // the files there.
        qputenv("ORVANTA_PRINT_PDF", m_pdfDir.toUtf8());
    }
    void cleanupTestCase()
    {
        // Unset so that later processes do not inherit the temporary path.
        qunsetenv("ORVANTA_PRINT_PDF");
        TestDb::Close();
    }

    // Blocks of B rows: 4 head rows, up to P data rows and the footer; the
    // last block ends right after its footer.
    void blockRowCounts_data()
    {
        // Individual blocks have 35 rows (4 + 30 + 1) and team blocks 33 (4 + 28 + 1).
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("tableRows");
        // Seven athletes give 4 + 7 + 1 = 12 rows. Thirty-one give a full block of 35 plus 4 + 1 +
        // 1, which is 41. Sixty-one give 2 × 35 + 6 = 76.
        QTest::newRow("sheet 7") << Sheet << 7 << 12;
        QTest::newRow("sheet 30") << Sheet << 30 << 35;
        QTest::newRow("sheet 31") << Sheet << 31 << 41;
        QTest::newRow("sheet 61") << Sheet << 61 << 76;
        QTest::newRow("award 1") << Award << 1 << 6;
        QTest::newRow("award 31") << AwardNoPlaces << 31 << 41;
        // Twenty-nine single-member teams give 33 + 4 + 1 + 1 = 39 rows. Fifty-seven give 2 × 33 +
        // 6 = 72.
        QTest::newRow("team 28") << Team << 28 << 33;
        QTest::newRow("team 29") << Team << 29 << 39;
        QTest::newRow("team 57") << Team << 57 << 72;
    }
    void blockRowCounts()
    {
        QFETCH(Kind, kind);
        QFETCH(int, n);
        QFETCH(int, tableRows);
        QTableWidget g;
        if (kind == Team)
            FillTeamGrid(g, QList<int>(n, 1));
        else
            FillIndividualGrid(g, n, {QStringLiteral("第一轮"), QStringLiteral("第二轮")}, {QStringLiteral("总成绩")});
        PrintTable t;
        ResultsEventSettings ev;
        // Two raw scores, matching the two raw titles the grid gets.
        ev.rawScoreCount = 2;
        QCOMPARE(Build(kind, t, g, Selection(), ev), QString());
        QCOMPARE(t.RowCount(), tableRows);

        // p is the number of data rows per block and b the block length. The name sits in column 2
        // on the team list because it has no 序号 column.
        const int p = kind == Team ? 28 : 30, b = kind == Team ? 33 : 35;
        const int nameCol = kind == Team ? 2 : 3;
        // Slot 18 of the print settings record holds the block length.
        QCOMPARE(t.ReadPrintSettings().Slot(18), b);
        // Ceiling division. For example, n = 61 with p = 30 gives 3 blocks.
        const int blocks = (n + p - 1) / p;
        for (int blk = 0; blk < blocks; ++blk) {
            const int base = blk * b;
            QCOMPARE(t.CellText(base + 1, 1), kCategory);
            // Only Sheet expects 竞赛成绩单; the other kinds in the data expect 获奖成绩.
            QCOMPARE(t.CellText(base + 2, 1), kind == Sheet ? QStringLiteral("竞赛成绩单") : QStringLiteral("获奖成绩"));
            QVERIFY(t.CellText(base + 3, 1).startsWith(QStringLiteral("项目：A01.弹射飞机")));
            QCOMPARE(t.CellText(base + 4, nameCol), QStringLiteral("姓名"));
            // The last block holds the remainder. For example, n = 31 leaves 1 row in block 2.
            const int inBlock = std::min(p, n - blk * p);
            for (int k = 1; k <= inBlock; ++k)
                QCOMPARE(t.CellText(base + 4 + k, nameCol), Name(blk * p + k));
            // The failure message names the table row where a footer was expected.
            QVERIFY2(IsFooter(t, base + 4 + inBlock + 1), qPrintable(QString::number(base + 4 + inBlock + 1)));
        }
        // The table ends on the footer, with no empty trailing rows.
        QVERIFY(IsFooter(t, t.RowCount()));
    }

    // Headings, widths, values and formats of each list's columns.
    void columns_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<int>>("gridColumns");   // grid column of each printed column
        const QStringList fixed = {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                                   QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
        // Grid: S = 2 raw (第一轮, 第二轮), C = 2 composite (总成绩, 附加分): T = 4.
        QTest::newRow("results sheet")
            << Sheet << QList<int>{110, 400, 190, 110, 430, 120, 187, 187, 187, 187, 100}
            << fixed + QStringList{QStringLiteral("第一轮"), QStringLiteral("第二轮"), QStringLiteral("总成绩"),
                                   QStringLiteral("附加分"), QStringLiteral("名次")}
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Identical to the results sheet except that the place column is 0 wide.
        QTest::newRow("results sheet without places")
            << SheetNoPlaces << QList<int>{110, 400, 190, 110, 430, 120, 187, 187, 187, 187, 0}
            << fixed + QStringList{QStringLiteral("第一轮"), QStringLiteral("第二轮"), QStringLiteral("总成绩"),
                                   QStringLiteral("附加分"), QStringLiteral("名次")}
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // The award list drops the raw scores: it prints the composites from grid columns 8 and 9,
        // and its 单位 column widens to 510.
        QTest::newRow("award list")
            << Award << QList<int>{110, 400, 190, 110, 510, 120, 250, 250, 110, 220}
            << fixed + QStringList{QStringLiteral("总成绩"), QStringLiteral("附加分"), QStringLiteral("名次"),
                                   QStringLiteral("奖级")}
            << QList<int>{0, 1, 2, 3, 4, 5, 8, 9, 10, 11};
        QTest::newRow("award list without places")
            << AwardNoPlaces << QList<int>{110, 400, 190, 110, 510, 120, 250, 250, 0, 220}
            << fixed + QStringList{QStringLiteral("总成绩"), QStringLiteral("附加分"), QStringLiteral("名次"),
                                   QStringLiteral("奖级")}
            << QList<int>{0, 1, 2, 3, 4, 5, 8, 9, 10, 11};
        // Nine columns with no 序号; the username column is dropped.
        QTest::newRow("team award list")
            << Team << QList<int>{400, 190, 110, 510, 120, 120, 220, 220, 220}
            << QStringList{QStringLiteral("参赛编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                           QStringLiteral("单位"), QStringLiteral("组别"), QStringLiteral("名次"),
                           QStringLiteral("名次和"), QStringLiteral("团体名次"), QStringLiteral("团体奖级")}
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    }
    void columns()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, gridColumns);
        QTableWidget g;
        if (kind == Team)
            FillTeamGrid(g, {4, 4});
        else
            FillIndividualGrid(g, 8, {QStringLiteral("第一轮"), QStringLiteral("第二轮")},
                               {QStringLiteral("总成绩"), QStringLiteral("附加分")});
        PrintTable t;
        ResultsEventSettings ev;
        ev.rawScoreCount = 2;
        QCOMPARE(Build(kind, t, g, Selection(), ev), QString());
        QCOMPARE(Widths(t), widths);
        QCOMPARE(RowTexts(t, 4), headings);
        // Table rows 5 to 12 hold grid rows 1 to 8. With these default settings, entry numbers
        // print exactly as in the grid.
        for (int k = 1; k <= 8; ++k)
            for (int c = 0; c < gridColumns.size(); ++c)
                QCOMPARE(t.CellText(4 + k, c + 1), g.item(k, gridColumns[c])->text());

        // Titles in 黑体; headings bold and centred; data rows 41 on columns
        // 1 to 8 (1 to 6 in the block's first data row), the name bold.
        QCOMPARE(t.CellAt(1, 1).fontName, QStringLiteral("黑体"));
        QCOMPARE(t.CellAt(2, 1).fontSize, 90);
        // The height of the second title row.
        QCOMPARE(t.RowHeight(2), 120);
        QVERIFY(t.CellAt(4, t.ColumnCount()).bold);
        QCOMPARE(t.CellAt(4, 2).align, int(kAlignCentre));
        const int nameCol = kind == Team ? 2 : 3;
        QCOMPARE(t.CellAt(5, 6).fontSize, 41);
        QCOMPARE(t.CellAt(5, 7).fontSize, 0);
        QCOMPARE(t.CellAt(6, 8).fontSize, 41);
        QCOMPARE(t.CellAt(6, 9).fontSize, 0);
        QVERIFY(t.CellAt(6, nameCol).bold);
        QVERIFY(!t.CellAt(6, nameCol + 1).bold);
        QCOMPARE(t.CellAt(6, nameCol - 1).align, int(kAlignLeft));      // 参赛编号
        QCOMPARE(t.CellAt(6, nameCol + 2).align, int(kAlignLeft));   // 单位
        QCOMPARE(t.CellAt(6, t.ColumnCount()).align, int(kAlignCentre));
        // Individual lists: lines over the whole table; team list: heading and data rows only.
        QCOMPARE(t.CellAt(1, 1).sides.top, kind != Team);
        // A data cell is boxed on all four sides for every kind.
        QCOMPARE(t.CellAt(5, 1).sides, (PrintTable::Sides{true, true, true, true}));
    }

    // A list "without places" is its twin with the place column at width 0.
    void withoutPlacesIsTheSameTable_data()
    {
        QTest::addColumn<Kind>("with");
        QTest::addColumn<Kind>("without");
        QTest::addColumn<int>("placeColumn");
        // The place column is 10 on the sheet (6 fixed + 2 raw + 1 composite, then 名次) and 8 on
        // the award list (6 fixed + 1 composite, then 名次).
        QTest::newRow("results sheet") << Sheet << SheetNoPlaces << 10;
        QTest::newRow("award list") << Award << AwardNoPlaces << 8;
    }
    void withoutPlacesIsTheSameTable()
    {
        QFETCH(Kind, with);
        QFETCH(Kind, without);
        QFETCH(int, placeColumn);
        QTableWidget g;
        // Thirty-three athletes span two blocks, so the repeated heads and footers are compared
        // too.
        FillIndividualGrid(g, 33, {QStringLiteral("第一轮"), QStringLiteral("第二轮")}, {QStringLiteral("总成绩")});
        ResultsEventSettings ev;
        ev.rawScoreCount = 2;
        PrintTable a, b;
        QCOMPARE(Build(with, a, g, Selection(), ev), QString());
        QCOMPARE(Build(without, b, g, Selection(), ev), QString());
        // Equal row counts, merges and texts leave the place column's width as the only
        // difference.
        QCOMPARE(a.RowCount(), b.RowCount());
        QCOMPARE(a.Merges(), b.Merges());
        for (int r = 1; r <= a.RowCount(); ++r)
            QCOMPARE(RowTexts(a, r), RowTexts(b, r));
        QVERIFY(a.ColumnWidth(placeColumn) > 0);
        QCOMPARE(b.ColumnWidth(placeColumn), 0);
        QCOMPARE(a.CellText(4, placeColumn), QStringLiteral("名次"));
    }

    void groupLine_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("line");
        // The event part ends in four spaces, which stay even when no 组别 part follows.
        const QString head = QStringLiteral("项目：A01.弹射飞机    ");
        // An individual line joins the group, 男子 or 女子, and 组. The team line below adds 团体, drops
        // the sex, and prints no group part when only a sex is given.
        QTest::newRow("group and sex") << Sheet << QStringLiteral("初中") << QStringLiteral("男") << head + QStringLiteral("组别：初中男子组");
        QTest::newRow("group only") << Award << QStringLiteral("初中") << QString() << head + QStringLiteral("组别：初中组");
        QTest::newRow("sex only") << Sheet << QString() << QStringLiteral("女") << head + QStringLiteral("组别：女子组");
        QTest::newRow("neither") << AwardNoPlaces << QString() << QString() << head;
        QTest::newRow("team, group and sex") << Team << QStringLiteral("小学") << QStringLiteral("女") << head + QStringLiteral("组别：小学组团体");
        QTest::newRow("team, sex only") << Team << QString() << QStringLiteral("女") << head;
    }
    void groupLine()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, group);
        QFETCH(QString, sex);
        QFETCH(QString, line);
        QTableWidget g;
        if (kind == Team)
            FillTeamGrid(g, {4, 4, 4, 4, 4, 4, 4, 4});
        else
            FillIndividualGrid(g, 31, {QStringLiteral("第一轮"), QStringLiteral("第二轮")}, {QStringLiteral("总成绩")});
        ResultsPrintSelection sel = Selection();
        sel.groupName = group;
        sel.sexValue = sex;
        PrintTable t;
        ResultsEventSettings ev;
        ev.rawScoreCount = 2;
        QCOMPARE(Build(kind, t, g, sel, ev), QString());
        const int b = kind == Team ? 33 : 35;
        QCOMPARE(t.CellText(3, 1), line);
        QCOMPARE(t.CellText(b + 3, 1), line);    // every block repeats it
        QCOMPARE(t.CellAt(3, 1).align, int(kAlignLeft));
    }

    void maskEntryNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("printed");
        // Masking happens only when the flag is exactly "Y". A number longer than 10 characters
        // keeps its first 10, gets six asterisks, then whatever follows character 16. For example,
        // 18 characters end in "34", while 12 or 16 characters end at the asterisks.
        QTest::newRow("18 characters") << QStringLiteral("330106201001011234") << QStringLiteral("Y") << QStringLiteral("3301062010******34");
        QTest::newRow("not masked") << QStringLiteral("330106201001011234") << QString() << QStringLiteral("330106201001011234");
        QTest::newRow("N") << QStringLiteral("330106201001011234") << QStringLiteral("N") << QStringLiteral("330106201001011234");
        QTest::newRow("lower-case y") << QStringLiteral("330106201001011234") << QStringLiteral("y") << QStringLiteral("330106201001011234");
        QTest::newRow("16 characters") << QStringLiteral("3301062010010112") << QStringLiteral("Y") << QStringLiteral("3301062010******");
        QTest::newRow("12 characters") << QStringLiteral("A00000000112") << QStringLiteral("Y") << QStringLiteral("A000000001******");
        QTest::newRow("10 characters") << QStringLiteral("A000000001") << QStringLiteral("Y") << QStringLiteral("A000000001");
        QTest::newRow("empty") << QString() << QStringLiteral("Y") << QString();
    }
    void maskEntryNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, mask);
        QFETCH(QString, printed);
        QCOMPARE(MaskEntryNumber(number, mask), printed);
    }

    // Each unit team's merged cells cover its own members, within a block.
    void teamCellsFollowTheTeams()
    {
        QTableWidget g;
        // Block 1 takes exactly 28 rows: the first seven teams fill 24 and team 8 fills 25 to 28.
        // Team 9 moves whole to block 2.
        FillTeamGrid(g, {4, 3, 4, 2, 4, 4, 3, 4, 3});   // 31 rows: block 2 holds rows 29-31
        PrintTable t;
        // Default settings are enough, since the team list uses no raw score count.
        QCOMPARE(Build(Team, t, g, Selection(), ResultsEventSettings{}), QString());
        QList<QRect> expected;
        // (first table row, rows) of each run; block 1 data rows start at 5, block 2 at 38.
        const QList<QPair<int, int>> runs = {{5, 4}, {9, 3}, {12, 4}, {16, 2}, {18, 4}, {22, 4}, {26, 3},
                                             {29, 4}, {38, 3}};
        for (const auto& [row, rows] : runs)
            for (int c = 7; c <= 9; ++c)
                expected << QRect(c, row, 1, rows);
        QList<QRect> merged;
        for (const QRect& m : t.Merges())
            if (m.left() >= 7 && m.width() == 1)
                merged << m;
        // Sorting by top row, then column, gives the order in which the expected list was built.
        std::sort(merged.begin(), merged.end(), [](const QRect& a, const QRect& b) {
            return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
        });
        QCOMPARE(merged, expected);
        // The team's place shows in the merged cell of each run.
        QCOMPARE(t.CellText(9, 8), QStringLiteral("2"));
        QCOMPARE(t.CellText(38, 8), QStringLiteral("9"));
        // Row heights: 90 in a block's first data row and in the last block, else 92.
        QCOMPARE(t.RowHeight(5), 90);
        QCOMPARE(t.RowHeight(6), 92);
        // Row 32 is block 1's last data row, still 92 because block 1 is not the last block.
        QCOMPARE(t.RowHeight(32), 92);
        QCOMPARE(t.RowHeight(38), 90);
        QCOMPARE(t.RowHeight(40), 90);
        // Block 2's heads take rows 34 to 37, its data rows 38 to 40, and its footer row 41.
        QVERIFY(IsFooter(t, 41));
        QCOMPARE(t.RowCount(), 41);
    }

    // Each list writes its own slots and keeps every other slot of the record.
    void settingsSlots_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("slot18");
        QTest::addColumn<int>("slot19");
        // Slot 19 is -2 for both individual lists and -1 for the team list; slot 18 is the block
        // length.
        QTest::newRow("results sheet") << Sheet << 35 << -2;
        QTest::newRow("award list") << AwardNoPlaces << 35 << -2;
        QTest::newRow("team award list") << Team << 33 << -1;
    }
    void settingsSlots()
    {
        QFETCH(Kind, kind);
        QFETCH(int, slot18);
        QFETCH(int, slot19);
        PrintTable t;
        PrintSettings s;
        // Every slot holds 500 + n as a sentinel, so any slot the builder touches stands out.
        for (int n = 1; n <= PrintSettings::kSlots; ++n)
            s.SetSlot(n, 500 + n);
        t.WritePrintSettings(s);
        QTableWidget g;
        if (kind == Team)
            FillTeamGrid(g, {4});
        else
            FillIndividualGrid(g, 3, {QStringLiteral("第一轮")}, {QStringLiteral("总成绩")});
        ResultsEventSettings ev;
        ev.rawScoreCount = 1;
        QCOMPARE(Build(kind, t, g, Selection(), ev), QString());
        // The slots every list writes, with their expected values. Every other slot must still
        // hold its sentinel.
        const QMap<int, int> set = {{1, 2}, {2, 0}, {3, 100}, {4, 120}, {5, 100}, {6, 120},
                                    {7, 6}, {15, 0}, {18, slot18}, {19, slot19}};
        const PrintSettings now = t.ReadPrintSettings();
        for (int n = 1; n <= PrintSettings::kSlots; ++n)
            QCOMPARE(now.Slot(n), set.value(n, 500 + n));
    }

    // Nothing to print, or no column for the list: a message, no print.
    void refusals_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("当前表格中没有可打印的成绩！");
        // Zero rows leaves only the heading row in the grid.
        QTest::newRow("sheet, header row only") << Sheet << 0 << "A01" << none;
        QTest::newRow("sheet without places, header row only") << SheetNoPlaces << 0 << "A01" << none;
        QTest::newRow("award, header row only") << Award << 0 << "A01" << none;
        QTest::newRow("award without places, header row only") << AwardNoPlaces << 0 << "A01" << none;
        QTest::newRow("team, header row only") << Team << 0 << "A01" << QStringLiteral("当前表格中没有可打印的团体成绩！");
        // A03 has no composite title, so the award list has no column to print.
        QTest::newRow("award, no composite column") << Award << 3 << "A03"
                                                    << QStringLiteral("当前项目没有综合成绩栏目，无法打印获奖成绩！");
        QTest::newRow("sheet, no score column") << Sheet << 3 << "A03"
                                                << QStringLiteral("当前项目没有成绩栏目，无法打印成绩单！");
    }
    void refusals()
    {
        QFETCH(Kind, kind);
        QFETCH(int, rows);
        QFETCH(QString, event);
        QFETCH(QString, message);
        QTableWidget g;
        if (kind == Team)
            FillTeamGrid(g, {});
        else if (event == QLatin1String("A03") && kind == Sheet)
            FillIndividualGrid(g, rows, {}, {});   // a grid without any score title
        else
            FillIndividualGrid(g, rows, {QStringLiteral("第一轮"), QStringLiteral("第二轮"), QStringLiteral("第三轮")}, {});
        ScopedResponder responder;
        // Counting files before the call shows that a refused print writes no PDF.
        const int before = int(QDir(m_pdfDir).entryList(QDir::Files).size());
        PrintTable t;
        QString pdf;
        // The handler returns false, and the PDF path stays empty.
        QVERIFY(!HandlerOf(kind)(t, &g, Selection(event), &pdf));
        QCOMPARE(responder->messages(), QStringList{message});
        QVERIFY(pdf.isEmpty());
        QCOMPARE(int(QDir(m_pdfDir).entryList(QDir::Files).size()), before);
    }

    // The page may keep its headings in the header instead of row 0.
    void gridWithHeaderLabelsReadsTheSame()
    {
        QTableWidget rowZero;
        FillIndividualGrid(rowZero, 4, {QStringLiteral("第一轮")}, {QStringLiteral("总成绩")});
        // The same content with the headings moved into horizontal header items, and the data
        // shifted up to start at row 0.
        QTableWidget labelled(4, rowZero.columnCount());
        for (int c = 0; c < rowZero.columnCount(); ++c) {
            labelled.setHorizontalHeaderItem(c, new QTableWidgetItem(rowZero.item(0, c)->text()));
            for (int r = 1; r <= 4; ++r)
                Set(labelled, r - 1, c, rowZero.item(r, c)->text());
        }
        const ResultsGridContent a = ReadResultsGrid(&rowZero, QStringLiteral("序号"));
        const ResultsGridContent b = ReadResultsGrid(&labelled, QStringLiteral("序号"));
        // The heading row of the row-0 grid is not counted as an athlete.
        QCOMPARE(a.rows.size(), 4);
        QCOMPARE(a.headings, b.headings);
        QCOMPARE(a.rows, b.rows);
        // Index 6 is the first score heading, after the six fixed ones.
        QCOMPARE(a.headings.value(6), QStringLiteral("第一轮"));
    }

    // Through the click handler: the event's settings from the database, the
    // server's time in every footer, one PDF page per block with its texts.
    void printedResultsSheet()
    {
        QTableWidget g;
        // Thirty-one athletes make two blocks, and so two PDF pages.
        FillIndividualGrid(g, 31, {QStringLiteral("第一轮"), QStringLiteral("第二轮")}, {QStringLiteral("总成绩")});
        ResultsPrintSelection sel = Selection();
        sel.groupName = QStringLiteral("初中");
        // Seeding an old value makes the date check below show that the handler replaced it with
        // the database's current time.
        Session::ServerNow = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
        ScopedResponder responder;
        PrintTable t;
        QString pdf;
        QVERIFY(PrintResultsSheet(t, &g, sel, &pdf));
        // No responder call means the handler showed no message.
        QVERIFY(responder->calls.isEmpty());

        const QString today = TestDb::Scalar(QStringLiteral("select date_format(now(),'%Y-%m-%d')"));
        QCOMPARE(Session::ServerNow.date().toString(QStringLiteral("yyyy-MM-dd")), today);
        // The footer text is 75 spaces, 打印日期：, the date, a space and the time.
        const QString footer = QString(75, QLatin1Char(' ')) + QStringLiteral("打印日期：") + today + QLatin1Char(' ')
                               + Session::ServerNow.time().toString(QStringLiteral("hh:mm:ss"));
        // Rows 35 and 41 are the footers of blocks 1 and 2.
        QCOMPARE(t.CellText(35, 1), footer);
        QCOMPARE(t.CellText(41, 1), footer);
        // user1 = "Y" for A01: numbers masked in the table, the grid untouched.
        QCOMPARE(t.CellText(5, 2), QStringLiteral("3301062010******01"));
        QCOMPARE(g.item(1, 1)->text(), EntryNumber(1));

        QCOMPARE(PdfText::PageCount(pdf), 2);
        QVERIFY(QFileInfo(pdf).fileName().startsWith(QStringLiteral("竞赛成绩单_航空模型_A01.弹射飞机_")));
        const QString one = PdfText::PageText(pdf, 1);
        const QString two = PdfText::PageText(pdf, 2);
        for (const QString& page : {one, two}) {
            for (const QString& text : {kCategory, QStringLiteral("竞赛成绩单"), QStringLiteral("项目：A01.弹射飞机"),
                                        QStringLiteral("组别：初中组"), QStringLiteral("参赛编号"), QStringLiteral("第一轮"),
                                        QStringLiteral("总成绩"), QStringLiteral("名次"), QStringLiteral("打印日期：") + today})
                QVERIFY2(page.contains(text), qPrintable(text + QLatin1Char('\n') + page));
            // The masked form keeps only 10 characters, so the 14-character prefix shared by every
            // entry number appears on no page.
            QVERIFY(!page.contains(EntryNumber(1).left(14)));   // no full number anywhere
        }
        QVERIFY(one.contains(QStringLiteral("3301062010******01")));
        // Page 1 holds athletes 1 to 30, and page 2 athlete 31.
        QVERIFY(one.contains(Name(1)) && one.contains(Name(30)) && !one.contains(Name(31)));
        QVERIFY(two.contains(Name(31)) && !two.contains(Name(30)));
    }

    // However many score columns share the width, every heading prints whole
    // and at 8 pt or more on every page: a narrow column's heading wraps, or
    // the column widens at the expense of wider ones.
    void headingsStayLegible_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("results sheet, ten score columns") << Sheet;
        QTest::newRow("results sheet without places") << SheetNoPlaces;
        QTest::newRow("award list") << Award;
        QTest::newRow("team award list") << Team;
    }
    void headingsStayLegible()
    {
        QFETCH(Kind, kind);
        QTableWidget g;
        if (kind == Team)
            FillTeamGrid(g, {4, 4, 4, 4, 4, 4, 4, 4});
        else
            FillIndividualGrid(g, 31, kRoundTitles, {QStringLiteral("总成绩"), QStringLiteral("总用时")});
        ScopedResponder responder;
        PrintTable t;
        QString pdf;
        QVERIFY(HandlerOf(kind)(t, &g, Selection(QStringLiteral("A04")), &pdf));
        QStringList headings;   // the printed ones: a column 0 wide is not
        for (int c = 1; c <= t.ColumnCount(); ++c)
            if (t.ColumnWidth(c) > 0)
                headings << t.CellText(4, c);
        // The sheet has 6 fixed + 10 scores + 名次 = 17 columns and loses 名次 without places. The
        // award list has 6 + 2 composites + 名次 + 奖级 = 10, and the team list 9.
        QCOMPARE(headings.size(), kind == Sheet ? 17 : kind == SheetNoPlaces ? 16 : kind == Award ? 10 : 9);

        QCOMPARE(PdfText::PageCount(pdf), 2);
        for (int page = 1; page <= 2; ++page) {
            const QList<PdfText::Word> words = PdfText::Words(pdf, page);
            // The heading row: centred on the first heading, as high as the
            // distance to the cell below it says (rows of 100 and 92 units).
            auto first = std::find_if(words.begin(), words.end(),
                                      [&](const PdfText::Word& w) { return w.text == headings.first(); });
            QVERIFY(first != words.end());
            const QRectF head = first->box;
            // The first word below the heading that overlaps it across is the data cell under it.
            auto below = std::find_if(words.begin(), words.end(), [&](const PdfText::Word& w) {
                return w.box.top() > head.bottom() && w.box.left() < head.right() && w.box.right() > head.left();
            });
            QVERIFY(below != words.end());
            // Using the row heights the comment gives, the centre distance is half of 100 plus
            // half of 92, which is 96 units. Scaling by 100/96 recovers the 100-unit heading row,
            // and halving that gives the band's half-height.
            const double half = (below->box.center().y() - head.center().y()) * 100.0 / 96.0 / 2;
            const QList<PdfText::RowCell> cells = PdfText::RowCells(words, head.center().y() - half, head.center().y() + half);
            QStringList printed;
            for (const PdfText::RowCell& cell : cells) {
                printed << cell.text;
                for (const PdfText::Word& w : cell.words)
                    QVERIFY2(w.Points() >= 8.0, qPrintable(QStringLiteral("%1: %2 pt").arg(w.text).arg(w.Points())));
            }
            // Each heading prints whole, as one cell, in the table's order.
            QCOMPARE(printed, headings);
        }
    }

    void printedTeamAwardList()
    {
        QTableWidget g;
        // Twenty-nine members: 28 on page 1 and one on page 2, so 33 + 4 + 1 + 1 = 39 rows.
        FillTeamGrid(g, {4, 4, 4, 4, 4, 4, 4, 1});   // 29 rows: two pages
        ResultsPrintSelection sel = Selection(QStringLiteral("A02"));
        sel.groupName = QStringLiteral("初中");
        ScopedResponder responder;
        PrintTable t;
        QString pdf;
        QVERIFY(PrintTeamAwardList(t, &g, sel, &pdf));
        QCOMPARE(t.RowCount(), 39);
        // The number sits in column 1 because the team list has no 序号 column.
        QCOMPARE(t.CellText(5, 1), EntryNumber(1));   // A02 does not mask
        QCOMPARE(PdfText::PageCount(pdf), 2);
        const QString one = PdfText::PageText(pdf, 1);
        const QString two = PdfText::PageText(pdf, 2);
        for (const QString& page : {one, two})
            for (const QString& text : {kCategory, QStringLiteral("获奖成绩"), QStringLiteral("组别：初中组团体"),
                                        QStringLiteral("团体名次"), QStringLiteral("团体奖级"), QStringLiteral("打印日期：")})
                QVERIFY2(page.contains(text), qPrintable(text + QLatin1Char('\n') + page));
        QVERIFY(one.contains(Name(28)) && !one.contains(Name(29)));
        QVERIFY(two.contains(Name(29)));
    }

    void printedAwardListMasksWhenTheEventSaysSo()
    {
        QTableWidget g;
        FillIndividualGrid(g, 5, {QStringLiteral("第一轮"), QStringLiteral("第二轮")}, {QStringLiteral("总成绩")});
        ScopedResponder responder;
        PrintTable t;
        QString pdf;
        // Five athletes fit on one page; A01's user1 'Y' masks the numbers.
        QVERIFY(PrintAwardListWithoutPlaces(t, &g, Selection(), &pdf));
        QCOMPARE(PdfText::PageCount(pdf), 1);
        const QString text = PdfText::PageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("3301062010******05")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("获奖成绩")) && text.contains(QStringLiteral("奖级")));
        QVERIFY(text.contains(QStringLiteral("一等奖")));
        // A 0-wide place column leaves its heading out of the PDF text.
        QVERIFY(!text.contains(QStringLiteral("名次")));   // width 0: not printed
        // The nine columns are 6 fixed + 1 composite + 名次 + 奖级.
        QCOMPARE(t.ColumnCount(), 9);
    }
};

// Expands to a main that creates the QApplication the widgets need, then runs every private slot
// in order.
QTEST_MAIN(TestResults)
#include "test_results.moc"

/*
 * Turns a results grid on screen into printed paged lists: the individual results sheet, the award
 * list (each with or without the place column) and the team award list. Each public print function
 * passes a ListKind to RunPrint. RunPrint reads the grid's headings and rows, takes the event
 * settings stored on the grid or else from the database, then calls the list's builder. The
 * builder checks the column count, chooses a ListLayout, writes the print settings and has
 * FillBlocks lay out the page blocks. SetGridEventSettings must run on a grid before
 * GridEventSettings can return its values instead of falling back to the database.
 */
#include "results/result_prints.h"

#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/session.h"
#include "common/print/paged_list.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"

#include <QTableWidget>
#include <algorithm>

namespace {

// FillBlocks uses this as the span of the three title rows.
constexpr int kAcross = 50;   // a column count that reaches the right edge

// One printed column and the grid column it shows.
struct ListColumn {
    // The braced column lists below call this constructor in the order heading, width, grid
    // column, alignment.
    ListColumn(const QString& heading, int width, int gridColumn, int align)
        : printed{heading, width, align}, gridColumn(gridColumn)
    {
    }
    PagedListColumn printed;
    // Read with QStringList::value, so a grid row shorter than this index gives an empty cell.
    int gridColumn;
};



// nameColumn, maskedColumn and the team merged columns count printed columns from 1, so 3 is 姓名
// after 序号 and 参赛编号.
struct ListLayout {
    QString title;              // second title row
    QString groupText;          // end of the third title row
    int footerBlanks = 0;
    int dataRows = 30;          // per printed page
    int nameColumn = 3;         // printed bold
    int maskedColumn = 2;       // participant number
    bool team = false;
    QList<ListColumn> columns;
};

// Uses Session::ServerNow, which RunPrint refreshes just before the builder runs; the leading
// blanks push the date toward the right edge.
QString FooterText(int blanks)
{
    const QDateTime& now = Session::ServerNow;
    return QString(blanks, QLatin1Char(' ')) + QStringLiteral("打印日期：") + DbDateText(now, 10)
           + QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss"));
}

// For example, group 甲 with sex 男 gives 组别：甲男子组, group alone gives 组别：甲组, and neither gives an
// empty text.
QString IndividualGroupText(const ResultsPrintSelection& sel)
{
    if (!sel.groupName.isEmpty() && !sel.sexValue.isEmpty())
        return QStringLiteral("组别：") + sel.groupName + sel.sexValue + QStringLiteral("子组");
    if (!sel.groupName.isEmpty())
        return QStringLiteral("组别：") + sel.groupName + QStringLiteral("组");
    if (!sel.sexValue.isEmpty())
        return QStringLiteral("组别：") + sel.sexValue + QStringLiteral("子组");
    return {};
}

// The score columns an individual list prints: `count` grid columns from
// `first`, sharing `width` between them.
struct ScoreColumns {
    int first;
    int count;
    int width;
};

// An individual list: 序号 to 组别 (the unit column `unitWidth` wide), the
// score columns, then the place column that follows them in the grid.
ListLayout IndividualLayout(const QString& title, const ResultsPrintSelection& sel, int footerBlanks, int unitWidth,
                            const ResultsGridContent& grid, const ScoreColumns& scores, int placeWidth)
{
    ListLayout layout;
    layout.title = title;
    layout.groupText = IndividualGroupText(sel);
    layout.footerBlanks = footerBlanks;
    // The six fixed columns show grid columns 0 to 5, so every individual grid must keep that
    // order.
    layout.columns = {{QStringLiteral("序号"), 110, 0, kAlignCentre},
                      {QStringLiteral("参赛编号"), 400, 1, kAlignLeft},
                      {QStringLiteral("姓名"), 190, 2, kAlignCentre},
                      {QStringLiteral("性别"), 110, 3, kAlignCentre},
                      {QStringLiteral("单位"), unitWidth, 4, kAlignLeft},
                      {QStringLiteral("组别"), 120, 5, kAlignCentre}};
    // The shared width is split by integer division, so 750 over 4 columns gives 187 each;
    // headings come from the grid and are empty past its end.
    for (int j = 0; j < scores.count; ++j)
        layout.columns.append({grid.headings.value(scores.first + j), scores.width / scores.count,
                               scores.first + j, kAlignCentre});
    // A place width of 0 is how the "without places" lists drop this column while keeping the grid
    // mapping intact.
    layout.columns.append({QStringLiteral("名次"), placeWidth, scores.first + scores.count, kAlignCentre});
    return layout;
}

// Reads the table's current settings and overwrites only the listed slots, so other slots keep
// their earlier values; rowsPerPage goes to slot 18.
void WriteSettings(PrintTable& table, int rowsPerPage, int slot19)
{
    PrintSettings s = table.ReadPrintSettings();
    const int values[][2] = {{1, 2}, {2, 0}, {3, 100}, {4, 120}, {5, 100}, {6, 120},
                             {7, 6}, {15, 0}, {18, rowsPerPage}, {19, slot19}};
    for (const auto& [slot, value] : values)
        s.SetSlot(slot, value);
    table.WritePrintSettings(s);
}

// The identity of a unit team in the team grid: group, school, team place, account.
QString TeamKey(const QStringList& row)
{
    const auto at = [&](int c) { return c < row.size() ? row[c] : QString(); };
    // QChar(1) separates the fields so that, for example, "ab"+"c" and "a"+"bc" give different
    // keys; missing cells count as empty.
    return at(4) + QChar(1) + at(3) + QChar(1) + at(7) + QChar(1) + at(9);
}

// The list as page blocks: titles, headings, data rows and footers.
void FillBlocks(PrintTable& t, const ListLayout& layout, const ResultsGridContent& grid,
                const ResultsPrintSelection& sel, const ResultsEventSettings& event)
{
    PagedList list;
    list.titles = {{sel.categoryName, 90, 60, kAlignCentre},
                   {layout.title, 120, 90, kAlignCentre},
                   {QStringLiteral("项目：") + sel.eventLabel + QStringLiteral("    ") + layout.groupText, 90, 50,
                    kAlignLeft}};
    list.span = kAcross;
    for (const ListColumn& col : layout.columns)
        list.columns.append(col.printed);
    list.rowsPerBlock = layout.dataRows;
    list.boldColumn = layout.nameColumn;
    list.footer = FooterText(layout.footerBlanks);
    list.borderWholeTable = !layout.team;
    for (const QStringList& row : grid.rows) {
        QStringList texts;
        // Each printed column takes its own grid column, and only the column at maskedColumn goes
        // through MaskEntryNumber.
        for (int c = 0; c < layout.columns.size(); ++c) {
            const QString text = row.value(layout.columns[c].gridColumn);
            texts << (c + 1 == layout.maskedColumn ? MaskEntryNumber(text, event.maskEntryNumber) : text);
        }
        list.rows << texts;
        // runKeys stays parallel to rows; consecutive rows with equal keys form the run over which
        // the merged columns are joined.
        if (layout.team)
            list.runKeys << TeamKey(row);
    }
    if (layout.team) {
        // The team's sum of places, place and award are shown once per unit
        // team: merged over the team's own rows within the block.
        list.mergedColumns = {7, 8, 9};
        // Row 1 of each block and every row of the last block are 90 high, the others 92.
        list.rowHeight = [](int rowInBlock, bool inLastBlock) { return rowInBlock == 1 || inLastBlock ? 90 : 92; };
    }
    BuildPagedList(t, list);
}

QString NothingToPrint(bool team)
{
    return team ? QStringLiteral("当前表格中没有可打印的团体成绩！")
                : QStringLiteral("当前表格中没有可打印的成绩！");
}

// For example, list 获奖成绩, category A, event B without places gives 获奖成绩_A_B_无名次.
QString DocumentName(const QString& list, const ResultsPrintSelection& sel, bool withPlaces)
{
    QString name = list + QLatin1Char('_') + sel.categoryName + QLatin1Char('_') + sel.eventLabel;
    if (!withPlaces)
        name += QStringLiteral("_无名次");
    return name;
}

using Builder = QString (*)(PrintTable&, const ResultsGridContent&, const ResultsPrintSelection&,
                            const ResultsEventSettings&, bool);

bool RunPrint(PrintTable& table, const QTableWidget* grid, const ResultsPrintSelection& sel,
              Builder build, bool withPlaces, const QString& documentName, bool team, QString* pdfPath)
{
    // Cleared first so that every refusal below leaves the caller with an empty path.
    if (pdfPath)
        pdfPath->clear();
    // The team grid starts with 参赛编号, the individual grids with 序号; this text marks a heading row
    // inside the grid.
    const ResultsGridContent content =
        ReadResultsGrid(grid, team ? QStringLiteral("参赛编号") : QStringLiteral("序号"));
    if (content.rows.isEmpty()) {
        Dialogs::Message(NothingToPrint(team), Dialogs::Icon::Warning);
        return false;
    }
    Session::RefreshServerNow();
    ResultsEventSettings event;
    // Settings stored on the grid take precedence; the database is read only when the grid has
    // none.
    if (!GridEventSettings(grid, &event))
        event = LoadResultsEventSettings(sel.categoryCode, sel.eventCode);
    // A builder returns an empty string on success or the message that explains its refusal.
    const QString refusal = build(table, content, sel, event, withPlaces);
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal, Dialogs::Icon::Warning);
        return false;
    }
    return table.Print(documentName, pdfPath);
}

// Fits BuildTeamAwardList to the Builder signature; the place flag is ignored because team lists
// always show places.
QString BuildTeam(PrintTable& t, const ResultsGridContent& g, const ResultsPrintSelection& s,
                  const ResultsEventSettings& e, bool)
{
    return BuildTeamAwardList(t, g, s, e);
}

}   // namespace

ResultsEventSettings LoadResultsEventSettings(const QString& categoryCode, const QString& eventCode)
{
    ResultsEventSettings e;
    const EventDefinition d = ReadEventDefinition(Session::DbConnection, categoryCode, eventCode);
    e.rawScoreCount = d.rawScoreCount;
    e.maskEntryNumber = d.masksEntryNumber;
    return e;
}

namespace {
const char* const kRawScoreCountProperty = "resultsRawScoreCount";
const char* const kMaskProperty = "resultsMaskEntryNumber";
}

void SetGridEventSettings(QTableWidget* grid, const ResultsEventSettings& settings)
{
    grid->setProperty(kRawScoreCountProperty, settings.rawScoreCount);
    grid->setProperty(kMaskProperty, settings.maskEntryNumber);
}

// The mask property marks that settings were stored, so a null grid or one never passed to
// SetGridEventSettings returns false and leaves *settings untouched.
bool GridEventSettings(const QTableWidget* grid, ResultsEventSettings* settings)
{
    if (!grid || !grid->property(kMaskProperty).isValid())
        return false;
    settings->rawScoreCount = grid->property(kRawScoreCountProperty).toInt();
    settings->maskEntryNumber = grid->property(kMaskProperty).toString();
    return true;
}

// If cell (0,0) equals firstHeading, row 0 supplies the headings and the data starts at row 1;
// otherwise the horizontal header items give the headings, empty where an item is missing. A null
// grid gives no columns and no rows.
ResultsGridContent ReadResultsGrid(const QTableWidget* grid, const QString& firstHeading)
{
    ResultsGridContent c;
    if (!grid)
        return c;
    c.columnCount = grid->columnCount();
    int firstData = 0;
    if (grid->rowCount() > 0 && CellText(grid, 0, 0) == firstHeading) {
        firstData = 1;
        for (int col = 0; col < c.columnCount; ++col)
            c.headings << CellText(grid, 0, col);
    } else {
        for (int col = 0; col < c.columnCount; ++col) {
            const QTableWidgetItem* h = grid->horizontalHeaderItem(col);
            c.headings << (h ? h->text() : QString());
        }
    }
    c.rows = GridRowTexts(grid, c.columnCount, firstData);
    return c;
}

// Only the mask value Y masks, and only numbers longer than 10 characters: characters 11 to 16
// become six asterisks, so a 12-character number becomes 16 characters long.
QString MaskEntryNumber(const QString& number, const QString& mask)
{
    if (mask != QStringLiteral("Y") || number.size() <= 10)
        return number;
    return number.left(10) + QStringLiteral("******") + number.mid(16);
}

QString BuildResultsSheet(PrintTable& table, const ResultsGridContent& grid,
                          const ResultsPrintSelection& sel, const ResultsEventSettings& event,
                          bool withPlaces)
{
    if (grid.rows.isEmpty())
        return NothingToPrint(false);
    // The grid has nine columns besides the scores; with 12 columns, T is 3, so the scores are
    // grid columns 6 to 8 at 250 each and the place is column 9.
    const int titles = grid.columnCount - 9;   // T
    if (titles < 1)
        return QStringLiteral("当前项目没有成绩栏目，无法打印成绩单！");
    const ListLayout layout = IndividualLayout(QStringLiteral("竞赛成绩单"), sel, 75, 430, grid, {6, titles, 750},
                                               withPlaces ? 100 : 0);
    WriteSettings(table, 35, -2);
    FillBlocks(table, layout, grid, sel, event);
    return {};
}

QString BuildAwardList(PrintTable& table, const ResultsGridContent& grid,
                       const ResultsPrintSelection& sel, const ResultsEventSettings& event,
                       bool withPlaces)
{
    if (grid.rows.isEmpty())
        return NothingToPrint(false);
    // The raw score columns come first and are skipped; a negative count is taken as 0.
    const int s = std::max(event.rawScoreCount, 0);
    // With 14 columns and S = 2, C is 3: the scores are columns 8 to 10 at 166 each, the place is
    // column 11 and 奖级 is column 12, one past the place.
    const int c = grid.columnCount - 9 - s;   // C = T - S
    if (c < 1)
        return QStringLiteral("当前项目没有综合成绩栏目，无法打印获奖成绩！");
    ListLayout layout = IndividualLayout(QStringLiteral("获奖成绩"), sel, 73, 510, grid, {6 + s, c, 500},
                                         withPlaces ? 110 : 0);
    layout.columns.append({QStringLiteral("奖级"), 220, s + c + 7, kAlignCentre});
    WriteSettings(table, 35, -2);
    FillBlocks(table, layout, grid, sel, event);
    return {};
}

QString BuildTeamAwardList(PrintTable& table, const ResultsGridContent& grid,
                           const ResultsPrintSelection& sel, const ResultsEventSettings& event)
{
    // The nine fixed columns below read grid columns 0 to 8, so a narrower grid is refused as
    // having nothing to print.
    if (grid.rows.isEmpty() || grid.columnCount < 9)
        return NothingToPrint(true);
    ListLayout layout;
    layout.title = QStringLiteral("获奖成绩");
    // Only the group name is shown; the team list has no sex in its group text.
    layout.groupText = sel.groupName.isEmpty() ? QString()
                                             : QStringLiteral("组别：") + sel.groupName + QStringLiteral("组团体");
    layout.footerBlanks = 64;
    layout.dataRows = 28;
    layout.nameColumn = 2;
    layout.maskedColumn = 1;
    layout.team = true;
    layout.columns = {{QStringLiteral("参赛编号"), 400, 0, kAlignLeft},
                    {QStringLiteral("姓名"), 190, 1, kAlignCentre},
                    {QStringLiteral("性别"), 110, 2, kAlignCentre},
                    {QStringLiteral("单位"), 510, 3, kAlignLeft},
                    {QStringLiteral("组别"), 120, 4, kAlignCentre},
                    {QStringLiteral("名次"), 120, 5, kAlignCentre},
                    {QStringLiteral("名次和"), 220, 6, kAlignCentre},
                    {QStringLiteral("团体名次"), 220, 7, kAlignCentre},
                    {QStringLiteral("团体奖级"), 220, 8, kAlignCentre}};
    // Blocks hold 28 data rows while slot 18 gets 33, one of the few places the team list differs
    // in its settings.
    WriteSettings(table, 33, -1);
    FillBlocks(table, layout, grid, sel, event);
    return {};
}

namespace {
// What sets one list apart: its layout, its place column, its document title
// and whether it reads the team grid.
struct ListKind {
    Builder build;
    bool withPlaces;
    const char* title;
    bool team;
};

// The title is kept as UTF-8 bytes in ListKind and converted here for the document name.
bool printList(const ListKind& kind, PrintTable& table, const QTableWidget* grid, const ResultsPrintSelection& sel,
               QString* pdfPath)
{
    return RunPrint(table, grid, sel, kind.build, kind.withPlaces,
                    DocumentName(QString::fromUtf8(kind.title), sel, kind.withPlaces), kind.team, pdfPath);
}
}

// Each public print function is one ListKind; the two sheet variants and the two award variants
// differ only in their place flag.
bool PrintResultsSheet(PrintTable& table, const QTableWidget* grid, const ResultsPrintSelection& sel, QString* pdfPath)
{
    return printList({BuildResultsSheet, true, "竞赛成绩单", false}, table, grid, sel, pdfPath);
}

bool PrintResultsSheetWithoutPlaces(PrintTable& table, const QTableWidget* grid, const ResultsPrintSelection& sel,
                                    QString* pdfPath)
{
    return printList({BuildResultsSheet, false, "竞赛成绩单", false}, table, grid, sel, pdfPath);
}

bool PrintAwardList(PrintTable& table, const QTableWidget* grid, const ResultsPrintSelection& sel, QString* pdfPath)
{
    return printList({BuildAwardList, true, "获奖成绩", false}, table, grid, sel, pdfPath);
}

bool PrintAwardListWithoutPlaces(PrintTable& table, const QTableWidget* grid, const ResultsPrintSelection& sel,
                                 QString* pdfPath)
{
    return printList({BuildAwardList, false, "获奖成绩", false}, table, grid, sel, pdfPath);
}

bool PrintTeamAwardList(PrintTable& table, const QTableWidget* teamGrid, const ResultsPrintSelection& sel,
                        QString* pdfPath)
{
    // Only this list reads the team grid, so it expects 参赛编号 as the heading of the first column.
    return printList({BuildTeam, true, "团体获奖成绩", true}, table, teamGrid, sel, pdfPath);
}

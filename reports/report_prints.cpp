/*
 * Lays out the report prints on a PrintTable: entry passes, the roll-call and score record sheets,
 * and staff passes. Each builder first writes its print settings through WriteSlots and resets the
 * table. It then sets the row count and column widths, and fills cells, merges, fonts and borders,
 * with rows and columns numbered from 1. The two sheets share FillSheetBlocks, which repeats a
 * four-row head, up to kSheetAthletesPerPage athlete rows and a footer per block; the callbacks in
 * SheetParts supply the contents. The passes stand two to a block, side by side.
 */
#include "reports/report_prints.h"
#include "common/db/gbk_text.h"

#include <functional>

namespace {

constexpr int kAcross = 50;   // a column count that reaches the right edge

// The slots these prints set; the margins and the rows of a page differ per print.
void WriteSlots(PrintTable& table, int marginLeft, int marginTop, int marginRight, int marginBottom,
                int rowsPerPage)
{
    // The current settings are read and only the listed slots are changed, so every other slot
    // keeps its value.
    PrintSettings s = table.ReadPrintSettings();
    const int values[][2] = {{1, 2}, {2, 0}, {3, marginLeft}, {4, marginTop}, {5, marginRight},
                             {6, marginBottom}, {7, 6}, {15, 0}, {18, rowsPerPage}, {19, -2}};
    for (const auto& [slot, value] : values)
        s.SetSlot(slot, value);
    table.WritePrintSettings(s);
}

void SetWidths(PrintTable& t, const QList<int>& widths)
{
    t.SetColumnCount(int(widths.size()));
    // Widths go to columns numbered from 1: widths[0] sets column 1.
    for (int c = 0; c < widths.size(); ++c)
        t.SetColumnWidth(c + 1, 1, widths[c]);
}

// One merged title row across the table in 黑体.
void TitleRow(PrintTable& t, int row, const QString& text, int height, int size, int align)
{
    // The merge covers one row from column 1 across kAcross columns; the font, size and alignment
    // are set over the same span.
    t.Merge(row, 1, 1, kAcross);
    t.SetCellText(row, 1, text);
    t.SetRowHeight(row, 1, height);
    t.SetFontName(row, 1, 1, kAcross, QStringLiteral("黑体"));
    t.SetFontSize(row, 1, 1, kAcross, size);
    t.SetAlignment(row, 1, 1, kAcross, align);
}

// The block scheme of the two sheets: blocks of 30 athletes under four head
// rows with a footer after them; the last block ends at its footer.
struct SheetParts {
    std::function<void(int base)> head;                        // rows base+1 .. base+4
    std::function<void(int row, int athlete)> athlete;         // athlete 0-based
    std::function<void(int row, bool partialLast)> footer;
};

void FillSheetBlocks(PrintTable& t, int athletes, int columns, const SheetParts& parts)
{
    // first steps one block at a time. base is the row before the block's head, the block index
    // times kSheetBlockRows. With 45 athletes and 30 per page, the blocks start at athlete 0 (30
    // athletes) and athlete 30 (15 athletes).
    for (int first = 0; first < athletes; first += kSheetAthletesPerPage) {
        const int base = first / kSheetAthletesPerPage * kSheetBlockRows;
        const int inBlock = std::min(kSheetAthletesPerPage, athletes - first);
        parts.head(base);
        for (int k = 1; k <= inBlock; ++k) {
            // Athlete k of the block sits under the four head rows, in row base + 4 + k.
            const int row = base + 4 + k;
            t.SetRowHeight(row, 1, 92);
            t.SetFontSize(row, 1, 1, kAcross, 41);
            parts.athlete(row, first + k - 1);
        }
        // The borders frame the heading row and the block's athlete rows, inBlock + 1 rows from
        // base + 4, across the sheet's columns.
        t.SetBorders(base + 4, 1, inBlock + 1, columns, kBorderAll);
        const int footer = base + 4 + inBlock + 1;
        t.Merge(footer, 1, 1, kAcross);
        t.SetRowHeight(footer, 1, 180);
        // partialLast is true only for a last block with fewer than kSheetAthletesPerPage
        // athletes; a full last block passes false.
        parts.footer(footer, inBlock < kSheetAthletesPerPage);
    }
}

// The column heading row of a sheet: bold and centred.
void HeadingRow(PrintTable& t, int row, const QStringList& headings)
{
    for (int c = 0; c < headings.size(); ++c)
        t.SetCellText(row, c + 1, headings[c]);
    t.SetRowHeight(row, 1, 92);
    t.SetBold(row, 1, 1, kAcross, 1);
    t.SetAlignment(row, 1, 1, kAcross, kAlignCentre);
}

// Texts of an athlete row into sheet columns 1.., with the alignment of each
// (0 leaves a column's alignment unset).
void AthleteCells(PrintTable& t, int row, const QStringList& texts, const QList<int>& aligns)
{
    for (int c = 0; c < texts.size(); ++c) {
        t.SetCellText(row, c + 1, texts[c]);
        // aligns.value(c) gives 0 for a column beyond the list, so that column's alignment is left
        // unset too.
        if (aligns.value(c) != 0)
            t.SetAlignment(row, c + 1, 1, 1, aligns[c]);
    }
}

QStringList Cells(const QStringList& row, int count)
{
    QStringList out;
    // A short row is padded with empty strings up to count.
    for (int c = 0; c < count; ++c)
        out << row.value(c);
    return out;
}

// One pass of the leaders, coaches and referees in column `c` of block `base`.
void StaffPass(PrintTable& t, int base, int c, const StaffPerson& p, const QString& categoryName,
               const QString& designatedUnit, const QString& printDate)
{
    struct Line { QString text; const char* font; int size; bool bold; int align; int borders; };
    const Line lines[6] = {
        {categoryName, "黑体", 40, false, kAlignCentre, kBorderLeft | kBorderTop | kBorderRight},
        {p.role, "黑体", 120, true, kAlignCentre, kBorderLeft | kBorderRight},
        {QStringLiteral("     姓    名：") + p.name, "", 35, true, kAlignLeft, kBorderLeft | kBorderRight},
        {QStringLiteral("     ") + p.unitLine, "", 35, true, kAlignLeft, kBorderLeft | kBorderRight},
        {QStringLiteral("     定点单位：") + designatedUnit, "", 35, true, kAlignLeft, kBorderLeft | kBorderRight},
        {printDate, "", 30, true, kAlignBottomCentre, kBorderLeft | kBorderRight | kBorderBottom},
    };
    // Six rows from base + 1 make one pass. The borders close it as a box: top on the first line,
    // bottom on the last, sides on all six.
    for (int i = 0; i < 6; ++i) {
        const int row = base + 1 + i;
        const Line& l = lines[i];
        t.SetCellText(row, c, l.text);
        // An empty font name skips SetFontName, so the cell keeps the font it has.
        if (*l.font)
            t.SetFontName(row, c, 1, 1, QString::fromUtf8(l.font));
        t.SetFontSize(row, c, 1, 1, l.size);
        if (l.bold)
            t.SetBold(row, c, 1, 1, 1);
        t.SetAlignment(row, c, 1, 1, l.align);
        t.SetBorders(row, c, 1, 1, l.borders);
    }
}

}   // namespace

void BuildEntryPasses(PrintTable& t, const QList<EntryPassTexts>& athletes, const QString& designatedUnit)
{
    WriteSlots(t, 100, 180, 100, 180, 0);
    t.Reset();
    const int n = int(athletes.size());
    // Two passes share a block of eight rows, so n athletes need 8 * ((n + 1) / 2) rows; 5
    // athletes give 24.
    t.SetRowCount(8 * ((n + 1) / 2));
    t.SetRowHeight(1, t.RowCount(), 73);
    SetWidths(t, {595, 255, 100, 595, 255});

    for (int i = 0; i < n; ++i) {
        const EntryPassTexts& a = athletes[i];
        // Athlete i goes into block i / 2: left when i is even (columns 1 and 2), right when i is
        // odd (columns 4 and 5). Column 3 is the gap between the two passes.
        const int base = 8 * (i / 2);
        const bool right = i % 2 == 1;
        const int c = right ? 4 : 1;   // the pass's text column; its photo column is c + 1
        // The right-hand pass of the first block has one blank less before 性别.
        const QString gap = (right && i == 1) ? QStringLiteral("     ") : QStringLiteral("      ");
        t.SetRowHeight(base + 1, 1, 105);
        t.SetCellText(base + 1, c, QStringLiteral("参 赛 证"));
        t.SetFontSize(base + 1, c, 1, 1, 65);
        t.SetBold(base + 1, c, 1, 1, 1);
        t.SetAlignment(base + 1, c, 1, 1, kAlignCentre);
        // The photo cell spans four rows, from the title row down, in column c + 1.
        t.Merge(base + 1, c + 1, 4, 1);
        t.SetCellText(base + 1, c + 1, QStringLiteral("\r\n\r\n贴照\r\n\r\n片处"));
        t.SetAlignment(base + 1, c + 1, 1, 1, kAlignCentre);
        const QString lines[6] = {
            QStringLiteral(" 参赛证号：") + a.sfzh,
            QStringLiteral(" 姓名：") + a.name + gap + QStringLiteral("性别：") + a.sex,
            QStringLiteral(" 组别：") + a.group,
            QStringLiteral(" 单位：") + a.unit,
            QStringLiteral(" 参赛项目：") + a.events,
            QStringLiteral(" 定点单位：") + designatedUnit,
        };
        for (int k = 0; k < 6; ++k) {
            const int row = base + 2 + k;
            // Lines from 单位 on (k >= 3) lie below the photo cell, which ends at row base + 4, so
            // their text spans the photo column as well.
            if (k >= 3)
                t.Merge(row, c, 1, 2);
            t.SetCellText(row, c, lines[k]);
            t.SetAlignment(row, c, 1, 1, kAlignLeft);
        }
        if (!right) {
            // Done once per block by its left pass: the gap column is merged over rows 1 to 7, and
            // row 8 across all five columns.
            t.Merge(base + 1, 3, 7, 1);
            t.Merge(base + 8, 1, 1, 5);
        }
    }
    // Borders go over every row first. For an odd count they are then cleared from the empty right
    // half: rows 8 * (n / 2) + 1 to + 7, columns 4 and 5.
    t.SetBorders(1, 1, t.RowCount(), 5, kBorderAll);
    // An odd last athlete has no partner: the right half of its block stays blank.
    if (n % 2 == 1)
        t.SetBorders(8 * (n / 2) + 1, 4, 7, 2, 0);
}

QString SheetChoicesText(const SheetChoices& c)
{
    return QStringLiteral("选择顺序：1、类别码（") + c.categoryCode + QStringLiteral("）→2、项目码（") + c.eventCode
           + QStringLiteral("）→3、组别（") + c.groupName + QStringLiteral("）→4、单位（") + c.school
           + QStringLiteral("）→5、性别（") + c.sexLabel + QStringLiteral(")→6、排序（") + c.sortItem
           + QStringLiteral(")");
}

int SheetRowCount(int athletes)
{
    // Full blocks take kSheetBlockRows rows each. A partial last block of m athletes takes four
    // head rows, m rows and a footer, m + 5; with 30 per page, 45 athletes give kSheetBlockRows +
    // 20 rows. No athletes give 0 rows.
    const int m = athletes % kSheetAthletesPerPage;
    return kSheetBlockRows * (athletes / kSheetAthletesPerPage) + (m ? m + 5 : 0);
}

void BuildRollCallSheet(PrintTable& t, const QList<QStringList>& rows, const SheetChoices& choices)
{
    WriteSlots(t, 100, 160, 100, 150, kSheetBlockRows);
    t.Reset();
    t.SetRowCount(SheetRowCount(int(rows.size())));
    SetWidths(t, {120, 400, 190, 110, 600, 150, 550, 200});
    const QString eventLine = QStringLiteral("项目：") + choices.eventLabel
                              + QStringLiteral("         场地：             日期：");
    const QString footer = SheetChoicesText(choices);
    // Borders span eight columns, one per heading.
    FillSheetBlocks(t, int(rows.size()), 8, {
        [&](int base) {
            TitleRow(t, base + 1, choices.title, 90, 60, kAlignCentre);
            TitleRow(t, base + 2, QStringLiteral("检  录  单"), 120, 90, kAlignCentre);
            TitleRow(t, base + 3, eventLine, 90, 50, kAlignLeft);
            HeadingRow(t, base + 4, {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                                     QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别"),
                                     QStringLiteral("项目"), QStringLiteral("备注")});
        },
        [&](int row, int i) {
            QStringList cells = Cells(rows[i], 8);
            // Cells returns a copy, so only the printed 项目 is cut to 25 GBK bytes; the rows passed
            // in stay unchanged.
            cells[6] = CutGbkBytes(cells[6], 25);
            // One alignment per column; 备注's 0 leaves that column's alignment unset.
            AthleteCells(t, row, cells, {5, 4, 5, 5, 4, 5, 4, 0});
        },
        [&](int row, bool) { t.SetCellText(row, 1, footer); },
    });
}

void BuildScoreRecordSheet(PrintTable& t, const QList<QStringList>& rows, const QStringList& scoreHeadings,
                           const SheetChoices& choices, const QString& designatedUnit, const QString& printDate)
{
    const int scores = int(scoreHeadings.size());
    WriteSlots(t, 100, 160, 100, 130, kSheetBlockRows);
    t.Reset();
    t.SetRowCount(SheetRowCount(int(rows.size())));
    QList<int> widths = {120, 400, 190, 110, 400, 150};
    for (int k = 0; k < scores; ++k)
        widths << 750 / scores;
    widths << 200;
    SetWidths(t, widths);
    // Six athlete columns, the score columns and 签 名; three scores give 10.
    const int columns = int(widths.size());
    QStringList headings = {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                            QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
    headings << scoreHeadings << QStringLiteral("签 名");
    const QString eventLine = QStringLiteral("项目：") + choices.eventLabel + QStringLiteral("     定点单位(盖章)：")
                              + designatedUnit;
    const QString choicesText = SheetChoicesText(choices);
    // beforeField blanks stand between 裁判长： and 现场裁判：. A partial last block's footer gets 16, a
    // full block's 17.
    const auto signatures = [&](int beforeField) {
        return QStringLiteral("\r\n巡视员：") + QString(17, QLatin1Char(' ')) + QStringLiteral("裁判长：")
               + QString(beforeField, QLatin1Char(' ')) + QStringLiteral("现场裁判：") + QString(25, QLatin1Char(' '))
               + QStringLiteral("打印日期：") + printDate;
    };
    FillSheetBlocks(t, int(rows.size()), columns, {
        [&](int base) {
            TitleRow(t, base + 1, choices.title, 90, 60, kAlignCentre);
            TitleRow(t, base + 2, QStringLiteral("成绩记录单"), 120, 90, kAlignCentre);
            TitleRow(t, base + 3, eventLine, 90, 50, kAlignLeft);
            HeadingRow(t, base + 4, headings);
        },
        [&](int row, int i) {
            AthleteCells(t, row, Cells(rows[i], 6), {5, 4, 5, 5, 4, 5});
            // The name in column 3 is bold in every athlete row.
            t.SetBold(row, 3, 1, 1, 1);
        },
        [&](int row, bool partialLast) { t.SetCellText(row, 1, choicesText + signatures(partialLast ? 16 : 17)); },
    });
}

QStringList SplitStaffNames(const QString& text)
{
    // An empty text gives no names, where split would give one empty name.
    if (text.isEmpty())
        return {};
    // Names are parted by 、; an empty piece between two 、 still counts as a name.
    return text.split(QStringLiteral("、"));
}

QList<StaffPerson> StaffPersons(const QList<StaffListRow>& rows, const QString& referees)
{
    QList<StaffPerson> persons;
    // Each row adds its leaders, then its coaches, all with the row's school line. The referees
    // come last, with an empty unit line.
    for (const StaffListRow& row : rows) {
        const QString unitLine = QStringLiteral("学    校：") + row.unit;
        for (const QString& name : SplitStaffNames(row.leaders))
            persons.append({name, QStringLiteral("\r\n领\r\n\r\n队"), unitLine});
        for (const QString& name : SplitStaffNames(row.coaches))
            persons.append({name, QStringLiteral("\r\n教\r\n\r\n练"), unitLine});
    }
    for (const QString& name : SplitStaffNames(referees))
        persons.append({name, QStringLiteral("\r\n裁\r\n\r\n判"), QString()});
    return persons;
}

void BuildStaffPasses(PrintTable& t, const QList<StaffPerson>& persons, const QString& categoryName,
                      const QString& designatedUnit, const QString& printDate)
{
    WriteSlots(t, 175, 180, 100, 180, 12);
    t.Reset();
    const int p = int(persons.size());
    // Two passes share a block of six rows, so 3 persons give 12 rows.
    t.SetRowCount(6 * ((p + 1) / 2));
    SetWidths(t, {830, 830});
    const int heights[6] = {200, 600, 100, 100, 100, 150};
    for (int i = 0; i < p; ++i) {
        const int base = 6 * (i / 2);
        // Row heights are set once per block, by its left pass.
        if (i % 2 == 0)
            for (int r = 0; r < 6; ++r)
                t.SetRowHeight(base + 1 + r, 1, heights[r]);
        // i % 2 + 1 puts the left pass in column 1 and the right pass in column 2.
        StaffPass(t, base, i % 2 + 1, persons[i], categoryName, designatedUnit, printDate);
    }
}

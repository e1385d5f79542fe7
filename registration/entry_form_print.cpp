/*
 * Lays out the printed registration form in a PrintTable. BuildEntryFormPrint resets the table,
 * then writes the title row, the date and page row, the six-row form block, the grid rows from row
 * 9 and, on the last page, the notes row. The form block's column positions follow from the number
 * of event columns in the grid. pageNumber turns the two page boxes into numbers that decide
 * whether the notes row exists and is written. SetEntryFormPrintSettings and EventNoteLines supply
 * the settings and notes text the callers pass in.
 */
#include "registration/entry_form_print.h"

#include <QTableWidget>

namespace {

int pageNumber(const QString& text)
{
    // A page box without a number counts as page 0.
    bool ok = false;
    // int() drops any fraction, so "2.0" gives 2.
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(v) : 0;
}

}

void SetEntryFormPrintSettings(PrintTable& table)
{
    PrintSettings s = table.ReadPrintSettings();
    s.SetSlot(1, 2);
    s.SetSlot(2, 1);
    for (int slot = 3; slot <= 6; ++slot)
        s.SetSlot(slot, 100);
    s.SetSlot(18, 0);
    s.SetSlot(19, -2);
    table.WritePrintSettings(s);
}

QString EventNoteLines(const QList<EventItem>& events)
{
    QString out;
    for (const EventItem& e : events)
        out += e.Code + QStringLiteral("：") + e.Name + QStringLiteral("\r\n");
    return out;
}

void BuildEntryFormPrint(PrintTable& table, const EntryFormPrint& form)
{
    const int R = int(form.Grid.size());
    const int gridColumns = R > 0 ? int(form.Grid.first().size()) : 0;
    // E counts the columns after the six fixed ones, K is a third of that, and T = K + 7 is where
    // the block's fourth value starts. For example, 15 grid columns give E = 9, K = 3 and T = 10,
    // so the values sit at columns 1, 3, 6 (spanning 4 columns) and 10.
    const int E = gridColumns - 6;
    const int K = E > 0 ? E / 3 : 0;
    const int T = K + 7;
    // Room for the second values of the form block.
    const int C = qMax(gridColumns, T);
    const int page = pageNumber(form.PageText);
    const int pages = pageNumber(form.PageCountText);
    // A page at or past the count gets a ninth extra row, but only an equal page writes notes into
    // it. With both boxes unreadable, both are 0 and the page counts as the last.
    const bool withNotesRow = page >= pages;
    const bool lastPage = page == pages;

    table.Reset();
    // Rows are 1-based: eight rows come first, the grid starts at row 9, and R grid rows end at
    // row R + 8.
    table.SetRowCount(R + (withNotesRow ? 9 : 8));
    table.SetColumnCount(C);
    const int fixedWidths[6] = {120, 420, 180, 120, 500, 120};
    for (int c = 1; c <= 6; ++c)
        table.SetColumnWidth(c, 1, fixedWidths[c - 1]);
    if (C > 6)
        table.SetColumnWidth(7, C - 6, 1200 / qMax(E, 1));

    table.Merge(1, 1, 1, 50);
    table.SetCellText(1, 1, form.Title);
    table.SetRowHeight(1, 1, 100);
    table.SetFontName(1, 1, 1, 50, QStringLiteral("黑体"));
    table.SetFontSize(1, 1, 1, 50, 60);
    table.SetAlignment(1, 1, 1, 50, kAlignCentre);

    table.Merge(2, 1, 1, 3);
    table.SetCellText(2, 1, QStringLiteral("打印日期：") + form.DateText);
    table.SetAlignment(2, 1, 1, 3, kAlignLeft);
    table.Merge(2, 4, 1, 50);
    table.SetCellText(2, 4, QStringLiteral("页 数：") + form.PageText + QStringLiteral(" / ") + form.PageCountText);
    table.SetAlignment(2, 4, 1, 50, kAlignRight);

    for (int i = 0; i < 6; ++i) {
        const int r = 3 + i;
        table.Merge(r, 1, 1, 2);
        table.Merge(r, 3, 1, 3);
        table.Merge(r, 6, 1, K + 1);
        table.Merge(r, T, 1, 50);
        table.SetBold(r, 1, 1, 2, 1);
        table.SetAlignment(r, 1, 1, 2, kAlignCentre);
        table.SetBold(r, 6, 1, K + 1, 1);
        table.SetAlignment(r, 6, 1, K + 1, kAlignCentre);
        table.SetCellText(r, 1, form.Form[i][0]);
        table.SetCellText(r, 3, form.Form[i][1]);
        table.SetCellText(r, 6, form.Form[i][2]);
        table.SetCellText(r, T, form.Form[i][3]);
    }

    // value(c) yields an empty string where a row is shorter than the first row.
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < gridColumns; ++c)
            table.SetCellText(r + 9, c + 1, form.Grid[r].value(c));
    if (R > 0) {
        table.SetBold(9, 1, 1, 50, 1);
        table.SetAlignment(9, 1, 1, 50, kAlignCentre);
    }
    if (R > 1) {
        table.SetAlignment(10, 1, R - 1, 2, kAlignLeft);
        table.SetAlignment(10, 3, R - 1, 2, kAlignCentre);
        table.SetAlignment(10, 5, R - 1, 1, kAlignLeft);
        table.SetAlignment(10, 6, R - 1, 50, kAlignCentre);
    }

    if (lastPage) {
        const int notesRow = R + 9;
        table.Merge(notesRow, 1, 1, 50);
        table.SetRowHeight(notesRow, 1, form.NotesHeight);
        table.SetCellText(notesRow, 1, form.Notes);
        // Borders cover the R + 6 rows from row 3, so rows 3 to R + 8, and the notes row stays
        // unframed. Otherwise they run to the table's last row, which includes an empty notes row
        // when the page is past the count.
        table.SetBorders(3, 1, R + 6, C, kBorderAll);
    } else {
        table.SetBorders(3, 1, table.RowCount() - 2, C, kBorderAll);
    }
}

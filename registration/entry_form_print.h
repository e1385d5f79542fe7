#pragma once
// The printed registration form: a title, the print date and page numbers,
// the team form as a block of six rows, the athletes of one grid page and,
// on the last page, a notes row. The registration page prints it as the
// team's 报名表, the check-in page as its 报到审核 list; they differ only in
// the title, the notes text and its height, which they pass in.
//
// Rows: 1 title, 2 date and pages, 3 to 8 the form block, 9 the grid's
// headings, then one row per athlete; the notes row follows when the page
// shown is not below the page count, and is written only when it equals it.

#include "common/print/print_table.h"
#include "registration/team_form.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

struct EntryFormPrint {
    QString Title;                 // the category name and the print's own suffix
    QString DateText;              // printed after "打印日期："
    QString PageText, PageCountText;   // the two page boxes as shown
    TeamFormPrintRows Form;
    QList<QStringList> Grid;       // the grid's rows, headings first, every row C texts
    QString Notes;                 // the notes row's text (last page only)
    int NotesHeight = 0;
};

// The print settings both forms use: A4 landscape, 10 mm margins, pages
// broken by height.
void SetEntryFormPrintSettings(PrintTable& table);

// Fills the table (after resetting it). A grid with only the six fixed
// columns still gets a seventh column for the second values of the form
// block, so nothing is lost and no width is divided by zero.
void BuildEntryFormPrint(PrintTable& table, const EntryFormPrint& form);

// The event lines of the notes: "code：name" and a line break each.
QString EventNoteLines(const QList<EventItem>& events);

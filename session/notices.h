#pragma once
// Reading notices (wlh_xxb): the login window's title list and the lists and
// display of the main window's pages.

#include <QString>

class QListWidget;
class QPlainTextEdit;

// Login window list: bare titles, newest first. A failed query leaves it empty.
void FillLoginNoticeList(QListWidget* list);
// Main-window lists: "xh.bt" items, newest first. A failed query leaves it empty.
void FillNoticeListBox(QListWidget* list);
// The notice number of a main-window list item: everything before the first ".".
QString NoticeNumberOf(const QString& itemText);
// Length of a text in GBK bytes (a Chinese character counts two).
int GbkLength(const QString& text);
// Characters per line of a notice box of the given width in pixels.
int NoticeCharsPerLine(int boxWidth);
// The text a notice box shows: the title centred on a line of `charsPerLine`
// characters, the body, then the date pushed to the right.
QString NoticeDisplayText(const QString& title, const QString& body, const QString& date,
                          int charsPerLine);
// Empties `box`, then shows the notice of the list item text `itemText` in it,
// its beginning in view. Returns the notice number ("" when none could be read).
QString ShowNoticeIn(QPlainTextEdit* box, const QString& itemText);

struct NoticeText {
    QString title;     // bt
    QString content;   // nr
    QString date;      // sq
};
// The notice at `position` of the login list (0 = newest); false when the
// query fails or there is no such notice.
bool ReadNoticeAtPosition(int position, NoticeText* notice);

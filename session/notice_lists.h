#pragma once
// The notice lists and the notice box of the login window and the main
// window's pages, filled from notices.h.

#include <QString>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;

// Login window list: bare titles, newest first. A failed query leaves it empty.
void FillLoginNoticeList(QListWidget* list);
// Main-window lists: "xh.bt" items, newest first. A failed query leaves it empty.
void FillNoticeListBox(QListWidget* list);
// The same list from its items read already (NoticeListTextsFrom).
void FillNoticeListBox(QListWidget* list, const QStringList& texts);
// Empties `box`, then shows the notice of the list item text `itemText` in it,
// its beginning in view. Returns the notice number ("" when none could be read).
QString ShowNoticeIn(QPlainTextEdit* box, const QString& itemText);

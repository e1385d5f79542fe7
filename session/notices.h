#pragma once
// Notices (wlh_xxb): the login window's titles, the lists and display texts
// of the main window's pages, and publishing, changing and deleting a notice.
// The widgets are filled by notice_lists.h.

#include "common/db/db_statement.h"
#include "common/db/typed_text.h"

#include <QString>
#include <QStringList>

// The login window's list: bare titles, newest first. Empty when the query fails.
QStringList NoticeTitlesNewestFirst();
// The main-window lists: "xh.bt" texts, newest first. Empty when the query fails.
QStringList NoticeListTexts();
// The query of those lists, and their texts from its rows (empty when not ok()).
DbStatement NoticeListStatement();
QStringList NoticeListTextsFrom(DbRows& rows);
// The notice number of a main-window list item: everything before the first ".".
QString NoticeNumberOf(const QString& itemText);
// Characters per line of a notice box of the given width in pixels.
int NoticeCharsPerLine(int boxWidth);
// The text a notice box shows: the title centred on a line of `charsPerLine`
// characters, the body, then the date pushed to the right.
QString NoticeDisplayText(const QString& title, const QString& body, const QString& date,
                          int charsPerLine);
// The three texts of a notice as the editor shows and stores them.
struct NoticeText {
    QString title;   // bt
    QString body;    // nr
    QString date;    // sq, a text as typed
};

// The notice numbered `number` (the text of a list item's number). False when
// the number is no whole number or the notice cannot be read.
bool ReadNotice(const QString& number, NoticeText* out);

struct NoticePublishResult {
    bool numbered = false;   // the highest number could be read
    bool stored = false;     // the new row was written
    int number = 0;          // the new notice's number (highest + 1)
};
// Stores a new notice under the highest number + 1, flagged "Y".
NoticePublishResult PublishNewNotice(const NoticeText& notice);

enum class NoticeChange { Changed, NotFound, Failed };
// Rewrites title, body and date of notice `number`. NotFound when there is no
// such notice (none chosen, or deleted meanwhile).
NoticeChange ModifyNoticeRow(const QString& number, const NoticeText& notice);

// Deletes notice `number`; false when the number is no whole number or the
// server refused the statement.
bool DeleteNoticeRow(const QString& number);

// The notice's fields under their captions ("标题", "正文", "日期") and
// columns, for the check before it is stored.
QList<TypedText> NoticeTypedTexts(const NoticeText& notice);

// The notice of a main-window list item text, as a notice box shows it:
// `number` gets its number. False when the text holds no whole number or the
// statement fails; a number without a notice gives empty texts.
bool ReadListedNotice(const QString& itemText, QString* number, NoticeText* out);

// The notice at `position` of the login list (0 = newest); false when the
// query fails or there is no such notice.
bool ReadNoticeAtPosition(int position, NoticeText* notice);

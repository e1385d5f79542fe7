#include "session/notice_lists.h"

#include "session/notices.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

void FillLoginNoticeList(QListWidget* list)
{
    list->clear();
    list->addItems(NoticeTitlesNewestFirst());
}

void FillNoticeListBox(QListWidget* list) { FillNoticeListBox(list, NoticeListTexts()); }

void FillNoticeListBox(QListWidget* list, const QStringList& texts)
{
    // Refilling the list is not a choice of notice: the one on show stays
    // until the user picks another.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(texts);
}

QString ShowNoticeIn(QPlainTextEdit* box, const QString& itemText)
{
    box->clear();
    // The number comes from the list the program filled; anything else (no
    // current item) shows nothing, as the failing statement would.
    QString number;
    NoticeText notice;
    if (!ReadListedNotice(itemText, &number, &notice))
        return QString();
    box->setPlainText(NoticeDisplayText(notice.title, notice.body, notice.date, NoticeCharsPerLine(box->width())));
    QTextCursor c = box->textCursor();
    c.setPosition(0);
    box->setTextCursor(c);
    return number;
}

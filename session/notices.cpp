#include "session/notices.h"

#include "common/db/db_rows.h"

#include "common/db/session.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStringEncoder>

void FillLoginNoticeList(QListWidget* list)
{
    list->clear();
    DbRows r = DbSelect(Session::DbConnection, QStringLiteral("select bt from wlh_xxb order by xh asc"));
    // Newest first: list position p shows row n - p - 1 of the ascending result,
    // which is how a double-click finds its notice again.
    const qint64 n = r.count();
    for (qint64 i = 1; i <= n; ++i) {
        r.seek(n - i);
        list->addItem(r.text(QStringLiteral("bt")));
    }
}

void FillNoticeListBox(QListWidget* list)
{
    // Refilling the list is not a choice of notice: the one on show stays
    // until the user picks another.
    const QSignalBlocker block(list);
    list->clear();
    DbRows r = DbSelect(Session::DbConnection, QStringLiteral("select xh,bt from wlh_xxb order by xh desc"));
    while (r.next())
        list->addItem(QString::number(r.toInt(QStringLiteral("xh"))) + QLatin1Char('.')
                      + r.text(QStringLiteral("bt")));
}

QString NoticeNumberOf(const QString& itemText)
{
    const int dot = itemText.indexOf(QLatin1Char('.'));
    return dot < 0 ? itemText : itemText.left(dot);
}

int GbkLength(const QString& text)
{
    QStringEncoder enc("GBK");
    return int(QByteArray(enc.encode(text)).size());
}

int NoticeCharsPerLine(int boxWidth) { return int(boxWidth / 8.2); }

QString NoticeDisplayText(const QString& title, const QString& body, const QString& date,
                          int charsPerLine)
{
    const int lead = (charsPerLine - GbkLength(title)) / 2;
    const int dateLead = charsPerLine - 15;
    return QString(qMax(0, lead), QLatin1Char(' ')) + title + QLatin1Char('\n') + body
           + QLatin1Char('\n') + QString(qMax(0, dateLead), QLatin1Char(' ')) + date;
}

QString ShowNoticeIn(QPlainTextEdit* box, const QString& itemText)
{
    box->clear();
    bool ok = false;
    const QString number = NoticeNumberOf(itemText);
    // The number comes from the list the program filled; anything else (no
    // current item) shows nothing, as the failing statement would.
    number.toInt(&ok);
    if (!ok)
        return QString();
    DbRows r = DbSelect(Session::DbConnection, QStringLiteral("select bt,nr,sq from wlh_xxb where xh=") + number);
    if (!r)
        return QString();
    box->setPlainText(NoticeDisplayText(r.text(QStringLiteral("bt")), r.text(QStringLiteral("nr")),
                                        r.text(QStringLiteral("sq")), NoticeCharsPerLine(box->width())));
    QTextCursor c = box->textCursor();
    c.setPosition(0);
    box->setTextCursor(c);
    return number;
}

bool ReadNoticeAtPosition(int position, NoticeText* notice)
{
    DbRows r = DbSelect(Session::DbConnection, QStringLiteral("select * from wlh_xxb order by xh asc"));
    if (!r)
        return false;
    const qint64 row = r.count() - position - 1;
    if (position < 0 || row < 0 || !r.seek(row))
        return false;
    notice->title = r.text(QStringLiteral("bt"));
    notice->content = r.text(QStringLiteral("nr"));
    notice->date = r.text(QStringLiteral("sq"));
    return true;
}

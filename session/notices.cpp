#include "session/notices.h"

#include "common/db/db_rows.h"
#include "common/db/gbk_text.h"
#include "common/db/session.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStringEncoder>

#include <utility>

void FillLoginNoticeList(QListWidget* list)
{
    list->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select bt from wlh_xxb order by xh asc"));
    if (!r)
        return;
    // Newest first: list position p shows row n - p - 1 of the ascending result,
    // which is how a double-click finds its notice again.
    const qint64 n = DbRowCount(r);
    for (qint64 i = 1; i <= n; ++i) {
        DbSeekRow(r, n - i);
        list->addItem(DbText(r, QStringLiteral("bt")));
    }
    DbFreeResult(r);
}

void FillNoticeListBox(QListWidget* list)
{
    // Refilling the list is not a choice of notice: the one on show stays
    // until the user picks another.
    const QSignalBlocker block(list);
    list->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select xh,bt from wlh_xxb order by xh desc"));
    if (!r)
        return;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        QString title;
        int number = 0;
        DbReadField(r, QStringLiteral("bt"), title);
        DbReadField(r, QStringLiteral("xh"), number);
        list->addItem(QString::number(number) + QLatin1Char('.') + title);
    }
    DbFreeResult(r);
}

QString NoticeNumberOf(const QString& itemText)
{
    const int dot = itemText.indexOf(QLatin1Char('.'));
    return dot < 0 ? itemText : itemText.left(dot);
}

int NoticeCharsPerLine(int boxWidth) { return int(boxWidth / 8.2); }

QString NoticeDisplayText(const QString& title, const QString& body, const QString& date,
                          int charsPerLine)
{
    const int lead = (charsPerLine - GbkByteLength(title)) / 2;
    const int dateLead = charsPerLine - 15;
    return QString(qMax(0, lead), QLatin1Char(' ')) + title + QLatin1Char('\n') + body
           + QLatin1Char('\n') + QString(qMax(0, dateLead), QLatin1Char(' ')) + date;
}

namespace {
// A notice number as it may be written bare into a statement: the whole
// number the text holds, or "" when it holds none.
QString noticeNumberText(const QString& number)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok ? QString::number(n) : QString();
}

// Reads notice `number` into `out`: the number of rows found, -1 when the
// statement failed.
qint64 readNoticeRow(const QString& number, NoticeText* out)
{
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select bt,nr,sq from wlh_xxb where xh=") + number);
    if (!r)
        return -1;
    const qint64 found = DbRowCount(r);
    DbReadField(r, QStringLiteral("bt"), out->title);
    DbReadField(r, QStringLiteral("nr"), out->body);
    DbReadField(r, QStringLiteral("sq"), out->date);
    DbFreeResult(r);
    return found;
}
}

QString ShowNoticeIn(QPlainTextEdit* box, const QString& itemText)
{
    box->clear();
    // The number comes from the list the program filled; anything else (no
    // current item) shows nothing, as the failing statement would.
    const QString number = noticeNumberText(NoticeNumberOf(itemText));
    if (number.isEmpty())
        return QString();
    NoticeText notice;
    if (readNoticeRow(number, &notice) < 0)
        return QString();
    box->setPlainText(NoticeDisplayText(notice.title, notice.body, notice.date,
                                        NoticeCharsPerLine(box->width())));
    QTextCursor c = box->textCursor();
    c.setPosition(0);
    box->setTextCursor(c);
    return number;
}

bool ReadNotice(const QString& number, NoticeText* out)
{
    *out = NoticeText();
    const QString n = noticeNumberText(number);
    return !n.isEmpty() && readNoticeRow(n, out) > 0;
}

NoticePublishResult PublishNewNotice(const NoticeText& notice)
{
    NoticePublishResult result;
    DbConn* conn = Session::DbConnection;
    DbRes* r = DbQuery(conn, QStringLiteral("select max(xh) aa from wlh_xxb "));
    if (!r)
        return result;
    // The maximum of an empty table is NULL and reads as 0.
    int highest = 0;
    DbReadField(r, QStringLiteral("aa"), highest);
    DbFreeResult(r);
    result.numbered = true;
    result.number = highest + 1;
    result.stored = DbExecute(
        conn, QStringLiteral("insert into wlh_xxb values (") + QString::number(result.number)
                  + QStringLiteral(",'") + DbQuote(notice.title, conn) + QStringLiteral("','")
                  + DbQuote(notice.body, conn) + QStringLiteral("','") + DbQuote(notice.date, conn)
                  + QStringLiteral("','Y')"));
    return result;
}

NoticeChange ModifyNoticeRow(const QString& number, const NoticeText& notice)
{
    const QString n = noticeNumberText(number);
    if (n.isEmpty())
        return NoticeChange::NotFound;
    DbConn* conn = Session::DbConnection;
    if (!DbUpdateRows(conn, QStringLiteral("wlh_xxb"),
                      QStringLiteral("bt='") + DbQuote(notice.title, conn) + QStringLiteral("',nr='")
                          + DbQuote(notice.body, conn) + QStringLiteral("',sq='")
                          + DbQuote(notice.date, conn) + QLatin1Char('\''),
                      QStringLiteral("xh='") + n + QLatin1Char('\'')))
        return NoticeChange::Failed;
    if (DbAffectedRows(conn) > 0)
        return NoticeChange::Changed;
    // The server counts changed rows only: a notice saved with the texts it
    // already held changes nothing but is still there.
    DbRes* r = DbQuery(conn, QStringLiteral("select count(*) from wlh_xxb where xh=") + n);
    if (!r)
        return NoticeChange::Failed;
    const bool exists = DbInt(r, QStringLiteral("count(*)")) > 0;
    DbFreeResult(r);
    return exists ? NoticeChange::Changed : NoticeChange::NotFound;
}

bool DeleteNoticeRow(const QString& number)
{
    const QString n = noticeNumberText(number);
    return !n.isEmpty()
           && DbExecute(Session::DbConnection, QStringLiteral("delete from wlh_xxb where xh=") + n);
}

QString NoticeFieldNotStorable(const NoticeText& notice)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"标题", &notice.title}, {"正文", &notice.body}, {"日期", &notice.date}};
    for (const auto& [caption, text] : fields) {
        QStringEncoder enc("GBK");
        (void)QByteArray(enc.encode(*text));
        if (enc.hasError())
            return QString::fromUtf8(caption);
    }
    return QString();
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
    notice->body = r.text(QStringLiteral("nr"));
    notice->date = r.text(QStringLiteral("sq"));
    return true;
}

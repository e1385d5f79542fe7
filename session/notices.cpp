/*
 * Reads and writes the notices of table wlh_xxb over the session's database connection, each
 * notice keyed by its number column xh. The login window's title list is an ascending select read
 * backward, and ReadNoticeAtPosition runs the same ascending select so that a list position leads
 * back to its row. The main window's lists hold "number.title" texts. NoticeNumberOf and
 * noticeNumberText turn such a text back into a bare whole number before any statement uses it. A
 * new notice is numbered one above the current highest, and a modify that reports no changed rows
 * checks with a count whether the notice exists.
 */
#include "session/notices.h"

#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"
#include "common/db/gbk_text.h"
#include "common/db/session.h"


QStringList NoticeTitlesNewestFirst()
{
    QStringList titles;
    // This ascending order must match the one in ReadNoticeAtPosition, or a login list position
    // would lead to another notice.
    DbRows r = DbSelect(Session::DbConnection, "select bt from wlh_xxb order by xh asc");
    // Position p holds row n - p - 1 of the ascending result, which is how
    // ReadNoticeAtPosition finds the notice of a login list item again.
    for (qint64 row = r.count() - 1; row >= 0; --row) {
        // With 3 rows, positions 0, 1 and 2 read rows 2, 1 and 0, so position 0 is the notice with
        // the highest xh.
        r.seek(row);
        titles << r.text(QStringLiteral("bt"));
    }
    return titles;
}

DbStatement NoticeListStatement() { return DbStatement("select xh,bt from wlh_xxb order by xh desc"); }

QStringList NoticeListTexts()
{
    DbRows r = DbSelect(Session::DbConnection, NoticeListStatement());
    return NoticeListTextsFrom(r);
}

QStringList NoticeListTextsFrom(DbRows& r)
{
    QStringList texts;
    // Rows come in the statement's descending order, so the first text has the highest number: xh
    // 7 with title T gives "7.T".
    while (r.next())
        texts << QString::number(r.toInt(QStringLiteral("xh"))) + QLatin1Char('.') + r.text(QStringLiteral("bt"));
    return texts;
}

QString NoticeNumberOf(const QString& itemText)
{
    const int dot = itemText.indexOf(QLatin1Char('.'));
    // A text without a dot is returned whole, and only the first dot counts: "3.a.b" gives "3",
    // and "12" gives "12".
    return dot < 0 ? itemText : itemText.left(dot);
}

// The result is truncated toward zero: a 400-pixel box gives 400 / 8.2 = 48.78, so 48 characters.
int NoticeCharsPerLine(int boxWidth) { return int(boxWidth / 8.2); }

QString NoticeDisplayText(const QString& title, const QString& body, const QString& date,
                          int charsPerLine)
{
    // The title is centred by the width GbkByteLength gives, not by its QString length. With 48
    // characters and a width of 8 the lead is 20 spaces; qMax turns a negative lead from a long
    // title into none.
    const int lead = (charsPerLine - GbkByteLength(title)) / 2;
    // With 48 characters the date line starts after 33 spaces; a box narrower than 15 characters
    // gets no padding at all.
    const int dateLead = charsPerLine - 15;
    return QString(qMax(0, lead), QLatin1Char(' ')) + title + QLatin1Char('\n') + body
           + QLatin1Char('\n') + QString(qMax(0, dateLead), QLatin1Char(' ')) + date;
}

namespace {
// Fills the three texts from whatever row r currently stands on.
void readNotice(const DbRows& r, NoticeText* out)
{
    out->title = r.text(QStringLiteral("bt"));
    out->body = r.text(QStringLiteral("nr"));
    out->date = r.text(QStringLiteral("sq"));
}

// A notice number as it may be written bare into a statement: the whole
// number the text holds, or "" when it holds none.
QString noticeNumberText(const QString& number)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    // Parsing and printing again normalises the number, so "007" becomes "7", while "7a" or ""
    // gives "", which every caller treats as no notice.
    return ok ? QString::number(n) : QString();
}

// Reads notice `number` into `out`: the number of rows found, -1 when the
// statement failed.
qint64 readNoticeRow(const QString& number, NoticeText* out)
{
    DbRows r = DbSelect(Session::DbConnection,
                        DbStatement("select bt,nr,sq from wlh_xxb where xh=?").number(number, true));
    // -1 marks a failed statement, so callers can tell it apart from a number that has no row,
    // whose count is 0.
    if (!r)
        return -1;
    readNotice(r, out);
    return r.count();
}
}

bool ReadListedNotice(const QString& itemText, QString* number, NoticeText* out)
{
    *out = NoticeText();
    *number = noticeNumberText(NoticeNumberOf(itemText));
    // Uses >= 0: a listed number whose notice is gone still returns true, with the empty texts set
    // just above. ReadNotice below needs > 0 instead.
    return !number->isEmpty() && readNoticeRow(*number, out) >= 0;
}

bool ReadNotice(const QString& number, NoticeText* out)
{
    *out = NoticeText();
    const QString n = noticeNumberText(number);
    // Unlike ReadListedNotice, a number with no row returns false here.
    return !n.isEmpty() && readNoticeRow(n, out) > 0;
}

NoticePublishResult PublishNewNotice(const NoticeText& notice)
{
    NoticePublishResult result;
    DbConn* conn = Session::DbConnection;
    const DbRows r = DbSelect(conn, "select max(xh) aa from wlh_xxb ");
    if (!r)
        return result;
    // The maximum of an empty table is NULL and reads as 0.
    result.numbered = true;
    // A highest number of 7 gives 8, and an empty table gives 1. numbered is set before the insert
    // so the caller can tell which of the two steps failed.
    result.number = r.toInt(QStringLiteral("aa")) + 1;
    result.stored = DbInsertRow(conn, "wlh_xxb",
                                DbAssignments()
                                    .integer("xh", result.number)
                                    .text("bt", notice.title)
                                    .text("nr", notice.body)
                                    .text("sq", notice.date)
                                    .text("yxbz", QStringLiteral("Y")));
    return result;
}

NoticeChange ModifyNoticeRow(const QString& number, const NoticeText& notice)
{
    const QString n = noticeNumberText(number);
    // A number that is not whole sends no statement and is reported as no such notice.
    if (n.isEmpty())
        return NoticeChange::NotFound;
    DbConn* conn = Session::DbConnection;
    if (!DbUpdateRows(conn, "wlh_xxb",
                      DbAssignments().text("bt", notice.title).text("nr", notice.body).text("sq", notice.date),
                      DbStatement("xh=?").text(n)))
        return NoticeChange::Failed;
    if (DbAffectedRows(conn) > 0)
        return NoticeChange::Changed;
    // The server counts changed rows only: a notice saved with the texts it
    // already held changes nothing but is still there.
    const DbRows r =
        DbSelect(conn, DbStatement("select count(*) from wlh_xxb where xh=?").number(n, true));
    if (!r)
        return NoticeChange::Failed;
    // A count above zero means the notice exists and already held these texts, so the save still
    // reports Changed.
    return r.toInt(QStringLiteral("count(*)")) > 0 ? NoticeChange::Changed : NoticeChange::NotFound;
}

bool DeleteNoticeRow(const QString& number)
{
    const QString n = noticeNumberText(number);
    // The && short-circuits, so a number that is not whole never reaches the server.
    return !n.isEmpty()
           && DbDeleteRows(Session::DbConnection, "wlh_xxb", DbStatement("xh=?").number(n, true));
}

QList<TypedText> NoticeTypedTexts(const NoticeText& notice)
{
    // Each entry pairs a caption with the typed text and the column it is checked against; the
    // last flag is set only for the body.
    return {{QStringLiteral("标题"), notice.title, QStringLiteral("wlh_xxb.bt"), false},
            {QStringLiteral("正文"), notice.body, QStringLiteral("wlh_xxb.nr"), true},
            {QStringLiteral("日期"), notice.date, QStringLiteral("wlh_xxb.sq"), false}};
}

bool ReadNoticeAtPosition(int position, NoticeText* notice)
{
    // Position p maps to row count - p - 1: with 5 notices position 0 seeks row 4, and position 5
    // gives row -1 and returns false.
    DbRows r = DbSelect(Session::DbConnection, "select * from wlh_xxb order by xh asc");
    if (!r)
        return false;
    const qint64 row = r.count() - position - 1;
    if (position < 0 || row < 0 || !r.seek(row))
        return false;
    readNotice(r, notice);
    return true;
}

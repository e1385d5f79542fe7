#include "common/db/typed_text.h"

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/gbk_text.h"

#include <QHash>
#include <QMutex>
#include <climits>

namespace {

// Column widths of the database, by lower-case "table.column". Every
// program works on one database, so one table serves the whole run.
QMutex g_widthsLock;
QHash<QString, DbColumnWidth> g_widths;
bool g_widthsRead = false;

bool readWidths(DbConn* conn)
{
    DbRows r = DbSelect(conn, "select table_name,column_name,data_type,character_maximum_length,character_octet_length "
        "from information_schema.columns where table_schema=database() "
        "and character_maximum_length is not null");
    if (!r.ok())
        return false;
    QHash<QString, DbColumnWidth> widths;
    while (r.next()) {
        const QString type = r.textAt(2).toLower();
        // char and varchar count characters; the text types count bytes.
        const bool bytes = type.endsWith(QLatin1String("text"));
        const qint64 max = (bytes ? r.textAt(4) : r.textAt(3)).toLongLong();
        const QString key = (r.textAt(0) + QLatin1Char('.') + r.textAt(1)).toLower();
        widths.insert(key, DbColumnWidth{int(qMin<qint64>(max, INT_MAX)), bytes});
    }
    g_widths = widths;
    return true;
}

bool isControl(QChar ch, bool multiLine)
{
    const char16_t c = ch.unicode();
    if (multiLine && (c == u'\n' || c == u'\r' || c == u'\t'))
        return false;
    return c < 0x20 || c == 0x7f;
}

bool hasControlCharacters(const QString& text, bool multiLine)
{
    for (QChar ch : text)
        if (isControl(ch, multiLine))
            return true;
    return false;
}

QString controlCharacterMessage(const QString& caption, bool multiLine)
{
    if (multiLine)
        return QStringLiteral("“%1”中有不能保存的控制字符，请删除后再保存。").arg(caption);
    return QStringLiteral("“%1”中有换行或其他不能保存的控制字符，请删除后再保存。").arg(caption);
}

QString tooLongMessage(const QString& caption, const DbColumnWidth& width)
{
    if (width.Bytes)
        return QStringLiteral("“%1”最多只能填写%2个字节（一个汉字占2个字节），请删减后再保存。")
            .arg(caption)
            .arg(width.Max);
    return QStringLiteral("“%1”最多只能填写%2个字符，请删减后再保存。").arg(caption).arg(width.Max);
}

}

DbColumnWidth DbColumnWidthOf(DbConn* conn, const QString& tableDotColumn)
{
    QMutexLocker lock(&g_widthsLock);
    if (!g_widthsRead && conn)
        g_widthsRead = readWidths(conn);
    return g_widths.value(tableDotColumn.toLower());
}

QString TypedTextRefusal(DbConn* conn, const QList<TypedText>& texts)
{
    for (const TypedText& t : texts) {
        if (hasControlCharacters(t.Text, t.MultiLine))
            return controlCharacterMessage(t.Caption, t.MultiLine);
        if (!DbFitsGbk(t.Text))
            return DbNotGbkMessage(t.Caption);
        if (t.Column.isEmpty())
            continue;
        const DbColumnWidth width = DbColumnWidthOf(conn, t.Column);
        if (width.Max <= 0)
            continue;
        const qint64 used = width.Bytes ? GbkByteLength(t.Text) : t.Text.size();
        if (used > width.Max)
            return tooLongMessage(t.Caption, width);
    }
    return QString();
}

QString DbAmountText(const QString& typed, bool* ok)
{
    auto refuse = [ok]() {
        if (ok)
            *ok = false;
        return QString();
    };
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return QStringLiteral("0");
    }
    qsizetype i = 0;
    QString sign;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        if (t[0] == QLatin1Char('-'))
            sign = QStringLiteral("-");
        ++i;
    }
    QString whole, fraction;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == QLatin1Char('.') && !point) {
            point = true;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            (point ? fraction : whole) += ch;
        } else {
            return refuse();   // letters, exponents, controls, a second point
        }
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return refuse();
    // Zeros in front of the number and behind its last decimal hold nothing.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // The amount columns are single-precision reals, which the server keeps
    // and gives back to six significant digits: more would come back changed.
    if (fraction.size() > 2 || whole.size() + fraction.size() > 6)
        return refuse();
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (whole == QLatin1String("0") && fraction.isEmpty())
        sign.clear();
    // Fees and payments are never below zero: a negative one would lower
    // what members owe or undo what they paid.
    if (!sign.isEmpty())
        return refuse();
    if (ok)
        *ok = true;
    return sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

QString AmountLimitText() { return QStringLiteral("最多6位有效数字、2位小数"); }

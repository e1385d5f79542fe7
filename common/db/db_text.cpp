#include "common/db/db_internal.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace DbInternal;

namespace {
// GBK keeps the 128 ASCII codes as single bytes. Most of what goes to and
// comes from the server (statements' keywords, numbers, codes, column names)
// is ASCII only; it is copied byte for byte instead of passing the converter.
bool isAscii(QStringView s)
{
    for (QChar ch : s)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const char* data, unsigned long len)
{
    for (unsigned long i = 0; i < len; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

// The bytes are a GBK text as the server's gbk character set reads it: ASCII
// single bytes, or a lead byte 0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE.
// (The converter's code page also maps € to the single byte 0x80, which the
// server's GBK does not have.)
bool validGbkBytes(const QByteArray& b)
{
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto lead = static_cast<unsigned char>(b[i]);
        if (lead < 0x80)
            continue;
        if (lead < 0x81 || lead > 0xFE || i + 1 >= b.size())
            return false;
        const auto trail = static_cast<unsigned char>(b[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFE)
            return false;
    }
    return true;
}

// Appends the number with at least `width` digits, zeros in front.
void appendPadded(QString& out, int value, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

// glibc looks at the zone file again (a stat of /etc/localtime) at every
// conversion of local time while TZ is unset, and Qt converts whenever a
// QDateTime of local time is made: reading a date column cost a system call
// per row. TZ naming that very file keeps the zone and lets the library keep
// what it has read. Set before main(), while no other thread reads the
// environment; a TZ the user set is left as it is.
const bool g_zoneFileKept = [] {
    if (!getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 0);
    return true;
}();
}

namespace DbInternal {
// The text in GBK; *fits (when given) says whether every character had a GBK
// code (otherwise the converter put a substitute in its place).
QByteArray toGbk(const QString& s, bool* fits)
{
    if (fits)
        *fits = true;
    if (isAscii(s))
        return s.toLatin1();
    thread_local QStringEncoder enc("GBK");
    QByteArray out = enc.encode(s);
    // The converter puts "?" for a character it has no code for (its error
    // flag stays set once raised): the text must come back as it went.
    if (fits) {
        thread_local QStringDecoder dec("GBK");
        *fits = validGbkBytes(out) && QString(dec.decode(out)) == s;
    }
    return out;
}

QString fromGbk(const char* data, unsigned long len)
{
    if (isAscii(data, len))
        return QString::fromLatin1(data, qsizetype(len));
    thread_local QStringDecoder dec("GBK");
    return dec.decode(QByteArrayView(data, qsizetype(len)));
}

QString escapeChars(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case 0: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case 0x1a: out += QLatin1String("\\Z"); break;
        default: out += ch;
        }
    }
    return out;
}
}

QString DbDateText(const QDateTime& value, int code)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    if (d.year() < 1 || d.year() > 9999)
        return code == 10 ? d.toString(QStringLiteral("yyyy-MM-dd"))
                          : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Put together by hand: the list fills show thousands of these.
    QString out;
    out.reserve(19);
    appendPadded(out, d.year(), 4);
    out += QLatin1Char('-');
    appendPadded(out, d.month(), 2);
    out += QLatin1Char('-');
    appendPadded(out, d.day(), 2);
    if (code == 10)
        return out;
    const QTime t = value.time();
    out += QLatin1Char(' ');
    appendPadded(out, t.hour(), 2);
    out += QLatin1Char(':');
    appendPadded(out, t.minute(), 2);
    out += QLatin1Char(':');
    appendPadded(out, t.second(), 2);
    return out;
}

QString DbShowDateTime(const QDateTime& value)
{
    return DbDateText(value, 12);
}

QString DbQuote(const QString& text, DbConn* conn)
{
    // Without a connection the characters are escaped before the text becomes
    // GBK bytes, so a GBK second byte equal to '\\' is never taken for one.
    if (!conn)
        return escapeChars(text);
    bool fits = true;
    const QByteArray in = toGbk(text, &fits);
    // A text GBK cannot hold keeps its characters, so the statement that
    // carries it is refused instead of storing "?" in their place.
    if (!fits)
        return escapeChars(text);
    QMutexLocker lock(&conn->lock);
    // Before its setup has run, a new link is still in the server's own SQL
    // mode (maybe NO_BACKSLASH_ESCAPES), which the library would escape for;
    // the statement will run in the program's mode, behind the setup.
    if (!conn->my || conn->setupPending)
        return escapeChars(text);
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(conn->my, out.data(), in.constData(),
                                                     (unsigned long)in.size());
    if (n == (unsigned long)-1)
        return escapeChars(text);
    return fromGbk(out.constData(), n);
}

bool DbFitsGbk(const QString& text)
{
    bool fits = true;
    toGbk(text, &fits);
    return fits;
}

QString DbFieldNotFittingGbk(const QList<QPair<QString, QString>>& namedTexts)
{
    for (const auto& field : namedTexts)
        if (!DbFitsGbk(field.second))
            return field.first;
    return QString();
}

QString DbNotGbkMessage(const QString& fieldName)
{
    return QStringLiteral("“%1”中有数据库不能保存的字符（如表情符号、€），请修改后再保存。").arg(fieldName);
}

QString DbNumberText(const QString& typed, bool* ok, bool integerOnly)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return QStringLiteral("0");
    }
    // The whole text must be the number: a NUL or another control character
    // would otherwise end the reading early ("7", NUL, "1" read as 7).
    for (QChar ch : t)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
            if (ok)
                *ok = false;
            return QString();
        }
    bool good = false;
    if (integerOnly) {
        const qint64 v = t.toLongLong(&good);
        if (ok)
            *ok = good;
        return good ? QString::number(v) : QString();
    }
    const double v = t.toDouble(&good);
    // Reals are stored in single precision: a value a float cannot hold is refused.
    good = good && qIsFinite(v) && qAbs(v) <= double(std::numeric_limits<float>::max());
    if (ok)
        *ok = good;
    return good ? DbShowReal(v) : QString();
}

QString DbShowReal(double value)
{
    // Reals are single precision: show what a float holds, without noise and
    // without trailing zeros (85, 85.5). The standard library writes the
    // same text as Qt's 'g' format several times faster (a grid shows
    // thousands), except for an exponent, a zero's sign and a value halfway
    // between two texts of seven digits, which it rounds to the even one:
    // those, and a value whose eighth digit is a 5, are left to Qt. The
    // tests compare the two over every kind of float.
    const double v = double(float(value));
    char quick[32], eight[32];
    const auto [end, ec] = std::to_chars(quick, quick + sizeof quick, v, std::chars_format::general, 7);
    const auto [end8, ec8] = std::to_chars(eight, eight + sizeof eight, v, std::chars_format::general, 8);
    if (v != 0 && ec == std::errc() && ec8 == std::errc() && std::find(quick, end, 'e') == end
        && std::find(eight, end8, 'e') == end8 && end8[-1] != '5')
        return QString::fromLatin1(quick, end - quick);
    QString s = QString::number(double(float(value)), 'g', 7);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(double(float(value)), 'f', 6);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}

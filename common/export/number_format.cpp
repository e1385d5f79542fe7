#include "common/export/number_format.h"

#include <QVarLengthArray>
#include <cmath>

namespace {

// Spreadsheet programs take number formats of at most 255 characters; a
// format longer than this (only a crafted file has one) is looked at only
// this far to decide whether it shows a date or a time.
constexpr qsizetype kFormatScanLimit = 1024;

// Fractions of a second are worked out in millionths; a format asking for
// more digits gets zeros after the sixth.
constexpr int kFractionDigitsKept = 6;

bool isTimeCode(QChar c)
{
    return c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s');
}

TimePiece::Unit unitOf(QChar code)
{
    return code == QLatin1Char('h')   ? TimePiece::Unit::Hours
           : code == QLatin1Char('m') ? TimePiece::Unit::Minutes
                                      : TimePiece::Unit::Seconds;
}

void appendText(QList<TimePiece>& layout, QStringView text)
{
    if (text.isEmpty())
        return;
    if (layout.isEmpty() || layout.back().unit != TimePiece::Unit::Text)
        layout.append(TimePiece{});
    layout.back().text += text;
}

qint64 powerOfTen(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}

DateParts BuiltInDateParts(int format)
{
    // The formats every spreadsheet program knows by number, including the
    // ones of the Chinese and other East Asian editions.
    if (format == 46 || format == 47) {
        static const DateParts elapsed = CustomDateParts(u"[h]:mm:ss");
        static const DateParts tenths = CustomDateParts(u"mm:ss.0");
        return format == 46 ? elapsed : tenths;
    }
    if ((format >= 14 && format <= 17) || (format >= 27 && format <= 31) || format == 36
        || (format >= 50 && format <= 58))
        return {true, false, {}};
    if ((format >= 18 && format <= 21) || (format >= 32 && format <= 35) || format == 45)
        return {false, true, {}};
    if (format == 22)
        return {true, true, {}};
    return {};
}

// Reads a format text such as "yyyy-mm-dd", "h:mm:ss" or "yyyy\"年\"m\"月\"":
// letters inside quotes, after a backslash, after _ or *, and inside
// brackets (colours, locales; but [h] [mm] [ss] are elapsed times) and
// the markers AM/PM and A/P are not date or time codes; "m" is minutes next
// to an hour or seconds code and the month elsewhere, "[m]" always minutes.
// Only the first section (for positive numbers) counts.
// The pieces of a time are kept on the way (the layout), and dropped again
// unless the format shows an elapsed time or fractions of a second.
// Each character is looked at a bounded number of times: the import reads
// on the window's thread, whatever the file holds.
DateParts CustomDateParts(QStringView format)
{
    format = format.left(kFormatScanLimit);
    DateParts parts;
    // The codes in order, a run of "m" codes as one: every "m" of a run has
    // the same neighbours, so the run is minutes or the month as a whole.
    QVarLengthArray<char, 64> codes;
    auto isCode = [](QChar c) {
        return c == QLatin1Char('y') || c == QLatin1Char('d') || isTimeCode(c);
    };
    bool twelveHour = false, elapsed = false, fraction = false;
    // Seconds (plain or elapsed) ending at `at` and followed by "." and
    // zeros show fractions of a second: takes the zeros, returns where they end.
    auto takeFraction = [&](qsizetype at) {
        if (at + 2 >= format.size() || format[at + 1] != QLatin1Char('.') || format[at + 2] != QLatin1Char('0'))
            return at;
        qsizetype zeros = 0;
        while (at + 2 + zeros < format.size() && format[at + 2 + zeros] == QLatin1Char('0'))
            ++zeros;
        parts.layout.append(TimePiece{TimePiece::Unit::Fraction, false, int(zeros), {}});
        fraction = true;
        return at + 1 + zeros;
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == QLatin1Char(';'))
            break;
        if (ch == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            appendText(parts.layout, format.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? format.size() : end;
            continue;
        }
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            // An escaped character is shown; _ leaves the room of the next
            // one blank; * repeats it to fill the cell, which a text cannot.
            if (i + 1 < format.size() && ch != QLatin1Char('*'))
                appendText(parts.layout, ch == QLatin1Char('\\') ? format.mid(i + 1, 1) : QStringView(u" "));
            ++i;
            continue;
        }
        if (ch == QLatin1Char('[')) {
            const qsizetype end = format.indexOf(QLatin1Char(']'), i + 1);
            const QStringView inside = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!inside.isEmpty()) {
                const QChar first = inside.front().toLower();
                bool same = isTimeCode(first);
                for (qsizetype k = 1; same && k < inside.size(); ++k)
                    same = inside[k].toLower() == first;
                if (same) {
                    // [h] counts as an hour code: the "mm" of [h]:mm is
                    // minutes. [m] counts as minutes whatever stands beside
                    // it (code 'M'): 52 minutes in [m] shows 52, no month.
                    parts.time = elapsed = true;
                    codes.append(first == QLatin1Char('m') ? 'M' : char(first.unicode()));
                    parts.layout.append(TimePiece{unitOf(first), true, int(qMin<qsizetype>(inside.size(), 9)), {}});
                    if (first == QLatin1Char('s') && end >= 0) {
                        i = takeFraction(end);
                        continue;
                    }
                }
            }
            i = end < 0 ? format.size() : end;
            continue;
        }
        // A twelve-hour marker shows a time; its letters are no codes (the
        // M of AM/PM is not a month), so the scan goes on after it.
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            parts.time = twelveHour = true;
            i += 4;
            continue;
        }
        if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            parts.time = twelveHour = true;
            i += 2;
            continue;
        }
        const QChar lower = ch.toLower();
        if (!isCode(lower)) {
            appendText(parts.layout, format.mid(i, 1));
            continue;
        }
        // A run of one code letter is one code: hh, mm, ss.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == lower)
            ++run;
        i += run - 1;
        if (lower != QLatin1Char('m') || codes.isEmpty() || codes.back() != 'm')
            codes.append(char(lower.unicode()));
        if (!isTimeCode(lower))
            continue;
        parts.layout.append(TimePiece{unitOf(lower), false, int(qMin<qsizetype>(run, 2)), {}});
        if (lower == QLatin1Char('s'))
            i = takeFraction(i);
    }
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char c = codes[i];
        if (c == 'y' || c == 'd')
            parts.date = true;
        else if (c == 'h' || c == 's' || c == 'M')
            parts.time = true;
        else {
            // Minutes right after an hour or right before a second, else the month.
            const bool minutes = (i > 0 && codes[i - 1] == 'h') || (i + 1 < codes.size() && codes[i + 1] == 's');
            (minutes ? parts.time : parts.date) = true;
        }
    }
    if (parts.date || twelveHour || !(elapsed || fraction))
        parts.layout.clear();
    return parts;
}

QString ShownTime(const QList<TimePiece>& layout, double value)
{
    bool elapsed = false;
    int fraction = 0;
    for (const TimePiece& p : layout) {
        elapsed = elapsed || p.elapsed;
        if (p.unit == TimePiece::Unit::Fraction)
            fraction = qMax(fraction, p.digits);
    }
    const int kept = qMin(fraction, kFractionDigitsKept);
    const bool negative = elapsed && value < 0;
    const double days = elapsed ? std::abs(value) : value - std::floor(value);
    // In millionths of a second first: 83.45 seconds kept as a fraction of a
    // day is 83.4499999..., which a spreadsheet shows as 01:23.5.
    const qint64 millionths = std::llround(days * 86400.0 * 1e6);
    const qint64 step = powerOfTen(kFractionDigitsKept - kept);
    const qint64 ticks = (millionths + step / 2) / step;
    const qint64 seconds = ticks / powerOfTen(kept);
    const qint64 part = ticks % powerOfTen(kept);

    QString out = negative ? QStringLiteral("-") : QString();
    for (const TimePiece& p : layout) {
        qint64 n = 0;
        switch (p.unit) {
        case TimePiece::Unit::Text:
            out += p.text;
            continue;
        case TimePiece::Unit::Fraction:
            out += QLatin1Char('.');
            if (kept > 0)
                out += QString::number(part).rightJustified(kept, QLatin1Char('0')).left(p.digits);
            out += QString(qMax(0, p.digits - kept), QLatin1Char('0'));
            continue;
        case TimePiece::Unit::Hours:
            n = p.elapsed ? seconds / 3600 : seconds / 3600 % 24;
            break;
        case TimePiece::Unit::Minutes:
            n = p.elapsed ? seconds / 60 : seconds / 60 % 60;
            break;
        case TimePiece::Unit::Seconds:
            n = p.elapsed ? seconds : seconds % 60;
            break;
        }
        out += QString::number(n).rightJustified(p.digits, QLatin1Char('0'));
    }
    return out;
}

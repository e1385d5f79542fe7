#include "common/export/biff_reader.h"

#include "common/export/compound_file.h"
#include "common/export/number_format.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QTime>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Record types read here.
enum : quint16 {
    kFormula = 0x0006, kEof = 0x000A, kDateMode = 0x0022, kFilePass = 0x002F, kContinue = 0x003C,
    kBoundSheet = 0x0085, kMulRk = 0x00BD, kRString = 0x00D6, kXf = 0x00E0, kSst = 0x00FC,
    kLabelSst = 0x00FD, kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205, kString = 0x0207,
    kRk = 0x027E, kFormat = 0x041E, kBof = 0x0809,
};
constexpr quint16 kBiff8 = 0x0600;

// A record's body with the bodies of the CONTINUE records after it, read as
// one run of bytes. Only the characters of a string mind where one body
// ends: the next body starts with a new option byte (see chars()).
class Body {
public:
    explicit Body(QList<QByteArrayView> parts) : m_parts(std::move(parts)) {}

    bool failed() const { return m_failed; }

    quint8 u8()
    {
        if (!ensure())
            return 0;
        return quint8(m_parts[m_part][m_at++]);
    }
    quint16 u16()
    {
        const quint16 lo = u8();
        return quint16(lo | (quint16(u8()) << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    double f64()
    {
        char bytes[8];
        for (char& b : bytes)
            b = char(u8());
        return qFromLittleEndian<double>(bytes);
    }
    void skip(qint64 count)
    {
        while (count > 0 && ensure()) {
            const qint64 step = qMin<qint64>(count, m_parts[m_part].size() - m_at);
            m_at += step;
            count -= step;
        }
    }

    // `count` characters, one byte each (the low bytes of UTF-16 code units)
    // or two when `wide`. Where a body ends amid the characters, the next
    // one starts with its own option byte saying how its characters are
    // stored.
    QString chars(int count, bool wide)
    {
        QString out;
        out.reserve(count);
        while (count > 0) {
            if (m_part >= m_parts.size()) {
                m_failed = true;
                return out;
            }
            if (m_at >= m_parts[m_part].size()) {
                ++m_part;
                m_at = 0;
                if (m_part >= m_parts.size() || m_parts[m_part].isEmpty()) {
                    m_failed = true;
                    return out;
                }
                wide = (quint8(m_parts[m_part][m_at++]) & 0x01) != 0;
                continue;
            }
            const QByteArrayView part = m_parts[m_part];
            const qsizetype width = wide ? 2 : 1;
            const qsizetype available = (part.size() - m_at) / width;
            if (available == 0) {
                // Half a character at the end of a body.
                m_failed = true;
                return out;
            }
            const qsizetype take = qMin<qsizetype>(available, count);
            for (qsizetype i = 0; i < take; ++i) {
                const char* at = part.data() + m_at + i * width;
                out += wide ? QChar(qFromLittleEndian<quint16>(at)) : QChar(quint8(*at));
            }
            m_at += take * width;
            count -= int(take);
        }
        return out;
    }

private:
    // Moves past ended bodies; false (and failed) at the end of the last.
    bool ensure()
    {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].size()) {
            ++m_part;
            m_at = 0;
        }
        if (m_part >= m_parts.size()) {
            m_failed = true;
            return false;
        }
        return true;
    }

    QList<QByteArrayView> m_parts;
    int m_part = 0;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// A string as BIFF8 stores it in the shared strings and in cell records:
// character count (`countBytes` bytes), option byte, run count when rich,
// phonetic size when extended, characters, runs, phonetic data. Only the
// characters are kept.
QString readString(Body& b, int countBytes = 2)
{
    const int count = countBytes == 1 ? b.u8() : b.u16();
    const quint8 options = b.u8();
    const int runs = (options & 0x08) ? b.u16() : 0;
    const qint64 extended = (options & 0x04) ? b.u32() : 0;
    const QString text = b.chars(count, (options & 0x01) != 0);
    b.skip(qint64(runs) * 4 + extended);
    return text;
}

struct Record {
    quint16 type = 0;
    qsizetype at = 0;                 // stream position of the record's header
    QList<QByteArrayView> parts;      // its body, then the bodies of its CONTINUE records
};

// The records of `stream` from position `from`; a record whose length runs
// past the stream's end ends the list and sets `cut`.
class Records {
public:
    Records(const QByteArray& stream, qsizetype from) : m_stream(stream), m_pos(from) {}

    bool next(Record* r)
    {
        if (!header(m_pos, &r->type, &m_length))
            return false;
        r->at = m_pos;
        r->parts = QList<QByteArrayView>{QByteArrayView(m_stream.constData() + m_pos + 4, m_length)};
        m_pos += 4 + m_length;
        quint16 type = 0, length = 0;
        while (header(m_pos, &type, &length) && type == kContinue) {
            r->parts << QByteArrayView(m_stream.constData() + m_pos + 4, length);
            m_pos += 4 + length;
        }
        return true;
    }
    bool cut() const { return m_cut; }

private:
    bool header(qsizetype pos, quint16* type, quint16* length)
    {
        if (pos + 4 > m_stream.size())
            return false;
        *type = qFromLittleEndian<quint16>(m_stream.constData() + pos);
        *length = qFromLittleEndian<quint16>(m_stream.constData() + pos + 2);
        if (pos + 4 + *length > m_stream.size()) {
            m_cut = true;
            return false;
        }
        return true;
    }

    const QByteArray& m_stream;
    qsizetype m_pos;
    quint16 m_length = 0;
    bool m_cut = false;
};

// What the workbook's globals say that the cells need.
struct Globals {
    struct Sheet {
        QString name;
        quint32 position = 0;
    };
    QList<Sheet> sheets;
    QList<QString> strings;          // the shared strings that could be read
    bool stringsComplete = true;     // false: the table broke off after `strings`
    QList<quint16> formatOfXf;       // number format of each cell format (XF)
    QHash<int, DateParts> formatParts;   // what the number formats defined in the file show
    bool from1904 = false;
};

QString unreadable(const char* why) { return QString::fromUtf8(why); }

DateParts datePartsOfXf(const Globals& g, quint16 xf)
{
    if (xf >= g.formatOfXf.size())
        return {};
    const int format = g.formatOfXf[xf];
    const auto custom = g.formatParts.constFind(format);
    // A file may define its own text even for a built-in number.
    if (custom != g.formatParts.constEnd())
        return *custom;
    return BuiltInDateParts(format);
}

// A number cell: a date or time when its format shows one (and the value can
// be one), else the number.
BiffCell numberCell(const Globals& g, quint16 xf, double value)
{
    // The end of the year 9999, the last date a spreadsheet shows.
    constexpr double kLastDay = 2958466;
    BiffCell cell;
    cell.kind = BiffCell::Kind::Number;
    cell.number = value;
    const DateParts parts = datePartsOfXf(g, xf);
    if ((!parts.date && !parts.time) || !std::isfinite(value))
        return cell;
    if (!parts.layout.isEmpty()) {
        // Elapsed times and fractions of a second, as the format lays them
        // out; an elapsed time may be negative.
        if (std::abs(value) >= kLastDay)
            return cell;
        cell.kind = BiffCell::Kind::Time;
        cell.text = ShownTime(parts.layout, value);
        return cell;
    }
    // A negative value is, as a spreadsheet shows it, that much before the
    // day count's start: -52 seconds is 23:59:08 in h:mm:ss, and
    // 1899-12-30 23:59:08 with the date. The value is kept, so the score
    // import reads a time cell as its signed seconds all the same.
    if (std::abs(value) >= kLastDay)
        return cell;
    double day = std::floor(value);
    qint64 seconds = qRound64((value - day) * 86400.0);
    if (seconds >= 86400) {
        day += 1;
        seconds -= 86400;
    }
    QDate date;
    if (g.from1904)
        date = QDate(1904, 1, 1).addDays(qint64(day));
    else if (day >= 61)
        date = QDate(1899, 12, 30).addDays(qint64(day));   // past the format's 29 February 1900
    else
        date = QDate(1899, 12, 31).addDays(qint64(day));
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
    QStringList shown;
    if (parts.date)
        shown << date.toString(QStringLiteral("yyyy-MM-dd"));
    if (parts.time)
        shown << time;
    cell.kind = parts.date ? BiffCell::Kind::Date : BiffCell::Kind::Time;
    cell.text = shown.join(QLatin1Char(' '));
    return cell;
}

// The value an RK number packs into 32 bits.
double rkValue(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

// The shared string table: as many strings as could be read.
void readStrings(const Record& r, Globals* g)
{
    Body b(r.parts);
    b.u32();   // strings used in the workbook
    const quint32 unique = b.u32();
    if (b.failed()) {
        g->stringsComplete = false;
        return;
    }
    for (quint32 i = 0; i < unique; ++i) {
        const QString s = readString(b);
        if (b.failed()) {
            g->stringsComplete = false;
            return;
        }
        g->strings << s;
    }
}

// The globals substream, from the stream's first record to its EOF.
bool readGlobals(const QByteArray& stream, Globals* g)
{
    Records records(stream, 0);
    Record r;
    if (!records.next(&r) || r.type != kBof)
        return false;
    {
        Body b(r.parts);
        if (b.u16() != kBiff8 || b.failed())
            return false;
    }
    while (records.next(&r)) {
        Body b(r.parts);
        switch (r.type) {
        case kEof:
            return true;
        case kFilePass:
            return false;   // encrypted with a password
        case kDateMode:
            g->from1904 = b.u16() != 0;
            break;
        case kBoundSheet: {
            Globals::Sheet s;
            s.position = b.u32();
            b.u8();   // visibility
            const quint8 kind = b.u8();
            s.name = readString(b, 1);
            if (!b.failed() && kind == 0)   // worksheets only, not charts or macro sheets
                g->sheets << s;
            break;
        }
        case kXf:
            b.u16();   // font
            g->formatOfXf << b.u16();
            break;
        case kFormat: {
            const quint16 number = b.u16();
            const QString text = readString(b);
            // Worked out once here, not for every number cell of the format.
            if (!b.failed())
                g->formatParts.insert(number, CustomDateParts(text));
            break;
        }
        case kSst:
            readStrings(r, g);
            break;
        default:
            break;
        }
    }
    return false;   // no EOF: the stream is cut short
}

// The cells of the sheet whose BOF is at `position`.
bool readCells(const QByteArray& stream, qsizetype position, const Globals& g, BiffSheet* sheet)
{
    Records records(stream, position);
    Record r;
    if (!records.next(&r) || r.type != kBof)
        return false;
    auto put = [sheet](int row, int column, const BiffCell& cell) {
        if (cell.kind == BiffCell::Kind::Text && cell.text.isEmpty())
            sheet->rows[row].remove(column);
        else
            sheet->rows[row][column] = cell;
        if (sheet->rows[row].isEmpty())
            sheet->rows.remove(row);
    };
    auto textCell = [](const QString& text) {
        BiffCell c;
        c.kind = BiffCell::Kind::Text;
        c.text = text;
        return c;
    };
    auto badCell = [](const char* why) {
        BiffCell c;
        c.kind = BiffCell::Kind::Unreadable;
        c.text = unreadable(why);
        return c;
    };
    // A formula whose text result is in the STRING record that follows it.
    int pendingRow = -1, pendingColumn = -1;
    int depth = 1;   // embedded charts bring BOF .. EOF substreams of their own
    while (records.next(&r)) {
        Body b(r.parts);
        if (r.type == kBof) {
            ++depth;
            continue;
        }
        if (r.type == kEof) {
            if (--depth == 0)
                break;
            continue;
        }
        if (depth > 1)
            continue;
        if (r.type == kString) {
            if (pendingRow >= 0) {
                const QString text = readString(b);
                put(pendingRow, pendingColumn,
                    b.failed() ? badCell("单元格的公式结果不完整") : textCell(text));
                pendingRow = pendingColumn = -1;
            }
            continue;
        }
        switch (r.type) {
        case kLabelSst:
        case kLabel:
        case kRString:
        case kNumber:
        case kRk:
        case kBoolErr:
        case kFormula:
        case kMulRk:
            break;
        default:
            continue;
        }
        const int row = b.u16();
        const int column = b.u16();
        if (b.failed())
            continue;   // not even the cell's place can be read
        if (r.type == kMulRk) {
            // Pairs of cell format and RK number, then the last column.
            const qsizetype size = [&r] {
                qsizetype n = 0;
                for (const QByteArrayView& p : r.parts)
                    n += p.size();
                return n;
            }();
            const int count = int((size - 6) / 6);
            for (int k = 0; k < count; ++k) {
                const quint16 xf = b.u16();
                const quint32 rk = b.u32();
                put(row, column + k, b.failed() ? badCell("数字单元格不完整") : numberCell(g, xf, rkValue(rk)));
            }
            continue;
        }
        const quint16 xf = b.u16();
        switch (r.type) {
        case kLabelSst: {
            const quint32 index = b.u32();
            if (b.failed())
                put(row, column, badCell("文字单元格不完整"));
            else if (index < quint32(g.strings.size()))
                put(row, column, textCell(g.strings[int(index)]));
            else
                put(row, column, badCell(g.stringsComplete ? "文字单元格指向不存在的文字"
                                                           : "工作簿的共享文字表损坏"));
            break;
        }
        case kLabel:
        case kRString: {
            const QString text = readString(b);
            put(row, column, b.failed() ? badCell("文字单元格不完整") : textCell(text));
            break;
        }
        case kNumber: {
            const double value = b.f64();
            put(row, column, b.failed() ? badCell("数字单元格不完整") : numberCell(g, xf, value));
            break;
        }
        case kRk: {
            const quint32 rk = b.u32();
            put(row, column, b.failed() ? badCell("数字单元格不完整") : numberCell(g, xf, rkValue(rk)));
            break;
        }
        case kBoolErr: {
            const quint8 value = b.u8();
            const quint8 isError = b.u8();
            if (b.failed() || isError)
                put(row, column, badCell(isError ? "单元格是错误值，如 #N/A" : "单元格不完整"));
            else
                put(row, column, numberCell(g, xf, value ? 1 : 0));
            break;
        }
        case kFormula: {
            quint8 result[8];
            for (quint8& byte : result)
                byte = b.u8();
            if (b.failed()) {
                put(row, column, badCell("公式单元格不完整"));
                break;
            }
            if (result[6] != 0xFF || result[7] != 0xFF) {
                put(row, column, numberCell(g, xf, qFromLittleEndian<double>(result)));
                break;
            }
            switch (result[0]) {
            case 0:   // a text: in the STRING record that follows
                put(row, column, badCell("单元格的公式结果不完整"));
                pendingRow = row;
                pendingColumn = column;
                break;
            case 1:
                put(row, column, numberCell(g, xf, result[2] ? 1 : 0));
                break;
            case 3:   // the empty text
                put(row, column, textCell(QString()));
                break;
            default:
                put(row, column, badCell("单元格是错误值，如 #N/A"));
                break;
            }
            break;
        }
        default:
            break;
        }
    }
    return !records.cut();
}

}

BiffRead ReadBiffSheetFromStream(const QByteArray& stream, const QString& sheetName, BiffSheet* sheet)
{
    sheet->rows.clear();
    Globals g;
    if (!readGlobals(stream, &g))
        return BiffRead::CannotRead;
    for (const Globals::Sheet& s : g.sheets) {
        if (s.name.compare(sheetName, Qt::CaseInsensitive) != 0)
            continue;
        if (qsizetype(s.position) >= stream.size() || !readCells(stream, qsizetype(s.position), g, sheet)) {
            sheet->rows.clear();
            return BiffRead::CannotRead;
        }
        return BiffRead::Ok;
    }
    return BiffRead::NoSuchSheet;
}

BiffRead ReadBiffSheet(const QByteArray& fileBytes, const QString& sheetName, BiffSheet* sheet)
{
    sheet->rows.clear();
    // Excel 97-2003 keeps its records in "Workbook"; Excel 95 and older in
    // "Book", whose 8-bit texts are not read here.
    const std::optional<QByteArray> stream = CompoundFileStream(fileBytes, QStringLiteral("Workbook"));
    if (!stream)
        return BiffRead::CannotRead;
    return ReadBiffSheetFromStream(*stream, sheetName, sheet);
}

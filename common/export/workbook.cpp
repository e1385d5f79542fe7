#include "common/export/workbook.h"

#include <QHash>
#include <QSaveFile>
#include <QtEndian>

namespace {

// An empty text is written as no cell at all: some readers refuse a workbook
// whose shared strings hold an empty one, and a reader sees no difference.
bool writesCell(const SheetValue& v)
{
    return v.kind == SheetValue::Kind::Number
           || (v.kind == SheetValue::Kind::Text && !v.text.isEmpty());
}

// Record types of the BIFF8 format.
enum : quint16 {
    kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
    kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kSst = 0x00FC, kContinue = 0x003C,
    kExtSst = 0x00FF, kDimensions = 0x0200, kWindow2 = 0x023E, kLabelSst = 0x00FD,
    kNumber = 0x0203, kColInfo = 0x007D,
};
// A record's body holds at most this many bytes; longer data goes on in CONTINUE records.
constexpr int kMaxRecordBody = 8224;
// Cell formats: 15 is the plain cell format, 16 the same with the red font.
constexpr quint16 kPlainXf = 15, kRedXf = 16;
constexpr int kColumnWidth = 12 * 256;   // in 1/256 of a character

class Bytes {
public:
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    void f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
    }
    void utf16(const QString& s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
    }
    // ShortXLUnicodeString: one-byte length, flags, UTF-16 characters.
    void shortString(const QString& s)
    {
        u8(quint8(s.size()));
        u8(0x01);
        utf16(s);
    }
};

class Stream {
public:
    QByteArray data;
    int record(quint16 type, const QByteArray& body)
    {
        const int at = int(data.size());
        Bytes head;
        head.u16(type);
        head.u16(quint16(body.size()));
        data += head.data;
        data += body;
        return at;
    }
};

QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600);   // BIFF8
    b.u16(kind);     // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0x00000000);
    b.u32(0x00000006);
    return b.data;
}

QByteArray font(quint16 colour)
{
    Bytes b;
    b.u16(220);      // 11 points, in twips
    b.u16(0);
    b.u16(colour);
    b.u16(400);      // normal weight
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0x86);      // GB 2312 character set
    b.u8(0);
    b.shortString(QStringLiteral("宋体"));
    return b.data;
}

QByteArray xf(quint16 fontIndex, bool style)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(0);                        // format "General"
    b.u16(style ? 0xFFF5 : 0x0001);  // locked; a style has no parent
    b.u8(0x20);                      // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : (fontIndex ? 0x08 : 0));   // a cell format that changes the font says so
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);                   // automatic pattern colours
    return b.data;
}

// The shared string table split into SST and CONTINUE bodies, with where each
// string starts (for the EXTSST index).
struct SstLayout {
    QList<QByteArray> bodies;          // bodies[0] is the SST record, the rest CONTINUE
    QList<QPair<int, int>> starts;     // per string: body index, offset in that body
};

SstLayout layoutSst(const QStringList& strings, quint32 total)
{
    SstLayout out;
    Bytes cur;
    cur.u32(total);
    cur.u32(quint32(strings.size()));
    auto flush = [&] {
        out.bodies << cur.data;
        cur.data.clear();
    };
    for (const QString& s : strings) {
        // The header (length and flags) and the first character stay in one record.
        const int need = s.isEmpty() ? 3 : 5;
        if (cur.data.size() + need > kMaxRecordBody)
            flush();
        out.starts << qMakePair(int(out.bodies.size()), int(cur.data.size()));
        cur.u16(quint16(s.size()));
        cur.u8(0x01);                    // UTF-16 characters
        int done = 0;
        while (done < s.size()) {
            const int room = (kMaxRecordBody - int(cur.data.size())) / 2;
            if (room == 0) {
                flush();
                cur.u8(0x01);            // a continued string repeats its flags
                continue;
            }
            const int take = qMin(room, int(s.size()) - done);
            cur.utf16(s.mid(done, take));
            done += take;
        }
    }
    flush();
    return out;
}

// One worksheet's substream: BOF, column widths, DIMENSIONS, the cells row by
// row, the view settings and EOF.
void writeSheet(Stream& out, const WorkbookSheet& sheet, bool selected,
                const QHash<QString, quint32>& index)
{
    out.record(kBof, bof(0x0010));
    int lastRow = -1, columns = 0;
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < sheet.rows[r].size(); ++c)
            if (writesCell(sheet.rows[r][c])) {
                lastRow = r;
                columns = qMax(columns, c + 1);
            }
    if (columns > 0) {
        Bytes b;
        b.u16(0);
        b.u16(quint16(columns - 1));
        b.u16(kColumnWidth);
        b.u16(kPlainXf);
        b.u16(0);
        b.u16(0);
        out.record(kColInfo, b.data);
    }
    {
        // Rows and columns in use: first, and one past the last.
        Bytes b;
        b.u32(0);
        b.u32(quint32(lastRow + 1));
        b.u16(0);
        b.u16(quint16(columns));
        b.u16(0);
        out.record(kDimensions, b.data);
    }
    for (int r = 0; r <= lastRow; ++r) {
        const SheetRow& row = sheet.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const SheetValue& v = row[c];
            if (!writesCell(v))
                continue;
            Bytes b;
            b.u16(quint16(r));
            b.u16(quint16(c));
            b.u16(v.red ? kRedXf : kPlainXf);
            if (v.kind == SheetValue::Kind::Number) {
                b.f64(v.number);
                out.record(kNumber, b.data);
            } else {
                b.u32(index.value(v.text));
                out.record(kLabelSst, b.data);
            }
        }
    }
    {
        // The view settings follow the cells, in the order spreadsheet programs write them.
        Bytes b;
        b.u16(selected ? 0x06B6 : 0x00B6);   // grid, headers, zeros; the first sheet selected
        b.u16(0);
        b.u16(0);
        b.u32(0x40);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        out.record(kWindow2, b.data);
    }
    out.record(kEof, {});
}

}

Workbook::Workbook()
{
    for (int i = 1; i <= 3; ++i)
        m_sheets.append({QStringLiteral("Sheet%1").arg(i), {}});
}

bool Workbook::CanAppend(int sheet, const SheetRow& row) const
{
    if (sheet < 0 || sheet >= m_sheets.size() || m_sheets[sheet].rows.size() >= MaxRows
        || row.size() > MaxColumns)
        return false;
    for (const SheetValue& v : row)
        if (v.kind == SheetValue::Kind::Text && v.text.size() > MaxTextLength)
            return false;
    return true;
}

bool Workbook::AppendRow(int sheet, const SheetRow& row)
{
    if (!CanAppend(sheet, row))
        return false;
    m_sheets[sheet].rows.append(row);
    return true;
}

QByteArray Workbook::BiffStream() const
{
    // Shared strings in the order of first use.
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 total = 0;
    for (const WorkbookSheet& sheet : m_sheets)
        for (const SheetRow& row : sheet.rows)
            for (const SheetValue& v : row)
                if (v.kind == SheetValue::Kind::Text && writesCell(v)) {
                    ++total;
                    if (!index.contains(v.text)) {
                        index.insert(v.text, quint32(strings.size()));
                        strings << v.text;
                    }
                }

    Stream out;
    out.record(kBof, bof(0x0005));
    {
        Bytes b;
        b.u16(1200);   // strings are UTF-16
        out.record(kCodePage, b.data);
    }
    {
        Bytes b;
        for (quint16 v : {0, 0, 0x3A5C, 0x2328, 0x0038, 0, 0, 1, 0x0258})
            b.u16(v);
        out.record(kWindow1, b.data);
    }
    // Fonts 0 to 3 are the normal font; index 4 is never used, so the fifth
    // record is font 5, the red one.
    for (int i = 0; i < 4; ++i)
        out.record(kFont, font(0x7FFF));
    out.record(kFont, font(0x000A));
    for (int i = 0; i < 15; ++i)
        out.record(kXf, xf(0, true));
    out.record(kXf, xf(0, false));   // 15
    out.record(kXf, xf(5, false));   // 16
    {
        Bytes b;
        b.u16(0x8000);   // built-in style of format 0: Normal
        b.u8(0);
        b.u8(0xFF);
        out.record(kStyle, b.data);
    }
    QList<int> sheetPositionAt;
    for (const WorkbookSheet& sheet : m_sheets) {
        Bytes b;
        b.u32(0);        // stream position of the sheet, filled in below
        b.u8(0);         // visible
        b.u8(0);         // worksheet
        b.shortString(sheet.name);
        sheetPositionAt << out.record(kBoundSheet, b.data) + 4;
    }
    const SstLayout sst = layoutSst(strings, total);
    QList<int> bodyAt;   // stream position of each SST/CONTINUE body
    for (int i = 0; i < sst.bodies.size(); ++i)
        bodyAt << out.record(i == 0 ? kSst : kContinue, sst.bodies[i]) + 4;
    {
        const int perBucket = qMax(8, int((strings.size() + 127) / 128));
        Bytes b;
        b.u16(quint16(perBucket));
        for (int i = 0; i < strings.size(); i += perBucket) {
            const auto [body, offset] = sst.starts[i];
            b.u32(quint32(bodyAt[body] + offset));
            b.u16(quint16(offset + 4));
            b.u16(0);
        }
        out.record(kExtSst, b.data);
    }
    out.record(kEof, {});

    for (int s = 0; s < m_sheets.size(); ++s) {
        qToLittleEndian(quint32(out.data.size()), out.data.data() + sheetPositionAt[s]);
        writeSheet(out, m_sheets[s], s == 0, index);
    }
    return out.data;
}

QByteArray Workbook::ToBytes() const
{
    // A stream below 4096 bytes would be kept in the compound file's mini
    // stream; spreadsheet programs' own workbooks always have it in regular
    // sectors, so a small workbook is padded with zeros after its last record.
    QByteArray stream = BiffStream();
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return WrapInCompoundFile(stream);
}

bool Workbook::Save(const QString& path, QString* error) const
{
    const QByteArray bytes = ToBytes();
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("the workbook could not be assembled");
        return false;
    }
    QSaveFile file(path);
    // Saving over a file that another program holds open is refused, not
    // silently diverted to a new name.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool Workbook::CanSaveAt(const QString& path)
{
    // The same temporary file Save would make beside the target, given up at once.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting();
    return true;
}

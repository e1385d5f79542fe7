#pragma once
// Hand-made BIFF8 record streams for the reader's tests: the records that
// spreadsheet programs write (and that our writer never does) put together
// byte by byte, so that each way of storing a text or a number can be fed
// to the reader alone. WrapInCompoundFile makes an .xls of a stream, which
// xlrd then reads too, as a check that the stream is a sound workbook.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace Biff {

// Little-endian bytes.
class Bytes {
public:
    QByteArray data;
    Bytes& u8(int v)
    {
        data.append(char(quint8(v)));
        return *this;
    }
    Bytes& u16(int v)
    {
        char b[2];
        qToLittleEndian(quint16(v), b);
        data.append(b, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
        return *this;
    }
    // Two bytes per character.
    Bytes& wide(const QString& s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
        return *this;
    }
    // One byte per character (the low bytes).
    Bytes& narrow(const QString& s)
    {
        for (QChar ch : s)
            u8(ch.unicode() & 0xFF);
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        data += b;
        return *this;
    }
};

inline QByteArray Record(int type, const QByteArray& body)
{
    return Bytes().u16(type).u16(int(body.size())).raw(body).data;
}

// A string with its count, option byte and two-byte characters, as the
// cell records (LABEL, RSTRING, STRING, FORMAT) hold it.
inline QByteArray WideString(const QString& s)
{
    return Bytes().u16(int(s.size())).u8(0x01).wide(s).data;
}

// A workbook of one sheet "Sheet1" (or `sheetName`): the globals with
// `extraGlobals` (FORMAT, XF, DATEMODE, ... records) and the shared string
// table's bodies `sst` (the first is the SST record's, the others go into
// CONTINUE records; none: no table), then the sheet with `cells` (whole
// records). Cell format 15 is the plain one; `extraGlobals` may add more XF
// records after it (16, 17, ...).
inline QByteArray Stream(const QList<QByteArray>& sst, const QByteArray& cells,
                         const QByteArray& extraGlobals = QByteArray(),
                         const QString& sheetName = QStringLiteral("Sheet1"), int biffVersion = 0x0600)
{
    auto bof = [&](int kind) {
        return Record(0x0809, Bytes().u16(biffVersion).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6).data);
    };
    auto xf = [](int format, bool style) {
        return Record(0x00E0, Bytes().u16(0).u16(format).u16(style ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0).u8(0)
                                  .u32(0).u32(0).u16(0x20C0).data);
    };
    QByteArray g = bof(0x0005);
    g += Record(0x0042, Bytes().u16(1200).data);
    for (int i = 0; i < 5; ++i)
        g += Record(0x0031, Bytes().u16(220).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0x86).u8(0)
                                .u8(2).u8(1).wide(QStringLiteral("宋体")).data);
    for (int i = 0; i < 15; ++i)
        g += xf(0, true);
    g += xf(0, false);
    g += extraGlobals;
    const qsizetype sheetAt = g.size() + 4;
    g += Record(0x0085, Bytes().u32(0).u8(0).u8(0).u8(int(sheetName.size())).u8(1).wide(sheetName).data);
    for (int i = 0; i < sst.size(); ++i)
        g += Record(i == 0 ? 0x00FC : 0x003C, sst[i]);
    g += Record(0x000A, {});
    qToLittleEndian(quint32(g.size()), g.data() + sheetAt);
    QByteArray s = bof(0x0010);
    s += Record(0x0200, Bytes().u32(0).u32(100).u16(0).u16(10).u16(0).data);
    s += cells;
    s += Record(0x000A, {});
    return g + s;
}

// Cell records; `xf` 15 is the plain cell format.
inline QByteArray LabelSst(int row, int col, quint32 index, int xf = 15)
{
    return Record(0x00FD, Bytes().u16(row).u16(col).u16(xf).u32(index).data);
}
inline QByteArray Label(int row, int col, const QByteArray& string, int xf = 15)
{
    return Record(0x0204, Bytes().u16(row).u16(col).u16(xf).raw(string).data);
}
inline QByteArray Number(int row, int col, double v, int xf = 15)
{
    return Record(0x0203, Bytes().u16(row).u16(col).u16(xf).f64(v).data);
}
inline QByteArray Rk(int row, int col, quint32 rk, int xf = 15)
{
    return Record(0x027E, Bytes().u16(row).u16(col).u16(xf).u32(rk).data);
}

}

/*
 * Reads the Unicode character map of an OpenType face, possibly one face of a collection, and
 * writes a single-face font with a replaced map and a new name table. ReadFace turns the table
 * directory into offsets; UnicodeMap reads a format 12 subtable into a CharMap; WithMap copies the
 * other tables byte for byte, adds the new cmap and name, and recomputes the directory, each
 * table's checksum and the head checksum adjustment. Reads go through U16 and U32, which return
 * nothing past the end of the data, so truncated input gives empty results.
 */
#include "common/print/font_file.h"

#include <QList>
#include <QtEndian>
#include <algorithm>
#include <optional>

namespace FontFile {

namespace {

// Packs the four characters big-endian with the first in the top byte, so the value compares equal
// to a tag read with U32.
constexpr quint32 Tag(const char (&t)[5])
{
    return quint32(quint8(t[0])) << 24 | quint32(quint8(t[1])) << 16 | quint32(quint8(t[2])) << 8 | quint8(t[3]);
}

// Bounds-checked big-endian reads; nothing on data that ends too early.
std::optional<quint16> U16(const QByteArray& d, qint64 at)
{
    if (at < 0 || at + 2 > d.size())
        return std::nullopt;
    return qFromBigEndian<quint16>(d.constData() + at);
}
std::optional<quint32> U32(const QByteArray& d, qint64 at)
{
    if (at < 0 || at + 4 > d.size())
        return std::nullopt;
    return qFromBigEndian<quint32>(d.constData() + at);
}

void Put16(QByteArray& d, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    d.append(b, 2);
}
void Put32(QByteArray& d, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    d.append(b, 4);
}

struct Table {
    quint32 tag = 0;
    qint64 offset = 0;   // in the file
    qint64 length = 0;
};

struct Face {
    quint32 version = 0;
    QList<Table> tables;
    const Table* Find(quint32 tag) const
    {
        for (const Table& t : tables)
            if (t.tag == tag)
                return &t;
        return nullptr;
    }
};

// The table directory of face `index` (a collection holds several faces).
std::optional<Face> ReadFace(const QByteArray& file, int index)
{
    qint64 dir = 0;
    const auto first = U32(file, 0);
    if (!first)
        return std::nullopt;
    // A collection header holds the face count at byte 8 and one 32-bit directory offset per face
    // from byte 12; a single font's directory starts at 0 and only face 0 exists.
    if (*first == Tag("ttcf")) {
        const auto count = U32(file, 8);
        if (!count || index < 0 || quint32(index) >= *count)
            return std::nullopt;
        const auto at = U32(file, 12 + 4 * qint64(index));
        if (!at)
            return std::nullopt;
        dir = *at;
    } else if (index != 0) {
        return std::nullopt;
    }
    Face face;
    const auto version = U32(file, dir);
    const auto count = U16(file, dir + 4);
    if (!version || !count)
        return std::nullopt;
    face.version = *version;
    for (int i = 0; i < *count; ++i) {
        const qint64 rec = dir + 12 + 16 * qint64(i);
        const auto tag = U32(file, rec);
        const auto offset = U32(file, rec + 8);
        const auto length = U32(file, rec + 12);
        // A record whose table would reach past the end of the file rejects the whole face, so
        // every Table offset and length used later lies inside the file.
        if (!tag || !offset || !length || qint64(*offset) + *length > file.size())
            return std::nullopt;
        face.tables.append({*tag, qint64(*offset), qint64(*length)});
    }
    return face;
}

CharMap ReadFormat12(const QByteArray& f, qint64 at)
{
    CharMap map;
    const auto groups = U32(f, at + 12);
    // Checks up front that all group records fit (a 16-byte header, then 12 bytes per group),
    // which is why the reads below are dereferenced without a test.
    if (!groups || at + 16 + 12 * qint64(*groups) > f.size())
        return map;
    for (quint32 g = 0; g < *groups; ++g) {
        const qint64 rec = at + 16 + 12 * qint64(g);
        const quint32 start = *U32(f, rec), end = *U32(f, rec + 4), glyph = *U32(f, rec + 8);
        // Reversed groups and ones beyond the last code point are skipped, and glyph 0 is left
        // out; start 0x41, end 0x43, glyph 36 maps 0x41 to 0x43 onto glyphs 36 to 38.
        if (end < start || end > 0x10FFFF)
            continue;
        for (quint32 c = start; c <= end; ++c)
            if (glyph + (c - start) != 0)
                map.insert(c, glyph + (c - start));
    }
    return map;
}

struct Subtable {
    quint16 platform = 0, encoding = 0, format = 0;
    qint64 at = 0;   // in the file
};

QList<Subtable> Subtables(const QByteArray& f, const Table& cmap)
{
    QList<Subtable> list;
    const auto count = U16(f, cmap.offset + 2);
    for (int i = 0; count && i < *count; ++i) {
        const qint64 rec = cmap.offset + 4 + 8 * qint64(i);
        const auto platform = U16(f, rec), encoding = U16(f, rec + 2);
        const auto offset = U32(f, rec + 4);
        if (!platform || !encoding || !offset || *offset >= cmap.length)
            continue;
        const auto format = U16(f, cmap.offset + *offset);
        if (format)
            list.append({*platform, *encoding, *format, cmap.offset + *offset});
    }
    return list;
}

bool IsUnicode(const Subtable& s)
{
    // Platform 0 is Unicode in any encoding; platform 3 with encoding 10 is the Windows
    // full-Unicode map.
    return s.platform == 0 || (s.platform == 3 && s.encoding == 10);
}

// Runs of consecutive code points with consecutive glyphs: (first, last, first glyph).
struct Run {
    char32_t first, last;
    quint32 glyph;
};
QList<Run> Runs(const CharMap& map)
{
    QList<Run> runs;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // An entry extends the last run when its code point and its glyph both follow that run's
        // last by one, otherwise it starts a new run: A->36, B->37, D->38 give (A, B, 36) and (D,
        // D, 38).
        if (!runs.isEmpty() && runs.last().last + 1 == it.key()
            && runs.last().glyph + (runs.last().last - runs.last().first) + 1 == it.value())
            runs.last().last = it.key();
        else
            runs.append({it.key(), it.key(), it.value()});
    }
    return runs;
}

QByteArray Format12(const CharMap& map)
{
    const QList<Run> runs = Runs(map);
    QByteArray d;
    // Format 12 header: format, a reserved zero, the byte length (16 plus 12 per group), language
    // 0 and the group count.
    Put16(d, 12);
    Put16(d, 0);
    Put32(d, quint32(16 + 12 * runs.size()));
    Put32(d, 0);
    Put32(d, quint32(runs.size()));
    for (const Run& r : runs) {
        Put32(d, r.first);
        Put32(d, r.last);
        Put32(d, r.glyph);
    }
    return d;
}

// Unicode's full range (format 12) for both platforms, and the variation
// sequences as they were.
QByteArray NewCmap(const CharMap& map, const QByteArray& variations)
{
    const QByteArray full = Format12(map);
    struct Record {
        quint16 platform, encoding;
        const QByteArray* data;
    };
    // Records go out sorted by platform then encoding: full Unicode (0, 4), variation sequences
    // (0, 5) when the font had them, Windows full Unicode (3, 10).
    QList<Record> records{{0, 4, &full}};
    if (!variations.isEmpty())
        records.append({0, 5, &variations});
    records.append({3, 10, &full});

    QByteArray d;
    Put16(d, 0);
    Put16(d, quint16(records.size()));
    // Data starts after the 4-byte header and 8-byte records, and records sharing a buffer share
    // its offset: with three records the format 12 data sits at 28 for both (0, 4) and (3, 10).
    quint32 offset = 4 + 8 * quint32(records.size());
    QList<const QByteArray*> placed;
    QList<quint32> offsets;
    for (const Record& r : records) {
        Put16(d, r.platform);
        Put16(d, r.encoding);
        const qsizetype i = placed.indexOf(r.data);
        if (i >= 0) {
            Put32(d, offsets[i]);
        } else {
            placed.append(r.data);
            offsets.append(offset);
            Put32(d, offset);
            offset += quint32(r.data->size());
        }
    }
    for (const QByteArray* p : placed)
        d.append(*p);
    return d;
}

// A name table with the new family and style, keeping the original's
// copyright, version, trademark, maker and licence records (Windows, English).
QByteArray NewName(const QByteArray& f, const Table* name, const QString& family, const QString& style)
{
    struct Record {
        quint16 id;
        QByteArray text;   // UTF-16BE
    };
    const auto utf16be = [](const QString& s) {
        QByteArray b;
        for (QChar c : s)
            Put16(b, c.unicode());
        return b;
    };
    // The PostScript name joins family and style with a hyphen and drops spaces: family "My Sans"
    // and style "Bold" give "MySans-Bold".
    QString postscript = family + QLatin1Char('-') + style;
    postscript.remove(QLatin1Char(' '));
    // IDs 1 to 4 and 6 always come from family and style; none of them is in the kept list below,
    // so copied records never duplicate them.
    QList<Record> records{{1, utf16be(family)},
                          {2, utf16be(style)},
                          {3, utf16be(postscript)},
                          {4, utf16be(family + QLatin1Char(' ') + style)},
                          {6, utf16be(postscript)}};
    if (name) {
        const auto count = U16(f, name->offset + 2), strings = U16(f, name->offset + 4);
        for (int i = 0; count && strings && i < *count; ++i) {
            const qint64 rec = name->offset + 6 + 12 * qint64(i);
            const auto platform = U16(f, rec), encoding = U16(f, rec + 2), language = U16(f, rec + 4);
            const auto id = U16(f, rec + 6), length = U16(f, rec + 8), offset = U16(f, rec + 10);
            if (!platform || !encoding || !language || !id || !length || !offset)
                continue;
            static const QList<quint16> kept{0, 5, 7, 8, 9, 11, 12, 13, 14};
            // String offsets count from the storage area, which begins at the table's storage
            // offset; a string reaching past the table's end is dropped.
            const qint64 at = name->offset + *strings + *offset;
            if (*platform == 3 && *encoding == 1 && *language == 0x409 && kept.contains(*id)
                && at + *length <= name->offset + name->length)
                records.append({*id, f.mid(at, *length)});
        }
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
    QByteArray d, text;
    Put16(d, 0);
    Put16(d, quint16(records.size()));
    // The storage area follows the 6-byte header and 12 bytes per record, and each record's offset
    // is the length of the texts stored before it.
    Put16(d, quint16(6 + 12 * records.size()));
    for (const Record& r : records) {
        Put16(d, 3);
        Put16(d, 1);
        Put16(d, 0x409);
        Put16(d, r.id);
        Put16(d, quint16(r.text.size()));
        Put16(d, quint16(text.size()));
        text.append(r.text);
    }
    d.append(text);
    return d;
}

// Sums big-endian 32-bit words with wraparound; a tail of 1 to 3 bytes counts as a word padded
// with zeros, so the bytes 01 02 add 0x01020000.
quint32 Checksum(const char* data, qint64 length)
{
    quint32 sum = 0;
    qint64 i = 0;
    for (; i + 4 <= length; i += 4)
        sum += qFromBigEndian<quint32>(data + i);
    quint32 last = 0;
    for (int k = 0; i < length; ++i, ++k)
        last |= quint32(quint8(data[i])) << (24 - 8 * k);
    return sum + last;
}

}   // namespace

CharMap UnicodeMap(const QByteArray& file, int face)
{
    const std::optional<Face> f = ReadFace(file, face);
    const Table* cmap = f ? f->Find(Tag("cmap")) : nullptr;
    if (!cmap)
        return {};
    const QList<Subtable> subtables = Subtables(file, *cmap);
    // Only a Unicode format 12 subtable is read; a font mapping Unicode only through other formats
    // yields an empty map.
    for (const Subtable& s : subtables)
        if (IsUnicode(s) && s.format == 12)
            return ReadFormat12(file, s.at);
    return {};
}

QByteArray WithMap(const QByteArray& file, int face, const CharMap& map, const QString& family,
                   const QString& style)
{
    const std::optional<Face> f = ReadFace(file, face);
    const Table* cmap = f ? f->Find(Tag("cmap")) : nullptr;
    if (!cmap || !f->Find(Tag("head")))
        return {};
    // Variation sequences (format 14) name glyphs directly and stay as they are.
    QByteArray variations;
    for (const Subtable& s : Subtables(file, *cmap))
        if (s.platform == 0 && s.encoding == 5 && s.format == 14)
            if (const auto length = U32(file, s.at + 2); length && s.at + *length <= cmap->offset + cmap->length)
                variations = file.mid(s.at, *length);

    struct Out {
        quint32 tag;
        QByteArray owned;               // a new table
        const Table* original = nullptr;
    };
    QList<Out> tables;
    for (const Table& t : f->tables) {
        // The digital signature no longer holds for the changed file.
        if (t.tag == Tag("cmap") || t.tag == Tag("name") || t.tag == Tag("DSIG"))
            continue;
        tables.append({t.tag, {}, &t});
    }
    tables.append({Tag("cmap"), NewCmap(map, variations)});
    tables.append({Tag("name"), NewName(file, f->Find(Tag("name")), family, style)});
    // The directory lists tables in ascending tag order, so the new cmap and name land in their
    // places.
    std::sort(tables.begin(), tables.end(), [](const Out& a, const Out& b) { return a.tag < b.tag; });

    const qsizetype n = tables.size();
    int power = 1;
    // power is the largest power of two not above the table count and selector its base-2
    // logarithm: 11 tables give power 8, searchRange 128, entrySelector 3 and rangeShift 48.
    while (power * 2 <= n)
        power *= 2;
    int selector = 0;
    while ((1 << (selector + 1)) <= power)
        ++selector;
    qint64 size = 12 + 16 * n;
    for (const Out& t : tables)
        size += ((t.original ? t.original->length : t.owned.size()) + 3) & ~qint64(3);

    QByteArray out;
    out.reserve(size);
    Put32(out, f->version);
    Put16(out, quint16(n));
    Put16(out, quint16(16 * power));
    Put16(out, quint16(selector));
    Put16(out, quint16(16 * n - 16 * power));
    const qint64 directory = out.size();
    out.append(16 * n, '\0');
    qint64 headAt = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const Out& t = tables[i];
        const qint64 at = out.size();
        const qint64 length = t.original ? t.original->length : t.owned.size();
        if (t.original)
            out.append(file.constData() + t.original->offset, length);
        else
            out.append(t.owned);
        if (t.tag == Tag("head")) {
            if (length < 12)
                return {};
            headAt = at;
            qToBigEndian<quint32>(0, out.data() + at + 8);   // checkSumAdjustment, set below
        }
        // The checksum and the recorded length cover the table's own bytes, before the padding to
        // 4 bytes appended next.
        const quint32 sum = Checksum(out.constData() + at, length);
        while (out.size() & 3)
            out.append('\0');
        char* rec = out.data() + directory + 16 * i;
        qToBigEndian<quint32>(t.tag, rec);
        qToBigEndian<quint32>(sum, rec + 4);
        qToBigEndian<quint32>(quint32(at), rec + 8);
        qToBigEndian<quint32>(quint32(length), rec + 12);
    }
    // checkSumAdjustment is set so the whole file's checksum comes to 0xB1B0AFBA; head was found
    // on entry, so headAt points at it here.
    qToBigEndian<quint32>(0xB1B0AFBA - Checksum(out.constData(), out.size()), out.data() + headAt + 8);
    return out;
}

}   // namespace FontFile

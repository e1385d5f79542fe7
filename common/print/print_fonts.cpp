#include "common/print/print_fonts.h"

#include "common/db/db.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace PrintFonts {

namespace {

const QString kSerif = QStringLiteral("Noto Serif CJK SC");
const QString kSans = QStringLiteral("Noto Sans CJK SC");
const QString kKai = QStringLiteral("AR PL UKai CN");

struct Substitution {
    QStringList names;
    QString family;
};

const QList<Substitution>& Substitutions()
{
    static const QList<Substitution> table = {
        {{QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
          QStringLiteral("仿宋"), QStringLiteral("仿宋_GB2312"), QStringLiteral("FangSong")},
         kSerif},
        {{QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("微软雅黑"),
          QStringLiteral("Microsoft YaHei"), QStringLiteral("幼圆")},
         kSans},
        {{QStringLiteral("楷体"), QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi")}, kKai},
    };
    return table;
}

// Whether a printed text can hold the code point: the database keeps GBK.
bool Holdable(char32_t c)
{
    return DbFitsGbk(QString(QChar(char16_t(c))));
}

// The names the copies go by: their own, so that they never stand in for the
// installed fonts elsewhere.
QString CopyName(const QString& installed)
{
    static const QHash<QString, QString> names = {
        {kSerif, QStringLiteral("Orvanta Print Serif SC")},
        {kSans, QStringLiteral("Orvanta Print Sans SC")},
        {kKai, QStringLiteral("Orvanta Print Kai CN")},
    };
    return names.value(installed);
}

struct InstalledFace {
    QString file;
    int index = 0;
    QString style;
};

// The faces fontconfig (which Qt's font database reads) lists for the family
// in the weights the prints draw with, normal and bold (a family with more
// weights would only spend memory on the others).
QList<InstalledFace> Faces(const QString& family)
{
    QList<InstalledFace> faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* style = nullptr;
        int index = 0, weight = 0, slant = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch
            || FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight) != FcResultMatch
            || (weight != FC_WEIGHT_REGULAR && weight != FC_WEIGHT_BOLD)
            || (FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN))
            continue;
        if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) != FcResultMatch)
            style = nullptr;
        faces.append({QFile::decodeName(reinterpret_cast<const char*>(file)), index,
                      style ? QString::fromUtf8(reinterpret_cast<const char*>(style))
                            : QString::fromLatin1(weight == FC_WEIGHT_BOLD ? "Bold" : "Regular")});
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

// The face's file, mapped into memory (unmapped when `file` closes).
QByteArray Mapped(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const uchar* mapped = file.map(0, file.size());
    return mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()) : QByteArray();
}

// Registers, under the family `family`, a copy of each face with its map
// from `maps`; false when a face cannot be read or registered.
bool Register(const QList<InstalledFace>& faces, const QList<FontFile::CharMap>& maps, const QString& family)
{
    for (qsizetype i = 0; i < faces.size(); ++i) {
        QFile file(faces[i].file);
        const QByteArray data = FontFile::WithMap(Mapped(file), faces[i].index, maps[i], family, faces[i].style);
        if (data.isEmpty()
            || !QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(data)).contains(family))
            return false;
    }
    return true;
}

// The print copies of one installed family.
struct Copies {
    QString family;                       // the print copy's, or the installed family when none
    QList<InstalledFace> faces;
    QList<FontFile::CharMap> twinMaps;    // per face: its twins
    QSet<char32_t> twins;                 // of every face
    bool twinsTried = false;
    QString twinsFamily;                  // once made
};

// Makes and registers the print copy of every face of `installed`; the
// twins copy waits for a text that needs it.
Copies MakeCopies(const QString& installed)
{
    Copies copies;
    copies.family = installed;
    const QString copy = CopyName(installed);
    if (copy.isEmpty())
        return copies;
    const QList<InstalledFace> faces = Faces(installed);
    QList<FontFile::CharMap> maps;
    bool needed = false;
    for (const InstalledFace& face : faces) {
        QFile file(face.file);
        maps.append(FontFile::UnicodeMap(Mapped(file), face.index));
        if (maps.last().isEmpty())
            return copies;
        const QList<char32_t> drop = CodePointsToDrop(maps.last());
        needed = needed || !drop.isEmpty();
        copies.twinMaps.append(TwinCodePoints(maps.last()));
        for (auto it = copies.twinMaps.last().cbegin(); it != copies.twinMaps.last().cend(); ++it)
            copies.twins.insert(it.key());
        for (char32_t c : drop)
            maps.last().remove(c);
    }
    if (!needed || !Register(faces, maps, copy))
        return {installed, {}, {}, {}, false, {}};
    copies.family = copy;
    copies.faces = faces;
    return copies;
}

QMutex g_mutex;
QHash<QString, Copies> g_copies;

// The copies of `installed`, made on first use; under g_mutex.
Copies& CopiesOf(const QString& installed)
{
    auto found = g_copies.find(installed);
    if (found == g_copies.end())
        found = g_copies.insert(installed, MakeCopies(installed));
    return *found;
}

}   // namespace

QString InstalledFamily(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return kSerif;
    for (const Substitution& s : Substitutions())
        if (s.names.contains(n, Qt::CaseInsensitive))
            return s.family;
    return n;
}

void InstallSubstitutions()
{
    for (const Substitution& s : Substitutions())
        for (const QString& name : s.names)
            QFont::insertSubstitution(name, s.family);
}

namespace {

// Per glyph that several code points of the basic plane reach (the PDF
// writer names glyphs by it alone): those code points, ascending, and the
// index of the one the copy keeps (the lowest but one that a text can hold;
// -1 when none).
struct Shared {
    QList<char32_t> codes;
    qsizetype keep = -1;
};

QList<Shared> SharedGlyphs(const FontFile::CharMap& map)
{
    QHash<quint32, QList<char32_t>> byGlyph;
    for (auto it = map.cbegin(); it != map.cend() && it.key() < 0x10000; ++it)
        if (it.key() < 0xD800 || it.key() > 0xDFFF)
            byGlyph[it.value()].append(it.key());
    QList<Shared> shared;
    for (const QList<char32_t>& codes : std::as_const(byGlyph)) {
        if (codes.size() < 2)
            continue;
        // `codes` ascend (the map is ordered); codes[0] stays right in the installed font.
        Shared s{codes, -1};
        for (qsizetype i = 1; i < codes.size() && s.keep < 0; ++i)
            if (Holdable(codes[i]))
                s.keep = i;
        shared.append(s);
    }
    return shared;
}

}   // namespace

QList<char32_t> CodePointsToDrop(const FontFile::CharMap& map)
{
    QList<char32_t> drop;
    for (const Shared& s : SharedGlyphs(map)) {
        if (s.keep < 0)
            continue;
        for (qsizetype i = 0; i < s.codes.size(); ++i)
            if (i < s.keep || (i > s.keep && Holdable(s.codes[i])))
                drop.append(s.codes[i]);
    }
    std::sort(drop.begin(), drop.end());
    return drop;
}

FontFile::CharMap TwinCodePoints(const FontFile::CharMap& map)
{
    FontFile::CharMap twins;
    for (const Shared& s : SharedGlyphs(map))
        for (qsizetype i = s.keep + 1; s.keep >= 0 && i < s.codes.size(); ++i)
            if (Holdable(s.codes[i]))
                twins.insert(s.codes[i], map.value(s.codes[i]));
    return twins;
}

QString PrintFamily(const QString& installed)
{
    const QMutexLocker lock(&g_mutex);
    return CopiesOf(installed).family;
}

QString TwinsFamily(const QString& installed, const QString& text)
{
    const QMutexLocker lock(&g_mutex);
    Copies& copies = CopiesOf(installed);
    if (copies.twins.isEmpty()
        || std::none_of(text.cbegin(), text.cend(), [&](QChar c) { return copies.twins.contains(c.unicode()); }))
        return {};
    if (!copies.twinsTried) {
        copies.twinsTried = true;
        const QString family = CopyName(installed) + QStringLiteral(" Twins");
        if (Register(copies.faces, copies.twinMaps, family))
            copies.twinsFamily = family;
    }
    return copies.twinsFamily;
}

}   // namespace PrintFonts

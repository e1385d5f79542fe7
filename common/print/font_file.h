#pragma once
// Reading the Unicode character map of an OpenType or TrueType font file (a
// single font or one face of a collection) and writing a standalone copy of
// one face with another character map and another name. The glyphs and every
// other table stay byte for byte as they are, so text drawn with the copy
// looks exactly as with the original.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace FontFile {

using CharMap = QMap<char32_t, quint32>;   // code point -> glyph index

// The face's full-range Unicode map (format 12, which the CJK fonts carry).
// Empty when the data is not a font, has no such face or no such map.
CharMap UnicodeMap(const QByteArray& file, int face = 0);

// A standalone font of `face` whose Unicode map is `map` (as a full-range map,
// which FreeType, fontconfig and HarfBuzz take; no basic-plane map for older
// readers) and whose family is `family` (style `style`, e.g. "Regular" or
// "Bold"), keeping the original's copyright and licence texts. Empty when the
// face cannot be read.
QByteArray WithMap(const QByteArray& file, int face, const CharMap& map, const QString& family,
                   const QString& style);

}

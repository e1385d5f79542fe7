#pragma once
// The fonts that stand for the forms' font names, on screen and on paper, and
// the copies of them that printed PDFs use.
//
// A PDF names each glyph of its text by one code point, and Qt's PDF writer
// takes the lowest code point that reaches the glyph in the font. The CJK
// fonts draw an ideograph and its radical (一 and ⼀, 马 and ⻢), or two marks
// (U+3008 〈 and U+2329, ～ and 〜), with one glyph, so a printed 一 read back,
// copied or searched was ⼀. The prints therefore use copies of the fonts, made on first
// use from the installed files, whose character maps reach each such glyph
// from the code point the texts hold; the glyphs are the installed ones, so
// the page looks exactly the same.

#include "common/print/font_file.h"

#include <QList>
#include <QString>

namespace PrintFonts {

// The installed family that stands for a font name of the forms: 宋体 and the
// other serif office fonts, and the empty name (the default), -> Noto Serif
// CJK SC; 黑体 and the sans office fonts -> Noto Sans CJK SC; 楷体 -> AR PL
// UKai CN. Any other name stands for itself.
QString InstalledFamily(const QString& name);

// Makes the forms' font names show in their installed families on screen
// (once, at start).
void InstallSubstitutions();

// The code points a print copy of a font leaves out of its map. For each
// glyph that several code points reach, the lowest of them reads back right
// from the installed font (the prints fall back to it); the copy reaches the
// glyph only from the next code point up that a printed text can hold (the
// database's GBK) and the ones above it that no text can hold. So an
// ideograph and its radical both read back as themselves, one from each font.
// A third code point a text can hold (兀 U+FA0C, whose glyph the serif font
// shares with 兀 U+5140 and the radical ⺎) is left out too: it is a twin.
QList<char32_t> CodePointsToDrop(const FontFile::CharMap& map);

// The twins of a font's map (code point -> glyph): the code points a text
// can hold that reach a glyph which two lower ones reach already. Neither
// the installed font nor the copy can give them back; the twins copy
// (TwinsFamily) reaches each glyph from its twin alone.
FontFile::CharMap TwinCodePoints(const FontFile::CharMap& map);

// The family to print `installed` with: its print copy, every style of it
// (regular and bold) registered with the application on first use; or
// `installed` itself when it needs no copy or none can be made (the family
// is not installed).
QString PrintFamily(const QString& installed);

// The family that draws the twins of `installed` in `text`: a second copy of
// the font whose map holds the twins alone, made (every style, as the print
// copy) the first time a printed text holds one; empty when the text holds
// none or no such copy can be made. A copy takes the memory of the font's
// face again (some 20 MB a style), so only the rare text that needs it pays.
QString TwinsFamily(const QString& installed, const QString& text);

}

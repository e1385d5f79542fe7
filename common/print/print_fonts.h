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
// database's GBK) and the ones above it. So an ideograph and its radical both
// read back as themselves, one from each font.
QList<char32_t> CodePointsToDrop(const FontFile::CharMap& map);

// The family to print `installed` with: its print copy, every style of it
// (regular and bold) registered with the application on first use; or
// `installed` itself when it needs no copy or none can be made (the family
// is not installed).
QString PrintFamily(const QString& installed);

}

#pragma once
// Lengths and cuts measured in GBK bytes: the database's columns and the
// printed lists' fixed widths count bytes, where a Chinese character takes two.

#include <QString>

// Bytes the text takes in GBK (a character GBK cannot hold counts as its replacement).
int GbkByteLength(const QString& text);

// The longest start of the text that fits in the given number of GBK bytes,
// never cutting a character in half.
QString CutGbkBytes(const QString& text, int bytes);

#pragma once
// Drawing a PrintTable onto a printer: page set-up from the settings record,
// the split into printed pages, and the painting of cells, texts and lines.
// PrintTable::Print (the usual entry) uses these; tests call them directly.

#include "common/print/print_table.h"

#include <QPageLayout>
#include <QPair>
#include <QSizeF>
#include <functional>

class QFile;
class QIODevice;
class QPaintDevice;
class QPdfWriter;
class QPrinter;

namespace PrintOutput {

// How a table falls onto pages of a given printable size (device pixels).
struct PageLayout {
    double scale = 0;        // device pixels per table length unit
    double offsetX = 0;      // left offset that centres a table narrower than the page
    QList<QPair<int, int>> pages;   // first and last table row of each page, 1-based
};

// Slot 18 = B > 0: page p holds rows p*B+1 .. p*B+B (the last one cut at the
// last row) and the scale is the one that fits the table's width to the page,
// reduced when the tallest block would not fit the page height, so that every
// block is exactly one page. Slot 18 = 0: the width decides the scale and a
// page ends before the row that would overflow it.
// `rowHeights` (table units, index r for row r) replaces the table's own
// row heights when given.
PageLayout LayoutPages(const PrintTable& table, const QSizeF& printable, const QList<double>& rowHeights = {});

// The width of each column on the page in device pixels (index c for column
// c; index 0 unused): the table's widths at `scale`, except that a column
// whose texts cannot show whole at the floor size (8 pt) even wrapped takes
// the room it needs from the other columns: first what they leave empty at
// their texts' own size, then what they would leave empty at the floor size.
// Titles merged across columns take part in no column's need. The total
// stays the same, and a column of width 0 stays hidden.
QList<double> ColumnWidthsOnPage(const PrintTable& table, double scale, QPaintDevice* device);

// The height of each row in table units (index r for row r; index 0
// unused) for a table whose pages break by height: a row whose text cannot
// show whole at the floor size, wrapped in its box (`widths` from
// ColumnWidthsOnPage), grows until it can. Tables printed in page blocks
// keep their heights, so that each block stays one page.
QList<double> RowHeightsOnPage(const PrintTable& table, const QList<double>& widths, double scale,
                               QPaintDevice* device);

// Paper (A4), orientation (slot 2) and margins (slots 3 to 6, tenths of a mm).
QPageLayout PrintPageLayout(const PrintSettings& settings);
void ConfigurePrinter(QPrinter& printer, const PrintSettings& settings);

// Paints every page of the table onto a configured printer or PDF writer.
void Render(const PrintTable& table, QPrinter* printer);
void Render(const PrintTable& table, QPdfWriter* writer);

// Writes the table as a PDF file (or into an open device); false when it
// cannot be written.
bool WritePdf(const PrintTable& table, const QString& path, const QString& documentName);
bool WritePdf(const PrintTable& table, QIODevice* device, const QString& documentName);

// The longest name of a file the file systems take, in bytes of its UTF-8
// text (a Chinese character takes three).
constexpr int kFileNameBytes = 255;

// The document name as the name of a file: each run of characters that a
// file name cannot hold, here or on a system the file may be copied to ("/",
// "\", ":", "*", "?", '"', "<", ">", "|" and control characters), becomes
// "_"; everything else, blanks and dots included, is kept. An event named
// "F1A/F1B 橡筋" would otherwise name a folder that does not exist.
// A name that would not leave `reserved` bytes free for what follows it (a
// time, a suffix) within kFileNameBytes is cut, a whole character at a time:
// the longest of its parts between "_" (a category's or an event's name)
// loses its last character, again and again, while the short ones stay: the
// list's kind, "无名次", and an event's code before its "." or "、".
QString FileName(const QString& documentName, int reserved = 0);

// A new file in `folder` for the document's PDF, created and opened for
// writing in `file`: its name is the document's FileName and the time, with
// "_2", "_3" ... while that name is taken. A name is only ever created,
// never opened: an existing file or a link there (even one that leads
// nowhere) is left alone and the next name tried, so the PDF never lands
// over another file nor outside the folder. False when no file can be
// created there; file->fileName() is then the name tried.
bool CreateUniquePdf(const QString& folder, const QString& documentName, QFile* file);

// The name a printer's job goes by: the document's FileName. The print
// dialog offers it as the name of the file to print to, taking what follows
// its last dot for a file suffix and putting ".pdf" in its place, so a list
// named after an event ("HK01.遥控直升机") would lose the event's name: a
// name with such a dot ends in ".pdf" here already, for the dialog to replace.
// Either way the name the dialog offers fits kFileNameBytes.
QString JobName(const QString& documentName);

// The folder ORVANTA_PRINT_PDF names, into which prints go as PDF files
// instead of the print preview; "" for the preview.
QString PdfFolder();

// Prints into a new PDF file in `folder` (CreateUniquePdf): `paint` draws
// the pages onto a writer set up with `layout` and the document's name, and
// says whether it could. A file that cannot be created, or written (it is
// removed then), is told in a warning box ("无法写入文件：" and its path)
// and gives false. The file's path goes to *pdfPath.
bool PrintToPdfFolder(const QString& folder, const QString& documentName, const QPageLayout& layout,
                      const std::function<bool(QPdfWriter&)>& paint, QString* pdfPath);

// The font families a print draws a font name of the prints with: the
// installed family that stands for it (PrintFonts::InstalledFamily; an empty
// name is the default font, 宋体), each preceded by its print copy, the list
// ending in "Noto Sans CJK SC" so Chinese always has glyphs. When `text`
// holds a twin (print_fonts.h) the copy is followed by the twins copy.
QStringList MappedFontFamilies(const QString& name, const QString& text = {});

// Why a table cannot be printed ("" when it can).
QString Unprintable(const PrintTable& table);

}

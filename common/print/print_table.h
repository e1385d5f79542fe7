#pragma once
// The printed table: every printed list and pass of the program (registration
// form, check-in list, result and award lists, entry passes, roll-call sheets,
// score record sheets, staff passes) is filled cell by cell into one of these
// and then handed to PrintTable::Print (print_output.h does the drawing).
//
// Coordinates: rows and columns count from 1. A range is (first row, first
// column, number of rows, number of columns); a count larger than what is left
// reaches to the last row or column, so prints pass 50 columns to mean "to the
// right edge". Operations outside the table do nothing; none reports a failure.
//
// Units: row heights and column widths are abstract length units that only
// stand in proportion to each other. The renderer scales the whole table to the
// printable width of the page (and further down when a page block would not fit
// the page height), so a list whose widths add up to 2210 fills the width just
// as one adding up to 2660. A font of size s is drawn s * kFontUnit length units
// tall (its em), scaled with the table.
//
// Alignment codes follow the numeric keypad: 7 8 9 top left/centre/right,
// 4 5 6 middle left/centre/right, 1 2 3 bottom left/centre/right; 0 (unset)
// is middle left.
//
// Border bits of one SetBorders call, for the block of cells it addresses:
//   1 left edge, 4 right edge, 2 top edge, 8 bottom edge of the block,
//   16 the lines between its rows, 32 the lines between its columns; 63 = all.
// A later call replaces the lines of the cells it addresses. A line between two
// cells is drawn when either cell asks for it; lines inside a merged block are
// never drawn.
//
// Fonts: an empty font name is the default font. Font names of the usual
// Chinese office fonts (宋体, 黑体, 楷体 ...) are mapped to the installed CJK
// fonts when drawn, keeping size and bold (see MappedFontFamilies).
//
// Print settings: a record of 19 integer slots (PrintSettings). The renderer
// reads: slot 2 orientation (1 landscape, otherwise portrait); slots 3, 4, 5, 6
// the left, top, right and bottom margins in tenths of a millimetre; slot 18 the
// number of table rows on one printed page (each block of that many rows is one
// page; 0 = break pages by height). Slot 1 names the paper (2 = A4; the only
// paper printed, any value gives A4). The other slots are kept in the record as
// the prints write them and are not interpreted.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>

struct PrintSettings {
    static constexpr int kSlots = 19;
    std::array<qint32, kSlots> values{};

    // Slot n, 1-based (0 for n outside 1..19).
    qint32 Slot(int n) const;
    // Sets slot n, 1-based (ignored outside 1..19).
    void SetSlot(int n, qint32 value);
    // The record as bytes: slot n at byte offset 4 * (n - 1), little-endian.
    QByteArray ToBytes() const;
    static PrintSettings FromBytes(const QByteArray& bytes);

    bool operator==(const PrintSettings& other) const = default;

    enum SlotNumber {
        kPaper = 1, kOrientation = 2, kMarginLeft = 3, kMarginTop = 4,
        kMarginRight = 5, kMarginBottom = 6, kRowsPerPage = 18,
    };

    // The margin, in tenths of a millimetre, of the prints that lay out their
    // own page (the grids, the score printout): clear of where printers cut.
    static constexpr int kOwnPageMargin = 100;
};

// Alignment codes (keypad layout, see above).
enum PrintAlign {
    kAlignBottomLeft = 1, kAlignBottomCentre = 2, kAlignBottomRight = 3,
    kAlignLeft = 4, kAlignCentre = 5, kAlignRight = 6,
    kAlignTopLeft = 7, kAlignTopCentre = 8, kAlignTopRight = 9,
};

// Border bits (see above).
enum PrintBorder {
    kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8,
    kBorderInnerRows = 16, kBorderInnerColumns = 32, kBorderAll = 63,
};

class PrintTable {
public:
    static constexpr int kDefaultRowHeight = 60;
    static constexpr int kDefaultColumnWidth = 200;
    static constexpr int kDefaultFontSize = 40;
    static constexpr double kFontUnit = 1.0;
    // Room between a cell's side lines and its text, in length units (less
    // in a very narrow column). The lists, some 2200 units across the page,
    // keep about half a millimetre with it.
    static constexpr int kDefaultCellPadding = 6;

    // The lines of one cell's four sides.
    struct Sides {
        bool left = false, top = false, right = false, bottom = false;
        bool operator==(const Sides&) const = default;
    };
    struct Cell {
        QString text;
        QString fontName;          // empty: default font
        int fontSize = 0;          // 0: default size
        bool bold = false;
        int align = 0;             // 0: unset (middle left)
        Sides sides;
    };

    PrintTable();

    // --- settings record ---
    PrintSettings ReadPrintSettings() const;
    void WritePrintSettings(const PrintSettings& settings);

    // --- shape ---
    // 0 rows and 0 columns; the settings record is kept.
    void Reset();
    // Growing keeps every existing cell; shrinking drops the cells, heights,
    // widths and merges beyond the new edge.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int RowCount() const { return m_rowCount; }
    int ColumnCount() const { return m_columnCount; }
    void SetRowHeight(int firstRow, int count, int height);
    void SetColumnWidth(int firstColumn, int count, int width);
    int RowHeight(int row) const;        // 0 outside the table
    int ColumnWidth(int column) const;   // 0 outside the table
    qint64 TotalWidth() const;
    // A table of other widths keeps the lists' room with a padding of its
    // own; Reset restores the default.
    void SetCellPadding(int units) { m_cellPadding = std::max(0, units); }
    int CellPadding() const { return m_cellPadding; }

    // --- merges ---
    // One merged block, clipped to the table; merges it overlaps are removed.
    // A block of one cell removes the overlapped merges and adds nothing.
    void Merge(int row, int column, int rows, int columns);
    // The merged block holding the cell (x = column, y = row, 1-based), or the
    // cell itself when it is not merged; a null rect outside the table.
    QRect MergeAt(int row, int column) const;
    const QList<QRect>& Merges() const { return m_merges; }

    // --- cell content and format ---
    void SetCellText(int row, int column, const QString& text);
    void SetFontName(int row, int column, int rows, int columns, const QString& name);
    void SetFontSize(int row, int column, int rows, int columns, int size);
    void SetBold(int row, int column, int rows, int columns, int bold);
    void SetAlignment(int row, int column, int rows, int columns, int code);
    void SetBorders(int row, int column, int rows, int columns, int bits);

    // The cell (a default cell outside the table).
    const Cell& CellAt(int row, int column) const;
    QString CellText(int row, int column) const { return CellAt(row, column).text; }

    // --- output (print_output.cpp) ---
    // Prints the whole table with its settings: the print preview (from which
    // the user prints or saves a PDF), or, when the environment variable
    // ORVANTA_PRINT_PDF names a folder, a new PDF file created there under a
    // name made from `documentName` (PrintOutput::CreateUniquePdf). A table
    // with no rows, no columns or no width is refused with a message. Returns whether something was printed; the PDF's
    // path goes to *pdfPath when given (empty for the preview).
    bool Print(const QString& documentName, QString* pdfPath = nullptr) const;

private:
    // Clips a range to the table; false when nothing is left.
    bool Clip(int& row, int& column, int& rows, int& columns) const;
    Cell& At(int row, int column);

    int m_rowCount = 0;
    int m_columnCount = 0;
    QList<Cell> m_cells;           // row-major, m_rowCount * m_columnCount
    QList<int> m_heights;
    QList<int> m_widths;
    QList<QRect> m_merges;         // x = column, y = row, 1-based
    int m_cellPadding = kDefaultCellPadding;
    PrintSettings m_settings;
};

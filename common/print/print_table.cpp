/*
 * Holds a table's cells, row heights, column widths, merged blocks and a fixed-slot settings
 * record, all addressed from 1. Cells live in one row-major list of rowCount × columnCount
 * entries, so changing either count reshapes that list and trims or drops merges that no longer
 * fit. Range setters pass through Clip, which rejects a start outside the table and shortens the
 * counts to its edge. Settings travel as little-endian 32-bit slots.
 */
#include "common/print/print_table.h"

#include <QtEndian>
#include <algorithm>

qint32 PrintSettings::Slot(int n) const
{
    // Slots count from 1; a slot outside 1..kSlots reads as 0, and SetSlot ignores it.
    return (n >= 1 && n <= kSlots) ? values[n - 1] : 0;
}

void PrintSettings::SetSlot(int n, qint32 value)
{
    if (n >= 1 && n <= kSlots)
        values[n - 1] = value;
}

QByteArray PrintSettings::ToBytes() const
{
    // Each slot takes 4 little-endian bytes, so the record is 4 × kSlots bytes on any platform.
    QByteArray bytes(4 * kSlots, '\0');
    for (int i = 0; i < kSlots; ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

PrintSettings PrintSettings::FromBytes(const QByteArray& bytes)
{
    PrintSettings s;
    // Only slots covered by four whole bytes are read: 10 bytes fill slots 1 and 2, the last 2
    // bytes are ignored, and later slots keep their default values.
    for (int i = 0; i < kSlots && 4 * i + 4 <= bytes.size(); ++i)
        s.values[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
    return s;
}

PrintTable::PrintTable()
{
    // A4 portrait, 10 mm margins, pages broken by height.
    m_settings.SetSlot(PrintSettings::kPaper, 2);
    m_settings.SetSlot(PrintSettings::kOrientation, 0);
    for (int n = PrintSettings::kMarginLeft; n <= PrintSettings::kMarginBottom; ++n)
        m_settings.SetSlot(n, 100);
}

PrintSettings PrintTable::ReadPrintSettings() const
{
    return m_settings;
}

void PrintTable::WritePrintSettings(const PrintSettings& settings)
{
    m_settings = settings;
}

void PrintTable::Reset()
{
    m_rowCount = 0;
    m_columnCount = 0;
    m_cells.clear();
    m_heights.clear();
    m_widths.clear();
    m_merges.clear();
    m_cellPadding = kDefaultCellPadding;
}

void PrintTable::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    // Rows are appended or removed at the end, so the row-major list keeps existing cells in
    // place; new rows get kDefaultRowHeight.
    m_cells.resize(qsizetype(rows) * m_columnCount);
    m_heights.resize(rows, kDefaultRowHeight);
    m_rowCount = rows;
    // Merges are QRects with x as column and y as row. Those starting below the new last row go,
    // the rest end at it, and any left as one cell is dropped: a merge of rows 3..6 in one column
    // becomes rows 3..4 at 4 rows and vanishes at 3.
    m_merges.removeIf([&](const QRect& m) { return m.top() > rows; });
    for (QRect& m : m_merges)
        m.setBottom(std::min(m.bottom(), rows));
    m_merges.removeIf([](const QRect& m) { return m.width() * m.height() < 2; });
}

void PrintTable::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    // A new column count changes the row stride, so cells are copied into a fresh list; columns
    // past the new count are lost and added ones start empty.
    QList<Cell> cells(qsizetype(m_rowCount) * columns);
    const int keep = std::min(columns, m_columnCount);
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < keep; ++c)
            cells[qsizetype(r) * columns + c] = m_cells[qsizetype(r) * m_columnCount + c];
    m_cells = cells;
    m_widths.resize(columns, kDefaultColumnWidth);
    m_columnCount = columns;
    m_merges.removeIf([&](const QRect& m) { return m.left() > columns; });
    for (QRect& m : m_merges)
        m.setRight(std::min(m.right(), columns));
    m_merges.removeIf([](const QRect& m) { return m.width() * m.height() < 2; });
}

bool PrintTable::Clip(int& row, int& column, int& rows, int& columns) const
{
    // With 10 rows, row 8 and rows 5 give rows 3; a count below 1 or a start outside the table
    // gives false.
    if (row < 1 || column < 1 || row > m_rowCount || column > m_columnCount || rows < 1 || columns < 1)
        return false;
    rows = std::min(rows, m_rowCount - row + 1);
    columns = std::min(columns, m_columnCount - column + 1);
    return true;
}

void PrintTable::SetRowHeight(int firstRow, int count, int height)
{
    // A dummy one-column range lets Clip check only the rows; with no columns Clip would fail,
    // hence the separate branch.
    int column = 1, columns = 1;
    if (m_columnCount == 0) {
        // Heights may be set before the columns exist.
        if (firstRow < 1 || firstRow > m_rowCount || count < 1)
            return;
        count = std::min(count, m_rowCount - firstRow + 1);
    } else if (!Clip(firstRow, column, count, columns)) {
        return;
    }
    for (int r = firstRow; r < firstRow + count; ++r)
        m_heights[r - 1] = std::max(height, 0);
}

void PrintTable::SetColumnWidth(int firstColumn, int count, int width)
{
    if (firstColumn < 1 || firstColumn > m_columnCount || count < 1)
        return;
    count = std::min(count, m_columnCount - firstColumn + 1);
    for (int c = firstColumn; c < firstColumn + count; ++c)
        m_widths[c - 1] = std::max(width, 0);
}

int PrintTable::RowHeight(int row) const
{
    return (row >= 1 && row <= m_rowCount) ? m_heights[row - 1] : 0;
}

int PrintTable::ColumnWidth(int column) const
{
    return (column >= 1 && column <= m_columnCount) ? m_widths[column - 1] : 0;
}

qint64 PrintTable::TotalWidth() const
{
    qint64 sum = 0;
    for (int w : m_widths)
        sum += w;
    return sum;
}

void PrintTable::Merge(int row, int column, int rows, int columns)
{
    if (!Clip(row, column, rows, columns))
        return;
    const QRect block(column, row, columns, rows);
    // A new merge replaces every merge it overlaps; a one-cell block only removes them, which
    // unmerges.
    m_merges.removeIf([&](const QRect& m) { return m.intersects(block); });
    if (rows * columns > 1)
        m_merges.append(block);
}

QRect PrintTable::MergeAt(int row, int column) const
{
    if (row < 1 || column < 1 || row > m_rowCount || column > m_columnCount)
        return {};
    for (const QRect& m : m_merges)
        if (m.contains(column, row))
            return m;
    // A cell in no merge reports itself as a 1×1 block; outside the table the result is a null
    // QRect.
    return QRect(column, row, 1, 1);
}

PrintTable::Cell& PrintTable::At(int row, int column)
{
    // No bounds check: callers validate row and column first.
    return m_cells[qsizetype(row - 1) * m_columnCount + (column - 1)];
}

const PrintTable::Cell& PrintTable::CellAt(int row, int column) const
{
    // Out-of-range reads return one shared empty cell.
    static const Cell empty;
    if (row < 1 || column < 1 || row > m_rowCount || column > m_columnCount)
        return empty;
    return m_cells[qsizetype(row - 1) * m_columnCount + (column - 1)];
}

void PrintTable::SetCellText(int row, int column, const QString& text)
{
    if (row < 1 || column < 1 || row > m_rowCount || column > m_columnCount)
        return;
    At(row, column).text = text;
}

namespace {
template <typename F>
void ForRange(int row, int column, int rows, int columns, F f)
{
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c)
            f(r, c);
}
}

void PrintTable::SetFontName(int row, int column, int rows, int columns, const QString& name)
{
    if (Clip(row, column, rows, columns))
        ForRange(row, column, rows, columns, [&](int r, int c) { At(r, c).fontName = name; });
}

void PrintTable::SetFontSize(int row, int column, int rows, int columns, int size)
{
    // Negative sizes become 0.
    if (Clip(row, column, rows, columns))
        ForRange(row, column, rows, columns, [&](int r, int c) { At(r, c).fontSize = std::max(size, 0); });
}

void PrintTable::SetBold(int row, int column, int rows, int columns, int bold)
{
    if (Clip(row, column, rows, columns))
        ForRange(row, column, rows, columns, [&](int r, int c) { At(r, c).bold = bold != 0; });
}

void PrintTable::SetAlignment(int row, int column, int rows, int columns, int code)
{
    if (Clip(row, column, rows, columns))
        ForRange(row, column, rows, columns, [&](int r, int c) { At(r, c).align = code; });
}

void PrintTable::SetBorders(int row, int column, int rows, int columns, int bits)
{
    if (!Clip(row, column, rows, columns))
        return;
    // Every cell's four sides are overwritten: a side on the range's outer edge takes the matching
    // outer bit, and a side between two cells of the range takes the inner-rows or inner-columns
    // bit.
    const int lastRow = row + rows - 1;
    const int lastColumn = column + columns - 1;
    ForRange(row, column, rows, columns, [&](int r, int c) {
        Sides& s = At(r, c).sides;
        s.left = (c == column) ? (bits & kBorderLeft) : (bits & kBorderInnerColumns);
        s.right = (c == lastColumn) ? (bits & kBorderRight) : (bits & kBorderInnerColumns);
        s.top = (r == row) ? (bits & kBorderTop) : (bits & kBorderInnerRows);
        s.bottom = (r == lastRow) ? (bits & kBorderBottom) : (bits & kBorderInnerRows);
    });
}

#include "common/print/grid_print.h"

#include <QTableWidget>
#include <algorithm>

namespace {

// Table units per screen pixel: widths, heights and font sizes are the grid's
// pixels times this.
constexpr int kPerPixel = 10;
constexpr int kAcross = 50;
constexpr int kMargin = 100;             // tenths of a millimetre on every side
constexpr int kTitleHeight = 40 * kPerPixel;
constexpr int kRowHeight = 24 * kPerPixel;
constexpr int kTextSize = 12 * kPerPixel;   // 9 point text, in pixels at 96 dpi
// A4 portrait less the margins, in millimetres.
constexpr double kPrintableWidth = 210.0 - 2 * kMargin / 10.0;
constexpr double kPrintableHeight = 297.0 - 2 * kMargin / 10.0;

int PixelsOfPoints(int points)
{
    return points * 96 / 72;
}

int AlignmentCode(const QTableWidgetItem* item)
{
    const Qt::Alignment a = item ? Qt::Alignment(item->textAlignment()) : Qt::Alignment();
    if (a & Qt::AlignHCenter)
        return kAlignCentre;
    if (a & Qt::AlignRight)
        return kAlignRight;
    return kAlignLeft;
}

}   // namespace

int GridRowsPerPage(qint64 totalWidth)
{
    if (totalWidth <= 0)
        return 1;
    const double unitsPerMm = double(totalWidth) / kPrintableWidth;
    const double pageUnits = kPrintableHeight * unitsPerMm;
    return std::max(1, int((pageUnits - kTitleHeight - kRowHeight) / kRowHeight));
}

void BuildGridPrint(PrintTable& t, const QTableWidget& grid, const GridPrintTitle& title)
{
    QList<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c) && grid.columnWidth(c) > 0)
            columns << c;

    t.Reset();
    t.SetColumnCount(int(columns.size()));
    qint64 total = 0;
    for (int k = 0; k < columns.size(); ++k) {
        const int width = grid.columnWidth(columns[k]) * kPerPixel;
        t.SetColumnWidth(k + 1, 1, width);
        total += width;
    }
    const int perPage = GridRowsPerPage(total);
    const int rows = grid.rowCount();
    const int blockRows = perPage + 2;
    const int blocks = std::max(1, (rows + perPage - 1) / perPage);

    PrintSettings s = t.ReadPrintSettings();
    s.SetSlot(PrintSettings::kPaper, 2);
    s.SetSlot(PrintSettings::kOrientation, 0);
    for (int slot : {PrintSettings::kMarginLeft, PrintSettings::kMarginTop, PrintSettings::kMarginRight,
                     PrintSettings::kMarginBottom})
        s.SetSlot(slot, kMargin);
    s.SetSlot(PrintSettings::kRowsPerPage, blockRows);
    t.WritePrintSettings(s);

    const int lastBlockRows = rows - (blocks - 1) * perPage;
    t.SetRowCount((blocks - 1) * blockRows + 2 + std::max(0, lastBlockRows));
    for (int b = 0; b < blocks; ++b) {
        const int base = b * blockRows;
        const int titleRow = base + 1;
        t.Merge(titleRow, 1, 1, kAcross);
        t.SetCellText(titleRow, 1, title.text);
        t.SetRowHeight(titleRow, 1, kTitleHeight);
        t.SetFontName(titleRow, 1, 1, kAcross, title.fontName);
        t.SetFontSize(titleRow, 1, 1, kAcross, PixelsOfPoints(title.pointSize) * kPerPixel);
        t.SetAlignment(titleRow, 1, 1, kAcross, kAlignCentre);

        const int headRow = base + 2;
        for (int k = 0; k < columns.size(); ++k) {
            const QTableWidgetItem* h = grid.horizontalHeaderItem(columns[k]);
            t.SetCellText(headRow, k + 1, h ? h->text() : QString());
        }
        t.SetRowHeight(headRow, 1, kRowHeight);
        t.SetFontSize(headRow, 1, 1, kAcross, kTextSize);
        t.SetBold(headRow, 1, 1, kAcross, 1);
        t.SetAlignment(headRow, 1, 1, kAcross, kAlignCentre);

        const int first = b * perPage;
        const int count = std::min(perPage, rows - first);
        for (int i = 0; i < count; ++i) {
            const int row = headRow + 1 + i;
            t.SetRowHeight(row, 1, kRowHeight);
            t.SetFontSize(row, 1, 1, kAcross, kTextSize);
            for (int k = 0; k < columns.size(); ++k) {
                const QTableWidgetItem* item = grid.item(first + i, columns[k]);
                t.SetCellText(row, k + 1, item ? item->text() : QString());
                t.SetAlignment(row, k + 1, 1, 1, AlignmentCode(item));
            }
        }
        t.SetBorders(headRow, 1, 1 + std::max(0, count), int(columns.size()), kBorderAll);
    }
}

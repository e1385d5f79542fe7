#include "common/print/grid_print.h"

#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace {

// Table units per screen pixel of the grid's column widths.
constexpr int kPerPixel = 10;
constexpr int kAcross = 50;
constexpr int kMargin = PrintSettings::kOwnPageMargin;   // on every side
constexpr double kTextPoints = 9;        // the rows' and headings' text, as on screen
constexpr double kRowPerText = 2;        // a row is twice its text high
constexpr double kTitleRowPerPoint = 2.5;   // the title row is 2.5 times its font high
// Room between a cell's lines and its text: the half millimetre the lists
// keep (their default padding across their some 2200 units).
constexpr double kPadPoints = 1.5;
constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kMmPerPixel = 25.4 / 96;
// A4 less the margins, in millimetres.
constexpr double kShortSide = 210.0 - 2 * kMargin / 10.0;
constexpr double kLongSide = 297.0 - 2 * kMargin / 10.0;

// How a grid of `totalWidth` table units falls onto the page. The table is
// drawn as wide as the page, so its texts get their size in points from the
// units per millimetre: a grid wider than a portrait page goes across a
// landscape one, and its texts keep their size however wide it is (a column
// too narrow for them wraps or widens, see print_output.h).
struct GridPage {
    bool landscape = false;
    double unitsPerPoint = 0;
    double heightMm = 0;
};

GridPage PageFor(qint64 totalWidth)
{
    GridPage g;
    g.landscape = totalWidth / double(kPerPixel) * kMmPerPixel > kShortSide;
    const double widthMm = g.landscape ? kLongSide : kShortSide;
    g.heightMm = g.landscape ? kShortSide : kLongSide;
    g.unitsPerPoint = std::max<qint64>(totalWidth, 1) / widthMm * kMmPerPoint;
    return g;
}

int Units(double points, const GridPage& g)
{
    return std::max(1, int(std::lround(points * g.unitsPerPoint)));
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

int GridRowsPerPage(qint64 totalWidth, int titlePoints)
{
    // In points of the page: the title row, the heading row, then rows.
    const GridPage g = PageFor(totalWidth);
    const double page = g.heightMm / kMmPerPoint;
    const double row = kTextPoints * kRowPerText;
    return std::max(1, int((page - titlePoints * kTitleRowPerPoint - row) / row));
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
    const GridPage page = PageFor(total);
    t.SetCellPadding(Units(kPadPoints, page));
    const int perPage = GridRowsPerPage(total, title.pointSize);
    const int textSize = Units(kTextPoints, page);
    const int rowHeight = Units(kTextPoints * kRowPerText, page);
    const int rows = grid.rowCount();
    const int blockRows = perPage + 2;
    const int blocks = std::max(1, (rows + perPage - 1) / perPage);

    PrintSettings s = t.ReadPrintSettings();
    s.SetSlot(PrintSettings::kPaper, 2);
    s.SetSlot(PrintSettings::kOrientation, page.landscape ? 1 : 0);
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
        t.SetRowHeight(titleRow, 1, Units(title.pointSize * kTitleRowPerPoint, page));
        t.SetFontName(titleRow, 1, 1, kAcross, title.fontName);
        t.SetFontSize(titleRow, 1, 1, kAcross, Units(title.pointSize, page));
        t.SetAlignment(titleRow, 1, 1, kAcross, kAlignCentre);

        const int headRow = base + 2;
        for (int k = 0; k < columns.size(); ++k) {
            const QTableWidgetItem* h = grid.horizontalHeaderItem(columns[k]);
            t.SetCellText(headRow, k + 1, h ? h->text() : QString());
        }
        t.SetRowHeight(headRow, 1, rowHeight);
        t.SetFontSize(headRow, 1, 1, kAcross, textSize);
        t.SetBold(headRow, 1, 1, kAcross, 1);
        t.SetAlignment(headRow, 1, 1, kAcross, kAlignCentre);

        const int first = b * perPage;
        const int count = std::min(perPage, rows - first);
        for (int i = 0; i < count; ++i) {
            const int row = headRow + 1 + i;
            t.SetRowHeight(row, 1, rowHeight);
            t.SetFontSize(row, 1, 1, kAcross, textSize);
            for (int k = 0; k < columns.size(); ++k) {
                const QTableWidgetItem* item = grid.item(first + i, columns[k]);
                t.SetCellText(row, k + 1, item ? item->text() : QString());
                t.SetAlignment(row, k + 1, 1, 1, AlignmentCode(item));
            }
        }
        t.SetBorders(headRow, 1, 1 + std::max(0, count), int(columns.size()), kBorderAll);
    }
}

#include "common/print/print_output.h"

#include "common/print/cell_text.h"
#include "common/print/print_fonts.h"
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace PrintOutput {

namespace {

const QString kSans = QStringLiteral("Noto Sans CJK SC");

// Sum of the heights of rows first..last.
double RowsHeight(const PrintTable& t, int first, int last)
{
    double h = 0;
    for (int r = first; r <= last; ++r)
        h += t.RowHeight(r);
    return h;
}

Qt::Alignment QtAlignment(int code)
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    switch (code) {
    case 1: case 4: case 7: h = Qt::AlignLeft; break;
    case 2: case 5: case 8: h = Qt::AlignHCenter; break;
    case 3: case 6: case 9: h = Qt::AlignRight; break;
    default: break;
    }
    if (code >= 1 && code <= 3)
        v = Qt::AlignBottom;
    else if (code >= 7 && code <= 9)
        v = Qt::AlignTop;
    return h | v;
}

QFont CellFont(const PrintTable::Cell& cell, double scale)
{
    QFont f;
    f.setFamilies(MappedFontFamilies(cell.fontName, cell.text));
    const int size = cell.fontSize > 0 ? cell.fontSize : PrintTable::kDefaultFontSize;
    f.setPixelSize(std::max(1, int(std::lround(size * PrintTable::kFontUnit * scale))));
    f.setBold(cell.bold);
    // Shaping the CJK fonts puts digits next to Chinese text into glyphs the
    // PDF cannot map back to characters (they vanish from its text); Chinese
    // and Latin need no shaping here.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Space between a cell's lines and its text in device pixels (less in a
// very narrow column).
double Pad(const PrintTable& t, double boxWidth, double scale)
{
    return std::min(t.CellPadding() * scale, boxWidth / 4);
}

// Draws a cell's text inside its box so that it can be read (CellText: one
// line, else wrapped, at no less than the floor size where the box allows).
void DrawCellText(QPainter& p, const PrintTable::Cell& cell, const QRectF& box, double scale, int floorPx,
                  double pad)
{
    if (cell.text.trimmed().isEmpty() || box.width() < 1 || box.height() < 1)
        return;
    const QRectF inner = box.adjusted(pad, 0, -pad, 0);
    const QFont font = CellFont(cell, scale);
    const CellText::Fit fit = CellText::FitText(cell.text, font, p.device(), inner.width(), inner.height(), floorPx);
    p.save();
    p.setClipRect(box);
    CellText::Draw(p, cell.text, font, fit, inner, QtAlignment(cell.align));
    p.restore();
}

// The height of the block of rows a cell's merge covers on a page.
double MergedHeight(const PrintTable& t, const QRect& m)
{
    return RowsHeight(t, m.top(), m.bottom());
}

}   // namespace

QStringList MappedFontFamilies(const QString& name, const QString& text)
{
    // Each print copy is followed by its installed font, which draws the code
    // points the copy leaves out (print_fonts.h), and where the text needs
    // it, before that, by the copy that draws the twins.
    QStringList families;
    for (const QString& installed : {PrintFonts::InstalledFamily(name), kSans}) {
        if (families.contains(installed))
            continue;
        const QString copy = PrintFonts::PrintFamily(installed);
        if (copy != installed) {
            families << copy;
            const QString twins = PrintFonts::TwinsFamily(installed, text);
            if (!twins.isEmpty())
                families << twins;
        }
        families << installed;
    }
    return families;
}

QString Unprintable(const PrintTable& table)
{
    if (table.RowCount() < 1 || table.ColumnCount() < 1 || table.TotalWidth() <= 0
        || RowsHeight(table, 1, table.RowCount()) <= 0)
        return QStringLiteral("没有可打印的内容！");
    return {};
}

PageLayout LayoutPages(const PrintTable& table, const QSizeF& printable, const QList<double>& rowHeights)
{
    const auto height = [&](int r) { return rowHeights.isEmpty() ? double(table.RowHeight(r)) : rowHeights.value(r); };
    const auto rowsHeight = [&](int first, int last) {
        double h = 0;
        for (int r = first; r <= last; ++r)
            h += height(r);
        return h;
    };
    PageLayout layout;
    const int rows = table.RowCount();
    const qint64 width = table.TotalWidth();
    if (rows < 1 || width <= 0 || printable.width() <= 0 || printable.height() <= 0)
        return layout;
    double scale = printable.width() / double(width);
    const int block = table.ReadPrintSettings().Slot(PrintSettings::kRowsPerPage);
    if (block > 0) {
        double tallest = 0;
        for (int first = 1; first <= rows; first += block) {
            const int last = std::min(first + block - 1, rows);
            layout.pages.append({first, last});
            tallest = std::max(tallest, rowsHeight(first, last));
        }
        if (tallest > 0 && tallest * scale > printable.height())
            scale = printable.height() / tallest;
    } else {
        int first = 1;
        double used = 0;
        for (int r = 1; r <= rows; ++r) {
            const double h = height(r) * scale;
            if (r > first && used + h > printable.height()) {
                layout.pages.append({first, r - 1});
                first = r;
                used = 0;
            }
            used += h;
        }
        layout.pages.append({first, rows});
    }
    layout.scale = scale;
    layout.offsetX = std::max(0.0, (printable.width() - width * scale) / 2);
    return layout;
}

QList<double> ColumnWidthsOnPage(const PrintTable& t, double scale, QPaintDevice* device)
{
    const int cols = t.ColumnCount();
    const int floorPx = CellText::FloorPixels(device->logicalDpiY());
    const double pad = t.CellPadding() * scale;
    QList<double> width(cols + 1, 0.0);
    for (int c = 1; c <= cols; ++c)
        width[c] = t.ColumnWidth(c) * scale;

    // Per column: the width its texts need to show whole at the floor size
    // (0 while what it has suffices); the widths in which its wrapped or
    // shrunk texts would stand on one line at the floor size and at their
    // own size; what its widest text takes on one line at its own size and
    // (about) at the floor size.
    QList<double> need(cols + 1, 0.0), oneLineFloor(cols + 1, 0.0), oneLineOwn(cols + 1, 0.0),
        ownWidest(cols + 1, 0.0), floorWidest(cols + 1, 0.0);
    QHash<QString, double> narrowest;
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    for (int r = 1; r <= t.RowCount(); ++r) {
        if (t.RowHeight(r) <= 0)
            continue;
        for (int c = 1; c <= cols; ++c) {
            const QRect m = t.MergeAt(r, c);
            const PrintTable::Cell& cell = t.CellAt(r, c);
            // Titles merged across columns belong to no column.
            if (width[c] <= 0 || m.width() != 1 || m.top() != r || cell.text.trimmed().isEmpty())
                continue;
            const double height = MergedHeight(t, m) * scale;
            const QFont font = CellFont(cell, scale);
            const int own = font.pixelSize();
            const int floor = std::min(floorPx, own);
            const QFontMetricsF metrics(font, device);
            const QStringList lines = cell.text.split(breaks);
            double widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            ownWidest[c] = std::max(ownWidest[c], widest + 2 * pad);
            // Sizes do not scale widths exactly: a little to spare.
            floorWidest[c] = std::max(floorWidest[c], widest * floor / own * 1.02 + 2 * pad);

            const double inner = width[c] - 2 * Pad(t, width[c], scale);
            const CellText::Fit fit = CellText::FitText(cell.text, font, device, inner, height, floorPx);
            if (fit.pixelSize >= own)
                continue;
            if (CellText::LinesHeight(int(lines.size()), own) <= height)
                oneLineOwn[c] = std::max(oneLineOwn[c], widest + 2 * pad + 1);
            if ((fit.wrapped || fit.pixelSize < floor) && CellText::LinesHeight(int(lines.size()), floor) <= height)
                oneLineFloor[c] = std::max(oneLineFloor[c],
                                           CellText::OneLineWidth(cell.text, font, floor, device) + 2 * pad + 1);
            if (fit.whole && fit.pixelSize >= floor)
                continue;
            const QString key = cell.text + QLatin1Char('\x1f') + font.key() + QLatin1Char('\x1f')
                                + QString::number(height);
            auto it = narrowest.find(key);
            if (it == narrowest.end())
                it = narrowest.insert(key, CellText::NarrowestWidth(cell.text, font, device, height, floorPx));
            need[c] = std::max(need[c], *it + 2 * pad + 1);
        }
    }

    // Room the other columns can give: first what they leave empty at their
    // texts' own size, then what they would leave empty at the floor size.
    QList<double> spare(cols + 1, 0.0), spareAtFloor(cols + 1, 0.0);
    double spareSum = 0, spareAtFloorSum = 0, deficit = 0;
    for (int c = 1; c <= cols; ++c) {
        if (need[c] > width[c]) {
            deficit += need[c] - width[c];
        } else if (width[c] > 0 && oneLineOwn[c] <= 0) {
            spare[c] = std::max(0.0, width[c] - ownWidest[c]);
            spareAtFloor[c] = std::max(0.0, width[c] - std::max(floorWidest[c], need[c]) - spare[c]);
            spareSum += spare[c];
            spareAtFloorSum += spareAtFloor[c];
        }
    }
    const double given = std::min(deficit, spareSum + spareAtFloorSum);
    double fromSpare = std::min(given, spareSum);
    const double fromFloor = given - fromSpare;
    for (int c = 1; c <= cols; ++c)
        if (need[c] > width[c])
            width[c] += (need[c] - width[c]) * given / deficit;

    // What is left of the empty room then puts wrapped texts back on one
    // line at the floor size, then shrunk texts back to their own size, the
    // columns that want least first.
    for (const QList<double>* target : {&oneLineFloor, &oneLineOwn}) {
        QList<int> wanting;
        for (int c = 1; c <= cols; ++c)
            if ((*target)[c] > width[c] && width[c] > 0)
                wanting << c;
        std::sort(wanting.begin(), wanting.end(),
                  [&](int a, int b) { return (*target)[a] - width[a] < (*target)[b] - width[b]; });
        for (int c : wanting) {
            const double more = (*target)[c] - width[c];
            if (fromSpare + more > spareSum)
                break;
            fromSpare += more;
            width[c] = (*target)[c];
        }
    }

    for (int c = 1; c <= cols; ++c)
        width[c] -= (spareSum > 0 ? spare[c] * fromSpare / spareSum : 0)
                    + (spareAtFloorSum > 0 ? spareAtFloor[c] * fromFloor / spareAtFloorSum : 0);
    return width;
}

QList<double> RowHeightsOnPage(const PrintTable& t, const QList<double>& widths, double scale,
                               QPaintDevice* device)
{
    const int floorPx = CellText::FloorPixels(device->logicalDpiY());
    QList<double> heights(t.RowCount() + 1, 0.0);
    for (int r = 1; r <= t.RowCount(); ++r) {
        heights[r] = t.RowHeight(r);
        if (heights[r] <= 0 || scale <= 0)
            continue;
        for (int c = 1; c <= t.ColumnCount(); ++c) {
            const QRect m = t.MergeAt(r, c);
            const PrintTable::Cell& cell = t.CellAt(r, c);
            if (c != m.left() || m.top() != r || m.height() != 1 || cell.text.trimmed().isEmpty())
                continue;
            double box = 0;
            for (int k = m.left(); k <= m.right(); ++k)
                box += widths.value(k);
            const double inner = box - 2 * Pad(t, box, scale);
            if (inner <= 0)
                continue;
            const QFont font = CellFont(cell, scale);
            const int floor = std::min(floorPx, font.pixelSize());
            const CellText::Fit fit = CellText::FitText(cell.text, font, device, inner, heights[r] * scale, floorPx);
            if (fit.whole && fit.pixelSize >= floor)
                continue;
            heights[r] = std::max(heights[r], CellText::WrappedHeight(cell.text, font, floor, device, inner) / scale + 1);
        }
    }
    return heights;
}

QPageLayout PrintPageLayout(const PrintSettings& s)
{
    const auto mm = [&](int slot) { return std::max(0, s.Slot(slot)) / 10.0; };
    const QPageLayout::Orientation orientation =
        s.Slot(PrintSettings::kOrientation) == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(mm(PrintSettings::kMarginLeft), mm(PrintSettings::kMarginTop),
                                 mm(PrintSettings::kMarginRight), mm(PrintSettings::kMarginBottom)),
                       QPageLayout::Millimeter);
}

void ConfigurePrinter(QPrinter& printer, const PrintSettings& s)
{
    printer.setFullPage(false);
    printer.setPageLayout(PrintPageLayout(s));
}

namespace {

// Paints the table onto a paged device whose printable area is `page`
// (device pixels) at `resolution` dots per inch.
void RenderPages(const PrintTable& t, QPagedPaintDevice* device, const QSizeF& page, int resolution)
{
    PageLayout layout = LayoutPages(t, page);
    if (layout.pages.isEmpty())
        return;
    const double s = layout.scale;
    const QList<double> widths = ColumnWidthsOnPage(t, s, device);
    // Pages that break by height make room for a text too long for its row.
    QList<double> heights;
    if (t.ReadPrintSettings().Slot(PrintSettings::kRowsPerPage) <= 0) {
        heights = RowHeightsOnPage(t, widths, s, device);
        layout = LayoutPages(t, page, heights);
    }
    const auto rowHeight = [&](int r) { return heights.isEmpty() ? double(t.RowHeight(r)) : heights.value(r); };
    QPainter p(device);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Column edges in device pixels: x[c] is the left edge of column c.
    const int cols = t.ColumnCount();
    const int floorPx = CellText::FloorPixels(device->logicalDpiY());
    QList<double> x(cols + 2, layout.offsetX);
    for (int c = 1; c <= cols; ++c)
        x[c + 1] = x[c] + widths[c];

    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, resolution * 0.2 / 25.4));
    pen.setCapStyle(Qt::SquareCap);

    bool firstPage = true;
    for (const auto& [first, last] : layout.pages) {
        if (!firstPage)
            device->newPage();
        firstPage = false;
        QList<double> y(last - first + 2, 0.0);   // y[r - first] top of row r
        for (int r = first; r <= last; ++r)
            y[r - first + 1] = y[r - first] + rowHeight(r) * s;
        const auto rowTop = [&](int r) { return y[r - first]; };

        // Texts: each merged block once per page, from its top-left cell.
        p.setPen(Qt::black);
        for (int r = first; r <= last; ++r) {
            for (int c = 1; c <= cols; ++c) {
                const QRect m = t.MergeAt(r, c);
                if (c != m.left() || r != std::max(m.top(), first))
                    continue;
                const int bottom = std::min(m.bottom(), last);
                const QRectF box(QPointF(x[m.left()], rowTop(r)), QPointF(x[m.right() + 1], rowTop(bottom + 1)));
                DrawCellText(p, t.CellAt(m.top(), m.left()), box, s, floorPx, Pad(t, box.width(), s));
            }
        }

        // Lines: a side is drawn when either neighbouring cell on the page
        // asks for it, except inside a merged block. A row on another page
        // draws nothing here: the bottom of the last pass of one page is no
        // line over an empty place at the top of the next.
        p.setPen(pen);
        const auto sameMerge = [&](int r1, int c1, int r2, int c2) {
            const QRect m = t.MergeAt(r1, c1);
            return m.width() * m.height() > 1 && m.contains(c2, r2);
        };
        for (int r = first; r <= last + 1; ++r) {           // line above row r
            for (int c = 1; c <= cols; ++c) {
                const bool above = r - 1 >= first && t.CellAt(r - 1, c).sides.bottom;
                const bool below = r <= last && t.CellAt(r, c).sides.top;
                if (!(above || below) || (r - 1 >= 1 && r <= t.RowCount() && sameMerge(r - 1, c, r, c)))
                    continue;
                if (x[c + 1] - x[c] <= 0)
                    continue;
                p.drawLine(QPointF(x[c], rowTop(r)), QPointF(x[c + 1], rowTop(r)));
            }
        }
        for (int r = first; r <= last; ++r) {
            if (rowHeight(r) <= 0)
                continue;
            for (int c = 1; c <= cols + 1; ++c) {            // line left of column c
                const bool left = c - 1 >= 1 && t.CellAt(r, c - 1).sides.right;
                const bool right = c <= cols && t.CellAt(r, c).sides.left;
                if (!(left || right) || (c - 1 >= 1 && c <= cols && sameMerge(r, c - 1, r, c)))
                    continue;
                p.drawLine(QPointF(x[c], rowTop(r)), QPointF(x[c], rowTop(r + 1)));
            }
        }
    }
    p.end();
}

}   // namespace

void Render(const PrintTable& table, QPrinter* printer)
{
    RenderPages(table, printer, printer->pageRect(QPrinter::DevicePixel).size(), printer->resolution());
}

void Render(const PrintTable& table, QPdfWriter* writer)
{
    RenderPages(table, writer, writer->pageLayout().paintRectPixels(writer->resolution()).size(),
                writer->resolution());
}

namespace {

// Paints onto a PDF writer on `device`; false when nothing reached it.
bool PaintPdf(QIODevice* device, const QString& documentName, const QPageLayout& layout,
              const std::function<bool(QPdfWriter&)>& paint)
{
    const qint64 start = device->pos();
    bool painted = false;
    {
        // The writer finishes the file as it ends.
        QPdfWriter writer(device);
        writer.setTitle(documentName);
        writer.setCreator(QStringLiteral("Orvanta"));
        writer.setPageLayout(layout);
        painted = paint(writer);
    }
    auto* file = qobject_cast<QFileDevice*>(device);
    return painted && device->pos() > start && (!file || (file->flush() && file->error() == QFileDevice::NoError));
}

// The text without its last whole character: a character outside the basic
// plane (two UTF-16 units) or a letter with its accents goes as one.
QString WithoutLastCharacter(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype at = finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, at));
}

qsizetype Utf8Bytes(const QString& text) { return text.toUtf8().size(); }

// The length of the event's code a part of a name begins with: up to its
// first "." or "、" (codes are at most 20 characters); 0 when it has none.
qsizetype CodeLength(const QString& part)
{
    static const QRegularExpression code(QStringLiteral("^[^.、]{1,20}[.、]"));
    const QRegularExpressionMatch m = code.match(part);
    return m.hasMatch() ? m.capturedLength() : 0;
}

// What a part keeps while the long parts are shortened: its code and the
// first characters after it, so that the short parts (a list's kind,
// "无名次") are never cut and a long name keeps its beginning.
constexpr qsizetype kKeptCharacters = 8;

// The name cut to `bytes` bytes of UTF-8 (see FileName).
QString FittedName(const QString& name, qsizetype bytes)
{
    if (Utf8Bytes(name) <= bytes)
        return name;
    QStringList parts = name.split(QLatin1Char('_'));
    const auto total = [&] { return Utf8Bytes(parts.join(QLatin1Char('_'))); };
    // The longest part beyond what it keeps loses its last character, again
    // and again.
    for (qsizetype over = total() - bytes; over > 0;) {
        int longest = -1;
        qsizetype most = 0;
        for (int i = 0; i < parts.size(); ++i) {
            const qsizetype spare = Utf8Bytes(parts[i]) - Utf8Bytes(parts[i].left(CodeLength(parts[i]) + kKeptCharacters));
            if (spare > most) {
                most = spare;
                longest = i;
            }
        }
        if (longest < 0)
            break;
        const QString shorter = WithoutLastCharacter(parts[longest]);
        over -= Utf8Bytes(parts[longest]) - Utf8Bytes(shorter);
        parts[longest] = shorter;
    }
    // A name of many short parts (a name with many "/"): the parts between
    // the first and the last go, from the end, down to their codes.
    for (qsizetype i = parts.size() - 2; i >= 1 && total() > bytes; --i) {
        const qsizetype code = CodeLength(parts[i]);
        while (parts[i].size() > code && total() > bytes)
            parts[i] = WithoutLastCharacter(parts[i]);
        if (parts[i].isEmpty())
            parts.removeAt(i);
    }
    QString fitted = parts.join(QLatin1Char('_'));
    while (Utf8Bytes(fitted) > bytes)
        fitted = WithoutLastCharacter(fitted);
    return fitted;
}

}   // namespace

bool WritePdf(const PrintTable& table, QIODevice* device, const QString& documentName)
{
    return PaintPdf(device, documentName, PrintPageLayout(table.ReadPrintSettings()), [&](QPdfWriter& writer) {
        Render(table, &writer);
        return true;
    });
}

bool WritePdf(const PrintTable& table, const QString& path, const QString& documentName)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && WritePdf(table, &file, documentName);
}

QString FileName(const QString& documentName, int reserved)
{
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x{0}-\\x{1f}\\x{7f}]+"));
    QString name = documentName;
    return FittedName(name.replace(unfit, QStringLiteral("_")), std::max(0, kFileNameBytes - reserved));
}

bool CreateUniquePdf(const QString& folder, const QString& documentName, QFile* file)
{
    const QString stamp = QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QDir dir(folder);
    for (int n = 1; n <= 1000; ++n) {
        const QString suffix = stamp + (n > 1 ? QStringLiteral("_%1").arg(n) : QString()) + QStringLiteral(".pdf");
        QString base = FileName(documentName, int(Utf8Bytes(suffix)));
        if (base.isEmpty())
            base = QStringLiteral("打印");
        file->setFileName(dir.filePath(base + suffix));
        // Created here or not at all (O_CREAT | O_EXCL): a link in its
        // place, followed by an ordinary open, could lead anywhere.
        if (file->open(QIODevice::NewOnly))
            return true;
        const QFileInfo taken(file->fileName());
        if (!taken.exists() && !taken.isSymLink())
            return false;
    }
    return false;
}

QString JobName(const QString& documentName)
{
    static const QRegularExpression suffix(QStringLiteral("\\.\\S"));
    // The dialog's ".pdf" takes the place of what follows the last dot, or
    // of the one added here.
    const QString name = FileName(documentName, 4);
    return name.contains(suffix) ? name + QStringLiteral(".pdf") : name;
}

QString PdfFolder() { return qEnvironmentVariable("ORVANTA_PRINT_PDF"); }

bool PrintToPdfFolder(const QString& folder, const QString& documentName, const QPageLayout& layout,
                      const std::function<bool(QPdfWriter&)>& paint, QString* pdfPath)
{
    if (pdfPath)
        pdfPath->clear();
    QDir().mkpath(folder);
    QFile file;
    const bool created = CreateUniquePdf(folder, documentName, &file);
    if (!created || !PaintPdf(&file, documentName, layout, paint)) {
        if (created)
            file.remove();
        Dialogs::Message(QStringLiteral("无法写入文件：") + file.fileName(), Dialogs::Icon::Warning);
        return false;
    }
    file.close();
    if (pdfPath)
        *pdfPath = file.fileName();
    return true;
}

}   // namespace PrintOutput

bool PrintTable::Print(const QString& documentName, QString* pdfPath) const
{
    if (pdfPath)
        pdfPath->clear();
    const QString why = PrintOutput::Unprintable(*this);
    if (!why.isEmpty()) {
        Dialogs::Message(why, Dialogs::Icon::Warning);
        return false;
    }
    if (const QString folder = PrintOutput::PdfFolder(); !folder.isEmpty())
        return PrintOutput::PrintToPdfFolder(folder, documentName, PrintOutput::PrintPageLayout(ReadPrintSettings()),
                                             [this](QPdfWriter& writer) {
                                                 PrintOutput::Render(*this, &writer);
                                                 return true;
                                             },
                                             pdfPath);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintOutput::JobName(documentName));
    PrintOutput::ConfigurePrinter(printer, ReadPrintSettings());
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(documentName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* p) { PrintOutput::Render(*this, p); });
    preview.resize(1000, 760);
    preview.exec();
    return true;
}

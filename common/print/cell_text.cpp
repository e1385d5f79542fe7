#include "common/print/cell_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace CellText {

namespace {

// Lines are set this many ems apart: closer than the CJK fonts' own line
// spacing (1.45 em), which would leave a two-line heading no room in a row
// made for one line and a half.
constexpr double kLineStep = 1.2;
// The CJK fonts' ideographs reach this far above the baseline (in ems); a
// line is centred in its step by them.
constexpr double kIdeographAscent = 0.88;
constexpr double kEpsilon = 0.01;

double Step(int pixelSize) { return kLineStep * pixelSize; }

QFont Sized(const QFont& font, int pixelSize)
{
    QFont f = font;
    f.setPixelSize(std::max(1, pixelSize));
    return f;
}

int OwnPixelSize(const QFont& font, QPaintDevice* device)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    return std::max(1, int(std::lround(font.pointSizeF() * dpi / 72.0)));
}

// The text with its own line breaks as QTextLayout wants them.
QString LayoutString(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

struct Lines {
    int count = 0;
    double widest = 0;
};

// Lays the text out in lines `width` wide: wrapped where a line may break
// (between ideographs, at blanks; never inside a number or a Latin word),
// or only at its own line breaks.
Lines LayOut(QTextLayout& layout, double width, bool wrap, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    Lines out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        ++out.count;
        out.widest = std::max(out.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return out;
}

Lines Measure(const QString& text, const QFont& font, int pixelSize, QPaintDevice* device, double width, bool wrap)
{
    QTextLayout layout(LayoutString(text), Sized(font, pixelSize), device);
    return LayOut(layout, width, wrap);
}

bool Fits(const Lines& lines, int pixelSize, double width, double height)
{
    return lines.widest <= width + kEpsilon && lines.count * Step(pixelSize) <= height + kEpsilon;
}

bool FitsWrapped(const QString& text, const QFont& font, int pixelSize, QPaintDevice* device, double width,
                 double height, int* lineCount = nullptr)
{
    const Lines lines = Measure(text, font, pixelSize, device, width, true);
    if (lineCount)
        *lineCount = lines.count;
    return Fits(lines, pixelSize, width, height);
}

// Halves the way between a value that fits and one that does not until
// they are no more than `step` apart; returns the last value that fits.
template <typename T, typename Fits>
T Bisect(T fits, T failsAt, T step, Fits test)
{
    while (std::abs(failsAt - fits) > step) {
        const T mid = (fits + failsAt) / 2;
        (test(mid) ? fits : failsAt) = mid;
    }
    return fits;
}

// The largest size in [low, high] at which the wrapped text fits, or 0.
int LargestWrapped(const QString& text, const QFont& font, int low, int high, QPaintDevice* device, double width,
                   double height)
{
    const auto fitsAt = [&](int size) { return FitsWrapped(text, font, size, device, width, height); };
    if (low > high || !fitsAt(low))
        return 0;
    return fitsAt(high) ? high : Bisect(low, high, 1, fitsAt);
}

}   // namespace

int FloorPixels(double dpi)
{
    return int(std::ceil(kFloorPoints * dpi / 72.0 - 1e-9));
}

double LinesHeight(int lines, int pixelSize)
{
    return lines * Step(pixelSize);
}

double WrappedHeight(const QString& text, const QFont& font, int pixelSize, QPaintDevice* device, double width)
{
    return LinesHeight(Measure(text, font, pixelSize, device, width, true).count, pixelSize);
}

double OneLineWidth(const QString& text, const QFont& font, int pixelSize, QPaintDevice* device)
{
    return Measure(text, font, pixelSize, device, 1e7, false).widest;
}

Fit FitText(const QString& text, const QFont& font, QPaintDevice* device, double width, double height, int floorPx)
{
    const int own = OwnPixelSize(font, device);
    const int floor = std::min(floorPx, own);
    const QStringList paragraphs = LayoutString(text).split(QChar::LineSeparator);
    const int ownLines = int(paragraphs.size());

    // On one line at its own size: measured by the glyphs' advances, the
    // common case of a text that fits at once.
    const QFontMetricsF metrics(Sized(font, own), device);
    double widest = 0;
    for (const QString& p : paragraphs)
        widest = std::max(widest, metrics.horizontalAdvance(p));
    if (widest <= width + kEpsilon && ownLines * Step(own) <= height + kEpsilon)
        return {own, false, ownLines, true};

    // On one line a little smaller, as long as that is not below the floor.
    const double ratio = std::min(widest > 0 ? width / widest : 1.0, height / (ownLines * Step(own)));
    for (int size = std::min(own, int(own * ratio)); size >= floor && size > 0;) {
        if (Fits(Measure(text, font, size, device, width, false), size, width, height))
            return {size, false, ownLines, true};
        if (size == floor)
            break;
        size = std::max(floor, std::min(size - 1, int(size * 0.98)));
    }

    // Wrapped onto lines of the box's width, at the largest size from the
    // floor up; failing that, smaller (down to a quarter) rather than cut off.
    int size = LargestWrapped(text, font, floor, own, device, width, height);
    if (!size)
        size = LargestWrapped(text, font, std::max(1, own / 4), floor - 1, device, width, height);
    if (size) {
        Fit fit{size, true, 0, true};
        FitsWrapped(text, font, size, device, width, height, &fit.lines);
        fit.wrapped = fit.lines > ownLines;
        return fit;
    }
    return {std::max({1, own / 4, int(own * ratio)}), false, ownLines, false};
}

double NarrowestWidth(const QString& text, const QFont& font, QPaintDevice* device, double height, int floorPx)
{
    const int floor = std::min(floorPx, OwnPixelSize(font, device));
    const Lines single = Measure(text, font, floor, device, 1e7, false);
    const double wide = single.widest;
    if (!Fits(single, floor, wide, height))
        return wide;   // the box is too low even for its own lines
    // The widest piece that cannot be broken is the least any width can be.
    const double narrow = Measure(text, font, floor, device, 1, true).widest;
    const auto fitsIn = [&](double width) { return FitsWrapped(text, font, floor, device, width, height); };
    return fitsIn(narrow) ? narrow : Bisect(wide, narrow, 0.5, fitsIn);
}

void Draw(QPainter& painter, const QString& text, const QFont& font, const Fit& fit, const QRectF& box,
          Qt::Alignment alignment)
{
    if (fit.pixelSize <= 0)
        return;
    const QFont sized = Sized(font, fit.pixelSize);
    QTextLayout layout(LayoutString(text), sized, painter.device());
    const Lines lines = LayOut(layout, box.width(), fit.wrapped, alignment);
    const double step = Step(fit.pixelSize);
    const double block = lines.count * step;
    double top = box.top() + (box.height() - block) / 2;
    if (alignment & Qt::AlignTop)
        top = box.top();
    else if (alignment & Qt::AlignBottom)
        top = box.bottom() - block;
    const double lead = (step - fit.pixelSize) / 2 + kIdeographAscent * fit.pixelSize;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(0, top - box.top() + i * step + lead - line.ascent()));
    }
    layout.draw(&painter, box.topLeft());
}

}

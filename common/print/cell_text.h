#pragma once
// How a printed cell's text goes into its box so that it can be read: on one
// line at its own size when it fits; else on one line a little smaller, but
// never below the floor size (8 pt); else wrapped onto as many lines as the
// box is high, at the largest size from the floor up. Only a text that does
// not fit even wrapped at the floor is drawn smaller (whole rather than cut).
// The renderer widens a column whose texts do not fit at the floor before it
// comes to that (print_output.cpp).

#include <QFont>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

namespace CellText {

// The smallest size a text is shrunk to before it wraps, in points.
constexpr double kFloorPoints = 8.0;

// The floor size in pixels of a device of `dpi` dots per inch (rounded up).
int FloorPixels(double dpi);

// The height that `lines` lines of a text `pixelSize` large take.
double LinesHeight(int lines, int pixelSize);

// The height the text takes wrapped onto lines `width` wide at `pixelSize`.
double WrappedHeight(const QString& text, const QFont& font, int pixelSize, QPaintDevice* device, double width);

// The width of the text's widest line (its own line breaks only) at `pixelSize`.
double OneLineWidth(const QString& text, const QFont& font, int pixelSize, QPaintDevice* device);

struct Fit {
    int pixelSize = 0;     // the size the text is drawn at
    bool wrapped = false;  // broken onto lines of the box's width
    int lines = 0;         // lines drawn
    bool whole = false;    // the whole text shows inside the box
};

// Fits `text` (explicit line breaks kept) in `font`, whose pixel size is the
// text's own size, into a box of `width` x `height` device pixels.
Fit FitText(const QString& text, const QFont& font, QPaintDevice* device, double width, double height, int floorPx);

// The narrowest width in which the text shows whole at the floor size or
// larger in a box `height` high (wrapped where needed).
double NarrowestWidth(const QString& text, const QFont& font, QPaintDevice* device, double height, int floorPx);

// Draws the text as `fit` says, aligned in `box` (Qt alignment flags).
void Draw(QPainter& painter, const QString& text, const QFont& font, const Fit& fit, const QRectF& box,
          Qt::Alignment alignment);

}

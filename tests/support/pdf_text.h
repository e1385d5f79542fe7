#pragma once
// Reading printed PDFs back in tests with poppler's command-line tools.

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace PdfText {

// Output of a tool, "" when it cannot run.
inline QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Number of pages (pdfinfo), -1 when unreadable.
inline int PageCount(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Text of one page (1-based), or of the whole file with page 0.
inline QString PageText(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), args);
}

// The names of the fonts the file embeds (pdffonts).
inline QStringList FontNames(const QString& pdf)
{
    QStringList names;
    const QStringList lines = Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i)   // after the heading and its rule
        if (!lines[i].trimmed().isEmpty())
            names << lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return names;
}

// One page (1-based) drawn at `dpi` pixels per inch (pdftoppm); a null
// image when it cannot be drawn.
inline QImage PageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                     QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Page size in points as "w x h" (pdfinfo), e.g. "595.276 x 841.89".
inline QString PageSize(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+)"))
                                          .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1) : QString();
}

// One word of a page as pdftotext -bbox finds it: its text and its box in
// points from the page's top left.
struct Word {
    QString text;
    QRectF box;
    // The font size in points: pdftotext's box spans the font's ascent and
    // descent, 1.437 em in the prints' default font (Noto Serif CJK SC, the
    // headings' font; the sans font's 1.448 em reads 0.8 % large).
    double Points() const { return box.height() / 1.437; }
};

// The words of one page (1-based) in pdftotext's reading order.
inline QList<Word> Words(const QString& pdf, int page)
{
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                           QString::number(page), QStringLiteral("-l"),
                                                           QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The cells of one table row on a page: the words whose middle lies between
// `top` and `bottom` (points), grouped by the columns they share (words that
// overlap across), each group read top to bottom, the groups left to right.
// A heading wrapped onto two lines reads as one text.
struct RowCell {
    QString text;
    QList<Word> words;
};
inline QList<RowCell> RowCells(QList<Word> words, double top, double bottom)
{
    words.removeIf([&](const Word& w) { return w.box.center().y() < top || w.box.center().y() > bottom; });
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    QList<RowCell> cells;
    double right = -1;
    for (const Word& w : words) {
        if (cells.isEmpty() || w.box.left() > right) {
            cells.append(RowCell{});
            right = w.box.right();
        }
        cells.last().words.append(w);
        right = std::max(right, w.box.right());
    }
    for (RowCell& cell : cells) {
        std::sort(cell.words.begin(), cell.words.end(), [](const Word& a, const Word& b) {
            return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        for (const Word& w : cell.words)
            cell.text += w.text;
    }
    return cells;
}

}

#pragma once
// Reading printed PDFs back in tests with poppler's command-line tools.

#include <QFont>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

// The CJK fonts draw some ideographs and their radical forms (十 and ⼗, 飞 and
// ⻜) with one glyph, and the PDF names that glyph by the radical. Maps each
// radical back to the ideograph that the print fonts draw with the same glyph.
inline QString UnifyRadicals(const QString& text)
{
    static const QHash<QChar, QChar> back = [] {
        QHash<QChar, QChar> map;
        QString radicals, ideographs;
        for (char16_t c = 0x2E80; c <= 0x2FDF; ++c)
            radicals += QChar(c);
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(c);
        for (const char* family : {"Noto Sans CJK SC", "Noto Serif CJK SC"}) {
            const QRawFont raw = QRawFont::fromFont(QFont(QString::fromLatin1(family)));
            const QList<quint32> rg = raw.glyphIndexesForString(radicals);
            const QList<quint32> ig = raw.glyphIndexesForString(ideographs);
            QHash<quint32, QChar> byGlyph;
            for (qsizetype i = 0; i < ig.size() && i < ideographs.size(); ++i)
                if (ig[i] != 0 && !byGlyph.contains(ig[i]))
                    byGlyph.insert(ig[i], ideographs[i]);
            for (qsizetype i = 0; i < rg.size() && i < radicals.size(); ++i)
                if (rg[i] != 0 && byGlyph.contains(rg[i]) && !map.contains(radicals[i]))
                    map.insert(radicals[i], byGlyph.value(rg[i]));
        }
        return map;
    }();
    QString out = text;
    for (QChar& ch : out)
        ch = back.value(ch, ch);
    return out;
}

// Text of one page (1-based), or of the whole file with page 0, radicals
// mapped back (UnifyRadicals).
inline QString PageText(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return UnifyRadicals(Run(QStringLiteral("pdftotext"), args));
}

// Page size in points as "w x h" (pdfinfo), e.g. "595.276 x 841.89".
inline QString PageSize(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+)"))
                                          .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1) : QString();
}

}

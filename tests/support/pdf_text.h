#pragma once
// Reading printed PDFs back in tests with poppler's command-line tools.

#include <QProcess>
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

// Text of one page (1-based), or of the whole file with page 0. The text is
// NFKC-normalised: the CJK fonts share one glyph between some ideographs and
// their Kangxi radicals (十 and ⼗), and the PDF may name the radical.
inline QString PageText(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), args).normalized(QString::NormalizationForm_KC);
}

// Page size in points as "w x h" (pdfinfo), e.g. "595.276 x 841.89".
inline QString PageSize(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+)"))
                                          .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1) : QString();
}

}

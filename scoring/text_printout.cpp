#include "scoring/text_printout.h"

#include "common/ui/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

void RenderTextLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                     const QFont& font)
{
    // The font's size is in points of the printed page, whatever the device's resolution.
    painter.setFont(QFont(font, &device));
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = metrics.lineSpacing();
    const QRect page = painter.viewport();
    int y = 0;
    for (const QString& line : lines) {
        if (y + lineHeight > page.height() && y > 0) {
            device.newPage();
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

namespace {
QString uniquePdfPath(const QString& folder, const QString& documentName)
{
    const QString stem = documentName + QLatin1Char('-')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stem + QStringLiteral("-%1.pdf").arg(n));
    return path;
}

void render(QPrinter* printer, const QStringList& lines, const QFont& font)
{
    QPainter painter(printer);
    RenderTextLines(painter, *printer, lines, font);
}
}

bool PrintTextLines(const QStringList& lines, const QFont& font, const QString& documentName,
                    QString* pdfPath)
{
    if (pdfPath)
        pdfPath->clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    const QString folder = qEnvironmentVariable("ORVANTA_PRINT_PDF");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString path = uniquePdfPath(folder, documentName);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QPainter painter;
        if (!painter.begin(&printer)) {
            Dialogs::Message(QStringLiteral("无法写入文件：") + path, Dialogs::Icon::Warning);
            return false;
        }
        RenderTextLines(painter, printer, lines, font);
        painter.end();
        if (pdfPath)
            *pdfPath = path;
        return true;
    }
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(documentName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { render(p, lines, font); });
    preview.resize(800, 700);
    preview.exec();
    return true;
}

/*
 * Lays plain text lines onto pages in one font. When PrintOutput names a PDF folder, the lines are
 * written straight to a PDF there; otherwise a print preview opens and repaints on request.
 * RenderTextLines is the drawing step both targets share, and PrintTextLines picks the target
 * after setting up the page with the own-page margins.
 */
#include "scoring/text_printout.h"

#include "common/print/print_output.h"
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QPdfWriter>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

void RenderTextLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                     const QFont& font)
{
    // The font's size is in points of the printed page, whatever the device's
    // resolution; the print fonts stand in for the named one, and without
    // shaping the digits beside Chinese text stay readable in the PDF's text.
    QFont printed(font, &device);
    // The families are chosen from the font's family and from all the text at once, so every
    // character of every line is taken into account.
    printed.setFamilies(PrintOutput::MappedFontFamilies(font.family(), lines.join(QString())));
    printed.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(printed);
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = metrics.lineSpacing();
    // The viewport's height is in device units, the same units as the line spacing measured
    // against the device.
    const QRect page = painter.viewport();
    int y = 0;
    for (const QString& line : lines) {
        // A line that would cross the bottom starts a new page unless y is still 0. A first line
        // taller than the page therefore stays on the current page instead of leaving a blank one
        // before it.
        if (y + lineHeight > page.height() && y > 0) {
            device.newPage();
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

namespace {
// The preview calls this on each repaint; each call opens its own painter on the printer it is
// given.
void render(QPrinter* printer, const QStringList& lines, const QFont& font)
{
    QPainter painter(printer);
    RenderTextLines(painter, *printer, lines, font);
}
}

bool PrintTextLines(const QStringList& lines, const QFont& font, const QString& documentName,
                    QString* pdfPath)
{
    // Cleared first, so the preview path returns with an empty path.
    if (pdfPath)
        pdfPath->clear();
    // A4 with the margins of the other prints: the printer's own page starts
    // the text where printers cut.
    PrintSettings page;
    page.SetSlot(PrintSettings::kPaper, 2);
    for (int slot : {PrintSettings::kMarginLeft, PrintSettings::kMarginTop, PrintSettings::kMarginRight,
                     PrintSettings::kMarginBottom})
        page.SetSlot(slot, PrintSettings::kOwnPageMargin);
    if (const QString folder = PrintOutput::PdfFolder(); !folder.isEmpty())
        return PrintOutput::PrintToPdfFolder(folder, documentName, PrintOutput::PrintPageLayout(page),
                                             [&](QPdfWriter& writer) {
                                                 QPainter painter;
                                                 // A painter that cannot begin on the writer reports
                                                 // false instead of drawing.
                                                 if (!painter.begin(&writer))
                                                     return false;
                                                 RenderTextLines(painter, writer, lines, font);
                                                 return painter.end();
                                             },
                                             pdfPath);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintOutput::JobName(documentName));
    PrintOutput::ConfigurePrinter(printer, page);
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(documentName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { render(p, lines, font); });
    preview.resize(800, 700);
    preview.exec();
    // The preview path returns true whatever the user does in the dialog.
    return true;
}

#pragma once
// Prints plain text lines (the console's score printout) in one font. When
// the environment variable ORVANTA_PRINT_PDF names a folder the lines are
// written there as a PDF under a unique name; otherwise the print preview
// opens, from which the user prints or saves a PDF.

#include <QFont>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

// Returns whether something was printed; the PDF's path goes to *pdfPath
// (empty for the preview).
bool PrintTextLines(const QStringList& lines, const QFont& font, const QString& documentName,
                    QString* pdfPath = nullptr);
// Draws the lines top-down from the page's top left, starting a new page when
// a page is full.
void RenderTextLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                     const QFont& font);

/*
 * Holds one diagnostic line edit for every page in a QPointer, so writes are skipped when none is
 * set or it was destroyed.
 */
#include "common/ui/page.h"

#include <QLineEdit>
#include <QPointer>

namespace {
QPointer<QLineEdit> g_line;
}

void Page::SetDiagnosticLine(QLineEdit* line) { g_line = line; }

void Page::ShowStatementText(const QString& sql)
{
    if (g_line)
        g_line->setText(sql);
}

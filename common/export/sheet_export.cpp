/*
 * Fills a workbook made from a template row by row, saves it in one go, and maps an export's
 * outcome to its message. Open resets all state and must succeed before Insert or Close do
 * anything; Insert places values by heading into the first sheet; Close writes the file.
 */
#include "common/export/sheet_export.h"

#include "common/ui/dialogs.h"

bool SheetExport::Open(const QString& path, const WorkbookTemplate& blank)
{
    m_path = path;
    m_headings = blank.Headings();
    m_book = blank.ToWorkbook();
    m_inserted = 0;
    m_open = blank.IsValid() && Workbook::CanSaveAt(path);
    return m_open;
}

bool SheetExport::Insert(const QStringList& headings, const SheetRow& values)
{
    if (!m_open || headings.size() != values.size())
        return false;
    // The row is as wide as the template's headings. With headings 序号, 姓名 and 成绩, a call naming
    // only 姓名 sets index 1 alone.
    SheetRow row(m_headings.size());
    for (int i = 0; i < headings.size(); ++i) {
        const int column = int(m_headings.indexOf(headings[i]));
        if (column < 0)
            return false;
        row[column] = values[i];
    }
    if (!m_book.AppendRow(0, row))
        return false;
    ++m_inserted;
    return true;
}

ExportOutcome SheetExport::Close()
{
    // Saving a closed export and a failed save both give RowRefused.
    if (!m_open || !m_book.Save(m_path))
        return ExportOutcome::RowRefused;
    return ExportOutcome::Exported;
}

ExportOutcome SheetExport::Abandon()
{
    m_open = false;
    return ExportOutcome::RowRefused;
}

void ShowExportOutcome(ExportOutcome outcome, const QString& successText)
{
    switch (outcome) {
    case ExportOutcome::Exported:
        Dialogs::Message(successText, Dialogs::Icon::Information);
        break;
    case ExportOutcome::CannotOpen:
        Dialogs::Message(QStringLiteral("数据库连接失败！"), Dialogs::Icon::Critical);
        break;
    case ExportOutcome::QueryFailed:
    case ExportOutcome::RowRefused:
        Dialogs::Message(QStringLiteral("导出数据失败！"), Dialogs::Icon::Critical);
        break;
    case ExportOutcome::Cancelled:
        break;
    }
}

#pragma once
// The steps every export into a workbook takes, in this order:
//   1. the user picks the file (on the user-interface thread, see job_slot.h);
//   2. Open: the export's template is written to that file, replacing it;
//      failing: "数据库连接失败！";
//   3. the export's query runs (a failed query ends the export silently, the
//      template file stays);
//   4. Insert, once per record in the query's order: the values go under the
//      named headings of Sheet1; a heading the sheet lacks or a row past the
//      sheet's last refuses the row: "导出数据失败！", the rows before it stay;
//   5. Close: the file is written with all rows; then "恭喜您，导出成功！".
// The worker returns an ExportOutcome; the user-interface thread shows it
// with ShowExportOutcome.
//
//     SheetExport out;
//     if (!out.Open(path, WorkbookTemplate::Load("EntryListExportTemplate")))
//         return ExportOutcome::CannotOpen;
//     ... query ...
//     if (!out.Insert({"序号", "姓名"}, {SheetValue::Number(k), SheetValue::Text(name)}))
//         return out.Abandon();
//     return out.Close();

#include "common/export/workbook.h"
#include "common/export/workbook_template.h"

#include <QString>
#include <QStringList>

enum class ExportOutcome {
    Cancelled,     // the save dialog was cancelled: nothing written, no message
    Exported,      // every row is in the file
    CannotOpen,    // the file could not be written at all (or the worker had no database)
    QueryFailed,   // the export's query failed: the file holds the template only
    RowRefused,    // a row could not go into the sheet, or the file could not be written at the end
};

class SheetExport {
public:
    // Writes the template to `path`. False when the template is unknown or
    // the file cannot be written.
    bool Open(const QString& path, const WorkbookTemplate& blank);
    // Puts one row below the last: values[i] under headings[i]; headings the
    // row does not name stay empty. False (nothing added) for a heading that
    // is not in the sheet's first row, or when the sheet is full.
    bool Insert(const QStringList& headings, const SheetRow& values);
    // Writes the file with every row inserted: Exported, or RowRefused when
    // the file could not be written.
    ExportOutcome Close();
    // After a refused row: writes the rows inserted so far and gives RowRefused.
    ExportOutcome Abandon();

    int RowsInserted() const { return m_inserted; }
    QString Path() const { return m_path; }

private:
    QString m_path;
    QStringList m_headings;
    Workbook m_book;
    int m_inserted = 0;
    bool m_open = false;
};

// The message of an outcome on the user-interface thread: Exported shows
// `successText` (information icon), CannotOpen "数据库连接失败！" and
// RowRefused "导出数据失败！" (error icon); Cancelled and QueryFailed show nothing.
void ShowExportOutcome(ExportOutcome outcome,
                       const QString& successText = QStringLiteral("恭喜您，导出成功！"));

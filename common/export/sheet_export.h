#pragma once
// The steps every export into a workbook takes, in this order:
//   1. the user picks the file (on the user-interface thread, see job_slot.h);
//   2. Open: the export's template is made ready for that file; a file that
//      cannot be written there fails: "数据库连接失败！";
//   3. the export's query runs;
//   4. Insert, once per record in the query's order: the values go under the
//      named headings of Sheet1; a heading the sheet lacks or a row past the
//      sheet's last refuses the row;
//   5. Close: the workbook is written to a temporary file beside the chosen
//      one, which replaces the chosen file only once it is complete; then
//      "恭喜您，导出成功！".
// A failed query (the link to the server broke), a refused row or a file
// that cannot be written ends the export with "导出数据失败！" and leaves no
// file of it behind: a file of that name from before stays as it was.
// The worker returns an ExportOutcome; the user-interface thread shows it
// with ShowExportOutcome.
//
//     SheetExport out;
//     if (!out.Open(path, WorkbookTemplate::Load("EntryListExportTemplate")))
//         return ExportOutcome::CannotOpen;
//     ... query ...   (failed: return ExportOutcome::QueryFailed)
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
    QueryFailed,   // the export's query failed (a broken link): no file written
    RowRefused,    // a row could not go into the sheet, or the file could not be written at the end
};

class SheetExport {
public:
    // Takes the template for `path`. False when the template is unknown or
    // no file can be written there; nothing is written yet.
    bool Open(const QString& path, const WorkbookTemplate& blank);
    // Puts one row below the last: values[i] under headings[i]; headings the
    // row does not name stay empty. False (nothing added) for a heading that
    // is not in the sheet's first row, or when the sheet is full.
    bool Insert(const QStringList& headings, const SheetRow& values);
    // Writes the file with every row inserted: Exported, or RowRefused when
    // the file could not be written (then nothing of it is left).
    ExportOutcome Close();
    // After a refused row: writes nothing and gives RowRefused.
    ExportOutcome Abandon();

    int RowsInserted() const { return m_inserted; }

private:
    QString m_path;
    QStringList m_headings;
    Workbook m_book;
    int m_inserted = 0;
    bool m_open = false;
};

// The message of an outcome on the user-interface thread: Exported shows
// `successText` (information icon), CannotOpen "数据库连接失败！", QueryFailed
// and RowRefused "导出数据失败！" (error icon); Cancelled shows nothing.
void ShowExportOutcome(ExportOutcome outcome,
                       const QString& successText = QStringLiteral("恭喜您，导出成功！"));

#pragma once
// The entry list export (button 导出 of page 参赛报名): the account's athlete
// entries of the selected category, one sheet row per athlete and event, in
// the order of the event codes, written into EntryListExportTemplate.

#include "common/export/sheet_export.h"

#include <QString>

struct DbConn;
class JobContext;
class RegistrationPage;

struct EntriesExportInput {
    QString userName;       // CurrentUserName when the export started
    QString categoryCode;   // the category selected when the save dialog closed
    QString path;           // the chosen file
};

// The worker's part on its own connection `conn`: template, query, rows,
// file. Reports "已导出N条" through `job` when given.
ExportOutcome ExportEntriesWorker(DbConn* conn, const EntriesExportInput& input,
                                  JobContext* job = nullptr);

// Click of 按钮19: "请选择模型类别！" without a category; refused while the
// page's previous export still runs; otherwise the save dialog on this
// thread and then ExportEntriesWorker on the page's job slot. Returns at once.
void StartEntriesExport(const RegistrationPage& page);

/*
 * Writes the account's athlete entries of one category into a sheet file. StartEntriesExport
 * checks the page's selected category on the calling thread, then hands a work closure to the
 * page's job slot. ExportEntriesWorker runs that work on the job's own connection: it opens the
 * template, runs one joined query, and writes one numbered row per result row, reporting progress
 * every 500 rows.
 */
#include "registration/entries_export.h"

#include "common/db/db.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/export/export_job.h"
#include "common/groups/groups.h"
#include "common/ui/dialogs.h"
#include "registration/registration_page.h"

namespace {
// kColumns has one more heading than kFields has fields. The first heading, 序号, takes the running
// row number, and each field fills the next heading in order.
const QStringList kColumns = {"序号", "参赛编号", "姓名", "性别", "学校", "组别", "辅导教师",
                              "定点单位", "模型类别", "项目", "项目名称", "备注", "同组"};
const QStringList kFields = {"sfzh", "xsxm", "xb", "xx", "zb", "fdy",
                             "dddw", "mxlb", "mxxm", "xmsm", "xmpl", "tzbz"};
}

ExportOutcome ExportEntriesWorker(DbConn* conn, const EntriesExportInput& input, JobContext* job)
{
    if (!conn)
        return ExportOutcome::CannotOpen;
    SheetExport out;
    if (!out.Open(input.path, WorkbookTemplate::Load(QStringLiteral("EntryListExportTemplate"))))
        return ExportOutcome::CannotOpen;
    // The values are quoted on the worker's own connection, never the session's.
    // Joining the event table leaves out entries whose event no longer exists.
    DbRows r = DbSelect(conn, DbStatement(
        "SELECT sfzh, xsxm, xb, wlh_bmxxb.xx xx, wlh_xsbm.zb zb,wlh_xsbm.fdy,wlh_bmxxb.dddw, "
        "wlh_xsbm.lbdm mxlb, wlh_xsbm.mxxm mxxm, xmmc xmsm, wlh_xsbm.xmpl xmpl, wlh_xsbm.tzbz tzbz "
        "FROM wlh_xsbm, wlh_bmxxb, wlh_mxxm WHERE wlh_bmxxb.yhm = wlh_xsbm.yhm AND "
        "wlh_bmxxb.mxlb = wlh_xsbm.lbdm AND wlh_mxxm.lbdm = wlh_xsbm.lbdm AND "
        "wlh_xsbm.mxxm = wlh_mxxm.mxxm AND wlh_xsbm.yhm = ? and wlh_xsbm.lbdm=? order by wlh_xsbm.mxxm")
                                  .text(input.userName)
                                  .text(input.categoryCode));
    if (!r.ok())
        return ExportOutcome::QueryFailed;
    // k starts at 1, so the first row is numbered 1 and progress is reported at 500, 1000 and so
    // on.
    for (qint64 k = 1; r.next(); ++k) {
        SheetRow row{SheetValue::Number(double(k))};
        for (const QString& field : kFields) {
            const QString value = r.text(field);
            // The group field zb is stored as a code and written as the names GroupCodeNames gives
            // for it; every other field is written as read.
            row << SheetValue::Text(field == QLatin1String("zb") ? GroupCodeNames(value.toInt()) : value);
        }
        // A failed insert ends the export through Abandon, whose outcome is returned instead of
        // closing the file.
        if (!out.Insert(kColumns, row))
            return out.Abandon();
        if (job && k % 500 == 0)
            job->Report(QStringLiteral("已导出%1条").arg(k));
    }
    return out.Close();
}

void StartEntriesExport(const RegistrationPage& page)
{
    if (page.SelectedCategoryCode().isEmpty()) {
        Dialogs::Message(QStringLiteral("请选择模型类别！"));
        return;
    }
    StartSheetExport(JobSlots::Current()->Registration, [&page](const QString& path) {
        const EntriesExportInput input{Session::CurrentUserName, page.SelectedCategoryCode(), path};
        // The category is read again when the path is known; if it has become empty by then, an
        // empty ExportWork is returned.
        if (input.categoryCode.isEmpty())
            return ExportWork();
        // The closure holds input by value, so the worker never reads the page itself.
        return ExportWork([input](JobContext& job) { return ExportEntriesWorker(job.Db(), input, &job); });
    });
}

/*
 * Writes the four report workbooks, each from a named template into the chosen path through
 * SheetExport. Each worker opens the file, inserts one SheetRow per source row under fixed
 * headings, then closes it. A refused Insert abandons the file, and the worker returns what
 * Abandon gives. Three workers copy grid texts taken earlier; the student-entries worker reads its
 * rows from the database and numbers them itself.
 */
#include "reports/report_exports.h"

#include "common/db/db_rows.h"
#include "common/export/grid_sheet_export.h"
#include "common/export/job_slot.h"
#include "reports/report_widgets.h"

namespace {

// 序号 goes into the sheet as a number; a cell that does not read as one
// (typed over in the grid) is kept as its text rather than lost.
SheetValue RowNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? SheetValue::Number(value) : SheetValue::Text(text);
}

SheetRow Texts(const QStringList& cells, int from, int count)
{
    SheetRow row;
    // value() gives an empty string past a short list's end, so the row is always count cells
    // wide.
    for (int c = from; c < from + count; ++c)
        row << SheetValue::Text(cells.value(c));
    return row;
}

}   // namespace

ExportOutcome ExportSchoolEntriesWorker(const SchoolEntriesInput& input)
{
    static const QStringList headings = {
        "序号", "学校", "学校地址", "邮政编码", "联系电话", "模型类别", "组别", "预计人数",
        "参赛人数", "参赛人项", "定点单位", "领队姓名", "领队电话", "教练姓名", "教练电话", "领队男住宿",
        "领队男住宿天", "领队女住宿", "领队女住宿天", "学生男住宿", "学生男住宿天", "学生女住宿", "学生女住宿天", "报到否"};
    SheetExport out;
    if (!out.Open(input.path, WorkbookTemplate::Load(QStringLiteral("SchoolEntryExportTemplate"))))
        return ExportOutcome::CannotOpen;
    // Every cell as the list shows it, 序号 included.
    for (const QStringList& cells : input.rows)
        if (!out.Insert(headings, Texts(cells, 0, 24)))
            return out.Abandon();
    return out.Close();
}

ExportOutcome ExportStudentEntriesWorker(DbConn* conn, const StudentEntriesInput& input)
{
    static const QStringList headings = {"序号", "参赛编号", "姓名", "性别", "学校", "组别", "辅导教师",
                                         "定点单位", "模型类别", "项目", "项目名称", "备注", "同组"};
    // A missing connection gives CannotOpen before any file is opened.
    if (!conn)
        return ExportOutcome::CannotOpen;
    SheetExport out;
    if (!out.Open(input.path, WorkbookTemplate::Load(QStringLiteral("EntryListExportTemplate"))))
        return ExportOutcome::CannotOpen;
    // The statement runs only after the file is open, so a failed query abandons a file that is
    // already opened.
    DbRows r = DbSelect(conn, input.query);
    if (!r)
        return out.Abandon();
    // 序号 counts the rows read from 1, in the order the query returns them.
    for (qint64 k = 1; r.next(); ++k) {
        SheetRow row{SheetValue::Number(double(k))};
        for (const char* field : {"sfzh", "xsxm", "xb", "xx"})
            row << SheetValue::Text(r.text(QString::fromLatin1(field)));
        // zb holds a group code; GroupName turns it into the name the sheet shows.
        row << SheetValue::Text(ReportWidgets::GroupName(r.toInt(QStringLiteral("zb"))));
        for (const char* field : {"fdy", "dddw", "lbdm", "mxxm", "xmmc", "xmpl", "tzbz"})
            row << SheetValue::Text(r.text(QString::fromLatin1(field)));
        if (!out.Insert(headings, row))
            return out.Abandon();
    }
    return out.Close();
}

ExportOutcome ExportScoreRecordWorker(DbConn* conn, const ScoreRecordInput& input)
{
    static const QStringList headings = {"序号", "参赛编号", "姓名", "性别", "学校",
                                         "组别", "模型类别", "项目", "项目名称"};
    SheetExport out;
    if (!out.Open(input.path, WorkbookTemplate::Load(QStringLiteral("ResultsExportTemplate"))))
        return ExportOutcome::CannotOpen;
    // The event chosen in the lists names every row.
    const SheetEvent event = ReadSheetEvent(conn, input.categoryCode, input.eventCode);
    // An event that could not be read ends the export with QueryFailed before any row is inserted.
    if (!event.read)
        return ExportOutcome::QueryFailed;
    for (const QStringList& cells : input.rows) {
        // Cell 0 is 序号 and cells 1 to 5 are the athlete's texts; the event's three texts close
        // each row.
        SheetRow row{RowNumber(cells.value(0))};
        row << Texts(cells, 1, 5) << SheetValue::Text(event.categoryCode) << SheetValue::Text(event.eventCode)
            << SheetValue::Text(event.eventName);
        if (!out.Insert(headings, row))
            return out.Abandon();
    }
    return out.Close();
}

ExportOutcome ExportRollCallWorker(const RollCallInput& input, JobContext* job)
{
    static const QStringList headings = {"序号", "参赛编号", "姓名", "性别", "学校",
                                         "组别", "项目", "备注", "自定义序"};
    SheetExport out;
    if (!out.Open(input.path, WorkbookTemplate::Load(QStringLiteral("RollCallExportTemplate"))))
        return ExportOutcome::CannotOpen;
    for (int i = 0; i < input.rows.size(); ++i) {
        // job may be null, and then the export runs without any reports.
        if (job)
            job->Report(ExportProgressText(i + 1));
        const QStringList& cells = input.rows[i];
        SheetRow row{RowNumber(cells.value(0))};
        row << Texts(cells, 1, 8);
        if (!out.Insert(headings, row))
            return out.Abandon();
    }
    const ExportOutcome outcome = out.Close();
    // The done count is the number of input rows, reported only when Close gave Exported.
    if (outcome == ExportOutcome::Exported && job)
        job->Report(ExportDoneText(int(input.rows.size())));
    return outcome;
}

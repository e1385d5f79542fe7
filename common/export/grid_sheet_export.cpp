/*
 * Writes a copied grid into a workbook through SheetExport, one row at a time, on a job's
 * connection. ReadSheetEvent fetches the event's codes. GridRowSheetValues builds each row's
 * headings and values, and optional extras append more. ExportGridToSheet inserts the rows and
 * abandons the file at the first refused row. FollowJobProgress shows one job's progress texts in
 * a label.
 */
#include "common/export/grid_sheet_export.h"

#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/export/job_slot.h"

#include <QLabel>
#include <memory>

namespace {
const QStringList kFixedHeadings = {"序号", "参赛编号", "姓名", "性别", "学校", "组别"};
// The grid index of the first value column. With N = 10, columns 6..8 become 成绩1..成绩3 and column 9
// is left out.
constexpr int kFirstValueColumn = 6;
}

QString ExportProgressText(int row)
{
    return QStringLiteral("正在导入,请等待,已导出%1条!").arg(row);
}

QString ExportDoneText(int rows)
{
    return QStringLiteral("导出成功，已导出%1条!").arg(rows);
}

SheetEvent ReadSheetEvent(DbConn* conn, const QString& categoryCode, const QString& eventCode)
{
    bool read = false;
    const EventDefinition d = ReadEventDefinition(conn, categoryCode, eventCode, &read);
    // `read` travels with the event, so the export can tell a failed query from an event that does
    // not exist.
    return {d.categoryCode, d.eventCode, d.eventName, read};
}

void GridRowSheetValues(const QStringList& cells, int columnCount, const SheetEvent& event,
                        QStringList* headings, SheetRow* values)
{
    headings->clear();
    values->clear();
    // 序号 goes in as a number; a grid always numbers its rows, and a cell
    // that is not a number stays a text, which the export refuses.
    bool isNumber = false;
    // QStringList::value gives an empty text for a missing index, so a short row yields empty
    // cells rather than failing.
    const double number = cells.value(0).toDouble(&isNumber);
    *headings << kFixedHeadings.first();
    *values << (isNumber ? SheetValue::Number(number) : SheetValue::Text(cells.value(0)));
    for (int c = 1; c < kFixedHeadings.size(); ++c) {
        *headings << kFixedHeadings[c];
        *values << SheetValue::Text(cells.value(c));
    }
    *headings << QStringLiteral("模型类别") << QStringLiteral("项目") << QStringLiteral("项目名称");
    *values << SheetValue::Text(event.categoryCode) << SheetValue::Text(event.eventCode)
            << SheetValue::Text(event.eventName);
    // Columns 6 .. N-2; the account in column N-1 stays out of the file.
    for (int c = kFirstValueColumn; c <= columnCount - 2; ++c) {
        *headings << QStringLiteral("成绩%1").arg(c - kFirstValueColumn + 1);
        *values << SheetValue::Text(cells.value(c));
    }
}

ExportOutcome ExportGridToSheet(DbConn* conn, const GridSheetInput& input, const SheetEvent& event,
                                JobContext* job, const GridRowExtras& extras)
{
    if (!conn)
        return ExportOutcome::CannotOpen;
    SheetExport out;
    // The file is opened before the event is checked, so a path that cannot be opened reports
    // CannotOpen even when the query also failed.
    if (!out.Open(input.path, WorkbookTemplate::Load(input.templateName)))
        return ExportOutcome::CannotOpen;
    if (!event.read)
        return ExportOutcome::QueryFailed;
    // The width check is made once. A grid outside the range fails at its first row through
    // Abandon.
    const bool fits = input.columnCount >= input.minColumns && input.columnCount <= input.maxColumns;
    QStringList headings;
    SheetRow values;
    // With no rows the loop never runs, the width check never applies, and Close is called on a
    // sheet with no inserted rows.
    for (int r = 1; r <= input.rows.size(); ++r) {
        const QStringList& cells = input.rows[r - 1];
        if (job)
            job->Report(ExportProgressText(r));
        // Both lists are cleared and rebuilt for every row, and extras append after the fixed
        // columns.
        GridRowSheetValues(cells, input.columnCount, event, &headings, &values);
        if (extras)
            extras(cells, &headings, &values);
        // A grid too narrow or too wide for the template, or a row number
        // that is not a number, refuses the row as a failed insert would.
        if (!fits || values.first().kind != SheetValue::Kind::Number || !out.Insert(headings, values))
            return out.Abandon();
    }
    const ExportOutcome outcome = out.Close();
    // The done text is reported only for Exported.
    if (outcome == ExportOutcome::Exported && job)
        job->Report(ExportDoneText(int(input.rows.size())));
    return outcome;
}

ExportOutcome ExportGridWorker(DbConn* conn, const GridSheetInput& input, JobContext* job)
{
    return ExportGridToSheet(conn, input, ReadSheetEvent(conn, input.categoryCode, input.eventCode), job);
}

void FollowJobProgress(JobSlot& slot, QLabel* label)
{
    // Without a label, nothing is connected.
    if (!label)
        return;
    // Both connections sit in shared pointers so the Finished handler can cut itself and the
    // progress link. The label then follows only the next job to end, not later ones.
    auto progress = std::make_shared<QMetaObject::Connection>();
    auto finished = std::make_shared<QMetaObject::Connection>();
    *progress = QObject::connect(&slot, &JobSlot::Progress, label, &QLabel::setText);
    *finished = QObject::connect(&slot, &JobSlot::Finished, &slot, [progress, finished] {
        QObject::disconnect(*progress);
        QObject::disconnect(*finished);
    });
}

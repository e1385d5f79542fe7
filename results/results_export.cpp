/*
 * Runs the page's two results exports as background jobs. A click hands startExport to the current
 * Checkin job slot. Once the save dialog gives a path, ResultsExportInput copies the grid's rows
 * and the selected codes, and the job runs ExportResultsWorker or ExportTeamResultsWorker on its
 * own connection. The plain export is the generic grid export. The team export first loads every
 * entry's team values with one query, keyed by TeamExportKey, and appends them to each row's sheet
 * values.
 */
#include "results/results_export.h"

#include "common/db/db.h"
#include "common/db/db_statement.h"
#include "common/export/export_job.h"
#include "common/ui/grid_fill.h"
#include "results/result_prints.h"

#include <QTreeWidget>

namespace {

// A real as the lists show it; no value gives the empty text.
QString realText(const DbRows& r, const QString& column)
{
    const QString raw = r.text(column);
    return raw.isEmpty() ? QString() : DbShowReal(raw.toFloat());
}

void startExport(const ResultsExportControls& page, bool team)
{
    JobSlot& slot = JobSlots::Current()->Checkin;
    // The grid and list selections are read inside this callback, after the save dialog has
    // closed, so the export takes the grid as it stands then. page holds only widget pointers, so
    // capturing it by value copies no rows.
    StartSheetExport(slot, [page, team, &slot](const QString& path) {
        const GridSheetInput input = ResultsExportInput(page, path, team);
        FollowJobProgress(slot, page.label);
        return ExportWork([input, team](JobContext& job) {
            return team ? ExportTeamResultsWorker(job.Db(), input, &job)
                        : ExportResultsWorker(job.Db(), input, &job);
        });
    });
}

}

GridSheetInput ResultsExportInput(const ResultsExportControls& page, const QString& path, bool team)
{
    GridSheetInput input;
    input.path = path;
    input.templateName = QStringLiteral("ResultsExportTemplate");
    input.categoryCode = CurrentListCode(page.categories);
    input.eventCode = CurrentListCode(page.events);
    input.minColumns = kResultsExportMinColumns;
    input.maxColumns = team ? kTeamResultsExportMaxColumns : kResultsExportMaxColumns;
    // 序号 lets ReadResultsGrid treat row 0 as the heading row when it holds that text, so only data
    // rows reach the sheet.
    const ResultsGridContent grid = ReadResultsGrid(page.grid, QStringLiteral("序号"));
    input.columnCount = grid.columnCount;
    input.rows = grid.rows;
    return input;
}

QString TeamExportKey(const QString& account, const QString& sfzh)
{
    // The newline keeps account "ab" with number "c" apart from account "a" with number "bc", as
    // long as neither part contains a newline.
    return account + QLatin1Char('\n') + sfzh;
}

QHash<QString, TeamExportValues> ReadTeamExportValues(DbConn* conn, const SheetEvent& event, bool* ok)
{
    QHash<QString, TeamExportValues> values;
    // ok stays false for a null connection, so a caller can tell a failed read from an event with
    // no entries.
    if (ok)
        *ok = false;
    if (!conn)
        return values;
    // The score row is found by participant number, category and event; a
    // number used by two units takes the row of the entry's own unit first.
    DbRows r = DbSelect(conn, DbStatement("select wlh_xsbm.yhm yhm,wlh_xsbm.sfzh sfzh,fdy,ttpm,ttcj1,ttcj2,ttmch,ttmc,ttjj "
                                      "from wlh_xsbm,wlh_cjb where wlh_xsbm.lbdm=? and wlh_xsbm.mxxm=? and "
                                      "wlh_xsbm.sfzh=wlh_cjb.sfzh and wlh_xsbm.lbdm=wlh_cjb.lbdm and "
                                      "wlh_xsbm.mxxm=wlh_cjb.mxxm order by wlh_xsbm.yhm<>wlh_cjb.yhm")
                                      .text(event.categoryCode)
                                      .text(event.eventCode));
    if (ok)
        *ok = r.ok();
    while (r.next()) {
        const QString key = TeamExportKey(r.text(QStringLiteral("yhm")), r.text(QStringLiteral("sfzh")));
        // Only the first row for each key is kept. By the query's ordering that is the row from
        // the entry's own unit, and later rows with the same key are skipped.
        if (values.contains(key))
            continue;
        TeamExportValues v;
        v.coach = r.text(QStringLiteral("fdy"));
        v.position = r.text(QStringLiteral("ttpm"));
        v.total1 = realText(r, QStringLiteral("ttcj1"));
        v.total2 = realText(r, QStringLiteral("ttcj2"));
        v.placeSum = QString::number(r.toInt(QStringLiteral("ttmch")));
        v.place = QString::number(r.toInt(QStringLiteral("ttmc")));
        v.award = r.text(QStringLiteral("ttjj"));
        values.insert(key, v);
    }
    return values;
}

ExportOutcome ExportResultsWorker(DbConn* conn, const GridSheetInput& input, JobContext* job)
{
    return ExportGridWorker(conn, input, job);
}

ExportOutcome ExportTeamResultsWorker(DbConn* conn, const GridSheetInput& input, JobContext* job)
{
    const SheetEvent event = ReadSheetEvent(conn, input.categoryCode, input.eventCode);
    bool teamRead = false;
    // With a null connection the read reports failure, but the check below refuses only a failed
    // query on a real connection.
    const QHash<QString, TeamExportValues> team = ReadTeamExportValues(conn, event, &teamRead);
    // Rows without their team values would look like a team that scored nothing.
    if (!teamRead && conn)
        return ExportOutcome::QueryFailed;
    // The team values follow 奖级: 成绩(N-6) .. 成绩(N-1). A row without a
    // score row of its own gets empty values, never another row's.
    return ExportGridToSheet(conn, input, event, job,
                             [&team](const QStringList& cells, QStringList* headings, SheetRow* values) {
        const int n = int(cells.size());
        // The key takes the row's last cell as the unit account and cell 1 as the participant
        // number.
        const TeamExportValues v = team.value(TeamExportKey(cells.value(n - 1), cells.value(1)));
        *headings << QStringLiteral("辅导员");
        *values << SheetValue::Text(v.coach);
        const QStringList teamValues{v.position, v.total1, v.total2, v.placeSum, v.place, v.award};
        // Example: with n = 15 cells the six values get the headings 成绩9 to 成绩14, after 辅导员.
        for (int k = 0; k < teamValues.size(); ++k) {
            *headings << QStringLiteral("成绩%1").arg(n - 6 + k);
            *values << SheetValue::Text(teamValues[k]);
        }
    });
}

void StartResultsExport(const ResultsExportControls& page) { startExport(page, false); }

void StartTeamResultsExport(const ResultsExportControls& page) { startExport(page, true); }

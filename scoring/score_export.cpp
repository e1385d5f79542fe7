/*
 * Copies the score grid and the chosen codes into a GridSheetInput on the user-interface thread,
 * then runs the generic grid export on the shared Checkin job slot.
 */
#include "scoring/score_export.h"

#include "common/export/export_job.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_grid.h"
#include "common/ui/grid_cells.h"

#include <QTableWidget>

GridSheetInput ScoreExportInput(const ScoreEntryPage& page, const QString& path)
{
    GridSheetInput input;
    input.path = path;
    input.templateName = QStringLiteral("ScoreExportTemplate");
    input.categoryCode = page.ChosenCategoryCode();
    input.eventCode = page.ChosenEventCode();
    input.minColumns = kScoreExportMinColumns;
    input.maxColumns = kScoreExportMaxColumns;
    const QTableWidget* grid = page.ScoreGrid();
    input.columnCount = grid->columnCount();
    input.rows = GridRowTexts(grid);
    return input;
}

ExportOutcome ExportScoresWorker(DbConn* conn, const GridSheetInput& input, JobContext* job)
{
    return ExportGridWorker(conn, input, job);
}

void StartScoresExport(ScoreEntryPage& page)
{
    JobSlot& slot = JobSlots::Current()->Checkin;
    // The callback gets the path picked in the save dialog. The grid is copied only at that point.
    StartSheetExport(slot, [&page, &slot](const QString& path) {
        const GridSheetInput input = ScoreExportInput(page, path);
        FollowJobProgress(slot, page.ScoreExportLabel());
        // The input is captured by value, so the worker never touches the grid.
        return ExportWork([input](JobContext& job) { return ExportScoresWorker(job.Db(), input, &job); });
    });
}

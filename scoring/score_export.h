#pragma once
// The score export (button 导出成绩 of page 成绩录入): the rows of the score
// grid as they stand, typed scores included, into ScoreExportTemplate, so that
// the file can be filled in elsewhere and read back by the score import.

#include "common/export/grid_sheet_export.h"

class ScoreEntryPage;

// The score grid has S + 7 columns for S = 1 .. 10 scores: 成绩1 .. 成绩10.
constexpr int kScoreExportMinColumns = 8;
constexpr int kScoreExportMaxColumns = 17;

// What the worker takes of the page when the save dialog has closed.
GridSheetInput ScoreExportInput(const ScoreEntryPage& page, const QString& path);

// The worker's part on its own connection: the event, then one sheet row per
// grid row. Reports its progress texts through `job` when given.
ExportOutcome ExportScoresWorker(DbConn* conn, const GridSheetInput& input, JobContext* job = nullptr);

// Click of 按钮5: refused while another export of the main window runs;
// otherwise the save dialog, then ExportScoresWorker on the job slot, its
// progress in 透明标签112. Returns at once.
void StartScoresExport(ScoreEntryPage& page);

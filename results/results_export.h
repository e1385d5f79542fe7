#pragma once
// The two exports of page 成绩统计, both from the individual results grid
// 成绩统计__高级表格1 as it stands (its order and filters), into
// ResultsExportTemplate:
//   导出成绩      ExportResultsWorker: the scores, 名次 and 奖级 of each row
//                (the grid's values from column 6 on) as 成绩1 ..;
//   导出团体成绩  ExportTeamResultsWorker: the same with the athlete's coach in
//                辅导员 and, after 奖级, the unit team values stored on the
//                athlete's score row: ttpm, ttcj1, ttcj2, ttmch, ttmc, ttjj.

#include "common/export/grid_sheet_export.h"

#include <QHash>

class QLabel;
class QTableWidget;
class QTreeWidget;

// The results grid has T + 9 columns; the template ends at 成绩18, which
// holds T + 2 values (T up to 16), or T + 8 with the six team values (T up to 10).
constexpr int kResultsExportMinColumns = 11;
constexpr int kResultsExportMaxColumns = 25;
constexpr int kTeamResultsExportMaxColumns = 19;

// The controls of the page an export reads when its save dialog has closed.
struct ResultsExportControls {
    const QTableWidget* grid = nullptr;       // 成绩统计__高级表格1
    const QTreeWidget* categories = nullptr;  // 模型类别_成绩统计_超级列表框1
    const QTreeWidget* events = nullptr;      // 模型项目_成绩统计_超级列表框1
    QLabel* label = nullptr;                  // 透明标签101
};

// What a worker takes of the page: the grid's rows and width, the codes.
GridSheetInput ResultsExportInput(const ResultsExportControls& page, const QString& path, bool team);

// The team values of an athlete's score row, as texts.
struct TeamExportValues {
    QString coach;       // fdy of the entry
    QString position;    // ttpm
    QString total1;      // ttcj1
    QString total2;      // ttcj2
    QString placeSum;    // ttmch
    QString place;       // ttmc
    QString award;       // ttjj
};
// The team values of every entry of the event, by unit account and
// participant number (TeamExportKey); one query on the worker's connection.
QHash<QString, TeamExportValues> ReadTeamExportValues(DbConn* conn, const SheetEvent& event, bool* ok = nullptr);
QString TeamExportKey(const QString& account, const QString& sfzh);

// The workers' part on their own connection.
ExportOutcome ExportResultsWorker(DbConn* conn, const GridSheetInput& input, JobContext* job = nullptr);
ExportOutcome ExportTeamResultsWorker(DbConn* conn, const GridSheetInput& input, JobContext* job = nullptr);

// Clicks of 成绩导出_超级按钮1 and 成绩导出_超级按钮2: refused while another
// export of the main window runs; otherwise the save dialog, then the worker
// on the job slot, its progress in 透明标签101. Return at once.
void StartResultsExport(const ResultsExportControls& page);
void StartTeamResultsExport(const ResultsExportControls& page);

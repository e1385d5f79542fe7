#pragma once
// Exports that write a page's grid into a workbook as it stands on the
// screen, one sheet row per grid row, on a job slot's thread. The score grid
// of 成绩录入 and the individual results grid of 成绩统计 share the layout
//   grid:  0 序号, 1 参赛编号, 2 姓名, 3 性别, 4 单位, 5 组别,
//          6 .. N-2 the values (scores; the results grid also 名次, 奖级),
//          N-1 the hidden account (never exported);
//   sheet: 序号 (a number), 参赛编号, 姓名, 性别, 学校, 组别, 模型类别, 项目,
//          项目名称 (lbdm, mxxm, xmmc of the event), 成绩1 .. 成绩(N-7) from
//          grid columns 6 .. N-2; every value but 序号 a text as the cell holds it.
// The grid's texts and the codes are copied on the user-interface thread when
// the save dialog has closed, so a grid refilled meanwhile does not change
// the file.

#include "common/export/sheet_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct DbConn;
class JobContext;
class JobSlot;
class QLabel;

// lbdm, mxxm and xmmc of the event; empty when there is no such event.
struct SheetEvent {
    QString categoryCode;
    QString eventCode;
    QString eventName;
    bool read = true;   // false: the query failed (the link broke), nothing is known
};
// Reads the event on the worker's own connection, codes quoted.
SheetEvent ReadSheetEvent(DbConn* conn, const QString& categoryCode, const QString& eventCode);

struct GridSheetInput {
    QString path;                // the chosen file
    QString templateName;        // ScoreExportTemplate, ResultsExportTemplate
    QString categoryCode;        // current items of the page's lists
    QString eventCode;
    int columnCount = 0;         // N of the grid
    QList<QStringList> rows;     // the data rows, each with N texts
    // The grid widths the export can write; a grid outside them refuses its
    // first row ("导出数据失败！") rather than leave values out.
    int minColumns = 0;
    int maxColumns = 0;
};

// Values an export adds to one row: gets the row's N texts and appends
// headings and values.
using GridRowExtras =
    std::function<void(const QStringList& cells, QStringList* headings, SheetRow* values)>;

// The sheet headings and values of one grid row before any extras.
void GridRowSheetValues(const QStringList& cells, int columnCount, const SheetEvent& event,
                        QStringList* headings, SheetRow* values);

// The whole export on the worker's connection: template, rows, file; an
// event that could not be read gives QueryFailed and no file. Reports
// "正在导入,请等待,已导出r条!" before row r and "导出成功，已导出n条!" once
// the file is written, through `job` when given.
ExportOutcome ExportGridToSheet(DbConn* conn, const GridSheetInput& input, const SheetEvent& event,
                                JobContext* job = nullptr, const GridRowExtras& extras = {});

// The running count a thread export shows in its page's label before row
// `row` is written, and its text once the file holds all `rows` rows.
QString ExportProgressText(int row);
QString ExportDoneText(int rows);

// The worker of an export that adds nothing to the grid's values: the event
// on the worker's connection, then ExportGridToSheet.
ExportOutcome ExportGridWorker(DbConn* conn, const GridSheetInput& input, JobContext* job = nullptr);

// Shows the progress texts of the job the slot is about to start in
// `label`, until that job has ended. Call it right before the start.
void FollowJobProgress(JobSlot& slot, QLabel* label);

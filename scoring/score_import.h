#pragma once
// The score import (button 从EXCEL导入成绩 of page 成绩录入): the scores of a
// workbook, normally a filled-in score export, go into the score cells of the
// grid rows with the same participant number. Nothing is written to the
// database; the scores are stored by the upload. Runs on the user-interface
// thread.

#include "common/export/sheet_reader.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTableWidget;
class ScoreEntryPage;

enum class ScoreImportOutcome {
    Imported,     // every record read: "导入成功"
    CannotOpen,   // not a workbook that can be read: "数据库连接失败！"
    NoSheet,      // no Sheet1, or a heading the import reads is missing: "查询失败!"
    OtherEvent,   // a record of another category or event: "模型类别或项目不一致！", "导入失败"
    Refused,      // a cell the import reads cannot be read as it stands: no cell changed
};

// The event the grid shows: the sheet's 模型类别 and 项目 must be these codes.
struct ScoreImportTarget {
    QString categoryCode;   // ScoreEntryCategoryCode
    QString eventCode;      // ScoreEntryEventCode
    int scoreCount = 0;     // S: 成绩1 .. 成绩S go into grid columns 6 .. 5+S
};

// The headings the import reads for S scores.
QStringList ScoreImportHeadings(int scoreCount);

// A score as the grid shows it: no number or one within 0.0000001 of zero
// gives the empty text, any other the single-precision value (9.8, 85).
QString ImportedScoreText(std::optional<double> value);

// Reads the workbook at `path` into the grid. Every record is checked
// first: an unreadable cell among those read, a score cell holding a text
// that is no number, or a participant number typed as a number that lost
// digits, refuses the sheet (`refusal` says where) before any cell changes.
// A score cell holding a time or duration gives its signed seconds. Records before
// one of another event stay applied; `changedRows` (when given) counts the
// grid rows written.
ScoreImportOutcome ApplyScoreSheet(const QString& path, const ScoreImportTarget& target,
                                   QTableWidget* grid, int* changedRows = nullptr,
                                   SheetRefusal* refusal = nullptr);

// Click of 按钮35: the open dialog, the import, its messages.
void ImportScoresFromSheet(ScoreEntryPage& page);

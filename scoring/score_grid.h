#pragma once
// Layout of the score grid of the page 成绩录入, shared by the page, the
// upload, the competition console and the workbook export and import.
//
// The grid has S + 7 columns: 0 序号, 1 参赛编号, 2 姓名, 3 性别, 4 单位,
// 5 组别, 6 .. 5+S the raw scores, 6+S the hidden account 用户名. The
// headings are the grid's horizontal header (it stays in view while the rows
// scroll); athlete number i (1-based, as column 0 shows it) is table row i-1.

#include "common/db/db_statement.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QTableWidget;

constexpr int kScoreGridFirstScoreColumn = 6;
constexpr int kScoreGridExtraColumns = 7;

// The raw score titles of an event: its cjbt before the first "|", split at ",".
QStringList ScoreTitlesFromCjbt(const QString& cjbt);
// "cj1" for 1, "cj1,cj2" for 2, ... up to cj10.
DbStatement ScoreColumnList(int scoreCount);
// S of a built grid (column count - 7, never below 0).
int ScoreGridScoreCount(const QTableWidget* grid);
// The account column of a built grid.
int ScoreGridAccountColumn(const QTableWidget* grid);
// Background of the score cells of a row whose scores are stored.
QColor LockedScoreColour(int scoreCount);
// Makes one cell read-only with the given background (creating the item).
void LockScoreCell(QTableWidget* grid, int tableRow, int column, const QColor& colour);
// True when the cell cannot be typed into.
bool IsScoreCellLocked(const QTableWidget* grid, int tableRow, int column);
// The label of an athlete row in messages: "第3行（001 张三）".
QString ScoreGridRowLabel(int athleteNumber, const QString& sfzh, const QString& name);

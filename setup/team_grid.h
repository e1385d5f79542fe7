#pragma once
// The grid of teams registered with a designated unit, as the pages 定点单位
// and 个人信息 show it: header row, column widths, rows.

#include <QString>

class QTableWidget;

// Clears the grid to its 9 headed columns and no rows.
void SetupTeamGrid(QTableWidget* grid);
// Fills the grid with the teams registered with `unit` in the category
// `categoryCode`, by group and unit; a failed query leaves it without rows.
void FillTeamGrid(QTableWidget* grid, const QString& unit, const QString& categoryCode);

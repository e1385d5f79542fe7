#pragma once
// A grid whose one fixed row is its header: headings and column widths in
// pixels, no data rows yet.

#include <initializer_list>

class QTableWidget;

struct GridColumn {
    const char* title;   // UTF-8
    int width;           // pixels
};

// Clears the grid to the given columns and no rows.
void SetupHeadedGrid(QTableWidget* grid, std::initializer_list<GridColumn> columns);

#pragma once
// Fixed columns of a grid: the first columns stay in view while the others
// scroll sideways. A second view over the same model and the same selection
// lies over the grid's left edge and shows only those columns (Qt's
// frozen-column technique); the grid itself is unchanged, so its cells, its
// current cell and its signals stay what callers use. Clicks and
// double-clicks on the fixed columns arrive as the grid's own signals.
//
// Fixed columns are not typed into: an editor opened under the overlay
// could not be seen.

class QTableView;

// Lays the overlay over `table`'s first `count` columns and keeps it in step
// with the table (column widths and count, row heights, scrolling, size).
// Returns the overlay view (objectName "fixedColumns").
QTableView* FreezeColumns(QTableView* table, int count);

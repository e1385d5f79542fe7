#pragma once
// What the score statistics page has chosen: the conditions that narrow
// the results grid, and the codes, names and counts that the computations,
// corrections, deletions and result prints read.
//
// Grid rows: the grids keep their headings in the header, so the data row
// numbered i (1, 2, ...) is table row i - 1; ResultsGridRow and TeamGridRow
// hold that 1-based number, 0 when no row is chosen.

#include "common/competition/selection_conditions.h"
#include "results/result_prints.h"

#include <QString>

struct ResultsSelection {
    // The conditions that narrow the results grid; all unset let every row
    // through.
    SelectionConditions Chosen;
    // Group and sex conditions without a table name, for the delete of the
    // filtered score rows.
    DbStatement SharedPageFilter1 = DbStatement(" 1=1 ");
    DbStatement SharedPageFilter2 = DbStatement(" 1=1 ");

    // The codes and names chosen, as the result prints take them.
    ResultsPrintSelection Printed;

    // Written when the results grid is built.
    int ResultsRawScoreCount = 0;
    int ResultsCompositeCount = 0;
    QString ResultsMaskEntryNumber;

    int ResultsGridRow = 0;
    int TeamGridRow = 0;

    // The grid conditions back to unset (entering the page).
    void ResetGridConditions() { Chosen.Clear(); }
    // A group (code and name; no code: every group) and a sex ("男", "女",
    // "" for both) for the grid, the delete and the prints.
    void ChooseGroup(const std::optional<QString>& code, const QString& name);
    void ChooseSex(const QString& sex);
};

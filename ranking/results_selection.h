#pragma once
// What the score statistics page has chosen: the SQL conditions that narrow
// the results grid, and the codes, names and counts that the computations,
// corrections, deletions and result prints read.
//
// Grid rows: the grids keep their headings in the header, so the data row
// numbered i (1, 2, ...) is table row i - 1; ResultsGridRow and TeamGridRow
// hold that 1-based number, 0 when no row is chosen.

#include <QString>

struct SelectionConditions;

struct ResultsSelection {
    QString ResultsCategoryFilter = QStringLiteral(" 1=1 ");
    QString ResultsEventFilter = QStringLiteral(" 1=1 ");
    QString ResultsGroupFilter = QStringLiteral(" 1=1 ");
    QString ResultsDesignatedUnitFilter = QStringLiteral(" 1=1 ");
    QString ResultsSchoolFilter = QStringLiteral(" 1=1 ");
    QString ResultsSexFilter = QStringLiteral(" 1=1 ");
    // Group and sex conditions without a table name, for the delete of the
    // filtered score rows.
    QString SharedPageFilter1 = QStringLiteral(" 1=1 ");
    QString SharedPageFilter2 = QStringLiteral(" 1=1 ");

    QString ResultsCategoryCode;
    QString ResultsCategoryName;
    QString ResultsEventCode;
    QString ResultsEventLabel;   // code "." name
    QString ResultsGroupName;    // "" when all groups
    QString ResultsSexValue;     // "男", "女" or ""

    // Written when the results grid is built.
    int ResultsRawScoreCount = 0;
    int ResultsCompositeCount = 0;
    QString ResultsMaskEntryNumber;

    int ResultsGridRow = 0;
    int TeamGridRow = 0;

    // The six grid conditions back to " 1=1 " (entering the page).
    void ResetGridConditions();
    // The six grid conditions as the chosen ones give them (the texts of
    // common/competition/selection_conditions.h, which pages share).
    void SetGridConditions(const SelectionConditions& chosen);
};

// The condition texts the selection handlers set, values quoted; the same
// texts as SelectionConditions gives for one condition.
QString ResultsCategoryCondition(const QString& categoryCode);
QString ResultsEventCondition(const QString& eventCode);
QString ResultsGroupCondition(const QString& groupCode);
QString ResultsDesignatedUnitCondition(const QString& unit);
QString ResultsSchoolCondition(const QString& school);
QString ResultsSexCondition(const QString& sex);

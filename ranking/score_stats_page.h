#pragma once
// The main window's page "成绩统计": an administrator chooses a category and
// an event, narrows the shown rows by group, designated unit, school and sex,
// and computes composite scores, places and awards, and team results.

#include "common/print/print_table.h"
#include "common/ui/page.h"
#include "ranking/results_selection.h"

namespace Ui { class ScoreStatsPage; }
class QTableWidget;
class QTreeWidgetItem;

class ScoreStatsPage : public Page {
    Q_OBJECT
public:
    explicit ScoreStatsPage(QWidget* parent = nullptr);
    ~ScoreStatsPage() override;

    // Page entry: resets the grid conditions, empties the lists and grids,
    // shows "个人成绩", then lists the categories.
    void Enter() override;

    // The selection state the computations, corrections, deletions and the
    // result prints read (see results_selection.h for the row numbering).
    ResultsSelection Selection;
    QTableWidget* ResultsGrid() const;   // 成绩统计__高级表格1
    QTableWidget* TeamGrid() const;      // 成绩统计__高级表格2

    void FillResultsCategoryList();
    void RefreshResultsGrid();
    void FillTeamResultsGrid();

    // Selection handlers.
    void ResultsCategorySelected();
    void ResultsEventSelected();
    void ResultsGroupSelected();
    void ResultsDesignatedUnitSelected();
    void ResultsSchoolSelected();
    void ResultsSexAll();
    void ResultsSexMale();
    void ResultsSexFemale();
    void ResultsTabChanged(int index);
    void ResultsGridCursorMoved(int row);
    void ResultsGridDoubleClick();
    void TeamGridDoubleClick();

    // Actions.
    void ComputeCompositeScores();
    void StartEventRanking();
    void RankEventEntries(const QString& orderBy, int scope, int partition);
    void StartTeamTotals();
    void RankTeams();

    // The result and award lists printed from the grids as they stand.
    enum class ResultList { Places, NoPlaces, Awards, AwardsNoPlaces, TeamAwards };
    void PrintResults(ResultList which);
    // The page's printed table, kept between prints like its other state.
    PrintTable 打印数据源7;

    Ui::ScoreStatsPage* ui;

signals:
    // A double-click asks for the correction window of the chosen row
    // (ResultsGridRow / TeamGridRow are set first).
    void ScoreEditRequested();
    void TeamScoreEditRequested();

private:
    // Code (column 0) and name (column 1) of the event list's current item.
    void CurrentEvent(QString* code, QString* name) const;
    void ShowIndividualResults();
};

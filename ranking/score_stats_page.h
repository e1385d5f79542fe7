#pragma once
// The main window's page "成绩统计": an administrator chooses a category and
// an event, narrows the shown rows by group, designated unit, school and sex,
// computes composite scores, places and awards, and team results, corrects
// single results by hand, resets computed results and deletes score rows.

#include "common/competition/event_definition.h"
#include "common/print/print_table.h"
#include "common/ui/page.h"
#include "ranking/event_ranking.h"
#include "ranking/results_selection.h"

#include <vector>

namespace Ui { class ScoreStatsPage; }
class QTableWidget;
struct FollowingReads;
struct ScoreCorrection;
struct TeamCorrection;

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
    const ResultsSelection& Selection() const { return m_selection; }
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
    // Double-clicks: choose the row, then open its correction window.
    void ResultsGridDoubleClick();
    void TeamGridDoubleClick();

    // Correction windows for row ResultsGridRow / TeamGridRow; a saved
    // correction shows in the grid at once.
    void OpenScoreEditDialog();
    void OpenTeamScoreEditDialog();

    // Computations. Each refills the results grid from reads sent behind its
    // commit, in the round trip the commit takes.
    void ComputeCompositeScores();
    // Ranks by the order the event's definition holds on the server.
    void StartEventRanking();
    // Ranks by the order given.
    void RankEventEntries(const QString& orderBy, int scope, int partition);
    void StartTeamTotals();
    void RankTeams();

    // Resets and deletions, each after its OK/Cancel question. One that
    // fails (a lock another user holds, a broken link) changes nothing and
    // says so in a box; the grid stays as it was.
    void ClearCompositeScores();
    void ClearRanking();
    void ClearTeamResults();
    void DeleteSelectedScore();
    void DeleteFilteredScores();

    // The result and award lists printed from the grids as they stand.
    enum class ResultList { Places, NoPlaces, Awards, AwardsNoPlaces, TeamAwards };
    void PrintResults(ResultList which);

private:
    // Code (column 0) and name (column 1) of the event list's current item.
    void CurrentEvent(QString* code, QString* name) const;
    // OK/Cancel on before + code + "、" + name + after of the current event.
    bool ConfirmForCurrentEvent(const QString& before, const QString& after) const;
    // One reset of the chosen event: its question (before + code + "、" +
    // name + after), the reset, what is logged when it fails, the message
    // after it and whether the individual grid is read again, and the box
    // that tells its failure. Nothing happens on Cancel.
    struct EventReset {
        const char* before;
        const char* after;
        bool (*reset)(const QString&, const QString&, QString*);
        const char* failure;
        const char* done;
        bool refreshGrid;
        const char* failed;
    };
    void ResetCurrentEvent(const EventReset& action);
    QString CurrentCategoryCode() const;
    QString CurrentEventCode() const;
    void ShowIndividualResults();
    // The individual grid rebuilt from the rows of ResultsGridReads.
    void ShowResultsGridRows(std::vector<DbRows>& rows, const EntryPlaces* places = nullptr);
    // The reads that refill the individual grid, to go behind a commit.
    FollowingReads GridRefillReads() const;
    // The grid from those reads when they came back, else read anew.
    void ShowGridRefill(FollowingReads& refill);
    // The individual grid emptied while a computation's round trip is out:
    // the old rows go while the server works. The grid is filled again after
    // the computation whatever its outcome, and nothing is drawn between.
    void ClearResultsGridWhileWaiting();
    // What the page does during a ranking's round trips: the progress label
    // drawn while the first read is out, and, when the grid shows the ranked
    // event, the grid as it will stand built while the places are written.
    RankingWork RankingPageWork();
    // The grid, the progress label and the message after a ranking.
    void FinishRanking(const DbWriteFate& fate, const EventRankingResult& result, FollowingReads& refill,
                       const RankingWork& work);
    // The sex condition: "男", "女", or "" for both.
    void ChooseSex(const QString& sex);
    void ApplyScoreCorrection(int gridRow, const ScoreCorrection& saved);
    void ApplyTeamCorrection(const QString& unitAccount, const TeamCorrection& saved);

    Ui::ScoreStatsPage* ui;
    ResultsSelection m_selection;
    // The chosen event's definition as the page last read it (with the event
    // or a refill of the grid): the ranking sends its order with its first
    // read and checks it against the server's.
    EventDefinition m_event;
    // The page's printed table (打印数据源7), kept between prints.
    PrintTable m_printTable;
};

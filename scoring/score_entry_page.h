#pragma once
// The main window's page "成绩录入": a designated unit picks a category and
// an event, narrows the athletes by group, school and sex, types or times
// their scores in the score grid and uploads them.

#include "common/competition/event_definition.h"
#include "common/competition/selection_conditions.h"
#include "common/export/job_slot.h"
#include "common/ui/page.h"
#include "scoring/score_entry_queries.h"
#include "scoring/score_upload.h"

#include <QStringList>

namespace Ui { class ScoreEntryPage; }
class QLabel;
class QTableWidget;

class ScoreEntryPage : public Page {
    Q_OBJECT
public:
    explicit ScoreEntryPage(QWidget* parent = nullptr);
    ~ScoreEntryPage() override;
    // The page switch: filters back to " 1=1 ", lists and grid emptied, then
    // the category list filled.
    void Enter() override;

    // The six sort choices and their ORDER BY texts.
    static QStringList ScoreEntrySortItems();
    static DbStatement ScoreEntrySortOrder(int index);
    // The label text of an entry mode ("" for an unknown mode).
    static QString ScoreEntryModeText(int mode);

    void FillScoreEntryCategoryList();
    void ScoreEntryCategorySelected();
    void ScoreEntryEventSelected();
    void ScoreEntryGroupSelected();
    void ScoreEntrySchoolSelected();
    void ScoreEntrySexAll();
    void ScoreEntrySexMale();
    void ScoreEntrySexFemale();
    void ScoreEntrySortChanged();
    void FindScoreEntryAthlete();
    void ScoreGridCursorMoved();
    void FillScoreGrid();
    // Shows what was read for the grid: headings, rows, locked scores.
    void ShowScoreGrid(ScoreGridRead read);

    // The upload button: checks, confirmation, then the worker thread.
    void StartScoresUpload();
    // The worker's report, on the user-interface thread.
    void ScoresUploadFinished(const ScoreUploadResult& result);
    // What the worker would get if the upload started now.
    ScoreUploadInput ScoreUploadInputNow() const;
    bool UploadRunning() const { return m_upload.Busy(); }

    // What the competition console works on: the chosen event and athlete,
    // and the grid it writes the stored scores back into.
    struct ConsoleSubject {
        QTableWidget* grid = nullptr;
        QString categoryCode, categoryName, eventCode, eventName;
        int gridRow = -1;          // table row of the athlete
        int scoreCount = 0;        // cjs of the event
        int roundCount = 0;        // lc of the event
        QStringList scoreTitles;   // raw score titles
    };
    ConsoleSubject ConsoleSubjectNow() const;

    // 竞赛: the competition console for the grid's current athlete.
    void OpenCompetitionConsole();
    // 录入信息: the entry status of the chosen category's units.
    void OpenScoreEntryStatus();
    // Double-click on the grid: the same, for entry modes 2 and 3.
    void ScoreGridDoubleClick();

    // What the page has chosen (category, event, group, school, sex) and the
    // order of the grid.
    const SelectionConditions& Conditions() const { return m_chosen; }
    DbStatement OrderBy() const { return m_orderBy; }
    // The category condition the entry status window narrows to.
    DbStatement StatusCondition() const { return m_statusCondition; }
    QStringList ScoreTitles() const { return m_titles; }
    // Athlete number of the grid's current row, 0 = none.
    int CurrentAthlete() const { return m_row; }

    // What the score workbook export and import work on: the grid, the
    // export's progress label 透明标签112 and the codes of the current
    // category and event items.
    QTableWidget* ScoreGrid() const;
    QLabel* ScoreExportLabel() const;
    QString ChosenCategoryCode() const;
    QString ChosenEventCode() const;
    // The category, event and raw score count the grid was last filled for.
    QString ScoreEntryCategoryCode() const { return m_categoryCode; }
    QString ScoreEntryEventCode() const { return m_eventCode; }
    int ScoreEntryScoreCount() const { return m_scoreCount; }

signals:
    // Emitted after an upload's report has been shown and the grid refilled.
    void ScoresUploadDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::ScoreEntryPage* ui;
    SelectionConditions m_chosen;
    DbStatement m_statusCondition;
    DbStatement m_orderBy;
    QString m_categoryCode;
    QString m_eventCode;
    int m_scoreCount = 0;      // cjs of the event
    int m_roundCount = 0;      // lc of the event
    int m_entryMode = 0;       // lrfs of the event, 1 to 4
    QStringList m_titles;      // raw score titles of the event
    int m_row = 0;             // athlete number of the grid's current row, 0 = none

    // The choices narrowed to the user's designated unit.
    SelectionConditions ChosenForUser() const;
    void ApplyEntryMode(int mode);
    bool EventChosen(const QString& noCategory, const QString& noEvent) const;
    void RunCompetitionConsole();
    JobSlot m_upload;   // the score upload's worker
    // The event definition the last grid fill read, so that choosing an
    // event reads it once: the server is a round trip away.
    EventDefinition m_shownEvent;
};

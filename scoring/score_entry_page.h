#pragma once
// The main window's page "成绩录入": a designated unit picks a category and
// an event, narrows the athletes by group, school and sex, types or times
// their scores in the score grid and uploads them.

#include "common/ui/page.h"
#include "scoring/score_upload.h"

#include <QPointer>
#include <QStringList>

namespace Ui { class ScoreEntryPage; }
class QLabel;
class QTableWidget;
class QThread;

class ScoreEntryPage : public Page {
    Q_OBJECT
public:
    explicit ScoreEntryPage(QWidget* parent = nullptr);
    ~ScoreEntryPage() override;
    // The page switch: filters back to " 1=1 ", lists and grid emptied, then
    // the category list filled.
    void Enter() override;

    // Filters of the athlete list, each a complete SQL condition with its
    // own surrounding blanks.
    QString ScoreEntryCategoryFilter = QStringLiteral(" 1=1 ");
    QString ScoreEntryEventFilter = QStringLiteral(" 1=1 ");
    QString ScoreEntryGroupFilter = QStringLiteral(" 1=1 ");
    QString ScoreEntrySchoolFilter = QStringLiteral(" 1=1 ");
    QString ScoreEntrySexFilter = QStringLiteral(" 1=1 ");
    QString ScoreEntryStatusFilter;   // the category filter, for the entry status window
    QString ScoreEntryOrderBy;
    QString ScoreEntryCategoryCode;
    QString ScoreEntryEventCode;
    int ScoreEntryScoreCount = 0;     // cjs of the event
    int ScoreEntryRoundCount = 0;     // lc of the event
    int ScoreEntryMode = 0;           // lrfs of the event, 1 to 4
    QStringList ScoreEntryTitles;     // raw score titles of the event
    int ScoreEntryRow = 0;            // athlete number of the grid's current row, 0 = none

    // The six sort choices and their ORDER BY texts.
    static QStringList ScoreEntrySortItems();
    static QString ScoreEntrySortOrder(int index);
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

    // The upload button: checks, confirmation, then the worker thread.
    void StartScoresUpload();
    // The worker's report, on the user-interface thread.
    void ScoresUploadFinished(const ScoreUploadResult& result);
    // What the worker would get if the upload started now.
    ScoreUploadInput ScoreUploadInputNow() const;
    bool UploadRunning() const { return m_uploading; }

    // 竞赛: the competition console for the grid's current athlete.
    void OpenCompetitionConsole();
    // 录入信息: the entry status of the chosen category's units.
    void OpenScoreEntryStatus();
    // Double-click on the grid: the same, for entry modes 2 and 3.
    void ScoreGridDoubleClick();

    // What the score workbook export and import work on: the grid, the
    // export's progress label 透明标签112 and the codes of the current
    // category and event items.
    QTableWidget* ScoreGrid() const;
    QLabel* ScoreExportLabel() const;
    QString ChosenCategoryCode() const;
    QString ChosenEventCode() const;

    Ui::ScoreEntryPage* ui;

signals:
    // Emitted after an upload's report has been shown and the grid refilled.
    void ScoresUploadDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The five selection filters and the user's designated unit, as one
    // condition for the page's entry queries.
    QString SelectionConditions() const;
    void ApplyEntryMode(int mode);
    bool EventChosen(const QString& noCategory, const QString& noEvent) const;
    void RunCompetitionConsole();
    QString CurrentCode(class QTreeWidget* list) const;
    QList<QPointer<QThread>> m_uploadThreads;
    bool m_uploading = false;
    // The event definition the last grid fill read (cjs, lc, lrfs), so that
    // choosing an event reads it once: the server is a round trip away.
    struct ShownEvent {
        bool read = false;
        int scoreCount = 0, roundCount = 0, mode = 0;
    } m_shownEvent;
};

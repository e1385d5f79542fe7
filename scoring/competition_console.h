#pragma once
// The competition console: one round of one athlete's event, with the
// stopwatch for a timed score, storing the round's scores, copying them into
// the page's score grid and printing the score printout.

#include "scoring/score_entry_page.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace Ui { class CompetitionConsole; }
struct ConsoleAthlete;
class QTimer;

class CompetitionConsole : public QDialog {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock; the stopwatch reads only this.
    using TickCount = std::function<qint64()>;
    static void SetTickCount(TickCount clock);   // an empty function restores the real clock

    // The console for athlete number `ScoreEntryRow` of the page's grid.
    explicit CompetitionConsole(ScoreEntryPage* page, QWidget* parent = nullptr);
    ~CompetitionConsole() override;

    // Finds the athlete's next round and builds the round grid; false (after
    // telling the user) when every round is done.
    bool LoadCompetitionConsole();
    void StartStopwatch();
    void StopStopwatch();
    void StopwatchTick();
    void ClearRoundScores();
    void FocusStartButton();
    void SubmitRoundScores();
    void CloseCompetitionConsole();
    // The printout of the round as it stands in the round grid.
    QStringList ScorePrintoutText() const;
    bool StopwatchRunning() const;

    int ConsoleRound = 0;
    int TimedCellRow = -1;      // 1 when the round has a timed cell
    int TimedCellColumn = -1;
    qint64 StopwatchBase = 0;
    qint64 ElapsedMilliseconds = 0;
    qint64 ElapsedSeconds = 0;
    QString LastPrintoutPdf;    // the printout's PDF when written to the PDF folder

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::CompetitionConsole* ui;
    qint64 Now() const;
    QString CellText(int column) const;
    // The athlete of the console, as its statements take it.
    ConsoleAthlete Athlete() const;

    ScoreEntryPage* m_page;
    ScoreEntryPage::ConsoleSubject m_subject;   // taken when the console loads
    QTimer* m_timer;
    int m_gridRow = -1;          // table row of the athlete in the page's grid
    QString m_category, m_categoryName, m_event, m_eventName;
    QString m_account, m_sfzh, m_name, m_sex, m_group, m_school;
};

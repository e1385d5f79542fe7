#pragma once
// The competition console: one round of one athlete's event, with the
// stopwatch for a timed score, storing the round's scores, copying them into
// the page's score grid and printing the score printout.

#include "scoring/console_rules.h"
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
    // A key pressed while the start button has the focus: 1 starts the
    // stopwatch, 2 stops it; true when the key was one of them.
    bool ConsoleKeyPress(int key);
    void ClearRoundScores();
    void FocusStartButton();
    void SubmitRoundScores();
    void CloseCompetitionConsole();
    // The printout of the round as it stands in the round grid.
    QStringList ScorePrintoutText() const;
    bool StopwatchRunning() const;
    // The round the console runs (0 before it loads or when all are done).
    int Round() const { return m_round; }
    // The round grid's column of the timed cell, -1 when the round has none.
    int TimedColumn() const { return m_timedColumn; }
    // The printout's PDF when it was written to the PDF folder.
    QString LastPrintoutPdf() const { return m_lastPrintoutPdf; }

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
    // The event and the athlete as the printout names them; the round's
    // scores and the print time are added when it is printed.
    ScorePrintout m_printout;
    QString m_category, m_account, m_group;
    int m_round = 0;
    int m_timedColumn = -1;
    qint64 m_stopwatchBase = 0;
    qint64 m_elapsedMilliseconds = 0;
    qint64 m_elapsedSeconds = 0;
    QString m_lastPrintoutPdf;
};

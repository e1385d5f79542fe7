/*
 * Runs a stopwatch and score entry dialog for one athlete's round. LoadCompetitionConsole must run
 * first: it takes the athlete row chosen on ScoreEntryPage and finds the round to enter from the
 * stored scores, with 0 meaning none is left. It then builds a one-row round grid with that
 * round's score columns, one of which may be filled only by the stopwatch. Start and stop come
 * from the buttons, or from keys 1 and 2 on the focused start button, and a 10 ms timer redraws
 * the clock from an injected or monotonic millisecond source. Submitting checks the scores, stores
 * them, copies them into the page's grid, prints a score slip and closes the dialog.
 */
#include "scoring/competition_console.h"

#include "ui_competition_console.h"

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/column_widths.h"
#include "scoring/console_queries.h"
#include "scoring/console_rules.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_grid.h"
#include "scoring/text_printout.h"
#include "common/ui/grid_cells.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace {
// Holds a clock injected through SetTickCount; while none is set, Now falls back to
// monotonicMilliseconds.
CompetitionConsole::TickCount& tickSource()
{
    static CompetitionConsole::TickCount clock;
    return clock;
}

qint64 monotonicMilliseconds()
{
    // Started on the first call, so values count from then; the stopwatch only uses differences
    // between two Now values.
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

}

void CompetitionConsole::SetTickCount(TickCount clock) { tickSource() = std::move(clock); }

CompetitionConsole::CompetitionConsole(ScoreEntryPage* page, QWidget* parent)
    : QDialog(parent), ui(new Ui::CompetitionConsole), m_page(page)
{
    ui->setupUi(this);
    // The text box stays hidden: it receives the slip's text and supplies the font the slip is
    // printed with.
    ui->编辑框1->hide();
    QFont printFont(QStringLiteral("Arial"), 12, QFont::Bold);
    // The second family is a fallback for characters Arial has no glyphs for, such as the Chinese
    // text of the slip.
    printFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Noto Sans CJK SC")});
    ui->编辑框1->setFont(printFont);
    QFont clockFont = ui->标签1->font();
    clockFont.setPixelSize(30);
    ui->标签1->setFont(clockFont);
    QFont hundredthsFont = ui->标签2->font();
    hundredthsFont.setPixelSize(13);
    ui->标签2->setFont(hundredthsFont);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("时钟1"));
    // Each tick recomputes the time from Now, so a late tick does not make the shown time drift;
    // the 10 ms interval lets the hundredths label advance.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &CompetitionConsole::StopwatchTick);

    connect(ui->超级按钮1, &QPushButton::clicked, this, &CompetitionConsole::StartStopwatch);
    connect(ui->超级按钮2, &QPushButton::clicked, this, &CompetitionConsole::StopStopwatch);
    connect(ui->超级按钮3, &QPushButton::clicked, this, &CompetitionConsole::ClearRoundScores);
    connect(ui->按钮1, &QPushButton::clicked, this, &CompetitionConsole::SubmitRoundScores);
    connect(ui->按钮2, &QPushButton::clicked, this, &CompetitionConsole::CloseCompetitionConsole);
    // The start button filters its own key presses and the clock label its clicks; both are
    // handled in eventFilter.
    ui->超级按钮1->installEventFilter(this);
    ui->标签1->installEventFilter(this);
    // Enter in the round grid must not press a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

CompetitionConsole::~CompetitionConsole() { delete ui; }

qint64 CompetitionConsole::Now() const
{
    return tickSource() ? tickSource()() : monotonicMilliseconds();
}

bool CompetitionConsole::StopwatchRunning() const { return m_timer->isActive(); }

bool CompetitionConsole::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->超级按钮1 && event->type() == QEvent::KeyPress) {
        // Keys 1 and 2 are consumed so they never reach the button; other keys and events take the
        // dialog's normal path.
        if (ConsoleKeyPress(static_cast<QKeyEvent*>(event)->key()))
            return true;
    } else if (watched == ui->标签1 && event->type() == QEvent::MouseButtonPress
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A click on the clock puts focus back on the start button, where keys 1 and 2 work.
        FocusStartButton();
    }
    return QDialog::eventFilter(watched, event);
}

bool CompetitionConsole::ConsoleKeyPress(int key)
{
    if (key == Qt::Key_1) {
        StartStopwatch();
        return true;
    }
    if (key == Qt::Key_2) {
        StopStopwatch();
        return true;
    }
    return false;
}

bool CompetitionConsole::LoadCompetitionConsole()
{
    m_subject = m_page->ConsoleSubjectNow();
    QTableWidget* grid = m_subject.grid;
    // Reset before the round grid is built; -1 means the round has no timed column.
    m_timedColumn = -1;
    m_category = m_subject.categoryCode;
    ScorePrintout& p = m_printout;
    // Cleared so that no field from an earlier athlete carries over into this slip.
    p = ScorePrintout();
    p.categoryName = m_subject.categoryName;
    p.eventCode = m_subject.eventCode;
    p.eventName = m_subject.eventName;
    setWindowTitle(p.categoryName);
    ui->竞赛项目_透明标签2->setText(p.eventCode + QLatin1Char('.') + p.eventName);

    m_gridRow = m_subject.gridRow;
    p.sfzh = ::CellText(grid, m_gridRow, 1);
    p.name = ::CellText(grid, m_gridRow, 2);
    p.sex = ::CellText(grid, m_gridRow, 3);
    p.school = ::CellText(grid, m_gridRow, 4);
    m_group = ::CellText(grid, m_gridRow, 5);
    // The account comes from the last column of the page's grid, which SubmitRoundScores keeps out
    // of its score writes.
    m_account = ::CellText(grid, m_gridRow, grid->columnCount() - 1);
    ui->参赛编号_透明标签1->setText(p.sfzh);
    ui->姓名_透明标签3->setText(p.name);
    ui->性别_透明标签4->setText(p.sex);
    ui->组别_透明标签5->setText(m_group);
    ui->学校_透明标签1->setText(p.school);

    const QStringList stored = ConsoleStoredScores(Session::DbConnection, Athlete());

    const int s = m_subject.scoreCount, l = m_subject.roundCount;
    m_round = FindConsoleRound(stored, s, l);
    // A round of 0 means none is left, and loading stops before any part of the round grid is
    // built.
    if (m_round == 0) {
        Dialogs::Message(QStringLiteral("该运动员已完成当前项目竞赛！"), Dialogs::Icon::Information);
        return false;
    }
    const QString roundText = QStringLiteral("第%1轮").arg(m_round);
    ui->透明标签7->setText(roundText);
    ui->高级选择夹1->setTabText(0, roundText);

    const int k = ConsoleScoresPerRound(s, l);
    QTableWidget* round = ui->高级表格1;
    round->clear();
    round->setColumnCount(k + 2);
    round->setRowCount(1);
    round->verticalHeader()->hide();
    QStringList headings = {QStringLiteral("参赛编号"), QStringLiteral("姓名")};
    for (int c = 1; c <= k; ++c)
        headings << m_subject.scoreTitles.value(ConsoleScoreNumber(s, l, m_round, c) - 1);
    round->setHorizontalHeaderLabels(headings);
    QFont headFont = round->font();
    headFont.setPointSize(20);
    headFont.setBold(true);
    round->horizontalHeader()->setFont(headFont);
    round->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QFont cellFont = round->font();
    cellFont.setPointSize(20);
    round->setFont(cellFont);
    round->setColumnWidth(0, 150);
    round->setColumnWidth(1, 120);
    for (int c = 2; c < k + 2; ++c)
        round->setColumnWidth(c, 120);
    for (int c = 0; c < k + 2; ++c) {
        auto* item = new QTableWidgetItem(c == 0 ? p.sfzh : c == 1 ? p.name : QString());
        item->setTextAlignment(Qt::AlignCenter);
        // Number and name are shown but can never be edited.
        if (c < 2)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        round->setItem(0, c, item);
    }
    WidenColumnsToText(round, true);
    // Only the score headings are searched, so the index is shifted by the two fixed columns. The
    // timed cell is made read-only and is written by StopStopwatch alone.
    const int timed = TimedHeadingIndex(headings.mid(2));
    if (timed >= 0) {
        m_timedColumn = timed + 2;
        QTableWidgetItem* item = round->item(0, m_timedColumn);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    // Focus goes to the start button so keys 1 and 2 work at once.
    ui->超级按钮1->setFocus();
    return true;
}

QString CompetitionConsole::CellText(int column) const
{
    return ::CellText(ui->高级表格1, 0, column);
}

void CompetitionConsole::StartStopwatch()
{
    // The timed cell must be empty, so a second run is refused rather than overwriting a time
    // already taken.
    if (m_timedColumn >= 0 && !CellText(m_timedColumn).isEmpty()) {
        Dialogs::Message(QStringLiteral("当前竞赛已存在成绩数据,请先清空成绩!"), Dialogs::Icon::Warning);
        return;
    }
    m_elapsedSeconds = 0;
    // Subtracting m_elapsedMilliseconds keeps the time continuous if start is pressed while the
    // stopwatch runs, since it then holds the last tick. After a stop it is 0, so a new run begins
    // at zero. Submit stays disabled until the stop.
    m_stopwatchBase = Now() - m_elapsedMilliseconds;
    ui->按钮1->setEnabled(false);
    m_timer->start();
}

void CompetitionConsole::StopwatchTick()
{
    m_elapsedMilliseconds = Now() - m_stopwatchBase;
    // Whole seconds: for example, 83450 ms gives 83.
    const qint64 s = m_elapsedMilliseconds / 1000;
    m_elapsedSeconds = s;
    const QString text = FormatElapsed(s);
    // The clock text changes only once a second, so the label is set only when its text differs.
    if (ui->标签1->text() != text)
        ui->标签1->setText(text);
    ui->标签2->setText(ElapsedHundredths(m_elapsedMilliseconds));
}

void CompetitionConsole::StopStopwatch()
{
    // A stop without a running stopwatch has no time to write.
    if (!m_timer->isActive())
        return;
    // The time written is the time of the stop, not of the last tick.
    StopwatchTick();
    m_timer->stop();
    if (m_timedColumn >= 0)
        ui->高级表格1->item(0, m_timedColumn)
            ->setText(QString::number(m_elapsedSeconds) + QLatin1Char('.') + ui->标签2->text());
    // Zeroed so the next start begins at zero instead of continuing from this time.
    m_elapsedMilliseconds = 0;
    ui->按钮1->setEnabled(true);
}

void CompetitionConsole::ClearRoundScores()
{
    ui->标签1->setText(QStringLiteral("00:00:00"));
    ui->标签2->setText(QStringLiteral("00"));
    // Columns 0 and 1 keep number and name; every score cell is emptied, including the timed one,
    // so the stopwatch may run again.
    for (int c = 2; c < ui->高级表格1->columnCount(); ++c)
        if (QTableWidgetItem* item = ui->高级表格1->item(0, c))
            item->setText(QString());
}

void CompetitionConsole::FocusStartButton() { ui->超级按钮1->setFocus(); }

QStringList CompetitionConsole::ScorePrintoutText() const
{
    ScorePrintout p = m_printout;
    // The round, headings and values are taken from the round grid when the slip is made, after a
    // successful submit.
    p.round = m_round;
    for (int c = 2; c < ui->高级表格1->columnCount(); ++c) {
        p.headings << ui->高级表格1->horizontalHeaderItem(c)->text();
        p.values << CellText(c);
    }
    p.printTime = Session::ServerNow;
    return ScorePrintoutLines(p);
}

ConsoleAthlete CompetitionConsole::Athlete() const
{
    // A group name outside the nine is written as group 0.
    return {m_account,      m_category,     m_printout.eventCode, m_printout.sfzh,
            m_printout.name, m_printout.sex, GroupCodeOf(m_group)};
}

void CompetitionConsole::SubmitRoundScores()
{
    const int s = m_subject.scoreCount, l = m_subject.roundCount;
    // k is the number of the round's score columns; round-grid column c + 1 holds the round's
    // score c.
    const int k = ui->高级表格1->columnCount() - 2;
    for (int c = 1; c <= k; ++c)
        if (CellText(c + 1).trimmed().isEmpty()) {
            Dialogs::Message(QStringLiteral("当前竞赛成绩有空值,不得上传!"), Dialogs::Icon::Warning);
            return;
        }
    // Scores are numbers only: the round is refused before anything is sent.
    QList<ConsoleScore> scores;
    for (int c = 1; c <= k; ++c) {
        bool ok = false;
        // Only the validity flag is used; the cell's own text is what gets stored.
        DbNumberText(CellText(c + 1), &ok);
        if (!ok) {
            Dialogs::Message(QStringLiteral("当前竞赛成绩不是数字,不得上传!"), Dialogs::Icon::Warning);
            return;
        }
        scores << ConsoleScore{ConsoleScoreNumber(s, l, m_round, c), CellText(c + 1)};
    }
    QString message;
    // Taken before the write, for the failure message used when the store returns no text.
    const DbWriteFate fate;
    if (!ConsoleStoreRound(Session::DbConnection, Athlete(), scores, Session::CurrentUserName, &message)) {
        if (!message.isEmpty())
            Dialogs::Message(message, Dialogs::Icon::Warning);
        else
            FateKnownMessage(fate, QStringLiteral("成绩提交失败，请重试！"), Dialogs::Icon::Warning);
        return;
    }
    QTableWidget* grid = m_subject.grid;
    for (int c = 1; c <= k; ++c) {
        // Score number n goes to column n + 5 of the page's grid; for example, score 3 goes to
        // column 8.
        const int column = ConsoleScoreNumber(s, l, m_round, c) + 5;
        // Rows past the grid's end and its last column, which holds the account, are never
        // written.
        if (m_gridRow < grid->rowCount() && column < grid->columnCount() - 1) {
            if (!grid->item(m_gridRow, column))
                grid->setItem(m_gridRow, column, new QTableWidgetItem);
            grid->item(m_gridRow, column)->setText(CellText(c + 1));
            // The copied score is marked with LockScoreCell in light grey.
            LockScoreCell(grid, m_gridRow, column, QColor(230, 230, 230));
        }
    }
    // On success, the message text returned by the store is shown as information.
    Dialogs::Message(message, Dialogs::Icon::Information);

    const QStringList lines = ScorePrintoutText();
    ui->编辑框1->setPlainText(lines.join(QStringLiteral("\r\n")));
    // The slip is printed in the hidden text box's font, and &m_lastPrintoutPdf is passed for the
    // printout's PDF path.
    PrintTextLines(lines, ui->编辑框1->font(), QStringLiteral("成绩单"), &m_lastPrintoutPdf);
    // The dialog closes with accept only after the store, the grid update and the print.
    accept();
}

void CompetitionConsole::CloseCompetitionConsole() { reject(); }

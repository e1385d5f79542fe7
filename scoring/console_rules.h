#pragma once
// The rules of the competition console that need no window: how an event's
// scores split into rounds, which round an athlete runs next, the stopwatch
// texts and the score printout's lines.

#include <QDateTime>
#include <QString>
#include <QStringList>

// Why an event's S scores cannot be run in L rounds ("" when they can):
// L must be at least 1, S from 1 to 10 and a multiple of L.
QString ConsoleSplitProblem(int scoreCount, int roundCount);
// Scores per round (S / L).
int ConsoleScoresPerRound(int scoreCount, int roundCount);
// The score number (1..S, the k of cjk) of score c (1..K) of round r (1..L).
int ConsoleScoreNumber(int scoreCount, int roundCount, int round, int c);
// The first round (1..L) whose first score is empty in `stored` (cj1..cj10 as
// texts); 0 when every round has its first score.
int FindConsoleRound(const QStringList& stored, int scoreCount, int roundCount);
// The column (0-based, among `headings`) of the timed cell: the last heading
// that holds "时"; -1 when none does.
int TimedHeadingIndex(const QStringList& headings);
// Whole seconds as hours:minutes:seconds, each at least two digits.
QString FormatElapsed(qint64 seconds);
// The hundredths of a running time as two digits.
QString ElapsedHundredths(qint64 milliseconds);

struct ScorePrintout {
    QString categoryName;
    QString eventCode;
    QString eventName;
    QString sfzh;
    QString name;
    QString sex;
    QString school;
    int round = 0;
    QStringList headings;   // the round's score headings
    QStringList values;     // and their values
    QDateTime printTime;
};
// The printout's text lines, in order (joined by "\r\n" they are the text).
QStringList ScorePrintoutLines(const ScorePrintout& p);

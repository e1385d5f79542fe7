/*
 * Window-free helpers for the competition console. They check that an event's score count splits
 * evenly into rounds, map a round's scores onto cj column numbers, and pick the next round from an
 * athlete's stored scores. They also find the timed heading, format stopwatch readings and lay out
 * the printout's lines. Each result depends only on its arguments.
 */
#include "scoring/console_rules.h"

QString ConsoleSplitProblem(int scoreCount, int roundCount)
{
    // Example: 6 scores in 4 rounds is refused because 6 % 4 is 2, while 6 in 3 passes. The
    // roundCount test comes first, so the modulo never divides by zero.
    if (roundCount < 1 || scoreCount < 1 || scoreCount > 10 || scoreCount % roundCount != 0)
        return QStringLiteral("当前项目的成绩数（%1）与轮次（%2）设置有误，成绩数应为1至10且为轮次的整数倍，"
                              "不能进行竞赛录入！")
            .arg(scoreCount)
            .arg(roundCount);
    return QString();
}

int ConsoleScoresPerRound(int scoreCount, int roundCount)
{
    // Integer division drops any remainder, which ConsoleSplitProblem rules out before the console
    // runs.
    return roundCount > 0 ? scoreCount / roundCount : 0;
}

int ConsoleScoreNumber(int scoreCount, int roundCount, int round, int c)
{
    // Example: 6 scores in 3 rounds gives 2 per round, so score 1 of round 3 is 2*2+1, cj5.
    return ConsoleScoresPerRound(scoreCount, roundCount) * (round - 1) + c;
}

int FindConsoleRound(const QStringList& stored, int scoreCount, int roundCount)
{
    for (int r = 1; r <= roundCount; ++r)
        if (stored.value(ConsoleScoreNumber(scoreCount, roundCount, r, 1) - 1).isEmpty())
            return r;
    return 0;
}

int TimedHeadingIndex(const QStringList& headings)
{
    // Scanning from the end makes the last matching heading win when several contain "时".
    for (int i = headings.size() - 1; i >= 0; --i)
        if (headings[i].contains(QStringLiteral("时")))
            return i;
    return -1;
}

QString FormatElapsed(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    // Example: 3725 seconds gives 1 hour, 2 minutes and 5 seconds, "01:02:05". Hours above 99
    // print with more digits.
    const qint64 minutes = (seconds - hours * 3600) / 60;
    const qint64 secs = seconds - hours * 3600 - minutes * 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}

QString ElapsedHundredths(qint64 milliseconds)
{
    const qint64 s = milliseconds / 1000;
    // Example: 12345 ms leaves 345 ms, which truncates to 34 hundredths, "34".
    return QStringLiteral("%1").arg((milliseconds - s * 1000) / 10, 2, 10, QLatin1Char('0'));
}

QStringList ScorePrintoutLines(const ScorePrintout& p)
{
    QStringList lines;
    lines << QString(29, QLatin1Char('=')) << p.categoryName
          << QStringLiteral("项目：") + p.eventCode + QLatin1Char('.') + p.eventName
          << QStringLiteral("参赛编号：") + p.sfzh
          << QStringLiteral("姓名:") + p.name + QStringLiteral("   性别:") + p.sex
          << QStringLiteral("单位：") + p.school
          << QString(23, QLatin1Char(' ')) + QStringLiteral("第%1轮").arg(p.round)
          << QString(55, QLatin1Char('-'));
    for (int c = 0; c < p.headings.size(); ++c)
        lines << p.headings[c] + QStringLiteral("： ") + p.values.value(c);
    const QDateTime& t = p.printTime;
    lines << QString() << QStringLiteral("签名：") << QString()
          << QStringLiteral("打印时间：%1/%2/%3 %4:%5:%6")
                 .arg(t.date().year())
                 .arg(t.date().month())
                 .arg(t.date().day())
                 .arg(t.time().hour())
                 .arg(t.time().minute())
                 .arg(t.time().second())
          << QString(31, QLatin1Char('='));
    return lines;
}

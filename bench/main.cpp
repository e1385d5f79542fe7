// Times the main road's heavy steps on a generated province, through the same
// pages and routines the windows call. Run with bench/run.sh.

#include "bench/prints.h"
#include "bench/province.h"
#include "bench/step.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// Where the steps' statements go: the session connection and the port the
// workers' own connections are opened on.
struct Link {
    QString label;
    double roundTripMs = 0;   // 0: loopback
    DbConn* conn = nullptr;
    QString port;
};

void useLink(const Link& link)
{
    Session::DbConnection = link.conn;
    Settings::SetOverride(QStringLiteral("db/port"), link.port);
}

struct Figure {
    bool done = false;
    double ms = 0;
    std::uint64_t statements = 0;
    std::uint64_t roundTrips = 0;
};

// One warm-up, then the median of `runs` timed runs (of 3 when the warm-up
// took more than 2 s).
Figure measure(const Step& s, int runs)
{
    Figure fig;
    if (s.prepare)
        s.prepare();
    QElapsedTimer warmUp;
    warmUp.start();
    if (!s.run() || (s.check && !s.check()))
        return fig;
    if (warmUp.elapsed() > 2000)
        runs = qMin(runs, 3);
    QList<double> ms;
    bool done = true;
    for (int i = 0; i < runs; ++i) {
        if (s.prepare)
            s.prepare();
        const auto statements = DbStatementCount();
        const auto roundTrips = DbRoundTripCount();
        QElapsedTimer t;
        t.start();
        done = s.run() && done;
        ms << t.nsecsElapsed() / 1e6;
        fig.statements = DbStatementCount() - statements;
        fig.roundTrips = DbRoundTripCount() - roundTrips;
        done = (!s.check || s.check()) && done;
    }
    std::sort(ms.begin(), ms.end());
    fig.ms = ms[ms.size() / 2];
    fig.done = done;
    return fig;
}

const int kNameWidth = 52;

// The text filled with blanks to `width` columns of a terminal, where a
// Chinese character takes two.
QString padded(const QString& text, int width)
{
    int columns = 0;
    for (QChar ch : text)
        columns += ch.unicode() >= 0x1100 ? 2 : 1;
    return text + QString(qMax(0, width - columns), QLatin1Char(' '));
}
const int kLinkWidth = 20;

// Times a step on each link and prints one line: the statements and round
// trips of the loopback run, then each link's time. True when every target
// was met.
bool measureOnLinks(const Step& s, const QList<Link>& links, int runs)
{
    QString cells;
    bool met = true;
    Figure first;
    for (int i = 0; i < links.size(); ++i) {
        useLink(links[i]);
        const double target = s.TargetAt(links[i].roundTripMs);
        const Figure f = measure(s, runs);
        if (i == 0)
            first = f;
        QString cell;
        if (!f.done) {
            cell = QStringLiteral("FAILED");
        } else {
            cell = QStringLiteral("%1 ms %2").arg(f.ms, 8, 'f', 1)
                       .arg(f.ms <= target ? QStringLiteral("ok") : QStringLiteral("MISSED"));
            // A link that needed other round trips (a resend) says so.
            if (i > 0 && f.roundTrips != first.roundTrips)
                cell += QStringLiteral(" (%1 rt)").arg(f.roundTrips);
        }
        met = met && f.done && f.ms <= target;
        cells += QStringLiteral(" | ") + QStringLiteral("%1").arg(cell, -kLinkWidth);
    }
    useLink(links.first());
    const bool tripsMet = s.maxRoundTrips <= 0 || first.roundTrips <= std::uint64_t(s.maxRoundTrips);
    const QString counts = QStringLiteral("%1 %2 %3").arg(first.statements, 3).arg(first.roundTrips, 3)
                               .arg(tripsMet ? QStringLiteral("  ") : QStringLiteral(" >"));
    std::printf("%s\n", qPrintable(padded(QString::fromUtf8(s.name), kNameWidth) + QStringLiteral(" | ") + counts + cells));
    std::fflush(stdout);
    return met && tripsMet;
}

// The far links: ORVANTA_BENCH_FAR_PORT names the port of the first delaying
// proxy (bench/delay_proxy.py), the next ones follow it; ORVANTA_BENCH_DELAY_MS
// lists the delay of each direction of each ("10,25": round trips of 20 and
// 50 ms).
bool openFarLinks(QList<Link>* links)
{
    const QString farPort = qEnvironmentVariable("ORVANTA_BENCH_FAR_PORT");
    if (farPort.isEmpty())
        return true;
    const QStringList delays = qEnvironmentVariable("ORVANTA_BENCH_DELAY_MS", QStringLiteral("10"))
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < delays.size(); ++i) {
        const double oneWay = delays[i].trimmed().toDouble();
        if (oneWay <= 0)
            continue;
        const QString port = QString::number(farPort.toInt() + i);
        Settings::SetOverride(QStringLiteral("db/port"), port);
        DbConn* far = DbConnectFromSettings();
        Settings::SetOverride(QStringLiteral("db/port"), links->first().port);
        if (!far) {
            std::fprintf(stderr, "cannot connect through the delaying proxy on port %s\n", qPrintable(port));
            return false;
        }
        const double roundTrip = 2 * oneWay;
        *links << Link{QStringLiteral("%1 ms link").arg(roundTrip), roundTrip, far, port};
    }
    return true;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    // ORVANTA_BENCH_RUNS raises the number of timed runs (for profiling).
    const int runs = qMax(5, qEnvironmentVariableIntValue("ORVANTA_BENCH_RUNS"));

    QElapsedTimer t;
    t.start();
    if (!TestDb::Create(QStringLiteral("bench"))) {
        std::fprintf(stderr, "cannot create the benchmark database\n");
        return 1;
    }
    // ORVANTA_BENCH_SCALE: how many times the province's size (a whole number, default 1).
    const QString scaleText = qEnvironmentVariable("ORVANTA_BENCH_SCALE", QStringLiteral("1")).trimmed();
    bool scaleOk = false;
    const int scale = scaleText.toInt(&scaleOk);
    if (!scaleOk || scale < 1) {
        std::fprintf(stderr, "ORVANTA_BENCH_SCALE: a whole number of 1 or more, not \"%s\"\n", qPrintable(scaleText));
        return 1;
    }
    ProvinceFacts f;
    if (!GenerateProvince(&f, scale)) {
        std::fprintf(stderr, "generating the province failed\n");
        return 1;
    }
    std::printf("%s, %d processors, server %s\n",
                qPrintable(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm 'UTC'"))),
                QThread::idealThreadCount(),
                qPrintable(TestDb::Scalar(QStringLiteral("select version()"))));
    std::printf("province at scale %d: %d units, %d categories (%d on the web site), %d events, %d athletes, "
                "%d entries, %d score rows, %d entries in %s/%s, %d members (generated in %.1f s)\n",
                f.scale, f.units, f.categories, f.webCategories, f.events, f.athletes, f.entries, f.scoreRows,
                f.bigEventEntries, qPrintable(f.bigCategory), qPrintable(f.bigEvent), f.members, t.elapsed() / 1000.0);
    if (app.arguments().contains(QStringLiteral("--prints"))) {
        // Every printed list of the province instead of the timings.
        ScopedResponder answers;
        const int status = PrintEveryList(f);
        TestDb::Close();
        return status;
    }
    std::printf("median of %d runs after one warm-up on each link\n", runs);

    QList<Link> links;
    links << Link{QStringLiteral("loopback"), 0, Session::DbConnection, Settings::Value(QStringLiteral("db/port"))};
    if (!openFarLinks(&links))
        return 1;
    std::printf("st = statements sent, rt = round trips (a batch of statements is one), in the loopback run;\n"
                "\">\" marks a user action above its 4 round trips\n\n");
    QString heading = padded(QStringLiteral("step"), kNameWidth) + QStringLiteral(" |  st  rt   ");
    for (const Link& l : links)
        heading += QStringLiteral(" | %1").arg(l.label, -kLinkWidth);
    std::printf("%s\n", qPrintable(heading));

    Session::RefreshServerNow();
    ScopedResponder answers;
    bool allMet = true;
    {
        QList<Step> steps;
        steps << LoginSteps(f, &answers.responder);
        steps << RegistrationSteps(f, &answers.responder) << ScoringSteps(f, &answers.responder)
              << RankingSteps(f, &answers.responder) << ResultsSteps(f, &answers.responder);
        steps << CheckinSteps(f, &answers.responder);
        steps << MembershipSteps(f, &answers.responder);
        steps << SaveSteps(f, &answers.responder);
        steps << ReportSteps(f, &answers.responder);
        // The imports leave 1,000 athletes and 1,000 members behind: after
        // the steps that count the province's own.
        steps << ImportSteps(f, &answers.responder);
        steps << LocalCopySteps(f, &answers.responder);
        // ORVANTA_BENCH_ONLY=text times only the steps whose name holds it
        // (the steps before it still run once, untimed, for their data).
        const QString only = qEnvironmentVariable("ORVANTA_BENCH_ONLY");
        auto timed = [&only](const Step& s) { return only.isEmpty() || QString::fromUtf8(s.name).contains(only); };
        qsizetype last = steps.size() - 1;
        while (last > 0 && !timed(steps[last]))
            --last;
        for (qsizetype i = 0; i <= last; ++i) {
            const Step& s = steps[i];
            if (timed(s)) {
                allMet = measureOnLinks(s, links, runs) && allMet;
            } else {
                if (s.prepare)
                    s.prepare();
                s.run();
                // As after a timed run: a check may put the data back.
                if (s.check)
                    s.check();
            }
        }
    }
    for (int i = 1; i < links.size(); ++i)
        DbDisconnect(links[i].conn);
    TestDb::Close();
    return allMet ? 0 : 2;
}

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
    const char* label;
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
};

// One warm-up, then the median of `runs` timed runs.
Figure measure(const Step& s, int runs)
{
    Figure fig;
    if (s.prepare)
        s.prepare();
    if (!s.run() || (s.check && !s.check()))
        return fig;
    QList<double> ms;
    bool done = true;
    for (int i = 0; i < runs; ++i) {
        if (s.prepare)
            s.prepare();
        const auto before = DbStatementCount();
        QElapsedTimer t;
        t.start();
        done = s.run() && done;
        ms << t.nsecsElapsed() / 1e6;
        fig.statements = DbStatementCount() - before;
        done = (!s.check || s.check()) && done;
    }
    std::sort(ms.begin(), ms.end());
    fig.ms = ms[ms.size() / 2];
    fig.done = done;
    return fig;
}

QString figureText(const Figure& f, double target)
{
    if (!f.done)
        return QStringLiteral("%1").arg(QStringLiteral("FAILED"), 24);
    return QStringLiteral("%1 ms %2 st %3").arg(f.ms, 8, 'f', 1).arg(f.statements, 4)
        .arg(f.ms <= target ? QStringLiteral("ok    ") : QStringLiteral("MISSED"));
}

// Times a step on each link and prints one line; true when every target was met.
bool measureOnLinks(const Step& s, const QList<Link>& links, int runs)
{
    QString line = QStringLiteral("%1").arg(QString::fromUtf8(s.name), -44);
    bool met = true;
    for (int i = 0; i < links.size(); ++i) {
        useLink(links[i]);
        const double target = i == 0 ? s.targetMs : s.farTargetMs;
        const Figure f = measure(s, runs);
        met = met && f.done && f.ms <= target;
        line += QStringLiteral(" | ") + figureText(f, target);
    }
    useLink(links.first());
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return met;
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
    ProvinceFacts f;
    if (!GenerateProvince(&f)) {
        std::fprintf(stderr, "generating the province failed\n");
        return 1;
    }
    std::printf("%s, %d processors, server %s\n",
                qPrintable(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm 'UTC'"))),
                QThread::idealThreadCount(),
                qPrintable(TestDb::Scalar(QStringLiteral("select version()"))));
    std::printf("province: %d units, %d categories, %d events, %d athletes, %d entries, "
                "%d entries in %s/%s (generated in %.1f s)\n",
                f.units, f.categories, f.events, f.athletes, f.entries, f.bigEventEntries,
                qPrintable(f.bigCategory), qPrintable(f.bigEvent), t.elapsed() / 1000.0);
    if (app.arguments().contains(QStringLiteral("--prints"))) {
        // Every printed list of the province instead of the timings.
        ScopedResponder answers;
        const int status = PrintEveryList(f);
        TestDb::Close();
        return status;
    }
    std::printf("median of %d runs after one warm-up on each link; st = statements sent in the last run "
                "(each one a round trip)\n\n", runs);

    // ORVANTA_BENCH_FAR_PORT names a port where the same server answers
    // across a slow link (bench/delay_proxy.py); every step then runs there too.
    QList<Link> links;
    links << Link{"loopback", Session::DbConnection, Settings::Value(QStringLiteral("db/port"))};
    const QString farPort = qEnvironmentVariable("ORVANTA_BENCH_FAR_PORT");
    if (!farPort.isEmpty()) {
        Settings::SetOverride(QStringLiteral("db/port"), farPort);
        DbConn* far = DbConnectFromSettings();
        Settings::SetOverride(QStringLiteral("db/port"), links.first().port);
        if (!far) {
            std::fprintf(stderr, "cannot connect through the delaying proxy on port %s\n", qPrintable(farPort));
            return 1;
        }
        links << Link{"20 ms link", far, farPort};
    }
    QString heading = QStringLiteral("%1").arg(QStringLiteral("step"), -44);
    for (const Link& l : links)
        heading += QStringLiteral(" | %1").arg(QString::fromLatin1(l.label), -24);
    std::printf("%s\n", qPrintable(heading));

    Session::RefreshServerNow();
    ScopedResponder answers;
    bool allMet = true;
    {
        QList<Step> steps;
        steps << RegistrationSteps(f, &answers.responder) << ScoringSteps(f, &answers.responder)
              << RankingSteps(f, &answers.responder) << ResultsSteps(f, &answers.responder);
        steps << ImportSteps(f, &answers.responder);
        // ORVANTA_BENCH_ONLY=text times only the steps whose name holds it
        // (the steps before it still run once, untimed, for their data).
        const QString only = qEnvironmentVariable("ORVANTA_BENCH_ONLY");
        for (const Step& s : steps) {
            if (only.isEmpty() || QString::fromUtf8(s.name).contains(only)) {
                allMet = measureOnLinks(s, links, runs) && allMet;
            } else {
                if (s.prepare)
                    s.prepare();
                s.run();
            }
        }
    }
    for (int i = 1; i < links.size(); ++i)
        DbDisconnect(links[i].conn);
    TestDb::Close();
    return allMet ? 0 : 2;
}

// Times the main road's heavy steps on a generated province, through the same
// pages and routines the windows call. Run with bench/run.sh.

#include "bench/province.h"
#include "bench/step.h"
#include "common/db/session.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// One warm-up, then the median of `runs` timed runs.
bool measure(const Step& s, int runs)
{
    if (s.prepare)
        s.prepare();
    if (!s.run() || (s.check && !s.check())) {
        std::printf("%-46s FAILED\n", s.name);
        return false;
    }
    QList<double> ms;
    std::uint64_t statements = 0;
    bool done = true;
    for (int i = 0; i < runs; ++i) {
        if (s.prepare)
            s.prepare();
        const auto before = DbStatementCount();
        QElapsedTimer t;
        t.start();
        done = s.run() && done;
        ms << t.nsecsElapsed() / 1e6;
        statements = DbStatementCount() - before;
        done = (!s.check || s.check()) && done;
    }
    if (!done) {
        std::printf("%-46s FAILED in a timed run\n", s.name);
        return false;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-46s %9.1f ms %6llu statements  target %5.0f ms  %s\n", s.name, median,
                (unsigned long long)statements, s.targetMs, median <= s.targetMs ? "ok" : "MISSED");
    std::fflush(stdout);
    return median <= s.targetMs;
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
    std::printf("median of %d runs after one warm-up; statements sent in the last run\n\n", runs);

    Session::RefreshServerNow();
    ScopedResponder answers;
    bool allMet = true;
    {
        QList<Step> steps;
        steps << RegistrationSteps(f, &answers.responder) << ScoringSteps(f, &answers.responder)
              << RankingSteps(f, &answers.responder) << ResultsSteps(f, &answers.responder);
        // ORVANTA_BENCH_ONLY=text times only the steps whose name holds it
        // (the steps before it still run once, untimed, for their data).
        const QString only = qEnvironmentVariable("ORVANTA_BENCH_ONLY");
        for (const Step& s : steps) {
            if (only.isEmpty() || QString::fromUtf8(s.name).contains(only)) {
                allMet = measure(s, runs) && allMet;
            } else {
                if (s.prepare)
                    s.prepare();
                s.run();
            }
        }
    }
    TestDb::Close();
    return allMet ? 0 : 2;
}

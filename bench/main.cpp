// Times the main road's heavy steps on a generated province, through the same
// routines the windows call. Run with bench/run.sh.

#include "bench/province.h"
#include "common/db/session.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/team_ranking.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Step {
    const char* name;
    double targetMs;
    std::function<void()> prepare;   // untimed, before every run
    std::function<bool()> run;
};

// One warm-up, then the median of `runs` timed runs.
bool measure(const Step& s, int runs)
{
    if (s.prepare)
        s.prepare();
    if (!s.run()) {
        std::printf("%-48s FAILED\n", s.name);
        return false;
    }
    QList<double> ms;
    std::uint64_t statements = 0;
    for (int i = 0; i < runs; ++i) {
        if (s.prepare)
            s.prepare();
        const auto before = DbStatementCount();
        QElapsedTimer t;
        t.start();
        s.run();
        ms << t.nsecsElapsed() / 1e6;
        statements = DbStatementCount() - before;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-48s %9.1f ms %7llu statements  target %6.0f ms  %s\n", s.name, median,
                (unsigned long long)statements, s.targetMs, median <= s.targetMs ? "ok" : "MISSED");
    return median <= s.targetMs;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    const int runs = 5;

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
    std::printf("province: %d units, %d categories, %d events, %d athletes, %d entries, "
                "%d entries in %s/%s (generated in %.1f s)\n",
                f.units, f.categories, f.events, f.athletes, f.entries, f.bigEventEntries,
                qPrintable(f.bigCategory), qPrintable(f.bigEvent), t.elapsed() / 1000.0);

    QList<Step> steps;
    // Ranking and awards on the 2,000-entry event, in the order an
    // administrator runs them.
    steps << Step{"composite scores, 2,000 entries", 1000, nullptr,
                  [&] { return ComputeEventCompositeScores(f.bigCategory, f.bigEvent); }};
    steps << Step{"event ranking, 2,000 entries", 1000, nullptr, [&] {
                      return RankEventEntries(f.bigCategory, f.bigEvent, QStringLiteral("cj11 DESC,cj12 ASC"), 1, 1).ok;
                  }};
    steps << Step{"event ranking per school, 2,000 entries", 1000, nullptr, [&] {
                      return RankEventEntries(f.bigCategory, f.bigEvent, QStringLiteral("cj11 DESC,cj12 ASC"), 3, 1).ok;
                  }};
    steps << Step{"team statistics, 2,000 entries", 1000, nullptr, [&] {
                      const TeamEventDefinition d = ReadTeamEventDefinition(f.bigCategory, f.bigEvent);
                      return ComputeTeamTotals(f.bigCategory, f.bigEvent, d.hhtt, d.boytt, d.girltt, d.pmfs).ok;
                  }};
    steps << Step{"team ranking, 2,000 entries", 1000, nullptr,
                  [&] { return RankEventTeams(f.bigCategory, f.bigEvent).ok; }};
    bool allMet = true;
    for (const Step& s : steps)
        allMet = measure(s, runs) && allMet;
    TestDb::Close();
    return allMet ? 0 : 2;
}

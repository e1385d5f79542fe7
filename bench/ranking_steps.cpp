#include "bench/step.h"

#include "bench/bench_util.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/team_ranking.h"

QList<Step> RankingSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder*)
{
    const QString cat = f.bigCategory, ev = f.bigEvent;
    const QString order = QStringLiteral("cj11 DESC,cj12 ASC");
    // How many of the event's score rows hold what the step writes.
    auto rowsWith = [=](const DbStatement& condition) {
        return SetUpValue(("select count(*) from wlh_cjb where lbdm=? and mxxm=? and " + condition).text(cat).text(ev))
            .toInt();
    };
    const int all = f.bigEventEntries;
    QList<Step> steps;
    // In the order an administrator runs them; the whole-event ranking comes
    // last so that the printed list shows its places. Each is the routine a
    // button of 成绩统计 runs, held to a user action's targets. The presses of
    // 综合成绩统计 and 成绩排名 (results_steps.cpp) take one round trip fewer
    // than these steps: they send the definition the page read with their
    // first batch, where a step reads it first; team statistics reads the
    // team definition first, as this step does.
    steps << ActionStep("composite scores, 2,000 entries", nullptr,
                        [=] { return ComputeEventCompositeScores(cat, ev); },
                        [=] { return rowsWith("cj11 is not null") == all; });
    steps << ActionStep("event ranking per school, 2,000 entries", nullptr,
                        [=] { return RankEventEntries(cat, ev, order, 3, 1).ok; },
                        [=] { return rowsWith("pm>0") == all; });
    steps << ActionStep("event ranking, 2,000 entries", nullptr,
                        [=] { return RankEventEntries(cat, ev, order, 1, 1).ok; },
                        [=] { return rowsWith("pm>0") == all && rowsWith("pm=1") > 0; });
    steps << ActionStep("team statistics, 2,000 entries", nullptr, [=] {
        const TeamEventDefinition d = ReadTeamEventDefinition(cat, ev);
        return ComputeTeamTotals(cat, ev, d.hhtt, d.boytt, d.girltt, d.pmfs).ok;
    }, [=] { return rowsWith("ttmch>0") > 0; });
    steps << ActionStep("team ranking, 2,000 entries", nullptr, [=] { return RankEventTeams(cat, ev).ok; },
                        [=] { return rowsWith("ttmc>0") > 0; });
    return steps;
}

#include "bench/step.h"

#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/team_ranking.h"

QList<Step> RankingSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder*)
{
    const QString cat = f.bigCategory, ev = f.bigEvent;
    const QString order = QStringLiteral("cj11 DESC,cj12 ASC");
    QList<Step> steps;
    // In the order an administrator runs them; the whole-event ranking comes
    // last so that the printed list shows its places.
    steps << Step{"composite scores, 2,000 entries", 1000, 1000, nullptr,
                  [=] { return ComputeEventCompositeScores(cat, ev); }};
    steps << Step{"event ranking per school, 2,000 entries", 1000, 1000, nullptr,
                  [=] { return RankEventEntries(cat, ev, order, 3, 1).ok; }};
    steps << Step{"event ranking, 2,000 entries", 1000, 1000, nullptr,
                  [=] { return RankEventEntries(cat, ev, order, 1, 1).ok; }};
    steps << Step{"team statistics, 2,000 entries", 1000, 1000, nullptr, [=] {
                      const TeamEventDefinition d = ReadTeamEventDefinition(cat, ev);
                      return ComputeTeamTotals(cat, ev, d.hhtt, d.boytt, d.girltt, d.pmfs).ok;
                  }};
    steps << Step{"team ranking, 2,000 entries", 1000, 1000, nullptr,
                  [=] { return RankEventTeams(cat, ev).ok; }};
    return steps;
}

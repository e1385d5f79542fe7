#pragma once
// Places and award levels of an event's score rows. The event fixes the order
// (pmfs, an ORDER BY text over the composite scores), the scope (pmfs1: 1 the
// whole event, 2 per designated unit, 3 per school of the unit's team
// registration) and the partition within it (pmfs2: 1 group and sex, 2 group,
// 3 sex). Within a partition rows take places 1, 2, ...; a row whose tie
// columns all equal the row before it takes that row's place.
//
// The rules of places and awards are here (ranking_rules.cpp); what every
// ranking reads in ranking_rows.h; the program's ranking, which works out
// and writes the places itself, in event_ranking.cpp (program_places.h);
// the server's computation of the same places in server_places.h; the
// button's transaction, which has the server write them, in
// held_ranking.cpp.

#include "common/competition/event_definition.h"
#include "ranking/ranking_writes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// x rounded to a whole number, halves upwards.
long long RoundHalfUp(double x);

enum class AwardScheme { ByPercentages, LargeField, SmallField };

// The first k composite columns for an ORDER BY text of k items (1..6);
// empty for any other number of items.
QStringList RankingTieColumns(const QString& orderBy);

// True when the category always takes the percentage scheme under this
// scope and partition.
bool AlwaysByPercentages(const QString& categoryCode, int scope, int partition);

AwardScheme ChooseAwardScheme(int n, float jjbl3, const QString& categoryCode, int scope, int partition);

// Award number (1, 2, 3; 0 none) of a place in a partition of n rows.
int AwardNumber(AwardScheme scheme, int place, int n, float jjbl1, float jjbl2, float jjbl3);

// "一等奖", "二等奖", "三等奖" for 1..3, "" otherwise.
QString AwardName(int number);

struct EventRankingResult {
    bool ok = true;      // false: nothing was written (the previous results stand)
    int updated = 0;     // score rows given a place
    int withoutComposite = 0;   // rows left unplaced: no composite score (cj11)
    // Of those, the rows that lack one of the event's raw scores (a round
    // not yet entered): their composite score stays empty until the scores
    // are complete. The others were stored after the composite scores were
    // computed. Names are "name（number）" in number order.
    int withoutRawScores = 0;
    QStringList withoutRawScoresNames;
    QString error;
};

// The place and award a ranking gives a score row of its event, by the row's
// account and entry number (wlh_cjb.yhm, wlh_cjb.sfzh).
struct EntryPlace {
    int place = 0;
    QString award;
};
using EntryPlaces = QHash<std::pair<QString, QString>, EntryPlace>;

// What the caller of a ranking does during its round trips, so that the
// user waits for the server and the program at once, not one after the
// other. `whileReading` runs once, while the round trip that ranks is out
// (the button's: once its check of the definition has come back holding the
// one the page read; a round trip that finds the event redefined leaves it
// to the next). The statements `reads` gives travel with the ranking's read,
// inside its transaction and read locking as its rows are, after them: they
// see the rows the ranking ranks, as they are when it ranks them (another
// client's change of them committed meanwhile included).
// `onlyWhile`, when not empty, is a condition they add to the rows they
// read: the ranking's own rows rest on it too (the event still defined as
// the page read it), so that a round trip whose rows go unused reads none.
// When they all ran, `whileWriting` runs while the places are being written
// and committed, given their rows and every place and award being written;
// `wroteAhead` then tells whether it ran in the run that committed (a
// ranking run again after a deadlock runs it again).
struct RankingWork {
    std::function<void()> whileReading;
    std::function<QList<DbStatement>(const DbStatement& onlyWhile)> reads;
    std::function<void(std::vector<DbRows>& rows, const EntryPlaces& places)> whileWriting;
    bool wroteAhead = false;
};

// Ranks every score row of the event (whatever sfyx) in its partition and
// writes pm, jjh and jjm, all in one transaction. Scope or partition outside
// 1..3, or an ORDER BY text without 1..6 items, ranks nothing (ok, 0 rows).
// A row without a composite score takes no part: it gets place 0 and no
// award, does not count in its partition's size, and is counted in
// `withoutComposite`. Two rows tie when their tie columns show the same
// values (ShownScoreRows: 9.950001 typed and 9.95 both show as "9.95" and
// tie), and rows are ordered by their shown values. `after` (when given)
// goes out with the commit and receives its rows, unless the reads of
// `work` ran (then it receives none).
EventRankingResult RankEventEntries(const QString& categoryCode, const QString& eventCode,
                                    const QString& orderBy, int scope, int partition,
                                    FollowingReads* after = nullptr, RankingWork* work = nullptr);

// The ranking as its button runs it: by the ORDER BY text, scope and
// partition the event's definition holds when the ranking reads it. `held`
// is the definition the page read with the event: by its order and award
// shares the server works out and writes the places in the round trip that
// reads the rows, guarded by the definition still holding them, while the
// places are worked out here too (for `work` and the message). When the
// definition on the server says otherwise, the ranking runs by the
// server's definition in one round trip more, again by the server (by the
// program where the server cannot follow its order: its rows read, then the
// places written, two more; so too for `held` of another event).
EventRankingResult RankEventAsDefined(const QString& categoryCode, const QString& eventCode,
                                      const EventDefinition& held, FollowingReads* after = nullptr,
                                      RankingWork* work = nullptr);

// The message after a ranking: the number of rows placed, followed, when
// rows had no composite score, by how many, why and what to do about them.
QString EventRankingMessage(const EventRankingResult& result);

#pragma once
// The program's ranking: the places and awards of the rows a ranking read,
// worked out here, and the ranking whose places the program writes.

#include "ranking/event_ranking.h"
#include "ranking/ranking_rows.h"

#include <optional>

// The places and awards of the rows a ranking read (`k` tie columns; none
// when `r` is null), the statements that write them and, when `withPlaces`,
// each row's place and award by its key.
struct PlacedRows {
    int written = 0;
    int withoutComposite = 0;
    int withoutRawScores = 0;
    QStringList withoutRawScoresNames;
    QList<DbStatement> updates;
    EntryPlaces places;
};

PlacedRows placeRows(DbRows* r, int k, const EventDefinition& definition, const QString& cat, const QString& event,
                     const RankingOrder& order, bool withPlaces, bool withWrites = true);

// The ranking with the places worked out and written by the program: by
// `fixed`, or without it by the order of the definition the ranking reads,
// guessed as `guess`. Run again from its start when it conflicts with
// another transaction over the score rows (two rankings of the event at
// once).
EventRankingResult RankByProgram(const QString& cat, const QString& event, const std::optional<RankingOrder>& fixed,
                                 const RankingOrder& guess, FollowingReads* after, RankingWork* work);

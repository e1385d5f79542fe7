#pragma once
// The two grids of the score statistics page: the individual results of the
// chosen event and the members of the units' teams.

#include "common/competition/event_definition.h"
#include "common/db/db_rows.h"
#include "ranking/event_ranking.h"
#include "ranking/results_selection.h"

#include <QStringList>
#include <vector>

class QTableWidget;

// Titles of an event's score columns from its cjbt "raw,raw|comp,comp": the
// raw titles, then the composite titles (an empty piece is a title too). A
// text without "|" has raw titles only.
struct ScoreTitles {
    QStringList raw;
    QStringList composite;
    QStringList all() const { return raw + composite; }
};
ScoreTitles SplitScoreTitles(const QString& cjbt);

// "cj1,...,cjS" for S = 1..10 followed by ",cj11,...,cj(10+C)" for C = 1..6;
// empty when S is outside 1..10.
DbStatement ResultsScoreColumnList(int rawCount, int compositeCount);

// The statement that lists the event's valid score rows under the page's
// conditions, unranked rows first.
DbStatement ResultsRowsSql(const DbStatement& scoreColumns, const ResultsSelection& selection);

// The same statement with every score column a row holds (cj1 to cj10 and
// cj11 to cj16): it goes out together with the event's definition, before the
// event's counts of scores are known.
DbStatement ResultsAllRowsSql(const ResultsSelection& selection);

// Rebuilds the individual results grid from the event's definition and the
// rows of ResultsAllRowsSql (rows not ok(): the headings only); writes
// ResultsRawScoreCount, ResultsCompositeCount and ResultsMaskEntryNumber.
// `places`: see ShowResultsGridReads.
void ShowResultsGrid(QTableWidget* grid, const EventDefinition& event, DbRows& rows, ResultsSelection& selection,
                     const EntryPlaces* places = nullptr);

// Rebuilds the individual results grid for the category and event whose codes
// are given (the current items of the page's lists) under the selection's
// conditions; writes ResultsRawScoreCount, ResultsCompositeCount and
// ResultsMaskEntryNumber. A failed query leaves the headings only. The
// definition and the rows are read in one round trip.
void RefreshResultsGrid(QTableWidget* grid, const QString& categoryCode, const QString& eventCode,
                        ResultsSelection& selection);

// RefreshResultsGrid in two halves, for an action that sends the reads in a
// round trip it takes anyway (behind its commit): the event's definition and
// the rows, and the grid rebuilt from their rows (in that order; rows not
// received: the headings only). Returns the definition read.
QList<DbStatement> ResultsGridReads(const QString& categoryCode, const QString& eventCode,
                                    const ResultsSelection& selection);
//
// With `places`, the grid as it stands once a ranking's places are stored,
// built while they are being written: the rows of
// ResultsGridReadsBeforeRanking (read with the ranking's first read) shown
// with the places and awards given (a row not named keeps its own) and in
// place order, as ResultsAllRowsSql would read them after the commit. Only
// for a selection of the ranked category and event.
EventDefinition ShowResultsGridReads(QTableWidget* grid, std::vector<DbRows>& rows, ResultsSelection& selection,
                                     const EntryPlaces* places = nullptr);
// The reads for that: the rows carry their score row's key and come in the
// grid's order after the place; only rows that meet `onlyWhile` as well
// (when not empty: RankingWork).
QList<DbStatement> ResultsGridReadsBeforeRanking(const QString& categoryCode, const QString& eventCode,
                                                 const ResultsSelection& selection,
                                                 const DbStatement& onlyWhile = DbStatement());

// Empties a grid down to its header (the page's "row count 1").
void ClearResultsGrid(QTableWidget* grid);

// The team members' statement under the category, event and group conditions.
DbStatement TeamResultsSql(const ResultsSelection& selection, const DbStatement& order);
// Rebuilds the team results grid: only rows with a team sum of places.
void FillTeamResultsGrid(QTableWidget* grid, const ResultsSelection& selection);

// Colour of the composite score cells.
inline constexpr int CompositeCellRed = 128, CompositeCellGreen = 224, CompositeCellBlue = 0;

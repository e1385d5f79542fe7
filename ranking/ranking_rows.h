#pragma once
// What every ranking of an event reads, whoever works out its places (the
// program or the server): the order it runs by, the partitions of its scope,
// and the rows in ranking order.

#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"

#include <QList>
#include <QString>

// What a ranking runs by: the event's ORDER BY text, scope and partition.
struct RankingOrder {
    QString orderBy;
    int scope = 0;
    int partition = 0;
    bool operator==(const RankingOrder&) const = default;
};

RankingOrder orderOf(const EventDefinition& d);

// The event's score rows: "lbdm=? and mxxm=?" over the columns prefixed with
// `prefix` ("" or "wlh_cjb."), the codes bound.
DbStatement eventCondition(const QString& cat, const QString& event, const DbStatement& prefix);

// Columns that delimit the partitions of a scope and partition number, and the
// FROM/WHERE part of the scope over the event's score rows as shown
// (ShownScoreRows, `locking` as there); false for numbers outside 1..3.
bool partitionShape(int scope, int partition, const QString& cat, const QString& event, bool locking,
                    DbStatement* keyColumns, DbStatement* source, DbStatement* prefix);

// The statement that reads every row the order ranks, all partitions in one
// statement; k = the number of tie columns, 0 when the order ranks nothing
// (the statement is then empty). Columns: yhm, sfzh, the k tie columns as
// shown (so that a column position in the order, "3 desc", names cj11 as it
// would in the plain read of yhm, sfzh and the tie columns), the
// partition's number, and for a row without a composite score which raw
// scores cj1..cj10 it lacks ("0010000000") and its name. Rows the order puts
// level come by account and number, so that every reading of the same rows
// sees them in one order. `locking` keeps the rows as read until the
// transaction ends; `onlyWhile` (when not empty) is a condition every row
// read must meet besides.
struct RankingRows {
    DbStatement sql;
    int k = 0;
};

RankingRows rankingRows(const QString& cat, const QString& event, const RankingOrder& order, bool locking = false,
                        const DbStatement& onlyWhile = DbStatement());

// True when an item of the ORDER BY text is a column position ("3 desc",
// "(3)", "+3"): a position in the ranking's read, but a constant inside a
// window's ORDER BY, where the server works out the places. Comments are
// passed over (an executable comment's text counts); a quoted text, a name
// or a second number makes an item something else.
bool namesColumnPosition(const QString& orderBy);

// The caller's reads that travel with a ranking's, as locking reads: in the
// ranking's transaction they then see the rows its locking read ranks (as
// committed when that read ran), not the older view a plain read would fix.
QList<DbStatement> LockingReads(const QList<DbStatement>& reads);

#pragma once
// Composite scores: the event's formulas (cjgs, "f1|f2|...") evaluated by
// the server for every score row of the event in one update.

#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"
#include "ranking/ranking_writes.h"

#include <QString>
#include <functional>

// "cj11=f1,cj12=f2,..." for one to six formulas; empty for seven or more.
// The server assigns from left to right, so a later formula sees the
// composite values assigned before it.
DbStatement CompositeAssignmentList(const QString& cjgs);

// Reads the event's formulas and writes cj11.. of all its score rows in one
// transaction. False (with the server's error in *error) when the server
// rejects the update or there is no valid assignment list; nothing changes then.
// `after` (when given) goes out with the commit and receives its rows.
// `held`: the event's definition as the caller read it; its formulas go
// with the update in one round trip, and only when the event holds others
// now are those read and run (one more). `sent` runs while the server
// works on the update.
bool ComputeEventCompositeScores(const QString& categoryCode, const QString& eventCode,
                                 QString* error = nullptr, FollowingReads* after = nullptr,
                                 const EventDefinition* held = nullptr, const std::function<void()>& sent = {});

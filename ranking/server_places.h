#pragma once
// The server's ranking: the statement in which the server works out and
// writes the places and awards by a definition the page read, guarded by the
// definition still holding it, so that they go out with the rows' read.

#include "common/competition/event_definition.h"
#include "common/db/db_statement.h"

#include <QString>

// True for the event's definition row while it holds `held`'s ranking order
// and award shares: what places worked out by the server from `held` rest on.
DbStatement heldDefinitionCondition(const QString& cat, const QString& event, const EventDefinition& held);

// True while the event's definition holds `held`'s ranking order and award
// shares: a condition for the statements that rest on them.
DbStatement heldDefinitionStands(const QString& cat, const QString& event, const EventDefinition& held);

// The statement that gives every row rankingRows reads by `held`'s order its
// place and award, worked out by the server in the same transaction from the
// same rows (which that read, locking, keeps as they were read), so that the
// places go out with the read in one round trip. It writes nothing once the
// event's definition holds another order or other shares than `held`. The
// same rules as placeRows: a row takes its position among the rows of its
// partition with a composite score, or the place of the row before it when
// its tie values equal that row's; a row without a composite score takes
// place 0 and no award; the awards go by the partition's size, with its
// scheme and bounds as ChooseAwardScheme and AwardNumber set them.
DbStatement heldPlacesUpdate(const QString& cat, const QString& event, const EventDefinition& held);

// True when the server can work out the places by the definition's order: an
// order of one to six items, a scope and partition in 1..3, no column
// position (which the window that orders the rows takes for a constant),
// and the statements sendable as they stand.
bool serverRanks(const QString& cat, const QString& event, const EventDefinition& definition);

#pragma once
// What the score statistics page reads to fill its lists and to start the
// ranking: plain values, the SQL kept out of the window class. A failed
// query gives an empty list (the page then keeps what it showed).

#include "common/competition/event_definition.h"
#include "common/db/db_lists.h"
#include "common/db/db_rows.h"
#include "ranking/results_selection.h"

#include <QList>
#include <QString>
#include <QStringList>


// What a click on an event reads, in one round trip: the group codes of the
// chosen category's athlete entries of the event (as the server returns
// them), the designated units and the schools of the teams whose entries are
// in the event under the page's category condition (in name order), and the
// results grid's definition and rows (ShowResultsGrid) under the selection.
struct ResultsEventRead {
    QList<int> groups;
    QStringList designatedUnits;
    QStringList schools;
    EventDefinition event;
    DbRows rows;
};
ResultsEventRead ReadResultsEvent(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                                  const ResultsSelection& selection);

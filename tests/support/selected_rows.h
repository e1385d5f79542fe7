#pragma once
// What a condition selects, read back from the server: tests of a page's
// choices compare the rows a condition lets through on a small fixture, not
// the way the condition is spelled, so that a condition on the wrong column,
// with the wrong value or quoted wrongly fails them.

#include "common/db/db_statement.h"

#include <QStringList>

namespace SelectedRows {

// Every row of `query` on the session's connection as "a|b|c" texts, in the
// query's order. A query that is refused or fails gives the single row
// "failed: <statement>", which no expected list (an empty one neither)
// matches.
QStringList Of(const DbStatement& query);

// The entries (wlh_xsbm rows joined to their team registration in wlh_bmxxb
// by account and category) that `condition` lets through, as "sfzh/mxxm",
// ordered by number and event.
QStringList Entries(const DbStatement& condition);

// The score rows (wlh_cjb) that `condition` lets through, as "sfzh/mxxm",
// ordered by number and event.
QStringList ScoreRows(const DbStatement& condition);

}

#pragma once
// An event's score rows as the program shows them. A composite score is a
// FLOAT: the grid, the prints and the exports show the server's text of it
// (six significant digits), and a total of single-precision scores lands a
// FLOAT step away from the same total reached another way (7.3+7.3+7.3 and
// 7+7+7.9 both show 21.9 but are stored one step apart). A judge reading the
// list sees one number and expects one place, so every ranking orders and
// ties by the shown values.

#include "common/db/db_statement.h"

#include <QString>

// A derived table named wlh_cjb holding every column of the event's score
// rows, with cj11..cj16 replaced by their shown values as doubles (the text
// of the FLOAT read back: "21.9" is 21.9 for every row that shows it), so
// that an administrator's ORDER BY text over those columns sees what the
// user sees. `locking` reads the rows locking in share mode, as a locking
// read of the ranking must (a locking clause outside a derived table does
// not reach the rows read inside it).
DbStatement ShownScoreRows(const QString& categoryCode, const QString& eventCode, bool locking = false);

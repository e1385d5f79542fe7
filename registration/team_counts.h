#pragma once
// Head counts of a team registration, recomputed after every change of the
// unit's entries in a category.

#include "common/db/db_statement.h"

#include <QString>

class QLineEdit;

// The statement of UpdateTeamCounts, for a caller that sends it with others.
DbStatement TeamCountsUpdate(const QString& account, const QString& categoryCode);
// The update alone: csrs := distinct participant numbers, user6 := entries
// of the account in the category. False when it failed.
bool UpdateTeamCounts(const QString& account, const QString& categoryCode);
// csrs := distinct participant numbers, user6 := entries of the account in the
// category. When the update succeeds both are read back and, when `countBox`
// is given, written into it as "N人（共M项）". Returns false when the update
// failed; csrs/user6 receive the values read back (0 when nothing was read).
bool RecountTeamEntries(const QString& account, const QString& categoryCode,
                        QLineEdit* countBox, int* csrs = nullptr, int* user6 = nullptr);
// "N人（共M项）"
QString TeamCountText(int csrs, int user6);

// The limit of athletes one unit may register in a category
// (Session::MaxEntriesPerCategory): a team with `athletes` of them takes no
// more once it is at the limit or above it (an import may have gone beyond).
bool AtAthleteLimit(int athletes);
// "单个类别最多报名人数为N,不能再继续报名。"
QString AthleteLimitMessage();

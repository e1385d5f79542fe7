#pragma once
// Saving the athlete entry dialog: the checks in their order, the writes of
// the athlete's rows, and what the opener page needs to show the result.

#include "common/db/db_statement.h"
#include "registration/entry_context.h"
#include "registration/entry_state.h"
#include "registration/other_restrictions.h"

struct DbConn;

// The member number: 18 characters (GBK bytes), the birth year in
// characters 7 to 10, the age in `currentYear` from 1 to 100.
bool MemberNumberValid(const QString& hyh, int currentYear);

// Saves into one category queue behind each other: the category's row is
// read with a write lock (inside the save's transaction, as its first
// statement) and stays locked until the commit or rollback. The facts every
// unit's save relies on (a participant number is free in the category, a
// unit's athlete count, its next sequence number) are read after the lock,
// so they are the ones the previous save committed and no other save can
// change them before this one commits. The athlete import takes the same
// lock with this statement, which also reads under it, as committed, whether
// `account` still has its team record for the category (column `team`, 0
// when the record's delete came first: that delete takes the lock too). No
// row when the category has none.
DbStatement LockCategoryForImport(const QString& categoryCode, const QString& account);

// The checks of a save in the mode's order; the first refusal's message, or
// an empty text when the save may go on. Modes 1 and 2 end with the
// category's additional restrictions.
QString CheckAthleteEntry(const EntryDialogContext& context, const EntryDialogState& state,
                          int currentYear);

// The rows the additional restrictions see: one per ticked event, as typed.
QList<PendingEntry> PendingEntries(const EntryDialogContext& context,
                                   const EntryDialogState& state);

// Writes the athlete's rows in one transaction and recounts the team; on
// success `saved` tells the opener what to show and true is returned. On
// failure nothing is written and the state keeps its key. The facts other
// sessions can change at the same moment are checked again inside the
// transaction, with the category locked against other saves: the team's
// record stands, the new participant number is still free in the category,
// and (add modes) the unit is below the category's athlete limit; its next
// sequence number is read there too. A modify writes only for an athlete
// whose entry rows its lock still finds: one deleted since the dialog loaded
// him is refused with "该运动员已被删除，修改未保存！", whatever the save
// changes, and nothing is written. A modify that renumbers the athlete or
// drops an event of his counts there, with his entry rows locked, the score
// rows it would leave without their entry. When one of them refuses the
// save, `refusal` receives its message (the dialog's own checks' where they
// have one).
bool WriteAthleteEntry(const EntryDialogContext& context, EntryDialogState& state,
                       SavedAthlete* saved = nullptr, QString* refusal = nullptr);

// The whole save: checks, writes, member and dues rows, and the message the
// user sees. True when the dialog is to close; `saved` then describes the save.
bool SaveAthleteEntry(const EntryDialogContext& context, EntryDialogState& state,
                      int currentYear, SavedAthlete* saved = nullptr);

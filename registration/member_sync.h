#pragma once
// Member rows and yearly dues rows that follow from a unit's entries in a
// category: every member number entered becomes a member (once), and owes
// the dues of the category's year by the fee standard that lists its age.

#include "common/db/db_statement.h"

#include <QString>

struct EntryDialogContext;

// Creates, for the account's entries in the category, the member rows
// (wlh_hyb) and the dues rows (wlh_hyjf) of the category's year that are still
// missing. Existing rows are never changed. Entries without a member number
// make no rows. A number entered for two athletes under two names makes one
// member row, of the athlete entered first. A dues row is made only for a
// member whose row stands once the member rows are made. An age listed by two
// fee standards takes the fee of the first standard in (hyxz, hylx) order.
// `joinDate` is the joining day (an empty date-time: the joining date stays
// unknown). Failures are silent.
void SyncMembersAfterEntry(const QString& categoryCode, const QString& account,
                           const QDateTime& joinDate);

// The two statements of SyncMembersAfterEntry, member rows then dues rows,
// for a caller that sends them together with its own (one round trip).
QList<DbStatement> MemberSyncStatements(const QString& categoryCode, const QString& account,
                                        const QDateTime& joinDate);
// After a batch that held MemberSyncStatements from index `first` on and
// whose statements before `first` ran: the dues rows are sent alone when
// the member rows' statement was refused, so that each fails on its own;
// not after a lock conflict or a broken link (the sync waits once at most,
// and the next sync makes what is missing).
class DbBatch;
void FinishMemberSync(const DbBatch& batch, int first, const QList<DbStatement>& statements);

// A condition (with its values), true when SyncMembersAfterEntry would write a
// row for the account's entries in the category as they stand: a caller that
// reads anyway learns in the same statement whether the sync has anything to do.
DbStatement MemberSyncNeededSql(const QString& categoryCode, const QString& account);

// The statements of SyncMembersAfterEntry(context); none for a mode outside 1 to 4.
QList<DbStatement> MemberSyncStatements(const EntryDialogContext& context);
// After a save of the entry dialog: the category and entry account of the
// dialog, joined on the server's date read at login. Any other mode than
// 1 to 4 does nothing.
void SyncMembersAfterEntry(const EntryDialogContext& context);

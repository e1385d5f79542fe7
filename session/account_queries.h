#pragma once
// The statements behind accounts (wlh_yhb): applications, the unit account
// list, the review status list and the account editor. Passwords never leave
// the database through these routines; they only write new hashes.

#include "common/db/db_statement.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One account row as the windows show and edit it, without its password.
struct AccountRecord {
    QString Name;          // yhm, the key
    QString Type;          // yhlx: "1" unit, "2" referee, "3" super user
    QString PersonName;    // xm
    QString Phone;         // lxdh, the person's telephone
    QString Unit;          // gzdw
    QString UnitAddress;   // dwdz
    QString UnitPhone;     // dwdh
    QString Email;         // dzyj
    QString Qq;            // qq
    QString Remark;        // bz
    QString Reviewed;      // sfsh: "Y" approved, "N" not yet, as stored
    QDateTime AppliedAt;   // sqrq
    QDateTime LastLogin;   // dlrq (invalid when never logged in)
};

// Unit accounts (type "1") in `order` (UsualUnitOrder() or UnitSortOrder());
// with `unitContains`, only those whose work unit contains that text (an
// empty text leaves out accounts without a work unit). `ok` is false when the
// statement fails, and the list is then empty.
QList<AccountRecord> ReadUnitAccounts(DbConn* conn, const std::optional<QString>& unitContains, const DbStatement& order,
                                      bool* ok);
// Unapproved first, newest application first.
DbStatement UsualUnitOrder();
// The order of the list when its column `column` is clicked, or "" for a
// column that does not sort.
DbStatement UnitSortOrder(int column, bool descending);

// Referee and super user accounts (types "2" and "3") but `admin`,
// unapproved first, newest application first.
QList<AccountRecord> ReadAdminAccounts(DbConn* conn, bool* ok);

// Unit accounts for the review status list: work unit, approval and
// application date only, unapproved first, newest application first.
QList<AccountRecord> ReadReviewStatus(DbConn* conn);

// Accounts named `name`, of any type; -1 when the count fails.
int AccountNameCount(DbConn* conn, const QString& name);
// The account named `name` without its password; false when there is none
// or it cannot be read.
bool ReadAccount(DbConn* conn, const QString& name, AccountRecord* out);

// Inserts a new account holding `passwordHash` as its password; `dlrq` is left
// empty. An empty hash is refused (false) so no account is ever stored without one.
bool InsertAccount(DbConn* conn, const AccountRecord& account, const QString& passwordHash);
// Rewrites everything but the name and the two dates of the account
// `account.Name`; the password only when `newPasswordHash` is not empty.
// False also when no such account exists any more.
bool UpdateAccount(DbConn* conn, const AccountRecord& account, const QString& newPasswordHash);
// Sets the approval flag ("Y" / "N"); false also when there is no such account.
bool SetAccountReviewed(DbConn* conn, const QString& name, const QString& flag);
bool DeleteAccount(DbConn* conn, const QString& name);

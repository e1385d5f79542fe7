#pragma once
// The statements of the login window, as plain data.

#include "common/db/db.h"
#include "common/db/db_statement.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct VersionRecord {
    bool read = false;    // false when the statement failed
    QString latest;       // bbh
    QString address;      // xzdz
};
VersionRecord ReadVersionRecord(DbConn* conn);

// The row of system switches is read by ReadSystemSettings (permissions_queries.h).

// The accounts of a name as the login check needs them, in one read: the
// stored passwords (hashes, or old clear texts) of the rows of the chosen user
// type, and the first row the server returns for the name, whatever its type,
// whose approval, unit and password the login takes (the account editor has
// its own AccountRecord in account_queries.h).
struct LoginAccount {
    QString userName;
    QString storedPassword;
    QString unit;        // gzdw
    QString approved;    // sfsh, "Y" when approved
};
struct LoginRows {
    bool read = false;              // false when the statement failed
    QStringList passwordsOfType;    // mm of the rows of the chosen type
    LoginAccount first;             // the first row of the name
};
LoginRows ReadLoginRows(DbConn* conn, const QString& name, const QString& userType);

// Replaces a password kept in clear by its hash, on that very row only.
bool ReplaceClearPassword(DbConn* conn, const QString& name, const QString& userType, const QString& clear,
                          const QString& hash);
// A password kept in clear on the account row (name, user type) and the hash
// to keep in its place.
struct ClearPasswordHash {
    QString name, userType, clear, hash;
};
// Replaces each clear password by its hash as ReplaceClearPassword does, a
// few hundred rows a statement: a row whose password is no longer that clear
// text (changed meanwhile) is left as it is. The rows changed; -1 when a
// statement failed (the rows of the statements before it stay changed).
int ReplaceClearPasswords(DbConn* conn, const QList<ClearPasswordHash>& rows);
// The statement that records the account's last login time.
DbStatement LoginStampStatement(const QString& userName, const QDateTime& when);

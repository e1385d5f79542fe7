#pragma once
// The statements of the login window, as plain data.

#include "common/db/db.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

struct VersionRecord {
    bool read = false;    // false when the statement failed
    QString latest;       // bbh
    QString address;      // xzdz
};
VersionRecord ReadVersionRecord(DbConn* conn);

struct SystemSwitches {
    bool read = false;    // false when the statement failed
    QString title;        // ckbt
    QDateTime registrationOpens;    // bmkqsj
    QDateTime registrationCloses;   // bmgbsj
    QString applicationOpen;        // yhsq
    QString unitLoginOpen;          // yhdl
    int maxEntriesPerCategory = 0;  // mxbmrs
    int maxEntriesPerPerson = 0;    // bmrcx
    QString resultsWebAddress;      // bz
};
SystemSwitches ReadSystemSwitches(DbConn* conn);

// The stored passwords (hashes, or old clear texts) of the accounts of that
// name and user type; false when the statement failed.
bool AccountPasswords(DbConn* conn, const QString& name, const QString& userType, QStringList* passwords);

struct AccountRecord {
    QString userName;
    QString storedPassword;
    QString unit;        // gzdw
    QString approved;    // sfsh, "Y" when approved
};
AccountRecord ReadAccount(DbConn* conn, const QString& name);

// Replaces a password kept in clear by its hash, on that very row only.
bool ReplaceClearPassword(DbConn* conn, const QString& name, const QString& userType, const QString& clear,
                          const QString& hash);
// The account's last login time.
void StampLogin(DbConn* conn, const QString& userName, const QDateTime& when);

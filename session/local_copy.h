#pragma once
// The local database copy: the accounts (but `admin`) and everything of the
// enabled categories, written into a new password-protected SQLCipher file on
// the administrator's machine.

#include <QDateTime>
#include <QString>
#include <functional>

struct DbConn;

struct LocalCopyResult {
    // False when nothing could be copied: the file could not be made or
    // opened with the key, or the accounts could not be read.
    bool Written = false;
    // Rows inserted into bd_yhb, bd_mxlb, bd_mxxm, bd_bmxxb, bd_xsbm.
    int Rows[5] = {0, 0, 0, 0, 0};
    int Total() const { return Rows[0] + Rows[1] + Rows[2] + Rows[3] + Rows[4]; }
    // True when every table received at least one row.
    bool Complete() const;
};

// Replaces the file at `path` by a new copy keyed with `key` (an empty key is
// refused: the copy holds the account rows), reading the central database on
// `conn`. Every value is bound, never pasted into a statement; passwords go
// over as hashes only. Passwords still kept in clear are hashed on several
// threads (`hashed` is told how many of how many are made, as they come) and
// the hashes are stored on the server too, under the rule of the login, so
// that the next copy finds hashes.
LocalCopyResult WriteLocalCopy(DbConn* conn, const QString& path, const QString& key,
                               const std::function<void(int hashed, int toHash)>& hashed = {});

// How a date-time is written into the copy: year-month-day hour:minute:second
// without leading zeros (2009-3-5 8:0:0).
QString LocalCopyDateText(const QDateTime& value);

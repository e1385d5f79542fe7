#pragma once
// The statements behind the page 权根管理: the one row of system switches
// (wlh_qxsz, ID '123456'), which the login window reads too, and the purges
// that empty whole tables.

#include "common/db/db.h"

#include <QDateTime>
#include <QString>

struct SystemSettings {
    bool Read = false;              // the statement ran
    bool Found = false;             // and found the row
    QString Title;                  // ckbt
    QDateTime RegistrationOpens;    // bmkqsj
    QDateTime RegistrationCloses;   // bmgbsj
    QString ApplicationOpen;        // yhsq "Y" / "N"
    QString UnitLoginOpen;          // yhdl "Y" / "N"
    int MaxEntriesPerCategory = 0;  // mxbmrs
    int MaxEntriesPerPerson = 0;    // bmrcx
    QString ResultsAddress;         // bz
};

// Without the row every value is empty.
SystemSettings ReadSystemSettings(DbConn* conn);
bool WriteSystemSettings(DbConn* conn, const SystemSettings& settings);
// A typed count as stored: the number truncated toward zero, 0 for a text
// that is no number.
int TruncatedCount(const QString& typed);

// The tables a purge empties, each with one button of the page.
enum class PurgeTable { UnitAccounts, Categories, Events, TeamRecords, AthleteEntries };
// Rows the purge would remove; -1 when the count fails.
int PurgeCount(DbConn* conn, PurgeTable table);
// Removes those rows in one statement.
bool PurgeRows(DbConn* conn, PurgeTable table);

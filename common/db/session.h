#pragma once
// Program-wide session state: the connection, the logged-in user and the
// system switches read at start.

#include "common/db/db_statement.h"
#include <QDateTime>
#include <QString>

struct Session {
    static inline DbConn* DbConnection = nullptr;

    static inline QString ProgramVersion = QStringLiteral("1.6");
    static inline QString LatestVersion;
    static inline QString DownloadAddress;
    static inline QDateTime ServerNow;
    static inline QString SystemTitle;
    static inline QDateTime RegistrationOpenTime;
    static inline QDateTime RegistrationCloseTime;
    static inline QString ApplicationOpen;
    static inline QString UnitLoginOpen;
    static inline int MaxEntriesPerCategory = 0;
    static inline int MaxEntriesPerPerson = 0;
    static inline QString ResultsWebAddress;

    static inline QString CurrentUserType;
    static inline QString CurrentUserName;
    static inline QString CurrentUserPassword;   // never shown, logged or stored
    static inline QString CurrentUserUnit;
    static inline QString CurrentDesignatedUnit;

    // Sends the keep-alive / character-set statement on the session connection.
    static void SendSetNames();
    // Refreshes ServerNow with "select now()".
    static void RefreshServerNow();
    // Forgets the user and switches (tests start each case from here).
    static void ResetUser();
};

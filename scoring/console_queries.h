#pragma once
// The statements of the competition console: the athlete's stored scores and
// the storing of one round.

#include "common/db/db.h"
#include <QString>
#include <QStringList>

// The score row's key and what a new row is written with.
struct ConsoleAthlete {
    QString account;       // yhm
    QString category;      // lbdm
    QString event;         // mxxm
    QString entryNumber;   // sfzh
    QString name;
    QString sex;
    int groupCode = 0;
};

// cj1 to cj10 of the athlete's score row ("" each when there is none).
QStringList ConsoleStoredScores(DbConn* conn, const ConsoleAthlete& athlete);

// Writes `assignments` ("cj3=12.5,cj4=8", numbers checked) with sfyx 'Y' into
// the athlete's score row; a missing row is inserted first, stamped with the
// server's time and `userName`, in the same transaction. On success *message
// is "成功" (row updated) or "上传成功" (row created).
bool ConsoleStoreRound(DbConn* conn, const ConsoleAthlete& athlete, const QString& assignments,
                       const QString& userName, QString* message);

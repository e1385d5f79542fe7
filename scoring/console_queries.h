#pragma once
// The statements of the competition console: the athlete's stored scores and
// the storing of one round.

#include "common/db/db.h"
#include <QList>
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

// The refusal of a round whose athlete's entry has been deleted meanwhile.
QString ConsoleEntryGoneMessage();

// cj1 to cj10 of the athlete's score row ("" each when there is none).
QStringList ConsoleStoredScores(DbConn* conn, const ConsoleAthlete& athlete);

// One score of a round: its number k (the k of cjk) and the text typed for it.
struct ConsoleScore {
    int number = 0;
    QString typed;
};

// Writes the scores with sfyx 'Y' into the athlete's score row; a missing row
// is inserted first, stamped with the server's time and `userName`, in the
// same transaction, once the athlete's entry is found still there (locked
// against its delete). A typed text that does not read as a number refuses
// the whole round before anything is sent. On success *message is "成功"
// (row updated) or "上传成功" (row created); false with *message
// ConsoleEntryGoneMessage() when the entry has been deleted (nothing stored),
// false with *message untouched on any other failure. Writes that the server
// ends for a deadlock are run again from their start.
bool ConsoleStoreRound(DbConn* conn, const ConsoleAthlete& athlete, const QList<ConsoleScore>& scores,
                       const QString& userName, QString* message);

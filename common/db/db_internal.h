#pragma once
// What the files of the database layer share and nobody else sees: the
// connection and result structures and the helpers one job lends another
// (the link's recovery to the senders, the text conversions to all). Only
// common/db's own files include it (the layer's tests may).

#include "common/db/db.h"
#include "common/db/db_scan.h"

#include <QByteArray>
#include <QList>
#include <QRecursiveMutex>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <cstdint>
#include <mysql.h>

// How a connection was made, kept to make it again after the link broke.
struct DbLinkSettings {
    QByteArray host, user, password, database, socket, sslCa;
    unsigned port = 3306;
    unsigned connectTimeout = 10, readTimeout = 60, writeTimeout = 60;   // seconds
    unsigned idleCheck = 120;       // seconds quiet before the link is pinged ahead of a statement
    unsigned pingTimeout = 3;       // seconds that ping may wait for its answer
    bool operator==(const DbLinkSettings&) const = default;
};

struct DbConn {
    MYSQL* my = nullptr;            // nullptr while the link is down
    QRecursiveMutex lock;
    MYSQL_RES* pending = nullptr;   // result of the last statement, not yet fetched
    DbLinkSettings link;
    bool setupPending = false;      // the link's SQL mode goes with its first statement
    bool inTransaction = false;     // a "start transaction" not yet ended
    bool transactionLost = false;   // the server ended it early: its changes are gone
    bool lostWithLink = false;      // ... because its link broke (else a deadlock ended it)
    DbTrouble trouble = DbTrouble::None;
    unsigned statementError = 0;    // why the statement running now failed (0: refused unsent)
    DbFailureRecord failures;       // since DbForgetFailures
    qint64 heardAtMs = 0;           // when the link last answered
    QString troubleText;            // error text when the layer itself refused
    qint64 retryAfterMs = 0;        // no new connect attempt before this time
    bool answersOwed = false;       // a batch is sent and the program works before reading its answers
};

struct DbRes {
    MYSQL_RES* res = nullptr;
    QStringList names;              // column names as the query spells them
    QVector<bool> firstOfName;      // no column before it bears its name
    mutable int nextColumn = 0;     // the column after the one found last
    qint64 rows = 0;
    qint64 current = -1;
    MYSQL_ROW row = nullptr;
    unsigned long* lengths = nullptr;
    QVector<MYSQL_ROW_OFFSET> offsets;   // where each row stands, once a row is sought out of turn
};

namespace DbInternal {

// Statements and round trips sent since start (DbStatementCount, DbRoundTripCount).
extern std::atomic<std::uint64_t> g_statements;
extern std::atomic<std::uint64_t> g_roundTrips;

// Text conversions (db_text.cpp).
QByteArray toGbk(const QString& s, bool* fits = nullptr);
QString fromGbk(const char* data, unsigned long len);
QString escapeChars(const QString& text);

// The link and its recovery (db_link.cpp).
void dropPending(DbConn* c);
qint64 nowMs();
void report(DbTrouble trouble);
bool isLinkError(unsigned err);
void closeLink(DbConn* c);
bool ensureLink(DbConn* c);
// The call that pings a quiet link before a statement goes out on it
// (mysql_ping). The layer's tests put a call of their own around it to time
// what happens while the ping is out; nothing else sets it.
extern std::atomic<int (*)(MYSQL*)> g_pingCall;
// How many pings the guard has cut at their bound, for those tests to wait
// on rather than on the clock.
extern std::atomic<int> g_pingCuts;
void linkBrokeWithAnswersOut(DbConn* c, bool stored);
void refuseInLostTransaction(DbConn* c);
void noteFailure(DbConn* c);

// Sending statements (db_send.cpp).
using Kind = DbSqlKind;
bool openAfter(const QList<Kind>& kinds, qsizetype count, bool open);
bool mayHaveStored(const QList<Kind>& kinds, qsizetype answered, bool open);
int sendText(DbConn* c, const QByteArray& bytes, unsigned* setupErr, const std::function<void()>* meanwhile = nullptr);
bool refusedWhileAnswersOwed(DbConn* c);
bool setupRefused(DbConn* c, unsigned err);
void startStatement(DbConn* c);
void serverRefused(DbConn* c, unsigned err);

// Results (db_results.cpp).
DbRes* makeResult(MYSQL_RES* res);
void freeResults(QList<DbRes*>* results);

}

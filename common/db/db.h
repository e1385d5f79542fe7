#pragma once
// The database connection every page uses (one MySQL/MariaDB link, its
// troubles and recovery), stored result sets read by column name, and the
// text conversions (GBK, dates, numbers, quoting). Texts travel as GBK;
// callers work with QString only. Statements are sent through DbStatement
// (db_statement.h), the only public way to run SQL.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

struct DbConn;    // a connection; nullptr means "connecting failed"
struct DbRes;     // a stored result set with a current row

// Opens a connection and switches it to GBK. Returns nullptr on failure
// (DbConnectTrouble() says why). The connect, read and write timeouts and the
// optional TLS certificate authority come from the settings (db/connect_timeout,
// db/read_timeout, db/write_timeout in seconds, db/ssl_ca a file).
DbConn* DbConnect(const QString& host, const QString& user, const QString& password,
                  const QString& database, int port, const QString& socket = QString());
// Opens a connection with the settings (host, account, database, port).
DbConn* DbConnectFromSettings();
void DbDisconnect(DbConn*& conn);
// True when the connection was opened with the settings in force now (same
// server, account, database, timeouts): one of another server is not reused.
bool DbOpenedWithCurrentSettings(DbConn* conn);
// True when the connection may serve another job: no transaction open on it,
// none lost with a broken link.
bool DbReusable(DbConn* conn);
// Makes the connection's session a new one for the next job that uses it:
// the server drops what the last job left in it (user variables, session
// settings, temporary tables, locks) and the link's own setup (GBK, the SQL
// mode) goes in front of its next statement, as on a new link. A link the
// server closed or that does not answer the reset is closed, to be opened
// afresh by the next statement. False, and nothing done, while a transaction
// is open on it (or was lost with its link): such a connection is closed,
// not reused.
bool DbResetSession(DbConn* conn);

// What went wrong between the program and the server (not an SQL error).
enum class DbTrouble {
    None,
    Unreachable,   // no connection could be made (server down, link broken, timeout)
    Busy,          // the server refused: too many connections
    OldServer,     // the server is older than MariaDB 10.2 / MySQL 8.0
    Refused,       // account or database refused by the server
    Tls,           // the encrypted link could not be made (wrong certificate authority)
    Lost,          // the link broke with a change's answer out: its fate is unknown
    NotGbk,        // a text holds characters the GBK database cannot store
};
// Why the last DbConnect on this thread returned nullptr (None after a success).
DbTrouble DbConnectTrouble();
// The trouble of the last statement on the connection (None when it succeeded
// or failed for an SQL reason).
DbTrouble DbLastTrouble(DbConn* conn);
// The message a user gets for a trouble ("" for None).
QString DbTroubleMessage(DbTrouble trouble);
// Called whenever a statement or a reconnection meets a trouble, on the
// thread that ran the statement. Install one handler (the program shows the
// message); nullptr removes it.
void DbSetTroubleHandler(std::function<void(DbTrouble)> handler);
// While one lives, the troubles of this thread's statements are not passed
// to the handler: the routine that holds it tells the user itself.
struct DbQuietTroubles {
    DbQuietTroubles();
    ~DbQuietTroubles();
    DbQuietTroubles(const DbQuietTroubles&) = delete;
    DbQuietTroubles& operator=(const DbQuietTroubles&) = delete;
};
// Passes a trouble to the handler, as a statement of this thread that meets
// it does (and not while a DbQuietTroubles of the thread lives): for a routine
// that keeps its statements' troubles quiet while it can still make up for
// them (sending again on a fresh link) and in the end could not.
void DbReportTrouble(DbTrouble trouble);
// How a writing action learns that the fate of one of its changes is unknown:
// the link broke after the server was sent a COMMIT, or a change that commits
// by itself, and before its answer came back (DbTrouble::Lost). The server
// may hold the change or not. Not for a failure before anything was sent,
// an SQL error, or a transaction whose commit was never sent (the server
// rolls it back when the link goes: nothing of it is stored).
//
//     const DbWriteFate fate;
//     if (!SaveSomething(...)) {
//         if (!fate.unknown())
//             Dialogs::Message("...失败...");   // true only when nothing is stored
//         return;
//     }
//
// Such an action says neither that it failed nor that it succeeded; the user
// is told DbTroubleMessage(DbTrouble::Lost), which the connection notices
// show (a routine that holds DbQuietTroubles shows it itself). It sees the
// statements of its own thread from its making on.
class DbWriteFate {
public:
    DbWriteFate();
    // True once a change of this thread ended with its fate unknown.
    bool unknown() const;

private:
    std::uint64_t m_start;
};
// The change this thread last left with its fate unknown is known after all
// to have stored nothing: its writes were guarded by a fact the program read
// in its answer before the link broke (a definition found changed, which a
// lock kept so). The DbWriteFate objects made before it no longer count it.
// Called right after the statements whose link broke.
void DbFateKnownAfterAll();
// True for the server versions the client supports (ranking uses window
// functions): MariaDB 10.2 and later, MySQL 8.0 and later. `serverInfo` is the
// server's version text ("10.11.6-MariaDB-0+deb12u1", "5.5.5-10.1.48-MariaDB", "8.0.36").
bool DbServerVersionSupported(const QString& serverInfo);

// Why statements on a connection failed, kept from one DbForgetFailures to
// the next: a routine that runs a transaction again reads it after the
// transaction's failure path has run further statements (its rollback).
struct DbFailureRecord {
    // The server's error number of the last statement that failed (one inside
    // a batch included; a statement this layer refused unsent has a number of
    // its own, never one of the server's); 0 when none failed.
    unsigned lastError = 0;
    // A statement met a broken link, or none could be made.
    bool linkTrouble = false;
};
void DbForgetFailures(DbConn* conn);
DbFailureRecord DbRecordedFailures(DbConn* conn);
// True for the errors with which the server ends a transaction that
// conflicted with another over locks: a deadlock (1213: the whole
// transaction is rolled back) or a lock wait timeout (1205: only the
// statement is undone, the transaction stays open). A deadlock's transaction
// is run again from its start; one that waited out the lock wait is not
// (DbRetryOnLockConflict).
bool DbIsLockConflict(unsigned error);
// True while a transaction begun on the connection is not yet ended.
bool DbInTransaction(DbConn* conn);

QString DbLastError(DbConn* conn);
qint64 DbAffectedRows(DbConn* conn);

qint64 DbRowCount(const DbRes* res);
bool DbSeekRow(DbRes* res, qint64 row);
// A fetched result starts on row 0 (when it has rows), so one-row queries are
// read without seeking; DbNextRow moves to the following row.
bool DbNextRow(DbRes* res);
bool DbHasColumn(const DbRes* res, const QString& name);
int DbColumnCount(const DbRes* res);
// The i-th column of the current row as text ("" for NULL or no row).
QString DbTextAt(DbRes* res, int index);
// The index of the named column (-1 when none): a grid of many rows finds
// its columns once and reads them by index.
int DbColumnIndex(const DbRes* res, const QString& name);
// The i-th column of the current row as a whole number, as DbInt reads it (0
// for NULL, no row or no number).
int DbIntAt(DbRes* res, int index);
// Reads the named column of the current row. Without a current row, with an
// unknown column or a NULL value the variable keeps what it held; callers read
// into freshly emptied variables.
void DbReadField(DbRes* res, const QString& name, QString& value);
void DbReadField(DbRes* res, const QString& name, int& value);
void DbReadField(DbRes* res, const QString& name, qint64& value);
void DbReadField(DbRes* res, const QString& name, float& value);
void DbReadField(DbRes* res, const QString& name, QDateTime& value);
// Convenience readers returning the empty value when nothing can be read.
QString DbText(DbRes* res, const QString& name);
int DbInt(DbRes* res, const QString& name);
float DbFloat(DbRes* res, const QString& name);
QDateTime DbDateTime(DbRes* res, const QString& name);
void DbFreeResult(DbRes*& res);

// Code 10: yyyy-MM-dd; code 12: yyyy-MM-dd hh:mm:ss. An invalid value gives "".
QString DbDateText(const QDateTime& value, int code);
// How a date-time is shown in lists and messages ("" for an empty one).
QString DbShowDateTime(const QDateTime& value);

// The quoting routine under DbStatement (db_statement.h), through which every
// value goes into a statement: the text to put between single quotes in a
// statement sent on `conn`. The client library escapes for the connection's
// character set and SQL mode. Every session runs in the program's own SQL
// mode, which keeps backslash escapes; with the link down (or no connection,
// for a statement only shown) the characters are escaped for that mode before
// the text is turned into GBK bytes, which gives the same text.
QString DbQuote(const QString& text, DbConn* conn);
// True when the GBK database can store the text as it is (no emoji, no €, ...).
bool DbFitsGbk(const QString& text);
// The name of the first field whose text the GBK database cannot store, ""
// when all fit. Pages call it before they build statements and name the field.
QString DbFieldNotFittingGbk(const QList<QPair<QString, QString>>& namedTexts);
// The message for such a field.
QString DbNotGbkMessage(const QString& fieldName);
// A number typed by a user, checked before it is written without quotes:
// empty gives "0"; anything that is not a number gives ok=false.
QString DbNumberText(const QString& typed, bool* ok, bool integerOnly = false);
// A float written without trailing zeros (85, 85.5) as the lists show it.
QString DbShowReal(double value);

// Transactions on one connection, for sequences that must not be left half done.
bool DbBegin(DbConn* conn);
bool DbCommit(DbConn* conn);
// Sends nothing when no transaction is open, or when the server has ended it
// already (its link broke, a deadlock, a commit whose answer was lost).
void DbRollback(DbConn* conn);

// Statements sent through this layer since start (for benchmarks): each
// statement of a batch counts, and so does a query sent again on a new link.
std::uint64_t DbStatementCount();
// Round trips to the server since start: one per statement sent alone, one
// per batch (DbSelectBatch), one more for each resend on a new link and one
// for each ping of a quiet link before a change. Opening a link is not
// counted, nor is the reset of a worker's connection handed back, which runs
// after its job has ended (worker_connections.h).
std::uint64_t DbRoundTripCount();
// Results handed out and not yet freed (a leak shows here).
qint64 DbOpenResultCount();

#pragma once
// The database operations every page uses: one MySQL/MariaDB connection,
// stored result sets read by column name, statement helpers and the quoting
// routine. Texts travel as GBK; callers work with QString only.

#include <QDateTime>
#include <QString>
#include <atomic>
#include <cstdint>

struct DbConn;    // a connection; nullptr means "connecting failed"
struct DbRes;     // a stored result set with a current row

// Opens a connection and switches it to GBK. Returns nullptr on failure.
DbConn* DbConnect(const QString& host, const QString& user, const QString& password,
                  const QString& database, int port, const QString& socket = QString());
// Opens a connection with the settings (host, account, database, port).
DbConn* DbConnectFromSettings();
void DbDisconnect(DbConn*& conn);

// Runs one statement; true when the server accepted it. A null connection fails.
bool DbExecute(DbConn* conn, const QString& sql);
// The result of the last statement run on the connection (nullptr when none).
DbRes* DbFetchResult(DbConn* conn);
// Runs a query and returns its stored result in one step (nullptr on failure).
DbRes* DbQuery(DbConn* conn, const QString& sql);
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

// Statement routines: assignments are "col='v',col2=3", conditions a WHERE
// clause without the word where.
bool DbInsertRow(DbConn* conn, const QString& table, const QString& assignments);
bool DbUpdateRows(DbConn* conn, const QString& table, const QString& assignments,
                  const QString& condition);
bool DbDeleteRows(DbConn* conn, const QString& table, const QString& condition);
DbRes* DbSelectColumn(DbConn* conn, const QString& table, const QString& column,
                      const QString& condition, const QString& order);

// Code 10: yyyy-MM-dd; code 12: yyyy-MM-dd hh:mm:ss. An invalid value gives "".
QString DbDateText(const QDateTime& value, int code);
// How a date-time is shown in lists and messages ("" for an empty one).
QString DbShowDateTime(const QDateTime& value);

// The one quoting routine: the text to put between single quotes in a
// statement. Q() is the short form used when building statements. With a
// connection the client library escapes for its character set; without one
// the characters are escaped before the text is turned into GBK bytes, which
// gives the same text.
QString DbQuote(const QString& text, DbConn* conn = nullptr);
inline QString Q(const QString& text) { return DbQuote(text); }
// A number typed by a user, checked before it is written without quotes:
// empty gives "0"; anything that is not a number gives ok=false.
QString DbNumberText(const QString& typed, bool* ok, bool integerOnly = false);
// A float written without trailing zeros (85, 85.5) as the lists show it.
QString DbShowReal(double value);

// Transactions on one connection, for sequences that must not be left half done.
bool DbBegin(DbConn* conn);
bool DbCommit(DbConn* conn);
void DbRollback(DbConn* conn);

// Statements sent through this layer since start (for benchmarks).
std::uint64_t DbStatementCount();
// Results handed out and not yet freed (a leak shows here).
qint64 DbOpenResultCount();

#pragma once
// The one way a value goes into a statement: a statement with `?`
// placeholders whose values are written by their type: texts quoted for the
// connection, numbers checked and written bare, dates through DbDateText. A
// typed number that is not a number makes the statement refused: it is never
// sent.
//
//     DbStatement st("update wlh_bmxxb set csrs=? where yhm=? and mxlb=?");
//     st.number(countBox->text(), true).text(user).text(category);
//     if (!st.ok()) { /* show the statement's failure message */ }
//     DbRun(conn, st);
//
// A statement is also built from pieces: a condition made elsewhere (a page's
// choices) is a DbStatement with its own values, joined with `+`:
//
//     DbStatement st("select count(*) from wlh_bmxxb where ");
//     st += chosen.CategoryCondition();
//     st += " and zb=?";
//     st.integer(group);
//
// A piece with values is joined only to a statement whose placeholders are
// all bound, so every value keeps its place; otherwise the statement is
// refused. Plain text may follow unbound placeholders: its own `?` are bound
// after theirs.
//
// A `?` inside a quoted literal or a comment of the statement text stays as
// it is.

#include "common/db/db.h"
#include "common/db/db_rows.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

class DbStatement {
public:
    DbStatement() = default;
    explicit DbStatement(const QString& sql);

    DbStatement& text(const QString& value);
    DbStatement& integer(qint64 value);
    DbStatement& real(double value);
    // A number as typed by a user: empty is 0, anything else must read as a
    // number (a whole one when integerOnly) or the statement is refused.
    DbStatement& number(const QString& typed, bool integerOnly = false);
    // An amount of money as typed by a user (DbAmountText): empty is 0; a
    // negative amount, more than 6 significant digits or 2 after the point
    // makes the statement refused.
    DbStatement& amount(const QString& typed);
    // Code 10 writes the date alone, code 12 the date and the time of day.
    // An empty (invalid) date-time is NULL: no date, which a date column
    // holds where a '' would be refused.
    DbStatement& date(const QDateTime& value, int code = 10);
    // SQL NULL in the placeholder's place.
    DbStatement& null();

    // Appends a piece: its text and its values.
    DbStatement& operator+=(const DbStatement& piece);
    // Appends statement text (its own `?` are bound afterwards).
    DbStatement& operator+=(const QString& sql);

    // False when a value was refused or the count of values does not match
    // the placeholders; error() then says which.
    bool ok() const;
    QString error() const;
    // The statement as sent on `conn` (whose character set and SQL mode the
    // quoting follows); "" when not ok().
    QString sql(DbConn* conn) const;
    // The statement with its values written in as the program's sessions
    // read them: for the statement box and for tests.
    QString shown() const;

    // Same text and same values.
    bool operator==(const DbStatement& other) const;

private:
    struct Value {
        bool quoted;
        QString text;
        bool operator==(const Value&) const = default;
    };
    QString sql_;
    QList<Value> values_;
    QString refused_;
    int placeholders_ = 0;
};

DbStatement operator+(DbStatement head, const DbStatement& piece);
DbStatement operator+(DbStatement head, const QString& sql);
DbStatement operator+(const QString& sql, const DbStatement& piece);

// Pieces joined with `separator` between them (" and ").
DbStatement DbJoin(const QList<DbStatement>& pieces, const QString& separator);

// A search over typed text finds the text as typed: the statement says
// `xm like ? escape '!'` (kDbLikeEscape after the placeholder) and binds
// DbLikeContains(typed), in which "%", "_" and "!" match only themselves.
inline constexpr char kDbLikeEscape[] = " escape '!'";
// The pattern of the texts that contain `typed`.
QString DbLikeContains(const QString& typed);

// Runs a changing statement; false when refused or when the server failed it.
bool DbRun(DbConn* conn, const DbStatement& statement);
// Runs a query; the rows are not ok() when refused or failed.
DbRows DbSelect(DbConn* conn, const DbStatement& statement);
// Runs the queries together, in one round trip (DbQueryBatch), and returns
// one DbRows per statement, in order. A statement that failed and every one
// after it are not ok(); when a statement refuses its values (ok() false) or
// is no single query, nothing is sent and none is ok().
std::vector<DbRows> DbSelectBatch(DbConn* conn, const QList<DbStatement>& statements);

#pragma once
// The one way a statement reaches the server. Its text is made of string
// literals, of names the code picks (DbIdentifier) and of SQL an
// administrator wrote (DbAdminSql); every value goes in through a `?`
// placeholder and is written by its type: texts quoted for the connection,
// numbers checked and written bare, dates through DbDateText, NULL as NULL.
// Text made at run time (a QString) is refused by the compiler, so a value
// can never be pasted into a statement's text. A typed number that is not a
// number makes the statement refused: it is never sent.
//
//     DbStatement st("update wlh_bmxxb set csrs=? where yhm=? and mxlb=?");
//     st.number(countBox->text(), true).text(user).text(category);
//     if (!st.ok()) { /* show the statement's failure message */ }
//     DbExecute(conn, st);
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
// A `?` inside a quoted literal stays as it is. A `?` inside a comment (also
// an executable one, `/*! ... */`) makes the statement refused: a value bound
// there could end the comment and become statement text.

#include "common/db/db.h"
#include "common/db/db_rows.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

// A table or column name the code picks (the score columns cj1..cj16, the
// table a page works on): letters, digits and '_' only. A name with anything
// else makes every statement that holds it refused.
class DbIdentifier {
public:
    explicit DbIdentifier(const QString& name) : m_name(name) {}
    template <std::size_t N>
    DbIdentifier(const char (&name)[N]) : m_name(QString::fromUtf8(name, qsizetype(N - 1)))
    {
    }
    bool ok() const;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// SQL an administrator wrote and the database holds (an entry restriction's
// condition, a score formula, a ranking order): it runs as written, which is
// its job. Never a user's value. A text ending in a line comment gets a line
// break, so that what a statement joins after it is not commented out.
class DbAdminSql {
public:
    explicit DbAdminSql(const QString& sql) : m_sql(sql) {}
    const QString& text() const { return m_sql; }

private:
    QString m_sql;
};

class DbStatement {
public:
    DbStatement() = default;
    // Statement text from a string literal (UTF-8).
    template <std::size_t N>
    DbStatement(const char (&sql)[N]) : DbStatement(QString::fromUtf8(sql, qsizetype(N - 1)), 0)
    {
    }
    explicit DbStatement(const DbIdentifier& name);
    explicit DbStatement(const DbAdminSql& sql);
    // Text made at run time may hold a value pasted in: not a statement.
    DbStatement(const QString&) = delete;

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
    template <std::size_t N>
    DbStatement& operator+=(const char (&sql)[N])
    {
        return *this += DbStatement(sql);
    }
    DbStatement& operator+=(const DbIdentifier& name) { return *this += DbStatement(name); }
    DbStatement& operator+=(const QString&) = delete;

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

    // Holds nothing: no text, no values.
    bool isEmpty() const { return m_sql.isEmpty() && m_values.isEmpty(); }

private:
    DbStatement(const QString& sql, int);
    struct Value {
        bool quoted;
        QString text;
        bool operator==(const Value&) const = default;
    };
    QString m_sql;
    QList<Value> m_values;
    QString m_refused;
    int m_placeholders = 0;
};

DbStatement operator+(DbStatement head, const DbStatement& piece);
template <std::size_t N>
DbStatement operator+(DbStatement head, const char (&sql)[N])
{
    return head += sql;
}
template <std::size_t N>
DbStatement operator+(const char (&sql)[N], const DbStatement& piece)
{
    return DbStatement(sql) += piece;
}
DbStatement operator+(DbStatement head, const DbIdentifier& name);
DbStatement operator+(DbStatement, const QString&) = delete;
DbStatement operator+(const QString&, const DbStatement&) = delete;

// Pieces joined with `separator` between them (" and ").
DbStatement DbJoin(const QList<DbStatement>& pieces, const DbStatement& separator);
// `count` placeholders joined with ",": "?,?,?".
DbStatement DbMarks(int count);
// The names joined with ",": a column list the code picks.
DbStatement DbNameList(const QStringList& names);

// A search over typed text finds the text as typed: the statement says
// `xm like ? escape '!'` (kDbLikeEscape after the placeholder) and binds
// DbLikeContains(typed), in which "%", "_" and "!" match only themselves.
inline constexpr char kDbLikeEscape[] = " escape '!'";
// The pattern of the texts that contain `typed`.
QString DbLikeContains(const QString& typed);

// Runs a statement (see DbExecuteSql in db_sql_text.h for what the link does
// with it); false when refused or when the server failed it.
bool DbExecute(DbConn* conn, const DbStatement& statement);
// The same, by the name most callers know it by.
inline bool DbRun(DbConn* conn, const DbStatement& statement) { return DbExecute(conn, statement); }
// Runs a query; the rows are not ok() when refused or failed.
DbRows DbSelect(DbConn* conn, const DbStatement& statement);
// Runs the queries together, in one round trip (DbQueryBatch), and returns
// one DbRows per statement, in order. A statement that failed and every one
// after it are not ok(); when a statement refuses its values (ok() false) or
// is no single query, nothing is sent and none is ok().
std::vector<DbRows> DbSelectBatch(DbConn* conn, const QList<DbStatement>& statements);

#pragma once
// A statement with `?` placeholders whose values are written by their type:
// texts quoted through DbQuote, numbers checked and written bare, dates
// through DbDateText. A typed number that is not a number makes the
// statement refused: it is never sent.
//
//     DbStatement st("update wlh_bmxxb set csrs=? where yhm=? and mxlb=?");
//     st.number(countBox->text(), true).text(user).text(category);
//     if (!st.ok()) { /* show the statement's failure message */ }
//     DbRun(conn, st);
//
// A `?` inside a quoted literal of the statement text stays as it is.

#include "common/db/db.h"
#include "common/db/db_rows.h"
#include <QDateTime>
#include <QList>
#include <QString>

class DbStatement {
public:
    explicit DbStatement(const QString& sql);

    DbStatement& text(const QString& value);
    DbStatement& integer(qint64 value);
    DbStatement& real(double value);
    // A number as typed by a user: empty is 0, anything else must read as a
    // number (a whole one when integerOnly) or the statement is refused.
    DbStatement& number(const QString& typed, bool integerOnly = false);
    // An amount of money as typed by a user (DbAmountText): empty is 0; more
    // than 9 digits before the point or 2 after makes the statement refused.
    DbStatement& amount(const QString& typed);
    // Code 10 writes the date alone, code 12 the date and the time of day.
    DbStatement& date(const QDateTime& value, int code = 10);

    // False when a value was refused or the count of values does not match
    // the placeholders; error() then says which.
    bool ok() const;
    QString error() const;
    // The statement as sent on `conn` (whose character set the quoting
    // follows); "" when not ok().
    QString sql(DbConn* conn) const;

private:
    struct Value {
        bool quoted;
        QString text;
    };
    QString sql_;
    QList<Value> values_;
    QString refused_;
    int placeholders_ = 0;
};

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

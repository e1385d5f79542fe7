#pragma once
// The statements of the order book sub-page: its three lists, the notices it
// appends and the registrations with their athletes.

#include "reports/order_book_text.h"

#include <QList>
#include <QString>

struct DbConn;

struct OrderBookListRow {
    QString code;   // column 0: notice number, category code or unit name
    QString name;   // column 1: notice title, category name or unit account
};

// Notices oldest first: number and title.
QList<OrderBookListRow> OrderBookNoticeRows(DbConn* conn);
// Enabled categories in the server's order: code and name.
QList<OrderBookListRow> OrderBookCategoryRows(DbConn* conn);
// The registrations of a category at a designated unit: unit name and account.
QList<OrderBookListRow> OrderBookUnitRows(DbConn* conn, const QString& designatedUnit,
                                          const QString& categoryCode);

// The notices to append, oldest first: all of them when `number` is empty,
// else notice `number`. An empty list when the number is no whole number or
// the statement fails.
QList<OrderBookNotice> OrderBookNotices(DbConn* conn, const QString& number);

// What an athlete list is made of, taken when the user starts it.
struct OrderBookJob {
    QString categoryCode;
    bool allUnits = true;    // else only `unitAccount`
    QString unitAccount;
    QString designatedUnit;  // the user's designated unit
};

struct OrderBookRegistrations {
    bool read = false;   // the registrations' statement succeeded
    QList<OrderBookRegistration> rows;
};
// The job's registrations by group, then unit name, each with its athletes
// (each athlete once, by sex, then entry order). Two statements, whatever
// the number of registrations.
OrderBookRegistrations ReadOrderBookRegistrations(DbConn* conn, const OrderBookJob& job);

// The whole athlete-list text of a job, read on `conn`; without a connection
// the list is its heading alone, as when the registrations cannot be read.
QString BuildOrderBookAthleteList(DbConn* conn, const OrderBookJob& job);

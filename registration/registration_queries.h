#pragma once
// The statements behind the registration page and, where the check-in page
// shows the same registration, behind that page too: the category facts, its
// events, a team's registration record, the designated units on offer. Each
// gives plain values; a failed statement is told apart from "no rows". The
// pages send the reads of one choice together (team_registration.h), so a
// read comes in two halves: its statement (…Statement) and what its rows
// hold (…Of).

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CategoryItem {
    QString Code;   // lbdm
    QString Name;   // lbmc
    QDateTime Start, End;   // qsrq, jsrq (registration page list only)
};

// Enabled categories for the registration page's list, in the server's order.
QList<CategoryItem> RegistrationCategories(DbConn* conn);

struct CategoryFacts {
    QDateTime Start, End;   // qsrq, jsrq
    int MaxEvents = 0;      // zdxzxm
    QString MembersOnly;    // hyz
};

struct EventItem {
    QString Code;   // mxxm
    QString Name;   // xmmc
};
// The category's facts and events in one statement: the facts (defaults when it has no row), its events
// by code and the largest event group mask (0 without events). Empty when
// the statement fails.
struct CategoryPageFacts {
    CategoryFacts Facts;
    QList<EventItem> Events;
    int LargestGroupMask = 0;
};
DbStatement CategoryPageFactsStatement(const QString& categoryCode);
std::optional<CategoryPageFacts> CategoryPageFactsOf(DbRows& rows);
// The events open to a registered group, through the group table (the event
// notes of the printed forms). Empty with *ok false when the statement fails.
QList<EventItem> GroupEventNotes(DbConn* conn, const QString& categoryCode, int groupCode, bool* ok = nullptr);

// One wlh_bmxxb row as the forms show it.
struct TeamRecordRow {
    QString Unit, Address, Postcode, Phone;     // xx, xxdz, yb, lxdh
    int Group = 0;                              // zb
    int ExpectedCount = 0;                      // yjcsrs
    QString Leader, LeaderPhone, Coach, CoachPhone;
    int Lodging[8] = {};                        // ldbzsrs ... xsgzsts
    int Csrs = 0, User6 = 0;
    QString DesignatedUnit;                     // dddw
    QString CheckedIn;                          // user5
};
enum class LookupResult { Found, Missing, Failed };
// The account's record for the category.
DbStatement TeamRecordStatement(const QString& account, const QString& categoryCode);
LookupResult TeamRecordOf(const DbRows& rows, TeamRecordRow* row);

// The designated units a team may register with for the category.
DbStatement DesignatedUnitsStatement(const QString& categoryCode);
QStringList DesignatedUnitsOf(DbRows& rows);

// The registered head count csrs of the account's team; empty when the
// statement fails, 0 when there is no record.
std::optional<int> TeamHeadCount(DbConn* conn, const QString& account, const QString& categoryCode);

// A column of the account's own row in wlh_yhb (gzdw, dwdz, dwdh); empty
// when there is no such row.
std::optional<QString> AccountField(DbConn* conn, const QString& account, const QString& column);

// The announcement jsgg of a designated unit for a category ("" when none).
QString UnitAnnouncement(DbConn* conn, const QString& categoryCode, const QString& unit);

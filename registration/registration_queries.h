#pragma once
// The statements behind the registration page and, where the check-in page
// shows the same registration, behind that page too: the category facts, its
// events, a team's registration record, the designated units on offer. Each
// returns plain values; a failed statement is told apart from "no rows".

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
QList<CategoryItem> RegistrationCategories();

struct CategoryFacts {
    QDateTime Start, End;   // qsrq, jsrq
    int MaxEvents = 0;      // zdxzxm
    QString MembersOnly;    // hyz
};
// Empty when the statement fails.
std::optional<CategoryFacts> LoadCategoryFacts(const QString& categoryCode);

struct EventItem {
    QString Code;   // mxxm
    QString Name;   // xmmc
};
// Every event of the category by code.
QList<EventItem> CategoryEvents(const QString& categoryCode);
// What choosing a category on the registration page reads, in one
// statement: the category's facts (defaults when it has no row), its events
// by code and the largest event group mask (0 without events). Empty when
// the statement fails.
struct CategoryPageFacts {
    CategoryFacts Facts;
    QList<EventItem> Events;
    int LargestGroupMask = 0;
};
std::optional<CategoryPageFacts> LoadCategoryPageFacts(const QString& categoryCode);
// The events open to a registered group, through the group table (the event
// notes of the printed forms). Empty with *ok false when the statement fails.
QList<EventItem> GroupEventNotes(const QString& categoryCode, int groupCode, bool* ok = nullptr);

// The distinct event group masks of a category; empty when the statement
// fails.
std::optional<QList<int>> CategoryGroupMasks(const QString& categoryCode);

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
LookupResult LoadTeamRecord(const QString& account, const QString& categoryCode, TeamRecordRow* row);

// The designated units a team may register with for the category.
QStringList DesignatedUnitsFor(const QString& categoryCode);

// The registered head count csrs of the account's team; empty when the
// statement fails, 0 when there is no record.
std::optional<int> TeamHeadCount(const QString& account, const QString& categoryCode);

// A column of the account's own row in wlh_yhb (gzdw, dwdz, dwdh); empty
// when there is no such row.
std::optional<QString> AccountField(const QString& account, const QString& column);

// The announcement jsgg of a designated unit for a category ("" when none).
QString UnitAnnouncement(const QString& categoryCode, const QString& unit);

#pragma once
// What a unit's athletes of one category owe: each athlete's yearly dues of
// the category's year and the competition fee due, paid and still to pay;
// and the payments recorded for them.

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>

struct MemberDuesContext {
    int Mode = 0;                  // 1 view (registration page), 2 payment recording
    QString CategoryCode, CategoryName;
    QString Account;               // the unit whose entries are listed
    QString UnitName;
};

// A member entered in a category with what it owes there: S the yearly
// standard and P the paid dues of the category's year (0 without a dues
// row), F the competition fee (the category's fee, or the fees of the
// member's charged events).
struct MemberFeeAmounts {
    QString hyh, Name, Sex, Events;   // events: codes joined by commas
    double S = 0, P = 0, F = 0;

    // 本期应缴, given what the member already paid for this category: F while
    // the room S - (P - paid) left by other categories covers it, else S - P.
    double DueGiven(double paidForCategory) const { return S - (P - paidForCategory) >= F ? F : S - P; }
};
// The amounts in the current row of a fee statement: its columns hyh, xsxm,
// xb, xm (the events), jfbz, jfje and sfje.
MemberFeeAmounts ReadMemberFeeAmounts(const DbRows& rows);

// sffs of the category's fees as a query to send with others (DbSelectBatch),
// and its reading: 1 per category, 2 per event, 0 none.
DbStatement CategoryFeeModeQuery(const QString& categoryCode);
int CategoryFeeModeFrom(DbRows& rows);

// One row of the window: an athlete (participant number) of the account in
// the category. The rows of one member number are one member: the first of
// them (in entry order) carries the member's amounts, F taken over the
// events of all of them (in fee mode 2 each event's fee once); the others
// name it in PaidWith and owe nothing of their own.
struct DuesWindowRow : MemberFeeAmounts {
    QString Year, Number, Category;
    QString OwnEvents;  // this participant number's events (Events: those paid for, of the member)
    QString PaidWith;   // the participant number whose row pays for this member number; "" when this one does
    double Y = 0;       // paid for the category (all years)
    // 本期应缴: F when S - (P - Y) >= F, otherwise S - P; never below 0.
    double Due() const { return PaidWith.isEmpty() ? std::max(0.0, DueGiven(Y)) : 0.0; }
    // 本期需缴: F - Y when (S - P) - (F - Y) >= 0, otherwise S - P; never
    // below 0 (a member paid up to the standard, or past it, pays nothing).
    double ToPay() const
    {
        if (!PaidWith.isEmpty())
            return 0;
        return std::max(0.0, (S - P) - (F - Y) >= 0 ? F - Y : S - P);
    }
};

// What the dues window reads in one round trip: with `withSyncCheck`,
// whether an entry of the unit lacks its member or dues row (the rows are
// then made and read again); the category's fee mode; the rows with that
// mode: one row per athlete of the account in the category, in entry order,
// the rows of one member number read as one member (DuesWindowRow);
// in fee mode 2 only the events that have a fee row count (an athlete with
// none is left out); none unless the mode is 1 or 2.
struct DuesWindowRead {
    bool syncNeeded = false;
    int feeMode = 0;
    bool read = false;
    QList<DuesWindowRow> rows;
};
DuesWindowRead ReadDuesWindow(const QString& categoryCode, const QString& account, bool withSyncCheck);

struct PaymentUpload {
    enum class Outcome {
        Uploaded,       // committed: every member that still stands is paid for
        NonePaid,       // no member paid for stands any more: nothing written
        NothingToPay,   // no row has an amount to pay
        Failed,         // nothing written (or, with a lost commit answer, unknown)
    } outcome = Outcome::Failed;
    int paid = 0;           // members paid for
    QString membersGone;    // "name（number）、…" of members deleted meanwhile
    QString duesGone;       // of members whose dues row of the year is gone
    QString unrecorded;     // of numbers whose dues row stands without a member row
    QString overStandard;   // of members whose dues a payment since the window read them took to the standard
};
// Records a payment of every row with something to pay (a payment record and
// the dues row raised by it; one per member number, by the first of its
// rows) in one transaction, for the members whose member
// and dues rows stand when it runs, read under locks that a member delete
// waits for (and that wait for a delete under way), and never past the
// yearly standard as the dues row stands then.
PaymentUpload UploadPayments(DbConn* conn, const QList<DuesWindowRow>& rows, const QString& account,
                             const QString& method, const QString& accountNumber);
// What the user is told: "上传成功！" when every member was paid for; else how
// many were and who was not, and why; for a failed upload (a lock another
// user held past the server's wait, a broken link, a refusal of the server)
// that nothing was stored; "" when there was nothing to pay.
QString PaymentUploadMessage(const PaymentUpload& upload);

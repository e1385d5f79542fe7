#pragma once
// What a unit's athletes of one category owe: each athlete's yearly dues of
// the category's year and the competition fee due, paid and still to pay;
// and the payments recorded for them.

#include <QDateTime>
#include <QList>
#include <QString>

struct MemberDuesContext {
    int Mode = 0;                  // 1 view (registration page), 2 payment recording
    QString CategoryCode, CategoryName;
    QString Account;               // the unit whose entries are listed
    QString UnitName;
};

struct DuesWindowRow {
    QString Year, Number, hyh, Name, Sex, Category, Events;
    double S = 0, P = 0, F = 0, Y = 0;   // standard, paid dues, fee, paid for the category (all years)
    // 本期应缴: F when S - (P - Y) >= F, otherwise S - P.
    double Due() const { return S - (P - Y) >= F ? F : S - P; }
    // 本期需缴: F - Y when (S - P) - (F - Y) >= 0, otherwise S - P.
    double ToPay() const { return (S - P) - (F - Y) >= 0 ? F - Y : S - P; }
};

// sffs of the category's fees: 1 per category, 2 per event, 0 none.
int MemberDuesFeeMode(const QString& categoryCode);
// One row per athlete of the account in the category, in entry order; in fee
// mode 2 only the events that have a fee row count (an athlete with none is
// left out). Nothing for another fee mode. False when the statement fails.
bool DuesWindowRows(const QString& categoryCode, const QString& account, int feeMode, QList<DuesWindowRow>* rows);

enum class PaymentUploadResult { Uploaded, NothingToPay, Failed };
// Records a payment of every row with something to pay (a payment record and
// the dues row raised by it), all in one transaction: either every such row
// is recorded or nothing is.
PaymentUploadResult UploadPayments(const QList<DuesWindowRow>& rows, const QString& account,
                                   const QString& method, const QString& accountNumber);

#pragma once
// The fee tables of the association: yearly membership fee standards by age
// (wlh_hysfbz) and competition fees per category (wlh_hyxmsf), charged once
// per category (sffs 1) or per entered event (sffs 2).

#include "common/db/db.h"
#include <QList>
#include <QString>

struct FeeStandard {
    QString hyxz, hylx, hfbz, bztj;   // hfbz as shown (85, 85.5)
};
QList<FeeStandard> FeeStandards(DbConn* conn);
// The standard of the pair (nature, type), or nullopt-like empty hyxz.
FeeStandard FeeStandardOf(DbConn* conn, const QString& hyxz, const QString& hylx);

// The fee as the user typed it, checked to be an amount (DbAmountText: zero
// or more, at most 6 significant digits and 2 after the point); false when
// it is not.
bool FeeNumber(const QString& typed, QString* number);
// The refusal of a fee that FeeNumber does not take, naming the box.
QString FeeNotAnAmountMessage(const QString& caption);

// Rewrites the standard of the pair (oldNature, oldType). False when the fee
// is no such amount or the statement fails.
bool UpdateFeeStandard(DbConn* conn, const QString& oldNature, const QString& oldType, const FeeStandard& standard);
bool DeleteFeeStandard(DbConn* conn, const QString& hyxz, const QString& hylx);

// A line of the competition fee list: per-event categories show their charged
// event codes joined by commas and the largest event fee.
struct CompetitionFeeLine {
    QString sflb, lbmc, events, mode, sfje;
};
QList<CompetitionFeeLine> CompetitionFeeLines(DbConn* conn);
bool DeleteCompetitionFees(DbConn* conn, const QString& categoryCode);

struct FeeCategory {
    QString Code, Name;
};
// Every category, enabled or not, in the server's order.
QList<FeeCategory> FeeCategories(DbConn* conn);

// One event row of the fee window.
struct FeeEventRow {
    QString Code, Name;
    bool Charged = false;   // has a per-event fee row
    QString Fee;            // its fee, as shown
};
// The category's events by code, with the fee rows they have.
QList<FeeEventRow> FeeEventRows(DbConn* conn, const QString& categoryCode);
// How the category is charged now: 0 no fee, 1 per category, 2 per event;
// `fee` the category fee or the largest event fee.
int CategoryFeeMode(DbConn* conn, const QString& categoryCode, QString* fee);

enum class FeeSaveResult {
    Saved,          // the category's fees were replaced
    Cleared,        // per event with no ticked row: the category has no fees now
    NotANumber,     // a fee is no amount (DbAmountText): nothing written
    Failed,         // a statement failed: the old fees stay
};
// Replaces every fee row of the category in one transaction: one row for a
// per-category fee, or one row per charged event (code, fee as typed; an
// empty fee is 0). Every fee is checked to be a number first; `refusedAt`
// (when given) receives the index in `eventFees` of the first that is not.
FeeSaveResult SaveCategoryFee(DbConn* conn, const QString& categoryCode, const QString& fee);
FeeSaveResult SaveEventFees(DbConn* conn, const QString& categoryCode, const QList<QPair<QString, QString>>& eventFees,
                            int* refusedAt = nullptr);

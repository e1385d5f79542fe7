#pragma once
// What the registered members of a membership-based category owe and have
// paid as competition fees, per member and per team.
//
// Amounts of a member in the category (reals; a missing dues row counts 0):
//   S the yearly standard and P the paid dues of the category's year,
//   H the member's payments for this category in that year,
//   F the competition fee (the category's fee, or the fees of the member's
//     charged events), R = S - (P - H) the room left by other categories.

#include "registration/member_dues.h"

#include <QList>
#include <QString>

struct FeeQueryViewer {
    QString UserType;
    QString DesignatedUnit;
};

struct FeeQueryCategory {
    QString Code, Name;
};
// Membership-based categories; a unit account sees the enabled ones only.
QList<FeeQueryCategory> FeeQueryCategories(const FeeQueryViewer& viewer);

// The member's amounts (hyh, name, sex, events, S, P, F) come with the base.
struct FeeQueryMember : MemberFeeAmounts {
    // The team registration.
    QString Account, School, Address, Phone, Category, DesignatedUnit;
    QString Leader, LeaderPhone, Coach, CoachPhone;
    int TeamGroup = 0, Csrs = 0, User6 = 0;
    // The member's group and its payments for this category in that year.
    int Group = 0;
    double H = 0;

    double R() const { return S - (P - H); }
    // 本期应缴 of the member grid: F when R >= F, otherwise S - P.
    double DueNow() const { return DueGiven(H); }
    // What the member adds to its team's due amount: F when R >= F, else R.
    double TeamDue() const { return R() >= F ? F : R(); }
};
// Every member entered in the category (with a member number), one row per
// member, with the dues row of the category's year only; `designatedUnit`
// empty for all. In the order of the team's account and the entry sequence.
bool FeeQueryMembers(const QString& categoryCode, int feeMode, const QString& designatedUnit,
                     QList<FeeQueryMember>* members);

// What a click on a category reads, in one round trip: its fee mode (the
// category's own, or `lastFeeMode` when it has no fee rows), the designated
// units (when asked) and the members as FeeQueryMembers reads them with that
// mode.
struct FeeQueryCategoryRead {
    int feeMode = 0;
    QStringList designatedUnits;
    bool membersRead = false;
    QList<FeeQueryMember> members;
};
FeeQueryCategoryRead ReadFeeQueryCategory(const QString& categoryCode, int lastFeeMode, bool withDesignatedUnits,
                                          const QString& designatedUnit);

struct TeamFeeLine {
    FeeQueryMember Team;   // the team fields of its first member
    double Due = 0, Paid = 0;
};
// One line per team account in member order: due sums each member's TeamDue,
// paid sums H.
QList<TeamFeeLine> TeamFeeLines(const QList<FeeQueryMember>& members);

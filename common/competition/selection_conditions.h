#pragma once
// What a page has chosen to narrow the athletes and scores of an event to:
// category, event, group, designated unit, school and sex, and for the
// registration lists the check-in state and one team registration. A
// condition left unset (std::nullopt) lets every row through; a set one,
// even to "", must match. The conditions are over the joined wlh_bmxxb (team
// registration) and wlh_xsbm (athlete entry) rows: statement pieces with
// their values bound, joined into a statement with `+`.

#include "common/db/db_statement.h"

#include <QString>
#include <optional>

// One team registration: the unit account that made it, its category and group.
struct TeamRegistrationKey {
    QString account;        // wlh_xsbm.yhm
    QString categoryCode;   // wlh_xsbm.lbdm
    int groupCode = 0;      // wlh_xsbm.zb
};

struct SelectionConditions {
    std::optional<QString> categoryCode;     // wlh_bmxxb.mxlb
    std::optional<QString> eventCode;        // wlh_xsbm.mxxm
    std::optional<QString> groupCode;        // wlh_bmxxb.zb
    std::optional<QString> designatedUnit;   // wlh_bmxxb.dddw
    std::optional<QString> school;           // wlh_bmxxb.xx
    std::optional<QString> sex;              // wlh_xsbm.xb: "男" or "女"
    // wlh_bmxxb.user5: true for the teams that have checked in ('Y'),
    // false for the others.
    std::optional<bool> teamCheckedIn;
    // The entries of one team registration.
    std::optional<TeamRegistrationKey> teamRegistration;

    // Each condition on its own (" 1=1 " when unset).
    DbStatement CategoryCondition() const;
    DbStatement EventCondition() const;
    DbStatement GroupCondition() const;
    DbStatement DesignatedUnitCondition() const;
    DbStatement SchoolCondition() const;
    DbStatement SexCondition() const;
    DbStatement CheckinCondition() const;
    // The team registration's entries: its account, category and group.
    DbStatement TeamRegistrationCondition() const;
    // Every entry of the team registration's account, in any group.
    DbStatement TeamAccountCondition() const;
    // The first six joined with "and", ready to follow the join conditions
    // of a where clause (the check-in state and the team registration are
    // joined by the pages that offer them).
    DbStatement Where() const;
    // Group and sex over a single table that has zb and xb (the score rows),
    // for statements that touch that table alone.
    DbStatement ScoreRowWhere() const;
    // Every condition unset.
    void Clear() { *this = SelectionConditions(); }
};

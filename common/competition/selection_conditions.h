#pragma once
// What a page has chosen to narrow the athletes and scores of an event to:
// category, event, group, designated unit, school and sex. A condition left
// unset (std::nullopt) lets every row through; a set one, even to "", must
// match. The texts are over the joined wlh_bmxxb (team registration) and
// wlh_xsbm (athlete entry) rows, values quoted.

#include <QString>
#include <optional>

struct SelectionConditions {
    std::optional<QString> categoryCode;     // wlh_bmxxb.mxlb
    std::optional<QString> eventCode;        // wlh_xsbm.mxxm
    std::optional<QString> groupCode;        // wlh_bmxxb.zb
    std::optional<QString> designatedUnit;   // wlh_bmxxb.dddw
    std::optional<QString> school;           // wlh_bmxxb.xx
    std::optional<QString> sex;              // wlh_xsbm.xb: "男" or "女"

    // Each condition as its own text (" 1=1 " when unset).
    QString CategoryCondition() const;
    QString EventCondition() const;
    QString GroupCondition() const;
    QString DesignatedUnitCondition() const;
    QString SchoolCondition() const;
    QString SexCondition() const;
    // All six joined with "and", ready to follow the join conditions of a
    // where clause.
    QString Where() const;
    // Group and sex over a single table that has zb and xb (the score rows),
    // for statements that touch that table alone.
    QString ScoreRowWhere() const;
    // Every condition unset.
    void Clear() { *this = SelectionConditions(); }
};

#pragma once
// The inner page 竞赛缴费查询 of the members page: for a membership-based
// category, one line per team with what its members owe and have paid, one
// grid row per member with a total row, and the team lines' export.

#include "membership/fee_query.h"

#include <QWidget>

namespace Ui { class FeeQueryPanel; }

class FeeQueryPanel : public QWidget {
    Q_OBJECT
public:
    explicit FeeQueryPanel(QWidget* parent = nullptr);
    ~FeeQueryPanel() override;

    void EnterFeeQueryTab();
    void FeeQueryCategorySelected();
    void FeeQueryDesignatedUnitSelected(int index);
    void FeeQueryTeamSelected();
    void FillFeeQueryUnitCombo(const QStringList& designatedUnits);
    void FillTeamFeeList();
    void FillMemberFeeGrid();
    void ExportUnitFees();

    int FeeMode() const { return FeeQueryFeeMode; }

private:
    // A unit account of a designated unit sees that unit's teams only.
    bool FixedDesignatedUnit() const;
    void setupGridHeader();
    // The team lines and the member grid of members read already (null: the
    // reading failed, the list or grid stays empty).
    void showTeamLines(const QList<FeeQueryMember>* members);
    void showMemberGrid(const QList<FeeQueryMember>* members);

    Ui::FeeQueryPanel* ui;
    int FeeQueryFeeMode = 0;
    QString m_category;         // the chosen category ("" before a choice)
    QString m_designatedUnit;   // "" for every designated unit
    QString m_account;          // the chosen team ("" for every team)
};

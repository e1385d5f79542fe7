#pragma once
// The window "裁判执裁维护": for one referee account, the categories and
// designated units where the referee officiates, and his contact fields.

#include <QDialog>

namespace Ui { class RefereeAssignmentWindow; }

class RefereeAssignmentWindow : public QDialog {
    Q_OBJECT
public:
    explicit RefereeAssignmentWindow(const QString& account, QWidget* parent = nullptr);
    ~RefereeAssignmentWindow() override;

    // The account the window works on.
    QString Account() const { return m_account; }

    void LoadRefereeAssignment();
    void RefereeCategorySelected();
    void SetupRefereeAssignmentGrid();
    void RefereeGridCellChanged(int row, int column);
    void SaveRefereeAssignments();
    void CloseRefereeAssignment();

private:
    Ui::RefereeAssignmentWindow* ui;
    QString m_account;
};

// The click of 裁判执裁 on page 权根管理: `account` is the user name of the
// account selected there ("" when none is). Opens the window modally.
void OpenRefereeAssignment(QWidget* parent, const QString& account);

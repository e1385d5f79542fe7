#pragma once
// The main window's page "帐户管理": the unit accounts, searched by work unit,
// sorted by a column, approved, revoked, deleted, added and modified.

#include "common/db/db_statement.h"
#include "common/ui/page.h"
#include "session/account_list.h"

class QTreeWidgetItem;
namespace Ui { class AccountsPage; }

class AccountsPage : public Page {
    Q_OBJECT
public:
    explicit AccountsPage(QWidget* parent = nullptr);
    ~AccountsPage() override;
    // The page switch: the search box emptied, every unit account listed.
    void Enter() override;

    // Refills the list from the unit accounts (those of a work unit containing
    // `unitContains` when given) in `order`; a failed statement leaves it empty.
    void FillUnitAccountList(const std::optional<QString>& unitContains, const DbStatement& order);
    // The list in its usual order, any search and sort dropped.
    void RefreshUnitAccountList();
    void SearchUnitAccounts();
    // Header click on column `column` (0-based).
    void SortUnitAccounts(int column);
    void UnitAccountSelected();
    void UnitAccountDoubleClick();
    void AddUnitAccount();
    void ModifyUnitAccount();
    void DeleteUnitAccount();
    void ApproveUnitAccount();
    void RevokeUnitAccountApproval();

private:
    Ui::AccountsPage* ui;
    AccountList::Actions m_actions;
    // Flipped by every header click; the first click sorts descending.
    bool m_accountSortDescending = false;
};

#pragma once
// The main window's page "权根管理": the system switches, the purges that
// empty whole tables, the local database copy, and the referee and super
// user accounts.

#include "common/ui/page.h"
#include "session/account_list.h"

class QPushButton;
namespace Ui { class PermissionsPage; }
enum class PurgeTable;

class PermissionsPage : public Page {
    Q_OBJECT
public:
    explicit PermissionsPage(QWidget* parent = nullptr);
    ~PermissionsPage() override;
    void Enter() override;

    // Loads the switches and fills the account list.
    void EnterPermissionsPage();
    void SaveSystemSettings();
    void RefreshAdminAccountList();
    void AdminAccountSelected();
    void AdminAccountDoubleClick();
    void AddAdminAccount();
    void DeleteAdminAccount();
    void ModifyAdminAccount();
    void ApproveAdminAccount();
    void RevokeAdminAccountApproval();
    void PurgeUnitAccounts();
    void PurgeCategories();
    void PurgeEvents();
    void PurgeTeamRecords();
    void PurgeAthleteEntries();
    void ExportLocalDatabase();

private:
    // Count, password, confirmation, delete; `caption` (may be null) shows the count.
    void Purge(PurgeTable table, QPushButton* caption);

    Ui::PermissionsPage* ui;
    AccountList::Actions m_actions;
};

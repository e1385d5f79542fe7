#pragma once
// The main window's page "权根管理": the system switches, the purges that
// empty whole tables, the local database copy, and the referee and super
// user accounts.

#include "common/export/job_slot.h"
#include "common/ui/page.h"
#include "session/account_list.h"

#include <QPointer>

class QProgressDialog;
struct LocalCopyResult;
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
    // Starts the local copy on a worker of its own, with a progress window;
    // its message comes when it has ended. The button waits meanwhile.
    void ExportLocalDatabase();
    // The local copy's worker (tests wait for it).
    JobSlot& LocalCopyJob() { return m_localCopy; }

private:
    void localCopyProgress(const QString& text, int done, int total);
    void localCopyFinished(const LocalCopyResult& copy);

    // Count, password, confirmation, delete; `caption` (may be null) shows the count.
    void Purge(PurgeTable table, QPushButton* caption);

    Ui::PermissionsPage* ui;
    AccountList::Actions m_actions;
    JobSlot m_localCopy;
    QPointer<QProgressDialog> m_copyProgress;
};

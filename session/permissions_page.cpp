/*
 * Runs the permissions tab. It loads and saves the system settings row, and lists admin accounts
 * while passing the account buttons on to an AccountList::Actions helper. It also empties whole
 * tables after a password check and exports a local database copy on a background job. Entering
 * the page reads the settings and refreshes the list, and the helper calls RefreshAdminAccountList
 * back after it changes an account. The export uses one progress dialog, made at the first report
 * and deleted when the job's finish callback runs. The destructor waits for that job before the
 * form goes.
 */
#include "session/permissions_page.h"

#include "ui_permissions_page.h"

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"
#include "session/account_list.h"
#include "session/local_copy.h"
#include "session/permissions_queries.h"
#include "session/referee_window.h"
#include "session/user_editor.h"

#include <QProgressDialog>
#include <memory>

PermissionsPage::PermissionsPage(QWidget* parent)
    : Page(parent), ui(new Ui::PermissionsPage),
      m_actions(UserEditor::FromPermissionsPage, [this] { RefreshAdminAccountList(); }, this)
{
    ui->setupUi(this);
    QTreeWidget* list = ui->用户管理_超级列表框2;
    m_actions.Attach(list, {40, 100, 70, 70, 50, 60, 120, 150, 80, 100, 80, 80, 100, 110});
    connect(list, &QTreeWidget::currentItemChanged, this, &PermissionsPage::AdminAccountSelected);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &PermissionsPage::AdminAccountDoubleClick);
    connect(ui->按钮24, &QPushButton::clicked, this, &PermissionsPage::SaveSystemSettings);
    connect(ui->按钮26, &QPushButton::clicked, this, &PermissionsPage::AddAdminAccount);
    connect(ui->按钮27, &QPushButton::clicked, this, &PermissionsPage::DeleteAdminAccount);
    connect(ui->按钮28, &QPushButton::clicked, this, &PermissionsPage::ModifyAdminAccount);
    connect(ui->按钮29, &QPushButton::clicked, this, &PermissionsPage::ApproveAdminAccount);
    connect(ui->按钮30, &QPushButton::clicked, this, &PermissionsPage::RevokeAdminAccountApproval);
    // The referee window opens for the name of the current account. AdminAccountSelected enables
    // this button only for an approved referee.
    connect(ui->按钮40, &QPushButton::clicked, this,
            [this] { OpenRefereeAssignment(window(), AccountList::CurrentName(ui->用户管理_超级列表框2)); });
    connect(ui->超级按钮11, &QPushButton::clicked, this, &PermissionsPage::PurgeUnitAccounts);
    connect(ui->超级按钮5, &QPushButton::clicked, this, &PermissionsPage::PurgeCategories);
    connect(ui->超级按钮6, &QPushButton::clicked, this, &PermissionsPage::PurgeEvents);
    connect(ui->超级按钮7, &QPushButton::clicked, this, &PermissionsPage::PurgeTeamRecords);
    connect(ui->超级按钮8, &QPushButton::clicked, this, &PermissionsPage::PurgeAthleteEntries);
    connect(ui->超级按钮15, &QPushButton::clicked, this, &PermissionsPage::ExportLocalDatabase);
    // Text-only reports pass -1 counts so the bar keeps its range, and count reports pass an empty
    // text so the label stays as it was.
    connect(&m_localCopy, &JobSlot::Progress, this, [this](const QString& text) { localCopyProgress(text, -1, -1); });
    connect(&m_localCopy, &JobSlot::Counted, this,
            [this](int done, int total) { localCopyProgress(QString(), done, total); });
}

PermissionsPage::~PermissionsPage()
{
    // A running copy ends (and says so) while the page's controls still exist.
    m_localCopy.Wait();
    delete ui;
}

void PermissionsPage::Enter() { EnterPermissionsPage(); }

void PermissionsPage::EnterPermissionsPage()
{
    const SystemSettings s = ReadSystemSettings(Session::DbConnection);
    // When the row is missing, the boxes keep what they showed before; the account list is
    // refreshed either way.
    if (s.Found) {
        ui->编辑框54->setText(s.Title);
        ui->日期框1->setDateTime(s.RegistrationOpens);
        ui->日期框2->setDateTime(s.RegistrationCloses);
        // Checking one radio of a pair unchecks the other.
        (s.ApplicationOpen == QLatin1String("Y") ? ui->单选框16 : ui->单选框17)->setChecked(true);
        (s.UnitLoginOpen == QLatin1String("Y") ? ui->单选框14 : ui->单选框15)->setChecked(true);
        ui->编辑框50->setText(QString::number(s.MaxEntriesPerCategory));
        ui->编辑框53->setText(QString::number(s.MaxEntriesPerPerson));
        ui->编辑框48->setText(s.ResultsAddress);
    }
    RefreshAdminAccountList();
}

void PermissionsPage::SaveSystemSettings()
{
    // The title and results address are checked against the columns named here. If either is
    // rejected, nothing is built or saved.
    if (!TypedBoxesAccepted({{ui->透明标签101, ui->编辑框54, QStringLiteral("wlh_qxsz.ckbt")},
                             {ui->透明标签102, ui->编辑框48, QStringLiteral("wlh_qxsz.bz")}}))
        return;
    SystemSettings s;
    s.Title = ui->编辑框54->text();
    s.RegistrationOpens = ui->日期框1->dateTime();
    s.RegistrationCloses = ui->日期框2->dateTime();
    // Only the "N" radio is read, so "Y" is stored unless it is checked, even when neither radio
    // of the pair is checked.
    s.ApplicationOpen = ui->单选框17->isChecked() ? QStringLiteral("N") : QStringLiteral("Y");
    s.UnitLoginOpen = ui->单选框15->isChecked() ? QStringLiteral("N") : QStringLiteral("Y");
    // Both counts go through TruncatedCount, so "12.9" is stored as 12 and a text that is no
    // number as 0.
    s.MaxEntriesPerCategory = TruncatedCount(ui->编辑框50->text());
    s.MaxEntriesPerPerson = TruncatedCount(ui->编辑框53->text());
    s.ResultsAddress = ui->编辑框48->text();
    // A failed write shows no message here.
    if (WriteSystemSettings(Session::DbConnection, s))
        Dialogs::Message(QStringLiteral("修改成功"), Dialogs::Icon::Information);
}

void PermissionsPage::RefreshAdminAccountList()
{
    // Always reads the accounts again, so a change made elsewhere shows after any refresh.
    AccountList::Fill(ui->用户管理_超级列表框2, ReadAdminAccounts(Session::DbConnection, nullptr), false);
}

void PermissionsPage::AdminAccountSelected()
{
    const QTreeWidgetItem* item = ui->用户管理_超级列表框2->currentItem();
    // With no current item both texts are empty, so all three buttons are disabled.
    const QString reviewed = item ? item->text(AccountList::ReviewColumn) : QString();
    // An account counts as a referee here only when column 3 holds exactly "2".
    const bool referee = item && item->text(3) == QLatin1String("2");
    // Approve is enabled only for "N" and revoke only for "Y"; any other review text leaves both
    // disabled.
    ui->按钮29->setEnabled(reviewed == QLatin1String("N"));
    ui->按钮30->setEnabled(reviewed == QLatin1String("Y"));
    ui->按钮40->setEnabled(reviewed == QLatin1String("Y") && referee);
}

void PermissionsPage::AdminAccountDoubleClick() { m_actions.DoubleClick(); }
void PermissionsPage::AddAdminAccount() { m_actions.Add(); }
void PermissionsPage::ModifyAdminAccount() { m_actions.Modify(); }
void PermissionsPage::DeleteAdminAccount() { m_actions.Delete(); }
void PermissionsPage::ApproveAdminAccount() { m_actions.Approve(); }
void PermissionsPage::RevokeAdminAccountApproval() { m_actions.Revoke(); }

void PermissionsPage::Purge(PurgeTable table, QPushButton* caption)
{
    QString typed;
    // A failed count returns -1 and skips the prompt. typed stays empty and fails the check below,
    // so the user sees the wrong-password message.
    const int count = PurgeCount(Session::DbConnection, table);
    if (count >= 0) {
        // Only the unit-accounts purge passes a button, and the count is written into its caption
        // before the prompt.
        if (caption)
            caption->setText(QStringLiteral("清空用户信息\n（") + QString::number(count)
                             + QStringLiteral("）"));
        if (!Dialogs::InputPassword(QStringLiteral("数据库中有") + QString::number(count)
                                        + QStringLiteral("条记录，要删除请输入您的登录密码！"),
                                    &typed, QStringLiteral("输入密码")))
            typed.clear();
    }
    // The session keeps the account's stored hash: the typed password is
    // verified against it, so neither the hash text nor an empty entry passes.
    if (!PasswordMatches(typed, Session::CurrentUserPassword)) {
        Dialogs::Message(QStringLiteral("您录入的密码错误！"), Dialogs::Icon::Warning);
        return;
    }
    // The user confirms last, after the count and the password, and only then is anything deleted.
    if (!Dialogs::Confirm(QStringLiteral("您真的要清空该数据吗？")))
        return;
    // A failed delete shows no message here.
    if (PurgeRows(Session::DbConnection, table))
        Dialogs::Message(QStringLiteral("清空数据成功"), Dialogs::Icon::Information);
}

void PermissionsPage::PurgeUnitAccounts() { Purge(PurgeTable::UnitAccounts, ui->超级按钮11); }
void PermissionsPage::PurgeCategories() { Purge(PurgeTable::Categories, nullptr); }
void PermissionsPage::PurgeEvents() { Purge(PurgeTable::Events, nullptr); }
void PermissionsPage::PurgeTeamRecords() { Purge(PurgeTable::TeamRecords, nullptr); }
void PermissionsPage::PurgeAthleteEntries() { Purge(PurgeTable::AthleteEntries, nullptr); }

void PermissionsPage::ExportLocalDatabase()
{
    // A second click while a copy runs does nothing; the button is disabled below as well.
    if (m_localCopy.Busy())
        return;
    const QString path = Dialogs::SaveFileName(QStringLiteral("导出到本地数据库"), QStringLiteral("*.db"));
    if (path.isEmpty())
        return;
    // Without a key (or a file that cannot be made) nothing is written and
    // nothing is said, as when the accounts cannot be read.
    const QString key = Settings::Value(QStringLiteral("localcopy/password"));
    // The result lives in a shared pointer held by both lambdas: the worker fills it, and the
    // finish callback reads it after the worker has ended.
    auto copy = std::make_shared<LocalCopyResult>();
    ui->超级按钮15->setEnabled(false);
    // Counts of 0 and 0 show the dialog at once with a busy bar, before the job's first report.
    localCopyProgress(QStringLiteral("正在导出到本地数据库……"), 0, 0);
    m_localCopy.Start(
        [copy, path, key](JobContext& job) {
            *copy = WriteLocalCopy(job.Db(), path, key, [&job](int hashed, int toHash) {
                // While hashing goes on the label shows the counts; 30 of 120 gives "(30/120)". At
                // 120 of 120 the text goes back to the export message and the bar to busy.
                job.Report(hashed < toHash
                               ? QStringLiteral("正在加密帐号密码（%1/%2）……").arg(hashed).arg(toHash)
                               : QStringLiteral("正在导出到本地数据库……"),
                           hashed, toHash);
            });
        },
        [this, copy] { localCopyFinished(*copy); });
}

void PermissionsPage::localCopyProgress(const QString& text, int done, int total)
{
    // The dialog is made on the first report and parented to the page. Deleting it in
    // localCopyFinished nulls the QPointer, so the next export makes a new one.
    if (!m_copyProgress) {
        m_copyProgress = new QProgressDialog(this);
        m_copyProgress->setWindowTitle(QStringLiteral("导出到本地数据库"));
        // With no cancel button and no automatic close or reset, the dialog stays until
        // localCopyFinished deletes it; a minimum duration of 0 shows it at once.
        m_copyProgress->setCancelButton(nullptr);
        m_copyProgress->setMinimumDuration(0);
        m_copyProgress->setAutoClose(false);
        m_copyProgress->setAutoReset(false);
        m_copyProgress->setMinimumWidth(360);
    }
    if (!text.isEmpty())
        m_copyProgress->setLabelText(text);
    if (total >= 0) {
        // Without a count (before and after the hashing) the bar only shows
        // that the work goes on.
        const bool counting = total > 0 && done < total;
        // Done 30 of total 120 gives range 0..120 at value 30. A total of 0, or done equal to
        // total, gives range 0..0, which is a busy bar. A total of -1 leaves the bar as it was.
        m_copyProgress->setRange(0, counting ? total : 0);
        m_copyProgress->setValue(counting ? done : 0);
    }
    m_copyProgress->show();
}

void PermissionsPage::localCopyFinished(const LocalCopyResult& copy)
{
    delete m_copyProgress;
    ui->超级按钮15->setEnabled(true);
    // An unwritten copy ends silently, as the comment in ExportLocalDatabase says.
    if (!copy.Written)
        return;
    // A copy that was written but is not complete gives the failure warning, not the count.
    if (copy.Complete())
        Dialogs::Message(QStringLiteral("导出") + QString::number(copy.Total()) + QStringLiteral("记录成功！"),
                         Dialogs::Icon::Information);
    else
        Dialogs::Message(QStringLiteral("导出记录失败！"), Dialogs::Icon::Warning);
}

/*
 * Runs the main window's unit account page: a tree list filled from ReadUnitAccounts, a search
 * box, clickable headers for sorting, and buttons that forward to a shared AccountList::Actions.
 * The Actions member is built in the initializer list, with a refill lambda that calls
 * RefreshUnitAccountList. It receives the list through Attach only after setupUi has created it.
 * When the selection changes, approve or revoke is enabled according to the review cell.
 */
#include "session/accounts_page.h"
#include "common/db/session.h"

#include "ui_accounts_page.h"

#include "session/account_list.h"
#include "session/user_editor.h"

AccountsPage::AccountsPage(QWidget* parent)
    : Page(parent), ui(new Ui::AccountsPage),
      m_actions(UserEditor::FromAccountsPage, [this] { RefreshUnitAccountList(); }, this)
{
    ui->setupUi(this);
    QTreeWidget* list = ui->用户管理_超级列表框5;
    // Fifteen widths, one for each of the fifteen cells that Fill produces when withLastLogin is
    // true.
    m_actions.Attach(list, {40, 80, 80, 40, 40, 60, 200, 200, 100, 100, 150, 100, 50, 120, 120});
    list->header()->setSectionsClickable(true);
    // The headers are clickable but show no indicator, because the direction lives in
    // m_accountSortDescending rather than in the header.
    list->header()->setSortIndicatorShown(false);
    connect(list, &QTreeWidget::currentItemChanged, this, &AccountsPage::UnitAccountSelected);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &AccountsPage::UnitAccountDoubleClick);
    connect(list->header(), &QHeaderView::sectionClicked, this, &AccountsPage::SortUnitAccounts);
    connect(ui->超级按钮13, &QPushButton::clicked, this, &AccountsPage::SearchUnitAccounts);
    connect(ui->增加用户_按钮3, &QPushButton::clicked, this, &AccountsPage::AddUnitAccount);
    connect(ui->删除用户_按钮5, &QPushButton::clicked, this, &AccountsPage::DeleteUnitAccount);
    connect(ui->修改用户_按钮4, &QPushButton::clicked, this, &AccountsPage::ModifyUnitAccount);
    connect(ui->审核_按钮6, &QPushButton::clicked, this, &AccountsPage::ApproveUnitAccount);
    connect(ui->取消审核_按钮7, &QPushButton::clicked, this, &AccountsPage::RevokeUnitAccountApproval);
}

AccountsPage::~AccountsPage() { delete ui; }

void AccountsPage::Enter()
{
    ui->查找用户_编辑框4->clear();
    FillUnitAccountList(std::nullopt, UsualUnitOrder());
}

void AccountsPage::FillUnitAccountList(const std::optional<QString>& unitContains, const DbStatement& order)
{
    // ok is passed as null, so a failed statement simply shows an empty list.
    AccountList::Fill(ui->用户管理_超级列表框5, ReadUnitAccounts(Session::DbConnection, unitContains, order, nullptr), true);
}

void AccountsPage::RefreshUnitAccountList()
{
    FillUnitAccountList(std::nullopt, UsualUnitOrder());
}

void AccountsPage::SearchUnitAccounts()
{
    // A search always uses the usual order and passes the box's text even when it is empty.
    FillUnitAccountList(ui->查找用户_编辑框4->text(), UsualUnitOrder());
}

void AccountsPage::SortUnitAccounts(int column)
{
    // The flag flips before the column is checked, so clicking a column that does not sort still
    // flips the direction used by the next sort. Example: a first click on column 5 sorts xm
    // descending. A later click on column 0 flips the flag without refilling, so the next click on
    // column 5 sorts ascending.
    m_accountSortDescending = !m_accountSortDescending;
    const DbStatement order = UnitSortOrder(column, m_accountSortDescending);
    if (!order.isEmpty())
        FillUnitAccountList(std::nullopt, order);
}

void AccountsPage::UnitAccountSelected()
{
    const QTreeWidgetItem* item = ui->用户管理_超级列表框5->currentItem();
    const QString reviewed = item ? item->text(AccountList::ReviewColumn) : QString();
    // With no current item, reviewed is empty and both buttons are disabled. Any flag other than
    // "Y" or "N" also disables both.
    ui->审核_按钮6->setEnabled(reviewed == QLatin1String("N"));
    ui->取消审核_按钮7->setEnabled(reviewed == QLatin1String("Y"));
}

void AccountsPage::UnitAccountDoubleClick() { m_actions.DoubleClick(); }
void AccountsPage::AddUnitAccount() { m_actions.Add(); }
void AccountsPage::ModifyUnitAccount() { m_actions.Modify(); }
void AccountsPage::DeleteUnitAccount() { m_actions.Delete(); }
void AccountsPage::ApproveUnitAccount() { m_actions.Approve(); }
void AccountsPage::RevokeUnitAccountApproval() { m_actions.Revoke(); }

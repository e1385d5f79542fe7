#include "session/accounts_page.h"

#include "ui_accounts_page.h"

#include "common/db/db.h"
#include "common/ui/dialogs.h"
#include "session/account_queries.h"
#include "session/user_editor.h"

namespace {
enum Column { NameColumn = 1, ReviewColumn = 4 };
const char* const kAllUnits = " 1=1 ";
const char* const kUsualOrder = " order by sfsh,sqrq desc";
}

AccountsPage::AccountsPage(QWidget* parent) : Page(parent), ui(new Ui::AccountsPage)
{
    ui->setupUi(this);
    QTreeWidget* list = ui->用户管理_超级列表框5;
    const int widths[] = {40, 80, 80, 40, 40, 60, 200, 200, 100, 100, 150, 100, 50, 120, 120};
    for (int c = 0; c < 15; ++c)
        list->setColumnWidth(c, widths[c]);
    list->header()->setSectionsClickable(true);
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
    FillUnitAccountList(QLatin1String(kAllUnits), QLatin1String(kUsualOrder));
}

void AccountsPage::FillUnitAccountList(const QString& condition, const QString& order)
{
    QTreeWidget* list = ui->用户管理_超级列表框5;
    list->clear();
    const QList<AccountRecord> rows = ReadUnitAccounts(condition, order, nullptr);
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < rows.size(); ++i) {
        const AccountRecord& a = rows[i];
        // The password column stays empty: passwords are kept as hashes only.
        items << new QTreeWidgetItem(QStringList{
            QString::number(i + 1), a.Name, QString(), a.Type, a.Reviewed, a.PersonName, a.Unit,
            a.UnitAddress, a.UnitPhone, a.Phone, a.Email, a.Qq, a.Remark,
            DbDateText(a.AppliedAt, 10), DbDateText(a.LastLogin, 10)});
    }
    list->addTopLevelItems(items);
}

void AccountsPage::RefreshUnitAccountList()
{
    FillUnitAccountList(QLatin1String(kAllUnits), QLatin1String(kUsualOrder));
}

void AccountsPage::SearchUnitAccounts()
{
    FillUnitAccountList(UnitSearchCondition(ui->查找用户_编辑框4->text()), QLatin1String(kUsualOrder));
}

void AccountsPage::SortUnitAccounts(int column)
{
    m_accountSortDescending = !m_accountSortDescending;
    const QString order = UnitSortOrder(column, m_accountSortDescending);
    if (!order.isEmpty())
        FillUnitAccountList(QLatin1String(kAllUnits), order);
}

void AccountsPage::UnitAccountSelected()
{
    const QTreeWidgetItem* item = ui->用户管理_超级列表框5->currentItem();
    const QString reviewed = item ? item->text(ReviewColumn) : QString();
    ui->审核_按钮6->setEnabled(reviewed == QLatin1String("N"));
    ui->取消审核_按钮7->setEnabled(reviewed == QLatin1String("Y"));
}

QString AccountsPage::CurrentAccountName() const
{
    const QTreeWidgetItem* item = ui->用户管理_超级列表框5->currentItem();
    return item ? item->text(NameColumn) : QString();
}

void AccountsPage::OpenUserEditor(int mode, const QString& account)
{
    UserEditor editor(UserEditor::FromAccountsPage, mode, account, this);
    if (editor.exec() == QDialog::Accepted)
        RefreshUnitAccountList();
}

void AccountsPage::UnitAccountDoubleClick()
{
    const QString account = CurrentAccountName();
    if (!account.isEmpty())
        OpenUserEditor(UserEditor::ModifyMode, account);
}

void AccountsPage::AddUnitAccount() { OpenUserEditor(UserEditor::AddMode, QString()); }

void AccountsPage::ModifyUnitAccount()
{
    const QString account = CurrentAccountName();
    if (account.isEmpty()) {
        Dialogs::Message(QStringLiteral("请先选择一个用户！"), Dialogs::Icon::Warning);
        return;
    }
    OpenUserEditor(UserEditor::ModifyMode, account);
}

void AccountsPage::DeleteUnitAccount()
{
    const QString account = CurrentAccountName();
    if (account.isEmpty()) {
        Dialogs::Message(QStringLiteral("请先选择一个用户！"), Dialogs::Icon::Warning);
        return;
    }
    if (!Dialogs::Confirm(QStringLiteral("是否真的要删除‘") + account + QStringLiteral("’吗？")))
        return;
    if (!DeleteAccount(account)) {
        Dialogs::Message(QStringLiteral("删除失败！"), Dialogs::Icon::Critical);
        return;
    }
    Dialogs::Message(QStringLiteral("删除成功！"), Dialogs::Icon::Information);
    RefreshUnitAccountList();
}

void AccountsPage::SetReviewed(const QString& flag, const char* noSelection, const char* done)
{
    QTreeWidgetItem* item = ui->用户管理_超级列表框5->currentItem();
    if (!item) {
        Dialogs::Message(QString::fromUtf8(noSelection), Dialogs::Icon::Warning);
        return;
    }
    const QString account = item->text(NameColumn);
    // A failed update is silent; the list keeps what it showed.
    if (!SetAccountReviewed(account, flag))
        return;
    item->setText(ReviewColumn, flag);
    Dialogs::Message(account + QString::fromUtf8(done), Dialogs::Icon::Information);
}

void AccountsPage::ApproveUnitAccount()
{
    SetReviewed(QStringLiteral("Y"), "请先选择需要审核的用户!", "，已审额。");
}

void AccountsPage::RevokeUnitAccountApproval()
{
    SetReviewed(QStringLiteral("N"), "请先选择需要取消审核的用户!", "，已取消审额。");
}

#include "session/accounts_page.h"

#include "ui_accounts_page.h"

AccountsPage::AccountsPage(QWidget* parent) : Page(parent), ui(new Ui::AccountsPage)
{
    ui->setupUi(this);
}

AccountsPage::~AccountsPage() { delete ui; }

void AccountsPage::Enter() {}

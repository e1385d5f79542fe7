#include "membership/members_page.h"

#include "ui_members_page.h"

MembersPage::MembersPage(QWidget* parent) : Page(parent), ui(new Ui::MembersPage)
{
    ui->setupUi(this);
}

MembersPage::~MembersPage() { delete ui; }

void MembersPage::Enter() {}

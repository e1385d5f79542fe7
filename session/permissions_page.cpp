#include "session/permissions_page.h"

#include "ui_permissions_page.h"

PermissionsPage::PermissionsPage(QWidget* parent) : Page(parent), ui(new Ui::PermissionsPage)
{
    ui->setupUi(this);
}

PermissionsPage::~PermissionsPage() { delete ui; }

void PermissionsPage::Enter() {}

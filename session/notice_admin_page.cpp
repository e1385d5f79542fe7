#include "session/notice_admin_page.h"

#include "ui_notice_admin_page.h"

NoticeAdminPage::NoticeAdminPage(QWidget* parent) : Page(parent), ui(new Ui::NoticeAdminPage)
{
    ui->setupUi(this);
}

NoticeAdminPage::~NoticeAdminPage() { delete ui; }

void NoticeAdminPage::Enter() {}

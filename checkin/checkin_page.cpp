#include "checkin/checkin_page.h"

#include "ui_checkin_page.h"

CheckinPage::CheckinPage(QWidget* parent) : Page(parent), ui(new Ui::CheckinPage)
{
    ui->setupUi(this);
}

CheckinPage::~CheckinPage() { delete ui; }

void CheckinPage::Enter() {}

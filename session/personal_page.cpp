#include "session/personal_page.h"

#include "ui_personal_page.h"

PersonalPage::PersonalPage(QWidget* parent) : Page(parent), ui(new Ui::PersonalPage)
{
    ui->setupUi(this);
}

PersonalPage::~PersonalPage() { delete ui; }

void PersonalPage::Enter() {}

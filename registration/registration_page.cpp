#include "registration/registration_page.h"

#include "ui_registration_page.h"

RegistrationPage::RegistrationPage(QWidget* parent) : Page(parent), ui(new Ui::RegistrationPage)
{
    ui->setupUi(this);
}

RegistrationPage::~RegistrationPage() { delete ui; }

void RegistrationPage::Enter() {}

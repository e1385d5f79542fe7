#include "session/purchasing_page.h"

#include "ui_purchasing_page.h"

PurchasingPage::PurchasingPage(QWidget* parent) : Page(parent), ui(new Ui::PurchasingPage)
{
    ui->setupUi(this);
}

PurchasingPage::~PurchasingPage() { delete ui; }

void PurchasingPage::Enter() {}

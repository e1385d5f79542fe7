#include "setup/designated_unit_page.h"

#include "ui_designated_unit_page.h"

DesignatedUnitPage::DesignatedUnitPage(QWidget* parent) : Page(parent), ui(new Ui::DesignatedUnitPage)
{
    ui->setupUi(this);
}

DesignatedUnitPage::~DesignatedUnitPage() { delete ui; }

void DesignatedUnitPage::Enter() {}

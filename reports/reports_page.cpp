#include "reports/reports_page.h"

#include "ui_reports_page.h"

ReportsPage::ReportsPage(QWidget* parent) : Page(parent), ui(new Ui::ReportsPage)
{
    ui->setupUi(this);
}

ReportsPage::~ReportsPage() { delete ui; }

void ReportsPage::Enter() {}

#include "setup/category_page.h"

#include "ui_category_page.h"

CategoryPage::CategoryPage(QWidget* parent) : Page(parent), ui(new Ui::CategoryPage)
{
    ui->setupUi(this);
}

CategoryPage::~CategoryPage() { delete ui; }

void CategoryPage::Enter() {}

/*
 * On each entry to the page, empties the event list and refills the category list from the session
 * connection. Each category becomes one row of code, name and enabled flag.
 */
#include "setup/category_page.h"

#include "ui_category_page.h"

#include "common/db/session.h"
#include "common/ui/grid_fill.h"
#include "setup/setup_queries.h"

CategoryPage::CategoryPage(QWidget* parent) : Page(parent), ui(new Ui::CategoryPage)
{
    ui->setupUi(this);
}

CategoryPage::~CategoryPage() { delete ui; }

void CategoryPage::Enter()
{
    ui->类别项目_超级列表框2->clear();
    FillCategoryList();
}

void CategoryPage::FillCategoryList()
{
    ui->模型类别_超级列表框1->clear();
    for (const CategoryRow& c : ReadCategories(Session::DbConnection))
        AddListRow(ui->模型类别_超级列表框1, {c.code, c.name, c.enabled});
}

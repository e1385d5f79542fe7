#include "setup/category_page.h"

#include "ui_category_page.h"

#include "common/db/session.h"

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
    DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select lbdm,lbmc,sfqy from wlh_mxlb"));
    if (!r)
        return;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        new QTreeWidgetItem(ui->模型类别_超级列表框1,
                            {DbText(r, QStringLiteral("lbdm")), DbText(r, QStringLiteral("lbmc")),
                             DbText(r, QStringLiteral("sfqy"))});
    }
    DbFreeResult(r);
}

#include "session/website_page.h"

#include "ui_website_page.h"

WebSitePage::WebSitePage(QWidget* parent) : Page(parent), ui(new Ui::WebSitePage)
{
    ui->setupUi(this);
}

WebSitePage::~WebSitePage() { delete ui; }

void WebSitePage::Enter() {}

#include "session/website_page.h"

#include "ui_website_page.h"

#include "common/db/settings.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

WebSitePage::WebSitePage(QWidget* parent) : Page(parent), ui(new Ui::WebSitePage)
{
    ui->setupUi(this);
}

WebSitePage::~WebSitePage() { delete ui; }

void WebSitePage::Enter()
{
    if (m_view)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("官方网站_浏览框"));
    layout->addWidget(m_view);
    const QString start = Settings::Value(QStringLiteral("web/start_page"));
    if (!start.isEmpty())
        m_view->load(QUrl::fromUserInput(start));
}

#pragma once
// The main window's page "官方网站": the association's web site in a web
// view. The view (and with it the browser engine) is made only when the page
// is first shown, so a run that never opens the page never starts it.

#include "common/ui/page.h"

class QWebEngineView;
namespace Ui { class WebSitePage; }

class WebSitePage : public Page {
    Q_OBJECT
public:
    explicit WebSitePage(QWidget* parent = nullptr);
    ~WebSitePage() override;
    void Enter() override;

    // The view, or nullptr while the page was never shown.
    QWebEngineView* View() const { return m_view; }

private:
    Ui::WebSitePage* ui;
    QWebEngineView* m_view = nullptr;
};

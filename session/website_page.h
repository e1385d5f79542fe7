#pragma once
// The main window's page "官方网站": the association's web site in a web
// view. The view (and with it the browser engine) is made only when the page
// is first shown, so a run that never opens the page never starts it. An
// address that cannot be loaded shows a page of ours in Chinese (what failed
// and the address) instead of the engine's own.

#include "common/ui/page.h"

#include <QUrl>

class QWebEngineLoadingInfo;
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
    // The address whose loading failed last ("" when the last load worked).
    QUrl FailedAddress() const { return m_failed; }

    // What went wrong, in words, for the engine's error code of a failed
    // load (a network error number, or a certificate error).
    static QString LoadFailureReason(int errorCode, bool certificate);
    // The page shown in place of one that could not be loaded.
    static QString LoadFailureHtml(const QUrl& address, const QString& reason);

private:
    void LoadingChanged(const QWebEngineLoadingInfo& info);

    Ui::WebSitePage* ui;
    QWebEngineView* m_view = nullptr;
    QUrl m_failed;
};

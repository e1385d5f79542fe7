#include "session/website_page.h"

#include "ui_website_page.h"

#include "common/db/settings.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// The engine's number of a load the user (or a new load) stopped: not a failure.
constexpr int kAborted = -3;
}

WebSitePage::WebSitePage(QWidget* parent) : Page(parent), ui(new Ui::WebSitePage)
{
    ui->setupUi(this);
    // The web view draws through OpenGL. The first such view in a window
    // makes Qt make the window anew on an OpenGL surface, and the window is
    // black until it is painted again, a second or two while the browser
    // engine starts. A hidden OpenGL widget, there before the main window is
    // first shown, has the window made on such a surface from the start.
    if (QOpenGLContext().create()) {
        auto* placeholder = new QOpenGLWidget(this);
        placeholder->setObjectName(QStringLiteral("官方网站_绘图占位"));
        placeholder->hide();
    }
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
    // Our own page says what failed, in Chinese; the engine's is English.
    m_view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &WebSitePage::LoadingChanged);
    layout->addWidget(m_view);
    const QString start = Settings::Value(QStringLiteral("web/start_page"));
    if (!start.isEmpty())
        m_view->load(QUrl::fromUserInput(start));
}

void WebSitePage::LoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && info.url().scheme() != QLatin1String("data"))
        m_failed.clear();
    // A page the server sent with an error status is the server's own word:
    // it is shown as it came.
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.errorCode() == kAborted
        || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain || info.url().scheme() == QLatin1String("data"))
        return;
    m_failed = info.url();
    const bool certificate = info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain;
    m_view->setHtml(LoadFailureHtml(info.url(), LoadFailureReason(info.errorCode(), certificate)));
}

QString WebSitePage::LoadFailureReason(int errorCode, bool certificate)
{
    QString reason;
    if (certificate) {
        reason = QStringLiteral("网站的安全证书无效或不受信任");
    } else {
        switch (errorCode) {
        case -102: reason = QStringLiteral("网站服务器拒绝连接（服务器未开启，或网址、端口有误）"); break;
        case -105:
        case -137: reason = QStringLiteral("找不到网站服务器（网址有误，或域名无法解析）"); break;
        case -106: reason = QStringLiteral("本机没有连接到网络"); break;
        case -7:
        case -118: reason = QStringLiteral("连接网站服务器超时"); break;
        case -100:
        case -101: reason = QStringLiteral("与网站服务器的连接被中断"); break;
        case -109: reason = QStringLiteral("无法到达网站服务器"); break;
        case -312: reason = QStringLiteral("网址中的端口不允许网页使用"); break;
        case -130:
        case -131: reason = QStringLiteral("无法连接代理服务器"); break;
        default: reason = QStringLiteral("网页无法打开"); break;
        }
    }
    return reason + QStringLiteral("（错误代码 %1）").arg(errorCode);
}

QString WebSitePage::LoadFailureHtml(const QUrl& address, const QString& reason)
{
    const QString shown = address.toDisplayString().toHtmlEscaped();
    // Only a web address is offered again as a link.
    const bool web = address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
    const QString again = web ? QStringLiteral("<a href=\"%1\">重新打开</a>")
                                    .arg(QString::fromUtf8(address.toEncoded()).toHtmlEscaped())
                              : QStringLiteral("重新打开");
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>无法打开网页</title></head>"
               "<body style=\"font-family:'Noto Sans CJK SC',sans-serif;font-size:14px;color:#333;margin:40px 48px\">"
               "<h2 style=\"font-size:20px;margin:0 0 16px\">无法打开网页</h2>"
               "<p>原因：%1</p><p>网址：%2</p>"
               "<p>请检查本机的网络连接和网址，稍后%3。</p></body></html>")
        .arg(reason.toHtmlEscaped(), shown, again);
}

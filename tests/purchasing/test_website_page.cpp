// Page 官方网站: the browser engine starts only when the page is shown.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "session/main_window.h"
#include "session/website_page.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QTest>
#include <QWebEngineView>
#include <unistd.h>

namespace {
// The names of this process's child processes.
QStringList childProcesses()
{
    QStringList out;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // pid (comm) state ppid ...
        const int close = line.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() > 1 && rest[1] == self)
            out << line.mid(line.indexOf(QLatin1Char('(')) + 1, close - line.indexOf(QLatin1Char('(')) - 1);
    }
    return out;
}
}

class TestWebSitePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("website_page")));
        // No web site to reach: the purchasing page's picture comes from nowhere.
        Settings::SetOverride("web/site", "http://127.0.0.1:1");
        Settings::SetOverride("web/start_page", "http://127.0.0.1:1/");
    }
    void cleanupTestCase() { TestDb::Close(); }

    void aRunThatNeverShowsThePageStartsNoBrowser()
    {
        ScopedResponder answers;
        Session::CurrentUserName = QStringLiteral("admin");
        MainWindow w;
        w.show();
        auto* site = qobject_cast<WebSitePage*>(w.PageAt(15));
        QVERIFY(site);
        QCOMPARE(w.Tabs()->tabText(15), QStringLiteral("官方网站"));
        // Other pages come and go; 官方网站 is never current.
        for (int index : {1, 14, 13, 0})
            w.Tabs()->setCurrentIndex(index);
        // What the page switches set off has been handled.
        QVERIFY(Widgets::HandlePostedEvents());
        QVERIFY(!site->View());
        QVERIFY(w.findChildren<QWebEngineView*>().isEmpty());
        // The engine forks its helper processes as it starts: none at all,
        // since one just forked does not carry the helper's name yet.
        const QStringList children = childProcesses();
        QVERIFY2(children.isEmpty(), qPrintable(children.join(QLatin1Char(','))));
        Session::ResetUser();
    }

    // The site cannot be reached (nobody listens on its port): the page shows
    // our Chinese page with the reason and the address, not the engine's.
    void aSiteThatCannotBeReachedShowsOurPage()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("http://127.0.0.1:%1/index.html").arg(probe.serverPort());
        probe.close();
        Settings::SetOverride("web/start_page", address);
        WebSitePage page;
        page.resize(1018, 630);
        page.show();
        page.Enter();
        QVERIFY(page.View());
        QTRY_COMPARE_WITH_TIMEOUT(page.FailedAddress().toString(), address, 60000);
        QString shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                page.View()->page()->toPlainText([&](const QString& text) { shown = text; });
                return shown.contains(QStringLiteral("网址：") + address);
            }(),
            30000);
        QVERIFY2(shown.contains(QStringLiteral("无法打开网页")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("网站服务器拒绝连接")), qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("This site can")));
        Settings::SetOverride("web/start_page", "http://127.0.0.1:1/");
    }

    // What the page shows of an address is text, never markup.
    void theFailurePageShowsTheAddressAsText()
    {
        const QString html = WebSitePage::LoadFailureHtml(QUrl(QStringLiteral("http://x.example/a?b=<i>c</i>&d=\"e\"")),
                                                          WebSitePage::LoadFailureReason(-105, false));
        QVERIFY(!html.contains(QStringLiteral("<i>")));
        QVERIFY(html.contains(QStringLiteral("找不到网站服务器")));
        QVERIFY(!WebSitePage::LoadFailureHtml(QUrl(QStringLiteral("javascript:alert(1)")), QString())
                     .contains(QStringLiteral("href")));
    }
};

QTEST_MAIN(TestWebSitePage)
#include "test_website_page.moc"

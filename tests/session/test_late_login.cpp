// The login window opened while the association's server is down, and the
// login tried once it is up: the start's reads (server time, version check,
// switches and titles, notices) run before the account is checked, as at a
// start with the server up. The server is a private one, on a port of its own.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "registration/registration_dates.h"
#include "session/login_window.h"
#include "session/program_exit.h"
#include "session/session_setup.h"
#include "tests/support/private_server.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/session/login_support.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace {
const char* const kDatabase = "latelogin";
const QString kStoredTitle = QStringLiteral("网络赛竞赛系统");
const QString kTitle = QStringLiteral("Velmora模型运动协会竞赛系统1.6");

int firstFreePort()
{
    const int port = qEnvironmentVariableIntValue("ORVANTA_TEST_DB_PORT");
    const int spare = qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT");
    // The spare port is the link test's; this test takes the ones after it.
    return (spare > 0 ? spare : (port > 0 ? port : 23306) + 10) + 1;
}
}

class TestLateLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateServer> m_server;
    QList<int> m_exitCodes;

    // A login window of a program started while the server is down.
    void expectOpenedWithoutServer(LoginWindow& w)
    {
        QVERIFY(!Session::DbConnection);
        QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签4")->text(), QStringLiteral("网站服务器连接失败！"));
        QCOMPARE(w.windowTitle(), kStoredTitle);
        QCOMPARE(Widgets::Child<QListWidget>(&w, "列表框1")->count(), 0);
        QVERIFY(Session::UnitLoginOpen.isEmpty());
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        ProgramExit::SetHandler([this](int code) { m_exitCodes << code; });
        m_server = std::make_unique<PrivateServer>(firstFreePort());
        QVERIFY(m_server->IsValid());
        QVERIFY(m_server->Start());
        QVERIFY(m_server->Setup(kDatabase));
        QVERIFY(m_server->Load(kDatabase, {"db/schema.sql", "db/reference.sql", "db/demo.sql"}));
        // Unit logins switched off; registration open from a month ago to a month ahead.
        QVERIFY(m_server->RootSql(QStringLiteral(
            "update latelogin.wlh_qxsz set yhdl='N', bmkqsj=curdate() - interval 30 day, "
            "bmgbsj=curdate() + interval 30 day where ID='123456'")));
        QVERIFY(m_server->Stop());
        Settings::SetOverride("db/host", "127.0.0.1");
        Settings::SetOverride("db/port", QString::number(m_server->Port()));
        Settings::SetOverride("db/socket", QString());
        Settings::SetOverride("db/database", kDatabase);
    }
    void cleanupTestCase()
    {
        DbDisconnect(Session::DbConnection);
        m_server.reset();
        ProgramExit::SetHandler({});
    }
    void init()
    {
        m_exitCodes.clear();
        Session::ResetUser();
    }

    void loginAfterTheServerStarts()
    {
        ScopedResponder answers;
        LoginWindow w;
        expectOpenedWithoutServer(w);
        QVERIFY(!Session::ServerNow.isValid());
        QVERIFY(answers->calls.isEmpty());

        // Still down: said so, nothing read.
        QVERIFY(!TryLogin(w, QStringLiteral("admin"), QStringLiteral("admin888"), 2));
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("网站服务器连接失败！")});
        QCOMPARE(w.windowTitle(), kStoredTitle);

        QVERIFY(m_server->Start());
        answers->clear();
        // The switches are read before the account: unit logins are off.
        QVERIFY(!TryLogin(w, QStringLiteral("yz01"), QStringLiteral("demo2026"), 0));
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("当前系统设置为禁止登录状态")});
        QVERIFY(Session::CurrentUserName.isEmpty());
        QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签4")->text(), QStringLiteral("网站服务器连接成功！"));
        QCOMPARE(Session::UnitLoginOpen, QStringLiteral("N"));
        QCOMPARE(w.windowTitle(), kTitle);
        QCOMPARE(Widgets::Child<QLabel>(&w, "标题1")->text(), QStringLiteral("Velmora模型运动协会"));
        QCOMPARE(Widgets::Child<QListWidget>(&w, "列表框1")->count(), TestDb::ScalarOn(Session::DbConnection, "select count(*) from wlh_xxb").toInt());
        QVERIFY(Widgets::Child<QListWidget>(&w, "列表框1")->count() > 0);
        // The type the user chose stays chosen.
        QCOMPARE(Widgets::Child<QComboBox>(&w, "类型_组合框1")->currentIndex(), 0);

        // An administrator gets in, with the server's time read: the login
        // is stamped with it, and registration is open today.
        answers->clear();
        QVERIFY(TryLogin(w, QStringLiteral("admin"), QStringLiteral("admin888"), 2));
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(Session::CurrentUserName, QStringLiteral("admin"));
        QVERIFY(Session::ServerNow.isValid());
        QVERIFY(qAbs(Session::ServerNow.secsTo(QDateTime::currentDateTime())) < 600);
        // The main window's set-up writes the login's time.
        RunSessionSetUp(false);
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select dlrq from wlh_yhb where yhm='admin'"), DbDateText(Session::ServerNow, 12));
        QVERIFY(RegistrationPeriodCheck());
        QVERIFY(answers->messages().isEmpty());
        QVERIFY(m_exitCodes.isEmpty());
    }

    // The version check belongs to those reads: an outdated program started
    // while the server was down ends at the first login that reaches it.
    void outdatedProgramEndsAtTheLateLogin()
    {
        QVERIFY(m_server->RootSql(QStringLiteral(
            "update latelogin.wlh_bbb set bbh='1.7', xzdz='http://example.org/orvanta-1.7/'")));
        QVERIFY(m_server->Stop());
        DbDisconnect(Session::DbConnection);
        Session::UnitLoginOpen.clear();
        ScopedResponder answers;
        LoginWindow w;
        expectOpenedWithoutServer(w);

        QVERIFY(m_server->Start());
        QVERIFY(!TryLogin(w, QStringLiteral("admin"), QStringLiteral("admin888"), 2));
        QCOMPARE(m_exitCodes, QList<int>{0});
        QVERIFY(w.EndedByVersionCheck());
        QCOMPARE(answers->calls.size(), 2);
        QCOMPARE(answers->calls[0].text, QStringLiteral("当前Orvanta已有更新，请重新至协会网站下载后使用！"));
        QCOMPARE(answers->calls[1].kind, QStringLiteral("url"));
        QCOMPARE(answers->calls[1].text, QStringLiteral("http://example.org/orvanta-1.7/"));
        QVERIFY(Session::CurrentUserName.isEmpty());
        QCOMPARE(w.windowTitle(), kStoredTitle);
    }
};

QTEST_MAIN(TestLateLogin)
#include "test_late_login.moc"

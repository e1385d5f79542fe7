// The login window: start of the session, version check, login refusals and
// their precedence, safe password checking and the exits.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "session/account_application.h"
#include "session/login_window.h"
#include "session/program_exit.h"
#include "session/session_setup.h"
#include "tests/accounts/account_support.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/session/login_support.h"

#include <QApplication>
#include <QTest>

namespace {
// Accounts beside the demo association: a row still holding its password in
// clear, and names held by two rows (the key is dropped to allow them).
const char* const kFixture =
    "ALTER TABLE wlh_yhb DROP PRIMARY KEY;"
    "INSERT INTO wlh_yhb (yhm, mm, yhlx, gzdw, sfsh) VALUES"
    " ('plain1', 'secret1', '1', '明星中学', 'Y'),"
    " ('dup1', 'same', '1', '甲校', 'Y'), ('dup1', 'same', '1', '乙校', 'Y'),"
    " ('dup2', 'pa', '1', '丙校', 'Y'), ('dup2', 'pb', '1', '丁校', 'Y');";

// Puts `value` into `column` of the settings row whose ID is '123456', with both pasted into the
// statement text as they stand; a failed update is recorded by QVERIFY, which returns from this
// helper only, so the calling test goes on.
void setSwitch(const QString& column, const QString& value)
{
    QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_qxsz set %1='%2' where ID='123456'")
                                  .arg(column, value)));
}
}

// Each test builds its own LoginWindow on the session_login database; exits asked for by the
// window land in m_exitCodes instead of ending the test program.
class TestLogin : public QObject {
    Q_OBJECT
    QList<int> m_exitCodes;

private slots:
    // The database is the demo association plus kFixture (a clear-text password row and duplicate
    // names); the exit handler must be in place before any window is made, since a failed version
    // check in the constructor already asks to exit.
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("session_login"),
                               {TestDb::SourceFile("db/demo.sql"), QString::fromUtf8(kFixture)}));
        ProgramExit::SetHandler([this](int code) { m_exitCodes << code; });
    }
    // The handler is cleared before the database closes, so nothing records into this object once
    // the run ends.
    void cleanupTestCase()
    {
        ProgramExit::SetHandler({});
        TestDb::Close();
    }
    // Each test starts with no exit recorded and no user in the session, whatever the previous
    // test left.
    void init()
    {
        m_exitCodes.clear();
        Session::ResetUser();
    }

    // The window's constructor alone connects and does the start's reads; no message or link is
    // shown on a normal start.
    void startSessionReadsSwitchesTitlesAndNotices()
    {
        ScopedResponder answers;
        LoginWindow w;
        QVERIFY(Session::DbConnection);
        QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签4")->text(), QStringLiteral("网站服务器连接成功！"));
        QVERIFY(answers->calls.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora模型运动协会竞赛系统1.6"));
        QCOMPARE(Widgets::Child<QLabel>(&w, "标题1")->text(), QStringLiteral("Velmora模型运动协会"));
        QCOMPARE(Widgets::Child<QLabel>(&w, "标题2")->text(), QStringLiteral("Orvanta"));
        QCOMPARE(Widgets::Child<QComboBox>(&w, "类型_组合框1")->currentIndex(), 0);
        QCOMPARE(Widgets::Child<QComboBox>(&w, "类型_组合框1")->currentText(), QStringLiteral("单位用户"));
        QCOMPARE(Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->echoMode(), QLineEdit::Password);
        // The typed password shows as asterisks, whatever the style's own mask is.
        Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->setText(QStringLiteral("ab密3"));
        // "ab密3" is four characters and shows as four asterisks, one per character, not per byte.
        QCOMPARE(Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->displayText(), QStringLiteral("****"));
        Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->clear();
        // 时钟1 ticks every 120000 ms, that is two minutes, and already runs once the window is
        // open.
        QCOMPARE(w.时钟1.interval(), 120000);
        QVERIFY(w.时钟1.isActive());
        QVERIFY(Session::ServerNow.isValid());
        QCOMPARE(Session::LatestVersion, QStringLiteral("1.6"));
        QCOMPARE(Session::UnitLoginOpen, QStringLiteral("Y"));
        QCOMPARE(Session::ApplicationOpen, QStringLiteral("Y"));
        QCOMPARE(Session::MaxEntriesPerCategory, 100);
        QCOMPARE(Session::MaxEntriesPerPerson, 10);
        QCOMPARE(Session::RegistrationOpenTime, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        // Notice titles, newest first.
        QStringList titles;
        for (int i = 0; i < Widgets::Child<QListWidget>(&w, "列表框1")->count(); ++i)
            titles << Widgets::Child<QListWidget>(&w, "列表框1")->item(i)->text();
        // The notice list holds the bt titles in descending xh order; the demo has three of them.
        QCOMPARE(titles, TestDb::Rows("select bt from wlh_xxb order by xh desc"));
        QCOMPARE(titles.size(), 3);
    }

    // One row per attempt: yhdl is set to `unitLogin` first, and an empty `refusal` means the
    // login must succeed with no message at all.
    void loginRefusalsAndPrecedence_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("unitLogin");
        QTest::addColumn<QString>("refusal");   // empty: the login succeeds

        const QString off = QStringLiteral("当前系统设置为禁止登录状态");
        const QString empty = QStringLiteral("请填写用户名和密码!");
        const QString wrong = QStringLiteral("用户名或密码错误!");
        const QString pending = QStringLiteral("您的用户名还未审核，暂时不能登录。");
        const QString demo = QStringLiteral("demo2026");
        // With unit logins off, a unit-type attempt is refused before the fields are even checked,
        // while referee (index 1) and super user (index 2) attempts still go through.
        QTest::newRow("unit login off, before the fields") << "" << "" << 0 << "N" << off;
        QTest::newRow("unit login off, right account") << "yz01" << demo << 0 << "N" << off;
        QTest::newRow("unit login off, referee admitted") << "cp01" << demo << 1 << "N" << "";
        QTest::newRow("unit login off, super user admitted") << "super01" << demo << 2 << "N" << "";
        QTest::newRow("empty name") << "" << demo << 0 << "Y" << empty;
        QTest::newRow("empty password") << "yz01" << "" << 0 << "Y" << empty;
        QTest::newRow("wrong type") << "yz01" << demo << 2 << "Y" << wrong;
        QTest::newRow("wrong password") << "yz01" << "demo2027" << 0 << "Y" << wrong;
        QTest::newRow("unknown name") << "nobody" << demo << 0 << "Y" << wrong;
        QTest::newRow("not approved") << "sq01" << demo << 0 << "Y" << pending;
        // The password is checked before the approval flag: sq01 with a wrong password gets the
        // wrong-password message, not the pending one.
        QTest::newRow("not approved, wrong password first") << "sq01" << "x" << 0 << "Y" << wrong;
        // Two rows sharing a name and password are not taken as one account; with different
        // passwords only the row whose password matches admits.
        QTest::newRow("two rows match") << "dup1" << "same" << 0 << "Y" << wrong;
        QTest::newRow("two rows, one password matches") << "dup2" << "pb" << 0 << "Y" << "";
        QTest::newRow("injection in the name") << "yz01' or '1'='1" << demo << 0 << "Y" << wrong;
        QTest::newRow("injection with a comment") << "yz01'-- " << "x" << 0 << "Y" << wrong;
        // Unquoted, this name would let a unit account in as a super user.
        QTest::newRow("injection choosing another type")
            << "yz01' and yhlx='1' -- " << demo << 2 << "Y" << wrong;
        QTest::newRow("injection in the password") << "yz01" << "x' or '1'='1" << 0 << "Y" << wrong;
        // The typed text is verified against the stored hash, so typing the hash itself is
        // refused.
        QTest::newRow("the stored hash typed as password")
            << "yz01" << TestDb::Scalar("select mm from wlh_yhb where yhm='yz01'") << 0 << "Y" << wrong;
        QTest::newRow("demo admin") << "admin" << "admin888" << 2 << "Y" << "";
        QTest::newRow("demo super01") << "super01" << demo << 2 << "Y" << "";
        QTest::newRow("demo yz01") << "yz01" << demo << 0 << "Y" << "";
        QTest::newRow("demo sx01") << "sx01" << demo << 0 << "Y" << "";
        QTest::newRow("demo ez01") << "ez01" << demo << 0 << "Y" << "";
        QTest::newRow("demo qsn01") << "qsn01" << demo << 0 << "Y" << "";
        QTest::newRow("demo cp01") << "cp01" << demo << 1 << "Y" << "";
    }
    // Runs one data row, then puts yhdl back to 'Y' for the rows and tests that follow.
    void loginRefusalsAndPrecedence()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, typeIndex);
        QFETCH(QString, unitLogin);
        QFETCH(QString, refusal);
        setSwitch(QStringLiteral("yhdl"), unitLogin);
        ScopedResponder answers;
        LoginWindow w;
        const bool admitted = TryLogin(w, name, password, typeIndex);

        // The chosen type is kept either way: combo index 0, 1 or 2 gives user type "1", "2" or
        // "3".
        QCOMPARE(Session::CurrentUserType, QString::number(typeIndex + 1));
        if (refusal.isEmpty()) {
            QVERIFY(answers->messages().isEmpty());
            QVERIFY(admitted);
            QCOMPARE(Session::CurrentUserName, name);
        } else {
            QCOMPARE(answers->messages(), QStringList{refusal});
            QVERIFY(!admitted);
            QVERIFY(Session::CurrentUserName.isEmpty());
            QVERIFY(Session::CurrentUserUnit.isEmpty());
            // A refused login leaves no login time to write, and the fields keep what was typed.
            QVERIFY(!LoginStampDue());
            // The window stays with the fields as typed.
            QCOMPARE(Widgets::Child<QLineEdit>(&w, "登录_编辑框1")->text(), name);
            QCOMPARE(Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->text(), password);
        }
        setSwitch(QStringLiteral("yhdl"), QStringLiteral("Y"));
    }

    // Both attempts carry SQL in the name or password; every account's name, password and login
    // time must be unchanged afterwards, and sq01 must still be unapproved ('N').
    void injectionLeavesAccountsUntouched()
    {
        ScopedResponder answers;
        const QStringList before = TestDb::Rows("select yhm,mm,dlrq from wlh_yhb order by yhm,gzdw");
        LoginWindow w;
        QVERIFY(!TryLogin(w, QStringLiteral("x'; update wlh_yhb set sfsh='Y'; -- "),
                          QStringLiteral("x"), 0));
        QVERIFY(!TryLogin(w, QStringLiteral("sq01"), QStringLiteral("') or ('1'='1"), 0));
        QCOMPARE(TestDb::Rows("select yhm,mm,dlrq from wlh_yhb order by yhm,gzdw"), before);
        QCOMPARE(TestDb::Scalar("select sfsh from wlh_yhb where yhm='sq01'"), QStringLiteral("N"));
    }

    // othersStamps lists every other account's login time, so the comparison at the end shows that
    // only yz01 was stamped.
    void successfulLoginFillsSessionAndLoginDate()
    {
        ScopedResponder answers;
        const char* const othersStamps = "select yhm,dlrq from wlh_yhb where yhm<>'yz01' order by yhm,gzdw";
        const QStringList before = TestDb::Rows(othersStamps);
        LoginWindow w;
        QVERIFY(TryLogin(w, QStringLiteral("yz01"), QStringLiteral("demo2026"), 0));
        QCOMPARE(Session::CurrentUserName, QStringLiteral("yz01"));
        QCOMPARE(Session::CurrentUserType, QStringLiteral("1"));
        QCOMPARE(Session::CurrentUserUnit, QStringLiteral("Velmora第一中学"));
        // The session keeps the stored hash, which the typed password verifies.
        QCOMPARE(Session::CurrentUserPassword, TestDb::Scalar("select mm from wlh_yhb where yhm='yz01'"));
        QVERIFY(PasswordMatches(QStringLiteral("demo2026"), Session::CurrentUserPassword));
        // The window's timer stops once the login succeeds.
        QVERIFY(!w.时钟1.isActive());
        // The login's time goes with the main window's first statements.
        QVERIFY(LoginStampDue());
        RunSessionSetUp(false);
        QVERIFY(!LoginStampDue());
        QCOMPARE(TestDb::Scalar("select dlrq from wlh_yhb where yhm='yz01'"),
                 DbDateText(Session::ServerNow, 12));
        // Only the account that logged in is stamped; a refused one never is.
        QCOMPARE(TestDb::Rows(othersStamps), before);
        // The unapproved sq01 keeps a NULL login time.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_yhb where dlrq is null and yhm='sq01'"),
                 QStringLiteral("1"));
    }

    // Each window lives in its own scope, so it is gone before the stored row is read.
    void plainPasswordUpgradedToHash()
    {
        ScopedResponder answers;
        {
            LoginWindow w;
            QVERIFY(TryLogin(w, QStringLiteral("plain1"), QStringLiteral("secret1"), 0));
        }
        const QString stored = TestDb::Scalar("select mm from wlh_yhb where yhm='plain1'");
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QStringLiteral("secret1"), stored));
        QCOMPARE(Session::CurrentUserPassword, stored);
        {
            LoginWindow w;
            // The wrong try and the right one in the same window: the one error message checked at
            // the end comes from this wrong try.
            QVERIFY(!TryLogin(w, QStringLiteral("plain1"), QStringLiteral("secret2"), 0));
            QVERIFY(TryLogin(w, QStringLiteral("plain1"), QStringLiteral("secret1"), 0));
        }
        // The hash is kept from then on.
        QCOMPARE(TestDb::Scalar("select mm from wlh_yhb where yhm='plain1'"), stored);
        // Of two rows sharing a name only the one proven is rewritten.
        QCOMPARE(TestDb::Rows("select mm from wlh_yhb where yhm='dup2' and mm not like '$argon2id$%'"),
                 QStringList{QStringLiteral("pa")});
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("用户名或密码错误!")});
    }

    // A missing version row ends the program like a newer one, with an empty download address.
    void versionCheck_data()
    {
        QTest::addColumn<QString>("versionRows");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("address");
        QTest::newRow("newer version")
            << "INSERT INTO wlh_bbb VALUES ('1.7','http://example.org/orvanta-1.7/','N','');" << true
            << "http://example.org/orvanta-1.7/";
        QTest::newRow("no version row") << "" << true << "";
        QTest::newRow("same version")
            << "INSERT INTO wlh_bbb VALUES ('1.6','http://example.org/orvanta-1.6/','N','');" << false
            << "";
    }
    // The version rows are replaced before the window is made, because the check runs in its
    // constructor; the demo's 1.6 row is put back at the end.
    void versionCheck()
    {
        QFETCH(QString, versionRows);
        QFETCH(bool, ends);
        QFETCH(QString, address);
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_bbb;") + versionRows));
        ScopedResponder answers;
        LoginWindow w;
        QCOMPARE(w.EndedByVersionCheck(), ends);
        if (ends) {
            QCOMPARE(m_exitCodes, QList<int>{0});
            QCOMPARE(answers->calls.size(), 2);
            QCOMPARE(answers->calls[0].kind, QStringLiteral("message"));
            QCOMPARE(answers->calls[0].text,
                     QStringLiteral("当前Orvanta已有更新，请重新至协会网站下载后使用！"));
            QCOMPARE(answers->calls[1].kind, QStringLiteral("url"));
            QCOMPARE(answers->calls[1].text, address);
            // Nothing after the check ran: the stored title stays.
            QCOMPARE(w.windowTitle(), QStringLiteral("网络赛竞赛系统"));
            QCOMPARE(Widgets::Child<QListWidget>(&w, "列表框1")->count(), 0);
        } else {
            QVERIFY(m_exitCodes.isEmpty());
            QVERIFY(answers->calls.isEmpty());
            QCOMPARE(w.windowTitle(), QStringLiteral("Velmora模型运动协会竞赛系统1.6"));
        }
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_bbb; INSERT INTO wlh_bbb VALUES ('1.6','http://www.velmora-mxyd.org/download/','N','');")));
    }

    // Port 1 makes the connection fail; UnitLoginOpen is cleared so a value from an earlier test
    // cannot stand in for the read that never happens.
    void failedConnectionStillOpensLoginWindow()
    {
        ScopedResponder answers;
        const QString port = Settings::Value(QStringLiteral("db/port"));
        Settings::SetOverride(QStringLiteral("db/port"), QStringLiteral("1"));
        Session::UnitLoginOpen.clear();
        {
            LoginWindow w;
            QVERIFY(!Session::DbConnection);
            QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签4")->text(), QStringLiteral("网站服务器连接失败！"));
            QVERIFY(!w.EndedByVersionCheck());
            QVERIFY(m_exitCodes.isEmpty());
            QCOMPARE(w.windowTitle(), QStringLiteral("网络赛竞赛系统"));
            QCOMPARE(Widgets::Child<QLabel>(&w, "标题1")->text(), QStringLiteral("Velmora"));
            QVERIFY(answers->calls.isEmpty());
            // The server cannot be reached: said so, not taken for a wrong password.
            QVERIFY(!TryLogin(w, QStringLiteral("yz01"), QStringLiteral("demo2026"), 0));
            // The real port is back before the next attempt, so that attempt connects; it is set
            // once more after the window closes.
            Settings::SetOverride(QStringLiteral("db/port"), port);
            QCOMPARE(answers->messages(), QStringList{QStringLiteral("网站服务器连接失败！")});
            // Once the server answers, the next attempt connects and logs in.
            answers->clear();
            QVERIFY(TryLogin(w, QStringLiteral("yz01"), QStringLiteral("demo2026"), 0));
            QVERIFY(Session::DbConnection);
            QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签4")->text(), QStringLiteral("网站服务器连接成功！"));
        }
        Settings::SetOverride(QStringLiteral("db/port"), port);
    }

    // An empty yhsq counts as allowed, like 'Y'.
    void accountApplicationSwitch_data()
    {
        QTest::addColumn<QString>("applicationOpen");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("switched off") << "N" << QStringList{QStringLiteral("当前系统已设置了禁止申请用户")};
        QTest::newRow("allowed") << "Y" << QStringList{};
        QTest::newRow("empty allows") << "" << QStringList{};
    }
    // WhenModal catches the application window when it opens modally and rejects it at once; it
    // opens only in rows that expect no message.
    void accountApplicationSwitch()
    {
        QFETCH(QString, applicationOpen);
        QFETCH(QStringList, messages);
        setSwitch(QStringLiteral("yhsq"), applicationOpen);
        ScopedResponder answers;
        LoginWindow w;
        // Allowed, the application window opens modally; closing it returns here.
        bool opened = false;
        AccountTest::WhenModal<AccountApplication> closeApplication([&](AccountApplication* a) {
            opened = true;
            a->reject();
        });
        w.OpenAccountApplication();
        QCOMPARE(opened, messages.isEmpty());
        QCOMPARE(answers->messages(), messages);
        // Whether or not the application window opened, the login window itself stays rejected.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        setSwitch(QStringLiteral("yhsq"), QStringLiteral("Y"));
    }

    // 超级按钮3 asks to exit with code 0 and shows nothing.
    void exitButtonEndsWithCodeZero()
    {
        ScopedResponder answers;
        LoginWindow w;
        QTest::mouseClick(Widgets::Child<QPushButton>(&w, "超级按钮3"), Qt::LeftButton);
        QCOMPARE(m_exitCodes, QList<int>{0});
        QVERIFY(answers->calls.isEmpty());
    }

    // The window must be shown and exposed for close() to act as the close box does; closing it
    // rejects the login and leaves no user.
    void closeBoxRejectsTheLogin()
    {
        ScopedResponder answers;
        LoginWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.close());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(Session::CurrentUserName.isEmpty());
    }
};

// QTEST_MAIN makes the QApplication and runs the private slots in their order; the moc include is
// needed for Q_OBJECT in a .cpp file.
QTEST_MAIN(TestLogin)
#include "test_login.moc"

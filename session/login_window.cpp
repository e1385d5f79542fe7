#include "session/login_window.h"
#include "session/login_queries.h"
#include "session/permissions_queries.h"

#include "ui_login_window.h"

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "session/account_application.h"
#include "session/notice_viewer.h"
#include "session/notice_lists.h"
#include "session/program_exit.h"
#include "session/session_setup.h"

#include <QProxyStyle>

namespace {
// The password box masks with asterisks; the platform style would use its own dot.
class AsteriskMaskStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
}

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent), ui(new Ui::LoginWindow)
{
    ui->setupUi(this);
    auto* maskStyle = new AsteriskMaskStyle;
    maskStyle->setParent(this);
    ui->密码_编辑框2->setStyle(maskStyle);
    connect(ui->超级按钮1, &QPushButton::clicked, this, &LoginWindow::LoginCheck);
    connect(ui->超级按钮2, &QPushButton::clicked, this, &LoginWindow::OpenAccountApplication);
    connect(ui->超级按钮3, &QPushButton::clicked, this, &LoginWindow::ExitProgram);
    connect(&时钟1, &QTimer::timeout, this, &LoginWindow::LoginKeepAlive);
    connect(ui->列表框1, &QListWidget::itemDoubleClicked, this, &LoginWindow::OpenLoginNotice);
    StartSession();
}

LoginWindow::~LoginWindow() { delete ui; }

void LoginWindow::StartSession()
{
    // The controls take the platform's themed look by themselves.
    Session::ProgramVersion = QStringLiteral("1.6");

    // The one place that connects; a connection left by an earlier window is replaced.
    if (Session::DbConnection)
        DbDisconnect(Session::DbConnection);
    Session::DbConnection = DbConnectFromSettings();
    ui->透明标签4->setText(Session::DbConnection ? QStringLiteral("网站服务器连接成功！")
                                               : QStringLiteral("网站服务器连接失败！"));

    Session::SendSetNames();
    时钟1.setInterval(120000);
    时钟1.start();

    ReadServerState(true);
}

bool LoginWindow::ReadServerState(bool atStart)
{
    Session::RefreshServerNow();

    const VersionRecord version = ReadVersionRecord(Session::DbConnection);
    if (version.read) {
        Session::LatestVersion = version.latest;
        Session::DownloadAddress = version.address;
        if (Session::ProgramVersion != Session::LatestVersion) {
            Dialogs::Message(QStringLiteral("当前Orvanta已有更新，请重新至协会网站下载后使用！"),
                             Dialogs::Icon::Information);
            Dialogs::OpenUrl(Session::DownloadAddress);
            m_endedByVersionCheck = true;
            ProgramExit::End(0);
            return false;
        }
    }

    // A login that connects late keeps the user type already chosen.
    if (atStart)
        ui->类型_组合框1->setCurrentIndex(0);

    const SystemSettings switches = ReadSystemSettings(Session::DbConnection);
    if (switches.Read) {
        Session::SystemTitle = switches.Title;
        Session::RegistrationOpenTime = switches.RegistrationOpens;
        Session::RegistrationCloseTime = switches.RegistrationCloses;
        Session::ApplicationOpen = switches.ApplicationOpen;
        Session::UnitLoginOpen = switches.UnitLoginOpen;
        Session::MaxEntriesPerCategory = switches.MaxEntriesPerCategory;
        Session::MaxEntriesPerPerson = switches.MaxEntriesPerPerson;
        Session::ResultsWebAddress = switches.ResultsAddress;
        setWindowTitle(Session::SystemTitle + QStringLiteral("竞赛系统") + Session::ProgramVersion);
        ui->标题1->setText(Session::SystemTitle);
    }

    FillLoginNoticeList(ui->列表框1);
    return true;
}

void LoginWindow::LoginCheck()
{
    const QString name = ui->登录_编辑框1->text();
    const QString password = ui->密码_编辑框2->text();
    Session::CurrentUserType = QString::number(ui->类型_组合框1->currentIndex() + 1);
    // Only the attempt that admits an account leaves its time to be written.
    SetLoginStampDue(QString(), QDateTime());

    // A server that cannot be reached (or refuses) is said so, not taken for
    // a wrong password.
    DbQuietTroubles quiet;
    auto serverTrouble = [](DbTrouble t) {
        Dialogs::Message(t == DbTrouble::Unreachable || t == DbTrouble::Lost
                             ? QStringLiteral("网站服务器连接失败！")
                             : DbTroubleMessage(t),
                         Dialogs::Icon::Warning);
    };
    // A connection that failed when the window opened is tried again: the
    // server may be back. Its start-up reads (version, switches, title,
    // server time, notices) then run first, so that this login is checked
    // exactly as one whose server was up from the start.
    if (!Session::DbConnection) {
        Session::DbConnection = DbConnectFromSettings();
        if (!Session::DbConnection) {
            serverTrouble(DbConnectTrouble());
            return;
        }
        ui->透明标签4->setText(QStringLiteral("网站服务器连接成功！"));
        Session::SendSetNames();
        if (!ReadServerState(false))
            return;
    }

    if (Session::CurrentUserType == QLatin1String("1")
        && Session::UnitLoginOpen == QLatin1String("N")) {
        Dialogs::Message(QStringLiteral("当前系统设置为禁止登录状态"), Dialogs::Icon::Warning);
        return;
    }
    if (name.isEmpty() || password.isEmpty()) {
        Dialogs::Message(QStringLiteral("请填写用户名和密码!"), Dialogs::Icon::Warning);
        return;
    }

    // Exactly one account of this name and type may hold this password. The
    // password is checked here against the stored hash, never sent to the
    // server. The same read gives the account's row.
    int matches = 0;
    QString clearPassword;   // set when the matching row still holds the password in clear
    const LoginRows rows = ReadLoginRows(Session::DbConnection, name, Session::CurrentUserType);
    const DbTrouble trouble = DbLastTrouble(Session::DbConnection);
    if (!rows.read && trouble != DbTrouble::None && trouble != DbTrouble::NotGbk) {
        serverTrouble(trouble);
        return;
    }
    for (const QString& candidate : rows.passwordsOfType) {
        if (PasswordMatches(password, candidate)) {
            ++matches;
            clearPassword = IsPasswordHash(candidate) ? QString() : candidate;
        }
    }
    if (matches != 1) {
        Dialogs::Message(QStringLiteral("用户名或密码错误!"), Dialogs::Icon::Warning);
        return;
    }

    const LoginAccount& account = rows.first;
    QString storedPassword = account.storedPassword;
    if (account.approved != QLatin1String("Y")) {
        Dialogs::Message(QStringLiteral("您的用户名还未审核，暂时不能登录。"), Dialogs::Icon::Warning);
        return;
    }

    // A password still kept in clear is replaced by its hash now that it has
    // been proven; only that very row is touched.
    if (!clearPassword.isEmpty()) {
        const QString hash = PasswordHash(password);
        if (!hash.isEmpty()
            && ReplaceClearPassword(Session::DbConnection, name, Session::CurrentUserType, clearPassword, hash)
            && storedPassword == clearPassword)
            storedPassword = hash;
    }

    Session::CurrentUserName = account.userName;
    Session::CurrentUserPassword = storedPassword;
    Session::CurrentUserUnit = account.unit;

    // The login time goes to the server with the main window's first
    // statements, in their round trip (RunSessionSetUp).
    SetLoginStampDue(Session::CurrentUserName, Session::ServerNow);

    时钟1.stop();
    accept();
}

void LoginWindow::OpenAccountApplication()
{
    if (Session::ApplicationOpen == QLatin1String("N")) {
        Dialogs::Message(QStringLiteral("当前系统已设置了禁止申请用户"), Dialogs::Icon::Information);
        return;
    }
    AccountApplication application(this);
    application.exec();
}

void LoginWindow::ExitProgram() { ProgramExit::End(0); }

void LoginWindow::LoginKeepAlive() { Session::SendSetNames(); }

void LoginWindow::OpenLoginNotice()
{
    // A failed read leaves the viewer closed, as nothing could be shown.
    if (!NoticeViewer::ReadLoginNotice(ui->列表框1->currentRow()))
        return;
    NoticeViewer viewer(this);
    viewer.exec();
}

#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "session/login_window.h"
#include "session/main_window.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The program's start as app/main.cpp runs it: the login window (which opens
// its own session connection on the link in use and reads the server's
// state) and the main window built while the user types; then 登录 clicked,
// the main window set up and shown.
struct LoginBench {
    ProvinceFacts f;
    QString name, password;
    int typeIndex = 0;
    std::unique_ptr<LoginWindow> login;
    std::unique_ptr<MainWindow> main;
    DbConn* link = nullptr;   // the step's link, put back after the run

    void prepare()
    {
        close();
        // The account's login time and the web site's counts start empty, so
        // that each run shows it wrote them.
        SetUpSql(DbStatement("update wlh_yhb set dlrq=null where yhm=?").text(name));
        SetUpSql("update cms_mxlb set zcsxx=0,zcsrs=0,zcsxs=0");
        link = Session::DbConnection;
        Session::DbConnection = nullptr;
        Session::ResetUser();
        login = std::make_unique<LoginWindow>();
        main = std::make_unique<MainWindow>();
        login->findChild<QLineEdit*>(QStringLiteral("登录_编辑框1"))->setText(name);
        login->findChild<QLineEdit*>(QStringLiteral("密码_编辑框2"))->setText(password);
        login->findChild<QComboBox*>(QStringLiteral("类型_组合框1"))->setCurrentIndex(typeIndex);
        SettleWindows();
    }

    bool run(Dialogs::ScriptedResponder* answers)
    {
        answers->clear();
        login->LoginCheck();
        if (login->result() != QDialog::Accepted || !answers->messages().isEmpty()) {
            close();
            return false;
        }
        main->EnterMainWindow();
        main->show();
        SettleWindows();
        return true;
    }

    // Closing the main window ends the login's session; the link's own
    // connection is the session's again.
    void close()
    {
        main.reset();
        login.reset();
        Dialogs::SetParentWindow(nullptr);
        if (link) {
            Session::DbConnection = link;
            link = nullptr;
        }
    }

    bool check(bool admin)
    {
        // A unit user of a designated unit sees 成绩录入 but not 成绩统计;
        // admin sees every page and has no designated unit.
        const QString expectedUnit = admin ? QString() : f.designatedUnit;
        const bool pages = main
                           && (admin ? main->Tabs()->isTabVisible(7)
                                     : main->Tabs()->isTabVisible(6) && !main->Tabs()->isTabVisible(7));
        const bool setUp = pages && Session::CurrentUserName == name && Session::CurrentDesignatedUnit == expectedUnit
                           && main->Tabs()->currentIndex() == 0;
        const QString stamp = Session::ServerNow.isValid() ? DbDateText(Session::ServerNow, 12) : QString();
        close();
        const bool stamped = !stamp.isEmpty()
                             && SetUpValue(DbStatement("select dlrq from wlh_yhb where yhm=?").text(name)) == stamp;
        // Every shown category of the province has registrations: admin's
        // login recounted them all, any other login none.
        const int counted = SetUpValue("select count(*) from cms_mxlb where sfxs='Y' and zcsxx>0 and zcsrs>0").toInt();
        return setUp && stamped && counted == (admin ? f.webCategories : 0);
    }
};

// The time one check of the typed password against a stored hash takes here:
// the login's target is a user action's plus this.
double passwordHashMs(const QString& password)
{
    const QString stored = PasswordHash(password);
    QList<double> ms;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        PasswordMatches(password, stored);
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms[2];
}

}

QList<Step> LoginSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    // The unit accounts' passwords are kept in clear: the first login of the
    // warm-up rewrites it as a hash, the timed ones check the hash.
    auto unit = std::make_shared<LoginBench>();
    unit->f = f;
    unit->name = f.designatedAccount;
    unit->password = QStringLiteral("-");
    unit->typeIndex = 0;
    auto admin = std::make_shared<LoginBench>();
    admin->f = f;
    admin->name = QStringLiteral("admin");
    admin->password = QStringLiteral("admin888");
    admin->typeIndex = 2;

    const double hashMs = passwordHashMs(QStringLiteral("admin888"));
    std::printf("one password hash checked: %.1f ms (added to the login steps' targets)\n", hashMs);
    auto loginStep = [&](const char* name, std::shared_ptr<LoginBench> b, bool isAdmin) {
        Step s = ActionStep(name, [b] { b->prepare(); }, [b, answers] { return b->run(answers); },
                            [b, isAdmin] { return b->check(isAdmin); });
        s.targetMs += hashMs;
        s.farTargetMs += hashMs;
        s.target50Ms += hashMs;
        return s;
    };
    return {loginStep("login of a unit user (designated unit) to the main window", unit, false),
            loginStep("login of admin, 12 web categories recounted", admin, true)};
}

/*
 * Builds the main window's sixteen tab pages and runs the session once a login has succeeded. The
 * constructor creates the pages and their tabs in one order, so tab index i is m_pages[i] with
 * titles[i]; TabDispatcher, HiddenPages and PageAt rely on that. EnterMainWindow must run after
 * the login: it does the set-up round trip, starts the keep-alive timer, hides pages by user type
 * and designated unit, and fills the notice page. Closing and destruction wait for pending
 * workbook jobs before the connection is dropped.
 */
#include "session/main_window.h"

#include "ui_main_window.h"

#include "checkin/checkin_page.h"
#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "membership/members_page.h"
#include "ranking/publication_page.h"
#include "ranking/score_stats_page.h"
#include "registration/registration_page.h"
#include "reports/reports_page.h"
#include "scoring/score_entry_page.h"
#include "session/accounts_page.h"
#include "session/notice_admin_page.h"
#include "session/notice_page.h"
#include "session/permissions_page.h"
#include "session/personal_page.h"
#include "session/purchasing_page.h"
#include "session/session_setup.h"
#include "session/website_page.h"
#include "setup/category_page.h"
#include "setup/designated_unit_page.h"

#include <QApplication>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    Page::SetDiagnosticLine(ui->编辑框4);
    Dialogs::SetParentWindow(this);
    // The pages are created without a parent; addTab below reparents each one into the tab
    // control, which then owns it.
    m_pages = {new NoticePage,       new PersonalPage,    new RegistrationPage, new CheckinPage,
               new DesignatedUnitPage, new ReportsPage,   new ScoreEntryPage,   new ScoreStatsPage,
               new PublicationPage,  new NoticeAdminPage, new AccountsPage,     new MembersPage,
               new CategoryPage,     new PermissionsPage, new PurchasingPage,   new WebSitePage};
    // Must keep the same count and order as m_pages, because the loop below indexes this array by
    // page position.
    static const char* const titles[] = {"通知", "个人信息", "参赛报名", "报到审核", "定点单位",
                                         "打印报表", "成绩录入", "成绩统计", "成绩公布", "通知管理",
                                         "帐户管理", "会员管理", "项目管理", "权根管理", "器材采购",
                                         "官方网站"};
    for (int i = 0; i < m_pages.size(); ++i)
        ui->高级选择夹1->addTab(m_pages[i], QString::fromUtf8(titles[i]));
    // The member export shows its running count where the score export does.
    PageOf<MembersPage>()->SetExportProgressLabel(PageOf<ScoreEntryPage>()->ScoreExportLabel());
    // Connected only after the tabs exist: adding the first tab emits currentChanged, which would
    // otherwise run the notice page's Enter before any login.
    connect(ui->高级选择夹1, &QTabWidget::currentChanged, this, &MainWindow::TabDispatcher);
    connect(&时钟1, &QTimer::timeout, this, &MainWindow::MainKeepAlive);
}

MainWindow::~MainWindow()
{
    // Pending workbook jobs finish before the connection is closed and the ui is deleted.
    WorkbookJobs.WaitForJobs();
    CloseSession();
    delete ui;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A running export still writes its file; the program ends after it.
    if (WorkbookJobs.Busy()) {
        // The wait blocks the event loop, so the wait cursor is the only sign that the program is
        // still busy.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WorkbookJobs.WaitForJobs();
        QApplication::restoreOverrideCursor();
    }
    QMainWindow::closeEvent(event);
}

QTabWidget* MainWindow::Tabs() const { return ui->高级选择夹1; }

void MainWindow::EnterMainWindow()
{
    // The character set, the admin's recount of the web site's categories,
    // the designated unit and the notice list in one round trip, with the
    // login's time.
    const SessionSetUp setUp = RunSessionSetUp(Session::CurrentUserName == QLatin1String("admin"));
    // A tick every 120000 ms (two minutes) sends SendSetNames through MainKeepAlive.
    时钟1.setInterval(120000);
    时钟1.start();

    Session::CurrentDesignatedUnit = setUp.designatedUnit;
    const bool hasUnit = !Session::CurrentDesignatedUnit.isEmpty();

    // The indexes are m_pages positions; for example, a list holding 4 hides 定点单位 and leaves the
    // other tabs shown.
    const QList<int> hidden = HiddenPages(Session::CurrentUserType, hasUnit);
    for (int i = 0; i < m_pages.size(); ++i)
        ui->高级选择夹1->setTabVisible(i, !hidden.contains(i));

    setWindowTitle(Session::SystemTitle + QStringLiteral("Orvanta") + Session::ProgramVersion);
    ui->透明标签33->setText(Session::CurrentUserUnit + QStringLiteral(" 欢迎登录") + Session::SystemTitle
                          + QStringLiteral("Orvanta！"));
    ui->透明标签34->setText(AccountLine(Session::CurrentUserType, hasUnit));

    // When tab 0 is already current this emits nothing, so the notice page's Enter does not query;
    // its list comes from the set-up's notices below.
    ui->高级选择夹1->setCurrentIndex(0);
    auto* notices = PageOf<NoticePage>();
    notices->FillNoticeList(setUp.notices);
    notices->ShowFirstNotice();
}

void MainWindow::TabDispatcher(int index)
{
    // value() gives nullptr outside the range (for example -1 when no tab is current), and then
    // nothing runs.
    if (Page* p = m_pages.value(index))
        p->Enter();
}

void MainWindow::CloseSession()
{
    时钟1.stop();
    // The connection may be null when connecting failed.
    if (Session::DbConnection)
        DbDisconnect(Session::DbConnection);
}

void MainWindow::MainKeepAlive() { Session::SendSetNames(); }

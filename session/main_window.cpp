#include "session/main_window.h"

#include "ui_main_window.h"

#include "checkin/checkin_page.h"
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
#include "session/website_page.h"
#include "setup/category_page.h"
#include "setup/designated_unit_page.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    Page::SetDiagnosticLine(ui->编辑框4);
    m_pages = {new NoticePage,       new PersonalPage,    new RegistrationPage, new CheckinPage,
               new DesignatedUnitPage, new ReportsPage,   new ScoreEntryPage,   new ScoreStatsPage,
               new PublicationPage,  new NoticeAdminPage, new AccountsPage,     new MembersPage,
               new CategoryPage,     new PermissionsPage, new PurchasingPage,   new WebSitePage};
    static const char* const titles[] = {"通知", "个人信息", "参赛报名", "报到审核", "定点单位",
                                         "打印报表", "成绩录入", "成绩统计", "成绩公布", "通知管理",
                                         "帐户管理", "会员管理", "项目管理", "权根管理", "器材采购",
                                         "官方网站"};
    for (int i = 0; i < m_pages.size(); ++i)
        ui->高级选择夹1->addTab(m_pages[i], QString::fromUtf8(titles[i]));
    connect(ui->高级选择夹1, &QTabWidget::currentChanged, this, &MainWindow::TabDispatcher);
}

MainWindow::~MainWindow() { delete ui; }

QTabWidget* MainWindow::Tabs() const { return ui->高级选择夹1; }

void MainWindow::TabDispatcher(int index)
{
    if (Page* p = m_pages.value(index))
        p->Enter();
}

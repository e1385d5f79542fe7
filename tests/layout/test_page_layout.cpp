// Every page, inner page and window as a user of each account type sees it
// on the demo association, at the program's window size: nothing runs out of
// its frame or window, covers a frame's title or another control, and every
// caption, button, heading and tab shows its whole text.
//
// With ORVANTA_SCREENSHOTS set to a folder, each view is also saved there as
// a PNG (scripts/screenshots.sh).

#include "common/db/session.h"
#include "ranking/team_score_edit_dialog.h"
#include "session/login_window.h"
#include "session/main_window.h"
#include "tests/layout/blemishes.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The page 官方网站 is a web view filling the page; it has no controls of its own.
constexpr int kWebSitePage = 15;

QString screenshotFolder() { return qEnvironmentVariable("ORVANTA_SCREENSHOTS"); }

QString fileName(QString text)
{
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A page as it looks in use: the first row of each list chosen, top to bottom,
// so that the lists below fill from the choices above.
void chooseFirstRows(QWidget* page)
{
    QList<QTreeWidget*> lists = page->findChildren<QTreeWidget*>();
    std::sort(lists.begin(), lists.end(), [page](QTreeWidget* a, QTreeWidget* b) {
        const QPoint pa = a->mapTo(page, QPoint()), pb = b->mapTo(page, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (QTreeWidget* list : lists) {
        if (!list->isVisibleTo(page) || list->topLevelItemCount() == 0 || list->currentItem())
            continue;
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        settle();
    }
}

// The current page of every shown tab control inside `widget`, one view at a
// time; `look` sees each.
void visitInnerPages(QWidget* widget, const QString& name, const std::function<void(const QString&)>& look)
{
    QTabWidget* inner = nullptr;
    for (QTabWidget* tabs : widget->findChildren<QTabWidget*>())
        if (tabs->isVisibleTo(widget)) {
            inner = tabs;
            break;
        }
    if (!inner) {
        look(name);
        return;
    }
    for (int i = 0; i < inner->count(); ++i) {
        if (!inner->isTabVisible(i))
            continue;
        inner->setCurrentIndex(i);
        settle();
        chooseFirstRows(inner->widget(i));
        look(name + QLatin1Char('_') + inner->tabText(i));
    }
}



// Every window a click opens is seen by `look` while it is shown, then
// closed, so that the click returns. `inside` may click on in the window
// first (a window opened from a window).
class WindowCatcher : public QObject {
public:
    std::function<void(QDialog*)> look;
    std::function<void(QDialog*)> inside;
    QStringList seen;   // the windows' names, in the order they opened

    WindowCatcher() { qApp->installEventFilter(this); }
    ~WindowCatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow())
            return false;
        QPointer<QDialog> shown(dialog);
        QTimer::singleShot(0, this, [this, shown] {
            if (!shown || !shown->isVisible())
                return;
            seen << shown->objectName();
            if (look)
                look(shown);
            if (shown && inside)
                inside(shown);
            if (shown)
                shown->reject();
        });
        return false;
    }
};

void click(QWidget* parent, const char* button)
{
    Widgets::Child<QPushButton>(parent, button)->click();
    settle();
}

// The row of `list` whose first column is `code` chosen, as a user's click does.
void choose(QWidget* parent, const char* list, const QString& code)
{
    auto* view = Widgets::Child<QTreeWidget>(parent, list);
    QTreeWidgetItem* item = Widgets::FindItem(view, code);
    QVERIFY2(item, qPrintable(QStringLiteral("%1 has no %2").arg(QString::fromUtf8(list), code)));
    view->setCurrentItem(item);
    item->setSelected(true);
    settle();
}

// A page of the main window made current, as the tab's click does.
QWidget* enter(MainWindow& w, int index, const QString& innerTab = {})
{
    w.Tabs()->setCurrentIndex(index);
    settle();
    QWidget* page = w.Tabs()->widget(index);
    if (!innerTab.isEmpty())
        for (QTabWidget* tabs : page->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == innerTab) {
                    tabs->setCurrentIndex(i);
                    settle();
                    return tabs->widget(i);
                }
    return page;
}
}

class TestPageLayout : public QObject {
    Q_OBJECT

    bool login(const QString& name, int typeIndex)
    {
        ScopedResponder answers;
        LoginWindow w;
        Widgets::Child<QLineEdit>(&w, "登录_编辑框1")->setText(name);
        Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->setText(name == QLatin1String("admin") ? "admin888" : "demo2026");
        Widgets::Child<QComboBox>(&w, "类型_组合框1")->setCurrentIndex(typeIndex);
        w.LoginCheck();
        return w.result() == QDialog::Accepted;
    }

    // The window's blemishes, with its screenshot when asked for.
    QStringList look(QWidget* window, const QString& name)
    {
        settle();
        SaveScreenshot(window, screenshotFolder(), fileName(name));
        QStringList found;
        // The banner is drawn wider than the window, with the welcome and
        // account lines on it.
        for (const QString& b : FindBlemishes(window, {QStringLiteral("图片框1")}))
            found << name + QStringLiteral(": ") + b;
        return found;
    }

    std::unique_ptr<MainWindow> openMainWindow(const QString& name, int typeIndex)
    {
        Session::ResetUser();
        if (!login(name, typeIndex))
            return nullptr;
        auto w = std::make_unique<MainWindow>();
        w->EnterMainWindow();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

    // Each window the catcher sees is looked at under `account`'s name.
    void watch(WindowCatcher& catcher, const QString& account, QStringList* blemishes)
    {
        catcher.look = [this, &catcher, account, blemishes](QDialog* d) {
            *blemishes << look(d, QStringLiteral("%1_w%2_%3").arg(account).arg(catcher.seen.size(), 2, 10, QLatin1Char('0')).arg(d->objectName()));
        };
    }

    static void report(const QStringList& blemishes)
    {
        for (const QString& b : blemishes)
            qWarning().noquote() << b;
    }

    // Logs in as `account`, makes `clicks` on the main window and checks that
    // they opened the `expected` windows, in this order, each without a
    // blemish. `inside` clicks on in a window before it closes; `clicks` may
    // add the blemishes of a page it looks at.
    void checkWindows(const QString& account, int typeIndex, const QStringList& expected,
                      const std::function<void(MainWindow&, QStringList*)>& clicks,
                      const std::function<void(QDialog*)>& inside = {})
    {
        std::unique_ptr<MainWindow> w = openMainWindow(account, typeIndex);
        QVERIFY(w);
        ScopedResponder answers;
        QStringList blemishes;
        WindowCatcher catcher;
        watch(catcher, account, &blemishes);
        catcher.inside = inside;
        clicks(*w, &blemishes);
        QCOMPARE(catcher.seen, expected);
        report(blemishes);
        QCOMPARE(blemishes.size(), 0);
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // The demo's registration periods, kept open whenever the test runs.
        QVERIFY(TestDb::Create(QStringLiteral("page_layout"),
                               {TestDb::SourceFile("db/demo.sql"),
                                QStringLiteral("UPDATE wlh_mxlb SET qsrq=LEAST(qsrq, CURDATE()),"
                                               " jsrq=GREATEST(jsrq, CURDATE() + INTERVAL 1 DAY);"
                                               "UPDATE wlh_qxsz SET bmkqsj=LEAST(bmkqsj, NOW()),"
                                               " bmgbsj=GREATEST(bmgbsj, NOW() + INTERVAL 1 DAY);")}));
    }
    void cleanupTestCase() { TestDb::Close(); }
    void init() { Session::ResetUser(); }

    void everyPageOfEveryAccount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("typeIndex");
        QTest::newRow("super user") << "admin" << 2;
        QTest::newRow("unit with a designated unit") << "yz01" << 0;
        QTest::newRow("unit without one") << "ez01" << 0;
        QTest::newRow("referee") << "cp01" << 1;
    }
    void everyPageOfEveryAccount()
    {
        QFETCH(QString, name);
        QFETCH(int, typeIndex);
        QVERIFY(login(name, typeIndex));
        ScopedResponder answers;
        MainWindow w;
        w.EnterMainWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(1024, 752));

        QStringList blemishes;
        QTabWidget* tabs = w.Tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || i == kWebSitePage)
                continue;
            tabs->setCurrentIndex(i);
            settle();
            QWidget* page = tabs->widget(i);
            chooseFirstRows(page);
            visitInnerPages(page, QStringLiteral("%1_%2_%3").arg(name).arg(i, 2, 10, QLatin1Char('0')).arg(tabs->tabText(i)),
                            [&](const QString& view) { blemishes << look(&w, view); });
        }
        report(blemishes);
        QCOMPARE(blemishes.size(), 0);
    }

    void windowsOfTheLoginWindow()
    {
        ScopedResponder answers;
        QStringList blemishes;
        LoginWindow login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        blemishes << look(&login, QStringLiteral("login_w00_LoginWindow"));

        WindowCatcher catcher;
        watch(catcher, QStringLiteral("login"), &blemishes);
        catcher.inside = [](QDialog* d) {
            if (d->objectName() == QLatin1String("AccountApplication"))
                click(d, "超级按钮4");   // 审核状态
        };
        click(&login, "超级按钮2");   // 申请
        Widgets::Child<QListWidget>(&login, "列表框1")->setCurrentRow(0);
        login.OpenLoginNotice();
        settle();
        QCOMPARE(catcher.seen, (QStringList{"AccountApplication", "ReviewStatusWindow", "NoticeViewer"}));
        report(blemishes);
        QCOMPARE(blemishes.size(), 0);
    }

    void windowsOfTheSuperUser()
    {
        const QStringList expected{"NoticeEditor", "NoticeEditor", "UserEditor", "UserEditor", "UserEditor",
                                   "RefereeAssignmentWindow", "AddMemberDialog", "FeeStandardDialog",
                                   "CompetitionFeeDialog", "CompetitionFeeDialog", "ScoreEditDialog",
                                   "TeamScoreEditDialog", "ParticipationWindow"};
        checkWindows(QStringLiteral("admin"), 2, expected, [](MainWindow& w, QStringList*) {
            QWidget* page = enter(w, 9);   // 通知管理
            click(page, "发布新通知");
            Widgets::Child<QListWidget>(page, "通知管理_列表框2")->setCurrentRow(0);
            settle();
            click(page, "修改通知");

            page = enter(w, 10);   // 帐户管理
            click(page, "增加用户_按钮3");
            choose(page, "用户管理_超级列表框5", QStringLiteral("1"));
            click(page, "修改用户_按钮4");

            page = enter(w, 13);   // 权根管理
            click(page, "按钮26");
            choose(page, "用户管理_超级列表框2", QStringLiteral("1"));
            click(page, "按钮40");   // 裁判执裁

            page = enter(w, 11, QStringLiteral("会员信息"));
            click(page, "新建会员_按钮");
            page = enter(w, 11, QStringLiteral("会员收费设置"));
            choose(page, "超级列表框1", QStringLiteral("1"));
            click(page, "会员收费标准修改_按钮41");
            click(page, "竞赛收费增加_按钮43");
            choose(page, "超级列表框2", QStringLiteral("HK"));
            click(page, "竞赛收费修改_按钮44");

            page = enter(w, 7);   // 成绩统计
            choose(page, "模型类别_成绩统计_超级列表框1", QStringLiteral("HK"));
            choose(page, "模型项目_成绩统计_超级列表框1", QStringLiteral("HK01"));
            Widgets::Child<QTableWidget>(page, "成绩统计__高级表格1")->setCurrentCell(0, 1);
            click(page, "修改成绩_按钮6");
            // The team correction of a team event's unit.
            TeamScoreEditDialog team(TeamEditKey{QStringLiteral("HK"), QStringLiteral("HK03"), QStringLiteral("yz01")},
                                     &w);
            team.show();
            settle();

            page = enter(w, 5, QStringLiteral("数据统计"));
            choose(page, "模型类别_超级列表框6", QStringLiteral("HK"));
            click(page, "按钮31");   // 报名统计
        });
    }

    void windowsOfAUnitWithADesignatedUnit()
    {
        const QStringList expected{"AthleteEntryDialog", "AthleteEntryDialog", "AnnouncementDialog", "ImportWindow",
                                   "AthleteEntryDialog", "CompetitionConsole", "ScoreEntryStatusWindow"};
        checkWindows(QStringLiteral("yz01"), 0, expected, [this](MainWindow& w, QStringList* blemishes) {
            QWidget* page = enter(w, 2);   // 参赛报名
            choose(page, "模型类别_超级列表框2", QStringLiteral("HK"));
            *blemishes << look(&w, QStringLiteral("yz01_02_参赛报名_HK"));   // the team's form and athletes
            click(page, "按钮11");   // 添加
            Widgets::Child<QTableWidget>(page, "高级表格1")->setCurrentCell(1, 1);
            click(page, "按钮13");   // 修改
            click(page, "超级按钮3");   // 公告
            click(page, "按钮41");   // 导入

            page = enter(w, 3);   // 报到审核
            Widgets::Child<QComboBox>(page, "组合框4")->setCurrentIndex(0);
            Widgets::Child<QComboBox>(page, "组合框3")->setCurrentIndex(0);
            settle();
            choose(page, "模型类别_超级列表框5", QStringLiteral("CM"));
            *blemishes << look(&w, QStringLiteral("yz01_03_报到审核_CM"));
            click(page, "按钮21");   // 添加

            page = enter(w, 6);   // 成绩录入
            choose(page, "模型类别_成绩录入_超级列表框2", QStringLiteral("HK"));
            choose(page, "模型项目_成绩录入_超级列表框2", QStringLiteral("HK03"));
            Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2")->setCurrentCell(0, 1);
            click(page, "竞赛_按钮34");
            click(page, "超级按钮12");   // 录入信息
        });
    }

    void windowsOfAMembersCategory()
    {
        const auto pickMember = [](QDialog* d) {
            if (d->objectName() == QLatin1String("AthleteEntryDialog"))
                click(d, "超级按钮2");   // 选择会员
        };
        checkWindows(
            QStringLiteral("qsn01"), 0, {"MemberDuesWindow", "AthleteEntryDialog", "MemberPickerDialog"},
            [](MainWindow& w, QStringList*) {
                QWidget* page = enter(w, 2);   // 参赛报名
                choose(page, "模型类别_超级列表框2", QStringLiteral("CM"));
                click(page, "会员信息_超级按钮1");
                click(page, "按钮11");   // 添加
            },
            pickMember);
    }
};

QTEST_MAIN(TestPageLayout)
#include "test_page_layout.moc"

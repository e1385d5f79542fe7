// The main window's set-up after a login: the web site's category counts for
// admin, the designated unit, the pages each account sees, titles and the
// account line, the page switch of the competition setup pages, and the end
// of the session.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/ui/connection_notices.h"
#include "session/login_window.h"
#include "session/main_window.h"
#include "session/notice_page.h"
#include "session/session_setup.h"
#include "setup/category_page.h"
#include "setup/designated_unit_page.h"
#include "tests/support/link_cutter.h"
#include "tests/support/stoppable_link.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <thread>

Q_DECLARE_METATYPE(QList<int>)

namespace {
// Beside the demo association: a designated unit linked to the second super
// user and one linked to the referee, a web category without registrations,
// and stale counts everywhere so that a recount shows.
const char* const kFixture =
    "INSERT INTO wlh_dddw (dwmc, user2) VALUES"
    " ('协会训练基地', 'Velmora模型运动协会|super01'),"
    " ('裁判培训中心', 'Velmora模型运动协会|cp01');"
    "INSERT INTO cms_mxlb (mxlb, lbsm, sfxs) VALUES ('ZZ', '无人报名类别', 'Y');"
    "UPDATE cms_mxlb SET zcsxx=9, zcsrs=9, zcsxs=9;";

const char* const kCounts = "select mxlb,zcsxx,zcsrs,zcsxs from cms_mxlb order by mxlb";

// The counts of each shown category as a statement of its own gives them
// (count, sum of csrs, sum of user6; a category without registrations 0, 0, 0),
// with the categories not shown as they stand.
QStringList countsCategoryByCategory()
{
    QStringList rows;
    for (const QString& line : TestDb::Rows(kCounts)) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (TestDb::Scalar(QStringLiteral("select sfxs from cms_mxlb where mxlb='%1'").arg(f[0])) != QLatin1String("Y")) {
            rows << line;
            continue;
        }
        const QStringList sums = TestDb::Rows(QStringLiteral(
            "select count(*),coalesce(sum(csrs),0),coalesce(sum(user6),0) from wlh_bmxxb where mxlb='%1'").arg(f[0]));
        rows << f[0] + QLatin1Char('|') + sums.value(0);
    }
    return rows;
}
}

class TestMainWindow : public QObject {
    Q_OBJECT

    // Logs in through the login window as the program does.
    void login(const QString& name, const QString& password, int typeIndex)
    {
        ScopedResponder answers;
        LoginWindow w;
        Widgets::Child<QLineEdit>(&w, "登录_编辑框1")->setText(name);
        Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->setText(password);
        Widgets::Child<QComboBox>(&w, "类型_组合框1")->setCurrentIndex(typeIndex);
        w.LoginCheck();
        QCOMPARE(answers->messages(), QStringList{});
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("session_main"),
                               {TestDb::SourceFile("db/demo.sql"), QString::fromUtf8(kFixture)}));
    }
    void cleanupTestCase() { TestDb::Close(); }
    void init() { Session::ResetUser(); }

    void pagesAndLinesByAccount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QString>("designatedUnit");
        QTest::addColumn<QString>("accountLine");
        const QString unitLine = QStringLiteral("\r\n          定点单位");
        QTest::newRow("unit user with a designated unit")
            << "yz01" << "demo2026" << 0 << QList<int>{4, 7, 9, 10, 12, 13, 14} << "Velmora第一中学"
            << QStringLiteral("帐户信息：单位用户") + unitLine;
        QTest::newRow("unit user without one")
            << "ez01" << "demo2026" << 0 << QList<int>{3, 4, 5, 6, 7, 9, 10, 12, 13, 14} << ""
            << QStringLiteral("帐户信息：单位用户");
        QTest::newRow("referee, linked: same pages, unit line")
            << "cp01" << "demo2026" << 1 << QList<int>{2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14}
            << "裁判培训中心" << QStringLiteral("帐户信息：裁判用户") + unitLine;
        QTest::newRow("super user without a unit")
            << "admin" << "admin888" << 2 << QList<int>{} << "" << QStringLiteral("帐户信息：超级用户");
        QTest::newRow("super user with a unit")
            << "super01" << "demo2026" << 2 << QList<int>{} << "协会训练基地"
            << QStringLiteral("帐户信息：超级用户") + unitLine;
    }
    void pagesAndLinesByAccount()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, typeIndex);
        QFETCH(QList<int>, hidden);
        QFETCH(QString, designatedUnit);
        QFETCH(QString, accountLine);
        login(name, password, typeIndex);

        MainWindow w;
        w.EnterMainWindow();
        QCOMPARE(Session::CurrentDesignatedUnit, designatedUnit);
        QList<int> hiddenNow;
        for (int i = 0; i < 16; ++i)
            if (!w.Tabs()->isTabVisible(i))
                hiddenNow << i;
        QCOMPARE(hiddenNow, hidden);
        QCOMPARE(w.Tabs()->count(), 16);
        QCOMPARE(w.Tabs()->tabText(12), QStringLiteral("项目管理"));
        QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签34")->text(), accountLine);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora模型运动协会Orvanta1.6"));
        QCOMPARE(Widgets::Child<QLabel>(&w, "透明标签33")->text(),
                 Session::CurrentUserUnit + QStringLiteral(" 欢迎登录Velmora模型运动协会Orvanta！"));
        QVERIFY(!Session::CurrentUserUnit.isEmpty());
        QCOMPARE(w.时钟1.interval(), 120000);
        QVERIFY(w.时钟1.isActive());

        // Page 0 is current and shows the newest notice.
        QCOMPARE(w.Tabs()->currentIndex(), 0);
        auto* notices = w.PageOf<NoticePage>();
        QCOMPARE(Widgets::Child<QListWidget>(notices, "通知_列表框1")->count(), 3);
        QCOMPARE(Widgets::Child<QListWidget>(notices, "通知_列表框1")->currentRow(), 0);
        QCOMPARE(Widgets::Child<QListWidget>(notices, "通知_列表框1")->item(0)->text(), QStringLiteral("3.裁判员培训通知"));
        QVERIFY(Widgets::Child<QPlainTextEdit>(notices, "通知_编辑框1")->toPlainText().contains(QStringLiteral("裁判员培训通知\n")));
    }

    void webCountsRecountedForAdminOnly()
    {
        const QStringList stale = TestDb::Rows(kCounts);
        login(QStringLiteral("super01"), QStringLiteral("demo2026"), 2);
        {
            MainWindow w;
            w.EnterMainWindow();
        }
        QCOMPARE(TestDb::Rows(kCounts), stale);

        Session::DbConnection = TestDb::Connect();
        login(QStringLiteral("admin"), QStringLiteral("admin888"), 2);
        {
            MainWindow w;
            w.EnterMainWindow();
        }
        // Registrations, summed athletes and entries per shown category; the
        // category without registrations gets zeros; JQ is not shown and keeps its row.
        QCOMPARE(TestDb::Rows(kCounts), (QStringList{"CM|1|2|3", "HK|2|5|8", "JM|2|3|4", "JQ|9|9|9",
                                                     "ZZ|0|0|0"}));
    }

    void recountMatchesCategoryByCategory()
    {
        // Beside the demo's registrations: a shown category whose rows hold
        // NULL counts and a code written in small letters (the server
        // compares codes without case), and a category of nothing but
        // registrations that is not shown.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO cms_mxlb (mxlb, lbsm, sfxs, zcsxx) VALUES ('YY', '两校类别', 'Y', 5), ('XX', '隐藏类别', 'N', 6);"
            "INSERT INTO wlh_bmxxb (yhm, mxlb, csrs, user6) VALUES ('yz01', 'YY', 4, NULL), ('ez01', 'yy', NULL, 3),"
            " ('sx01', 'YY', 2, 2), ('yz01', 'XX', 1, 1);"
            "UPDATE cms_mxlb SET zcsxx=9, zcsrs=9, zcsxs=9 WHERE mxlb<>'YY';")));
        if (!Session::DbConnection)
            Session::DbConnection = TestDb::Connect();
        const QStringList expected = countsCategoryByCategory();
        QVERIFY(DbRun(Session::DbConnection, WebCategoryRecountStatement()));
        const QStringList counted = TestDb::Rows(kCounts);
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_bmxxb WHERE mxlb IN ('YY','XX'); DELETE FROM cms_mxlb WHERE mxlb IN ('YY','XX');")));
        QCOMPARE(counted, expected);
        QVERIFY(counted.contains(QStringLiteral("YY|3|6|5")));
        QVERIFY(counted.contains(QStringLiteral("ZZ|0|0|0")));
        QVERIFY(counted.contains(QStringLiteral("XX|9|9|9")));
    }

    // From the click on 登录 to the main window set up, for accounts with a
    // hash and with a clear password, and for admin whatever the number of
    // categories the web site shows: the account read, then one round trip
    // of the set-up's statements and one for the notice shown (a clear
    // password is rewritten in one more).
    void loginRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("shownCategories");   // more shown categories beside the fixture's
        QTest::addColumn<int>("roundTrips");
        QTest::newRow("unit user") << "yz01" << "demo2026" << 0 << 0 << 3;
        QTest::newRow("admin") << "admin" << "admin888" << 2 << 0 << 3;
        QTest::newRow("admin, 12 more shown categories") << "admin" << "admin888" << 2 << 12 << 3;
        QTest::newRow("unit user, clear password") << "plainmw" << "clear1" << 0 << 0 << 4;
    }
    void loginRoundTrips()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, typeIndex);
        QFETCH(int, shownCategories);
        QFETCH(int, roundTrips);
        QString setUp = QStringLiteral(
            "INSERT INTO wlh_yhb (yhm, mm, yhlx, gzdw, sfsh) VALUES ('plainmw', 'clear1', '1', '明星中学', 'Y');");
        for (int i = 0; i < shownCategories; ++i)
            setUp += QStringLiteral("INSERT INTO cms_mxlb (mxlb, lbsm, sfxs) VALUES ('W%1', '网站类别', 'Y');"
                                    "INSERT INTO wlh_bmxxb (yhm, mxlb, csrs, user6) VALUES ('yz01', 'W%1', %2, 1);")
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(i);
        QVERIFY(TestDb::RunScript(setUp));

        ScopedResponder answers;
        LoginWindow login;
        MainWindow w;
        Widgets::Child<QLineEdit>(&login, "登录_编辑框1")->setText(name);
        Widgets::Child<QLineEdit>(&login, "密码_编辑框2")->setText(password);
        Widgets::Child<QComboBox>(&login, "类型_组合框1")->setCurrentIndex(typeIndex);
        const auto before = DbRoundTripCount();
        login.LoginCheck();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        w.EnterMainWindow();
        const auto sent = DbRoundTripCount() - before;
        QVERIFY(answers->messages().isEmpty());

        const QStringList counts = TestDb::Rows("select zcsxx,zcsrs,zcsxs from cms_mxlb where mxlb like 'W%' order by mxlb");
        const QString stamp = TestDb::Scalar(QStringLiteral("select dlrq from wlh_yhb where yhm='%1'").arg(name));
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_bmxxb WHERE mxlb LIKE 'W%'; DELETE FROM cms_mxlb WHERE mxlb LIKE 'W%';"
            "DELETE FROM wlh_yhb WHERE yhm='plainmw';")));
        QCOMPARE(int(sent), roundTrips);
        // The work is all done: stamp, counts, notices.
        QCOMPARE(stamp, DbDateText(Session::ServerNow, 12));
        QCOMPARE(counts.size(), shownCategories);
        for (int i = 0; i < counts.size(); ++i)
            QCOMPARE(counts[i], QStringLiteral("1|%1|1").arg(i));
        QCOMPARE(Widgets::Child<QListWidget>(w.PageOf<NoticePage>(), "通知_列表框1")->count(), 3);
        QVERIFY(!Widgets::Child<QPlainTextEdit>(w.PageOf<NoticePage>(), "通知_编辑框1")->toPlainText().isEmpty());
    }

    void failedCountLeavesWebCountsAlone()
    {
        // Without the registrations table every count fails: the shown counts
        // must stay as they were rather than drop to 0.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "UPDATE cms_mxlb SET zcsxx=7, zcsrs=7, zcsxs=7; RENAME TABLE wlh_bmxxb TO wlh_bmxxb_away;"
            "INSERT INTO wlh_dddw (dwmc, user2) VALUES ('管理员基地', 'Velmora模型运动协会|admin');"
            "UPDATE wlh_yhb SET dlrq=NULL WHERE yhm='admin';")));
        const QStringList before = TestDb::Rows(kCounts);
        login(QStringLiteral("admin"), QStringLiteral("admin888"), 2);
        int noticesListed = 0;
        {
            MainWindow w;
            w.EnterMainWindow();
            noticesListed = Widgets::Child<QListWidget>(w.PageOf<NoticePage>(), "通知_列表框1")->count();
        }
        const QStringList after = TestDb::Rows(kCounts);
        const QString stamp = TestDb::Scalar("select dlrq from wlh_yhb where yhm='admin'");
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "RENAME TABLE wlh_bmxxb_away TO wlh_bmxxb; DELETE FROM wlh_dddw WHERE dwmc='管理员基地';")));
        QCOMPARE(after, before);
        QVERIFY(after.contains(QStringLiteral("HK|7|7|7")));
        // The statements after the failed recount still ran: the designated
        // unit and the notices; the login's time, before it, too.
        QCOMPARE(Session::CurrentDesignatedUnit, QStringLiteral("管理员基地"));
        QCOMPARE(noticesListed, 3);
        QCOMPARE(stamp, DbDateText(Session::ServerNow, 12));
    }

    // The link breaks while the set-up's batch waits on its first statement
    // (the login's time, for a row another session holds): the set-up sends
    // what was left unanswered once more on a fresh link, so the designated
    // unit and the notices are there, and the pages shown are the right ones.
    void linkBrokenDuringTheSetUp()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_dddw (dwmc, user2) VALUES ('管理员基地', 'Velmora模型运动协会|admin');")));
        login(QStringLiteral("admin"), QStringLiteral("admin888"), 2);
        DbConn* other = TestDb::Connect();
        DbConn* watcher = TestDb::AdminConnect();
        QVERIFY(DbBegin(other));
        QVERIFY(DbExecute(other, "select yhm from wlh_yhb where yhm='admin' for update"));
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value(QStringLiteral("db/database")),
                                                         QStringLiteral("update wlh_yhb"), LinkCutter::IdOf(other)));
        cutter.start();
        // The holder lets go once the cut is made, so that the statement sent
        // again goes through.
        std::thread release([&] {
            cutter.wait();
            DbRollback(other);
        });
        int noticesListed = 0;
        {
            MainWindow w;
            w.EnterMainWindow();
            noticesListed = Widgets::Child<QListWidget>(w.PageOf<NoticePage>(), "通知_列表框1")->count();
        }
        release.join();
        const QString stamp = TestDb::Scalar("select dlrq from wlh_yhb where yhm='admin'");
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_dddw WHERE dwmc='管理员基地';")));
        DbDisconnect(other);
        DbDisconnect(watcher);
        QVERIFY(cutter.ok());
        QCOMPARE(Session::CurrentDesignatedUnit, QStringLiteral("管理员基地"));
        QCOMPARE(noticesListed, 3);
        QCOMPARE(stamp, DbDateText(Session::ServerNow, 12));
    }

    // A unit user's set-up meets a broken link. Cut once (while the login's
    // time waits for the account's row, which another session holds), it is
    // made up for without a word. Cut twice, or with the server gone, the
    // designated unit and the notices cannot be read: one box says the server
    // cannot be reached, and the main window opens with what it has (the
    // pages of a unit without its designated unit, no notices).
    void unitUserSetUpMissingItsReads_data()
    {
        QTest::addColumn<int>("cuts");   // 0: the server is gone
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("designatedUnit");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("notices");
        const QStringList unreachable{DbTroubleMessage(DbTrouble::Unreachable)};
        const QList<int> withUnit{4, 7, 9, 10, 12, 13, 14}, withoutUnit{3, 4, 5, 6, 7, 9, 10, 12, 13, 14};
        QTest::newRow("cut once") << 1 << QStringList{} << "Velmora第一中学" << withUnit << 3;
        QTest::newRow("cut twice") << 2 << unreachable << "" << withoutUnit << 0;
        QTest::newRow("server gone") << 0 << unreachable << "" << withoutUnit << 0;
    }
    void unitUserSetUpMissingItsReads()
    {
        QFETCH(int, cuts);
        QFETCH(QStringList, messages);
        QFETCH(QString, designatedUnit);
        QFETCH(QList<int>, hidden);
        QFETCH(int, notices);
        login(QStringLiteral("yz01"), QStringLiteral("demo2026"), 0);
        StoppableLink link;
        DbConn* other = TestDb::Connect();
        DbConn* watcher = TestDb::AdminConnect();
        QVERIFY(other && watcher);
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value(QStringLiteral("db/database")),
                                                         QStringLiteral("update wlh_yhb"), LinkCutter::IdOf(other)),
                          cuts);
        std::thread release;
        if (cuts > 0) {
            QVERIFY(DbBegin(other));
            QVERIFY(DbExecute(other, "select yhm from wlh_yhb where yhm='yz01' for update"));
            cutter.start();
            // The holder lets go once the cuts are made.
            release = std::thread([&] {
                cutter.wait();
                DbRollback(other);
            });
        } else {
            QVERIFY(link.Open());
            link.Stop();
        }
        InstallConnectionNotices();
        QStringList said;
        QList<int> hiddenNow;
        int noticesListed = -1;
        {
            ScopedResponder answers;
            MainWindow w;
            w.EnterMainWindow();
            QCoreApplication::processEvents();   // the action's notices
            said = answers->messages();
            for (int i = 0; i < 16; ++i)
                if (!w.Tabs()->isTabVisible(i))
                    hiddenNow << i;
            noticesListed = Widgets::Child<QListWidget>(w.PageOf<NoticePage>(), "通知_列表框1")->count();
            QCOMPARE(w.windowTitle(), QStringLiteral("Velmora模型运动协会Orvanta1.6"));
            // The server-gone link is the link object's to close.
            if (cuts == 0)
                Session::DbConnection = nullptr;
        }
        RemoveConnectionNotices();
        if (release.joinable())
            release.join();
        DbDisconnect(other);
        DbDisconnect(watcher);
        if (cuts > 0)
            QCOMPARE(cutter.cuts(), cuts);
        QCOMPARE(said, messages);
        QCOMPARE(Session::CurrentDesignatedUnit, designatedUnit);
        QCOMPARE(hiddenNow, hidden);
        QCOMPARE(noticesListed, notices);
    }

    void closingTheWindowEndsTheSession()
    {
        login(QStringLiteral("yz01"), QStringLiteral("demo2026"), 0);
        {
            MainWindow w;
            w.EnterMainWindow();
            QVERIFY(Session::DbConnection);
        }
        QVERIFY(!Session::DbConnection);
        QVERIFY(!DbExecute(Session::DbConnection, "select 1"));
        Session::DbConnection = TestDb::Connect();
    }

    void designatedUnitPageEntered()
    {
        login(QStringLiteral("admin"), QStringLiteral("admin888"), 2);
        MainWindow w;
        w.EnterMainWindow();
        auto* page = w.PageOf<DesignatedUnitPage>();
        QCOMPARE(w.PageAt(4), page);
        // A half-edited unit from before.
        Widgets::Child<QLineEdit>(page, "单位名称_编辑框1")->setText(QStringLiteral("旧单位"));
        Widgets::Child<QLineEdit>(page, "单位名称_编辑框1")->setEnabled(false);
        Widgets::Child<QLineEdit>(page, "单位地址_编辑框3")->setText(QStringLiteral("旧地址"));
        Widgets::Child<QLineEdit>(page, "学校负责_编辑框4")->setText(QStringLiteral("甲"));
        Widgets::Child<QLineEdit>(page, "学校电话_编辑框5")->setText(QStringLiteral("1"));
        Widgets::Child<QLineEdit>(page, "竞赛负责_编辑框6")->setText(QStringLiteral("乙"));
        Widgets::Child<QLineEdit>(page, "竞赛电话_编辑框7")->setText(QStringLiteral("2"));
        Widgets::Child<QPlainTextEdit>(page, "学校简介_编辑框8")->setPlainText(QStringLiteral("简介"));

        // Entered twice: the lists are refilled, not appended to.
        w.Tabs()->setCurrentIndex(4);
        w.Tabs()->setCurrentIndex(0);
        w.Tabs()->setCurrentIndex(4);

        QVERIFY(Widgets::Child<QLineEdit>(page, "单位名称_编辑框1")->isEnabled());
        for (QLineEdit* box : {Widgets::Child<QLineEdit>(page, "单位名称_编辑框1"), Widgets::Child<QLineEdit>(page, "单位地址_编辑框3"),
                               Widgets::Child<QLineEdit>(page, "学校负责_编辑框4"), Widgets::Child<QLineEdit>(page, "学校电话_编辑框5"),
                               Widgets::Child<QLineEdit>(page, "竞赛负责_编辑框6"), Widgets::Child<QLineEdit>(page, "竞赛电话_编辑框7")})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY(Widgets::Child<QPlainTextEdit>(page, "学校简介_编辑框8")->toPlainText().isEmpty());

        QStringList units;
        for (int i = 0; i < Widgets::Child<QListWidget>(page, "列表框1")->count(); ++i)
            units << Widgets::Child<QListWidget>(page, "列表框1")->item(i)->text();
        QCOMPARE(units, TestDb::Rows("select dwmc from wlh_dddw order by dwmc"));
        QCOMPARE(units.size(), 5);

        QStringList regions;
        for (int i = 0; i < Widgets::Child<QComboBox>(page, "区域_组合框1")->count(); ++i)
            regions << Widgets::Child<QComboBox>(page, "区域_组合框1")->itemText(i);
        QCOMPARE(regions, TestDb::Rows("select qymc from wlh_qyb"));
        QCOMPARE(Widgets::Child<QComboBox>(page, "区域_组合框1")->currentIndex(), -1);

        // "无", then the approved unit accounts only.
        QStringList links;
        for (int i = 0; i < Widgets::Child<QComboBox>(page, "定点单位关联_组合框2")->count(); ++i)
            links << Widgets::Child<QComboBox>(page, "定点单位关联_组合框2")->itemText(i);
        QCOMPARE(links.value(0), QStringLiteral("无"));
        QStringList accounts = links.mid(1);
        accounts.sort();
        QCOMPARE(accounts, (QStringList{"Velmora实验小学|sx01", "Velmora第一中学|yz01",
                                        "Velmora第二中学|ez01", "城东青少年模型俱乐部|qsn01"}));

        QTableWidget* grid = Widgets::Child<QTableWidget>(page, "高级表格3");
        // The heading row is the grid's only row: no empty team row below it.
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(grid->columnCount(), 9);
        const QStringList titles{"序号", "参赛单位", "组别", "联系电话", "领队姓名",
                                 "领队电话", "教练姓名", "教练电话", "参赛人数"};
        const QList<int> widths{36, 150, 36, 80, 60, 80, 60, 80, 60};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(grid->horizontalHeaderItem(i)->text(), titles[i]);
            QCOMPARE(grid->columnWidth(i), widths[i]);
        }
    }

    void categoryPageEntered()
    {
        login(QStringLiteral("admin"), QStringLiteral("admin888"), 2);
        MainWindow w;
        w.EnterMainWindow();
        auto* page = w.PageOf<CategoryPage>();
        QCOMPARE(w.PageAt(12), page);
        new QTreeWidgetItem(Widgets::Child<QTreeWidget>(page, "类别项目_超级列表框2"), {QStringLiteral("旧项目")});
        new QTreeWidgetItem(Widgets::Child<QTreeWidget>(page, "模型类别_超级列表框1"), {QStringLiteral("旧类别")});
        w.Tabs()->setCurrentIndex(12);
        QCOMPARE(Widgets::Child<QTreeWidget>(page, "类别项目_超级列表框2")->topLevelItemCount(), 0);
        QStringList rows;
        for (int i = 0; i < Widgets::Child<QTreeWidget>(page, "模型类别_超级列表框1")->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Widgets::Child<QTreeWidget>(page, "模型类别_超级列表框1")->topLevelItem(i);
            rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
        }
        QCOMPARE(rows, TestDb::Rows("select lbdm,lbmc,sfqy from wlh_mxlb"));
        QVERIFY(rows.contains(QStringLiteral("JQ|智能机器人|N")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"

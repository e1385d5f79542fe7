// The main road of a competition, through the program's own windows on a
// fresh database: two schools log in, register their teams and enter their
// athletes; the designated unit uploads typed scores and times a round in
// the competition console; the administrator computes composite scores,
// ranks the event and the teams and prints the result lists. Each step
// checks the rows it wrote and, for prints, the text of the PDF.
//
// The steps run in order and build on each other.

#include "common/db/db.h"
#include "common/db/passwords.h"
#include "common/db/session.h"
#include "ranking/score_stats_page.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/registration_page.h"
#include "scoring/competition_console.h"
#include "scoring/score_entry_page.h"
#include "session/login_window.h"
#include "session/main_window.h"
#include "tests/support/pdf_text.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QDir>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using Widgets::Find;

namespace {

// A control of a window by its name.
template <class T> T* Child(const QObject* window, const char* name)
{
    return window->findChild<T*>(QString::fromUtf8(name));
}

// A school's unit account as the fixture holds it.
struct School {
    QString account, unit, address, phone;
};
const School kSchoolOne{"yz01", "第一中学", "中山路1号", "0571-1111"};
const School kSchoolTwo{"yz02", "第二中学", "解放路2号", "0571-2222"};

// An association with one category open for registration now, two events
// open to the senior high school group (高中, group 4), one designated unit
// with its account, and three unit accounts. yz02 still has its password in
// clear, as accounts created before hashing do.
QString Fixture(const QString& yz01Hash, const QString& dd01Hash)
{
    return QStringLiteral(
               "UPDATE wlh_qxsz SET bmkqsj = NOW() - INTERVAL 1 DAY, bmgbsj = NOW() + INTERVAL 30 DAY,"
               " yhdl = 'Y', mxbmrs = 100, bmrcx = 10 WHERE ID = '123456';"
               "INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz, scrq) VALUES"
               " ('HK', '航空模型', 'Y', CURDATE() - INTERVAL 10 DAY, CURDATE() + INTERVAL 30 DAY, 2, 'N', CURDATE());"
               "INSERT INTO wlh_mxxm (lbdm, lbmc, mxxm, xmmc, xmpl, tzbz, xmdyzb, cjs, lc, lrfs, cjbt, cjgs,"
               " pmfs, pmfs1, pmfs2, jjbl1, jjbl2, jjbl3, sftt, hhtt, boytt, girltt, ljxzxm, user1) VALUES"
               // Three typed flights summed; two-member mixed unit teams.
               " ('HK', '航空模型', 'H01', '手掷模型滑翔机', 'N', 'N', 4, 3, 1, 1,"
               "  '第1轮,第2轮,第3轮|总成绩', 'cj1+cj2+cj3', 'cj11 DESC', 1, 2, 20, 50, 80, 'Y', 2, 0, 0, 'Y', 'N'),"
               // One timed round in the console: laps, then the stopwatch's time.
               " ('HK', '航空模型', 'H02', '遥控竞速', 'Y', 'N', 4, 2, 1, 2,"
               "  '圈数,用时|成绩', 'cj1*1000-cj2', 'cj11 DESC', 1, 2, 20, 50, 80, 'N', 0, 0, 0, 'Y', 'N');"
               "INSERT INTO wlh_dddw (dwmc, dwdz, user2) VALUES ('城东少年宫', '城东路8号', '城东少年宫|dd01');"
               "INSERT INTO wlh_mxjsdw (mxlb, dddw, qzcs, sfcy) VALUES ('HK', '城东少年宫', 'Y', 'Y');"
               "INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, dwdz, dwdh, sfsh) VALUES"
               " ('%1', '%2', '1', '张老师', '%3', '%4', '%5', 'Y'),"
               " ('%6', 'plain-2026', '1', '李老师', '%7', '%8', '%9', 'Y'),")
               .arg(kSchoolOne.account, yz01Hash, kSchoolOne.unit, kSchoolOne.address, kSchoolOne.phone,
                    kSchoolTwo.account, kSchoolTwo.unit, kSchoolTwo.address, kSchoolTwo.phone)
           + QStringLiteral(" ('dd01', '%1', '1', '周老师', '城东少年宫', '城东路8号', '0571-8888', 'Y');").arg(dd01Hash);
}

// One athlete as the entry dialog is filled: number, name, sex, coach and
// the ticked events with their remarks.
struct Athlete {
    QString number, name, sex, coach;
    QStringList events;
    QStringList remarks;   // per ticked event; "" for none
};

int RowWithText(const QTableWidget* grid, int column, const QString& text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}

bool SelectCode(QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == code) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    return false;
}

QStringList PdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The non-empty lines of a PDF's text, blanks between words made single.
QStringList TextLines(const QString& text)
{
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n'))) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            lines << s;
    }
    return lines;
}

// Milliseconds of the competition console's stopwatch clock.
qint64 g_clock = 1000000;

}

class TestMainRoad : public QObject {
    Q_OBJECT

    QTemporaryDir pdfs;
    std::unique_ptr<MainWindow> main;

    // Logs in through the login window as the program's start does, then
    // runs the main window's set-up. `typeIndex` 0 unit, 2 super user.
    void logIn(const QString& name, const QString& password, int typeIndex)
    {
        main.reset();   // the previous user's window closes its session
        ScopedResponder answers;
        LoginWindow login;
        QCOMPARE(Widgets::Child<QLabel>(&login, "透明标签4")->text(), QStringLiteral("网站服务器连接成功！"));
        Widgets::Child<QLineEdit>(&login, "登录_编辑框1")->setText(name);
        Widgets::Child<QLineEdit>(&login, "密码_编辑框2")->setText(password);
        Widgets::Child<QComboBox>(&login, "类型_组合框1")->setCurrentIndex(typeIndex);
        Widgets::Child<QPushButton>(&login, "超级按钮1")->click();
        QCOMPARE(answers->messages(), QStringList{});
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(Session::CurrentUserName, name);

        main = std::make_unique<MainWindow>();
        main->EnterMainWindow();
        QCOMPARE(main->Tabs()->currentIndex(), 0);
    }
    QList<int> hiddenTabs() const
    {
        QList<int> hidden;
        for (int i = 0; i < main->Tabs()->count(); ++i)
            if (!main->Tabs()->isTabVisible(i))
                hidden << i;
        return hidden;
    }
    // Switches to the tab at `index` as a click on it does; null unless the
    // tab is shown and holds a page of type P.
    template <class P> P* openPage(int index)
    {
        if (!main->Tabs()->isTabVisible(index))
            return nullptr;
        main->Tabs()->setCurrentIndex(index);   // the page switch enters the page
        auto* page = main->PageOf<P>();
        return main->PageAt(index) == page ? page : nullptr;
    }

    // Fills the entry dialog with one athlete and clicks 报名.
    void fillEntryDialog(AthleteEntryDialog* d, const School& school, const Athlete& a)
    {
        QCOMPARE(Child<QLineEdit>(d, "学校_编辑框4")->text(), school.unit);
        QCOMPARE(Child<QLineEdit>(d, "组别_编辑框5")->text(), QStringLiteral("高中"));
        QVERIFY(Child<QLineEdit>(d, "会员编号_编辑框1")->isHidden());   // not a membership category
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(a.number);
        Child<QLineEdit>(d, "姓名_编辑框2")->setText(a.name);
        (a.sex == QStringLiteral("女") ? Child<QRadioButton>(d, "单选框2") : Child<QRadioButton>(d, "单选框1"))->click();
        Child<QLineEdit>(d, "辅导员_编辑框3")->setText(a.coach);
        QTableWidget* events = Child<QTableWidget>(d, "高级表格1");
        QCOMPARE(events->rowCount(), 2);   // H01 and H02 are open to 高中
        for (int e = 0; e < a.events.size(); ++e) {
            const int row = RowWithText(events, 0, a.events[e]);
            QVERIFY(row >= 0);
            events->item(row, 4)->setCheckState(Qt::Checked);
            if (!a.remarks.value(e).isEmpty())
                events->item(row, 2)->setText(a.remarks[e]);
        }
        Child<QPushButton>(d, "按钮1")->click();
    }

    // The 参赛报名 page: the unit registers its 高中 team for HK under the
    // designated unit, then adds its athletes through the entry dialog.
    void registerTeam(const School& school, const QList<Athlete>& athletes)
    {
        auto* page = openPage<RegistrationPage>(2);
        QVERIFY(page);
        QVERIFY(SelectCode(Child<QTreeWidget>(page, "模型类别_超级列表框2"), QStringLiteral("HK")));
        QCOMPARE(Child<QPushButton>(page, "按钮8")->text(), QStringLiteral("报名"));
        QVERIFY(!Child<QPushButton>(page, "按钮11")->isEnabled());

        {
            ScopedResponder answers;
            Child<QPushButton>(page, "超级按钮1")->click();   // the account's unit, address and phone
            Child<QPushButton>(page, "超级按钮2")->click();
            Child<QPushButton>(page, "超级按钮4")->click();
            QCOMPARE(Child<QLineEdit>(page, "编辑框8")->text(), school.unit);
            QCOMPARE(Child<QLineEdit>(page, "编辑框10")->text(), school.address);
            QCOMPARE(Child<QLineEdit>(page, "编辑框14")->text(), school.phone);
            Child<QLineEdit>(page, "编辑框12")->setText(QStringLiteral("310000"));
            Child<QLineEdit>(page, "预计参赛人数_编辑框")->setText(QString::number(athletes.size()));
            Child<QLineEdit>(page, "编辑框16")->setText(school.unit + QStringLiteral("领队"));
            Child<QLineEdit>(page, "编辑框18")->setText(QStringLiteral("13900000000"));
            Child<QLineEdit>(page, "编辑框20")->setText(QStringLiteral("王教练"));
            Child<QLineEdit>(page, "编辑框22")->setText(QStringLiteral("13800000000"));
            for (QLineEdit* e : {Child<QLineEdit>(page, "编辑框58"), Child<QLineEdit>(page, "编辑框61"), Child<QLineEdit>(page, "编辑框63"), Child<QLineEdit>(page, "编辑框65"), Child<QLineEdit>(page, "编辑框68"),
                                 Child<QLineEdit>(page, "编辑框70"), Child<QLineEdit>(page, "编辑框73"), Child<QLineEdit>(page, "编辑框75")})
                e->setText(QStringLiteral("0"));
            QCOMPARE(Child<QComboBox>(page, "组合框1")->currentText(), QStringLiteral("城东少年宫"));
            Child<QRadioButton>(page, "单选框3_4")->click();   // 高中
            Child<QPushButton>(page, "按钮8")->click();
            QCOMPARE(answers->messages(), QStringList{QStringLiteral("报名信息添加成功")});
        }
        QCOMPARE(TestDb::Rows(QStringLiteral("select xx,xxdz,lxdh,zb,yjcsrs,csrs,user6,dddw,ldxm,jlxm "
                                             "from wlh_bmxxb where yhm='%1' and mxlb='HK'").arg(school.account)),
                 QStringList{QStringLiteral("%1|%2|%3|4|%4|0|0|城东少年宫|%1领队|王教练")
                                 .arg(school.unit, school.address, school.phone)
                                 .arg(athletes.size())});
        QCOMPARE(Child<QPushButton>(page, "按钮8")->text(), QStringLiteral("修改"));
        QVERIFY(Child<QPushButton>(page, "按钮11")->isEnabled());

        // The athletes, one entry dialog each, opened by 添加 with the
        // page's own context and saved by its 报名 button.
        int entries = 0;
        for (int i = 0; i < athletes.size(); ++i) {
            const Athlete& a = athletes[i];
            // 添加 opens the real dialog modally; it is filled and saved by
            // its 报名 button once it is up.
            bool saved = false;
            QObject guard;
            QTimer::singleShot(0, &guard, [&] {
                auto* d = qobject_cast<AthleteEntryDialog*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                fillEntryDialog(d, school, a);
                saved = d->result() == QDialog::Accepted && !d->isVisible();
                if (d->isVisible())
                    d->reject();
            });
            ScopedResponder answers;
            Child<QPushButton>(page, "按钮11")->click();
            QCOMPARE(answers->messages(), QStringList{QStringLiteral("报名成功")});
            QVERIFY(saved);

            entries += a.events.size();
            QCOMPARE(Child<QLineEdit>(page, "编辑框52")->text(), QStringLiteral("%1人（共%2项）").arg(i + 1).arg(entries));
            // The new athlete's row in the page's list (headings in row 0).
            QCOMPARE(Child<QTableWidget>(page, "高级表格1")->item(i + 1, 1)->text(), a.number);
        }

        QStringList expected;
        for (const Athlete& a : athletes)
            for (int e = 0; e < a.events.size(); ++e)
                expected << QStringList{a.number, a.name, a.sex, a.events[e], a.remarks.value(e), a.coach,
                                        QStringLiteral("4")}.join(QLatin1Char('|'));
        expected.sort();
        QCOMPARE(TestDb::Rows(QStringLiteral("select sfzh,xsxm,xb,mxxm,xmpl,fdy,zb from wlh_xsbm "
                                             "where yhm='%1' and lbdm='HK' order by sfzh,mxxm").arg(school.account)),
                 expected);
        QCOMPARE(TestDb::Rows(QStringLiteral("select csrs,user6 from wlh_bmxxb where yhm='%1'").arg(school.account)),
                 QStringList{QStringLiteral("%1|%2").arg(athletes.size()).arg(entries)});
        // Re-entering the page lists the team as stored.
        main->Tabs()->setCurrentIndex(0);
        page = openPage<RegistrationPage>(2);
        QVERIFY(SelectCode(Child<QTreeWidget>(page, "模型类别_超级列表框2"), QStringLiteral("HK")));
        QCOMPARE(Child<QLineEdit>(page, "编辑框52")->text(), QStringLiteral("%1人（共%2项）").arg(athletes.size()).arg(entries));
    }

    // Clicks a print button of the 成绩统计 page; the PDF it wrote ("" when
    // it wrote none or asked something).
    QString printedBy(QPushButton* button)
    {
        const QStringList before = PdfsIn(pdfs.path());
        ScopedResponder answers;
        button->click();
        if (!answers->calls.isEmpty())
            return QString();
        QStringList added = PdfsIn(pdfs.path());
        for (const QString& f : before)
            added.removeAll(f);
        return added.size() == 1 ? pdfs.filePath(added[0]) : QString();
    }

    // The competition console for one athlete of the event shown on the
    // score entry page: laps typed, the stopwatch run for `ms`, submitted.
    void timeRound(ScoreEntryPage* page, const QString& number, const QString& laps, qint64 ms,
                   const QString& timeText)
    {
        QTableWidget* grid = Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2");
        const int row = RowWithText(grid, 1, number);
        QVERIFY(row >= 0);
        grid->setCurrentCell(row, 1);
        QCOMPARE(page->CurrentAthlete(), row + 1);

        ScopedResponder answers;
        bool ran = false;
        QString printout;
        QObject guard;   // the call is dropped if the console never opened
        QTimer::singleShot(0, &guard, [&] {
            auto* console = qobject_cast<CompetitionConsole*>(QApplication::activeModalWidget());
            if (!console)
                return;
            ran = true;
            Widgets::Child<QTableWidget>(console, "高级表格1")->item(0, 2)->setText(laps);
            Widgets::Child<QPushButton>(console, "超级按钮1")->click();   // start
            g_clock += ms;
            console->StopwatchTick();
            Widgets::Child<QPushButton>(console, "超级按钮2")->click();   // stop
            Widgets::Child<QPushButton>(console, "按钮1")->click();       // submit, print and close
            printout = console->LastPrintoutPdf();
            if (console->isVisible())
                console->reject();
        });
        Widgets::Child<QPushButton>(page, "竞赛_按钮34")->click();
        QVERIFY(ran);
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("上传成功")});   // the round's first row
        // The score printout of the round, as the console printed it.
        QVERIFY(QFileInfo::exists(printout));
        const QStringList lines = TextLines(PdfText::PageText(printout));
        for (const QString& line : {QStringLiteral("项目：H02.遥控竞速"), QStringLiteral("参赛编号：") + number,
                                    QStringLiteral("第1轮"), QStringLiteral("圈数： ") + laps,
                                    QStringLiteral("用时： ") + timeText})
            QVERIFY2(lines.contains(line), qPrintable(line + " / " + lines.join(" | ")));
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(pdfs.isValid());
        qputenv("ORVANTA_PRINT_PDF", pdfs.path().toUtf8());
        CompetitionConsole::SetTickCount([] { return g_clock; });
        QVERIFY(TestDb::Create(QStringLiteral("main_road"),
                               {Fixture(PasswordHash(QStringLiteral("yz01-pass")),
                                        PasswordHash(QStringLiteral("dd01-pass")))}));
        // Every window opens its own session from the login on.
        TestDb::Close();
    }
    void cleanupTestCase()
    {
        main.reset();
        CompetitionConsole::SetTickCount({});
        qunsetenv("ORVANTA_PRINT_PDF");
    }

    // Step 1: the first school logs in with its hashed password and sees the
    // pages of a unit without a designated unit.
    void schoolOneLogsIn()
    {
        logIn(QStringLiteral("yz01"), QStringLiteral("yz01-pass"), 0);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Session::CurrentUserType, QStringLiteral("1"));
        QCOMPARE(Session::CurrentUserUnit, QStringLiteral("第一中学"));
        QCOMPARE(Session::CurrentDesignatedUnit, QString());
        QCOMPARE(hiddenTabs(), (QList<int>{3, 4, 5, 6, 7, 9, 10, 12, 13, 14}));
        QVERIFY(!TestDb::Scalar("select dlrq from wlh_yhb where yhm='yz01'").isEmpty());
    }

    // Step 2: it registers its team and enters two athletes.
    void schoolOneRegisters()
    {
        registerTeam(kSchoolOne,
                     {{"A001", "李明", "男", "王教练", {"H01", "H02"}, {"", "2.4G"}},
                      {"A002", "王芳", "女", "王教练", {"H01"}, {""}}});
    }

    // Step 3: the second school logs in with the password it was given in
    // clear; the login keeps it as a hash from now on. It registers too.
    void schoolTwoLogsInAndRegisters()
    {
        logIn(QStringLiteral("yz02"), QStringLiteral("plain-2026"), 0);
        if (QTest::currentTestFailed())
            return;
        const QString stored = TestDb::Scalar("select mm from wlh_yhb where yhm='yz02'");
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QStringLiteral("plain-2026"), stored));
        registerTeam(kSchoolTwo,
                     {{"B001", "赵强", "男", "刘教练", {"H01", "H02"}, {"", "5.8G"}},
                      {"B002", "陈静", "女", "刘教练", {"H01"}, {""}}});
    }

    // Step 4: the designated unit's account uploads the typed scores of H01
    // on the 成绩录入 page; the worker thread stores them.
    void designatedUnitUploadsScores()
    {
        logIn(QStringLiteral("dd01"), QStringLiteral("dd01-pass"), 0);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Session::CurrentDesignatedUnit, QStringLiteral("城东少年宫"));
        QCOMPARE(hiddenTabs(), (QList<int>{4, 7, 9, 10, 12, 13, 14}));

        auto* page = openPage<ScoreEntryPage>(6);
        QVERIFY(page);
        QVERIFY(SelectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), QStringLiteral("HK")));
        QVERIFY(SelectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), QStringLiteral("H01")));
        QTableWidget* grid = Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2");
        QCOMPARE(grid->rowCount(), 4);
        const QList<QStringList> scores = {{"A001", "10", "20", "30"}, {"A002", "15", "15", "15"},
                                           {"B001", "25", "25", "20"}, {"B002", "20", "15", "15"}};
        for (const QStringList& s : scores) {
            const int row = RowWithText(grid, 1, s[0]);
            QVERIFY(row >= 0);
            for (int k = 1; k <= 3; ++k)
                grid->item(row, 5 + k)->setText(s[k]);
        }

        ScopedResponder answers;
        QSignalSpy done(page, &ScoreEntryPage::ScoresUploadDone);
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        QVERIFY(page->UploadRunning());
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("上传成功（4)")});
        QCOMPARE(TestDb::Rows("select sfzh,xsxm,xb,zb,yhm,cj1,cj2,cj3,sfyx,scyh from wlh_cjb "
                              "where lbdm='HK' and mxxm='H01' order by sfzh"),
                 (QStringList{"A001|李明|男|4|yz01|10|20|30|Y|dd01", "A002|王芳|女|4|yz01|15|15|15|Y|dd01",
                              "B001|赵强|男|4|yz02|25|25|20|Y|dd01", "B002|陈静|女|4|yz02|20|15|15|Y|dd01"}));
        // The refilled grid shows the stored scores, locked.
        QCOMPARE(grid->item(RowWithText(grid, 1, "B001"), 6)->text(), QStringLiteral("25"));
        QVERIFY(!(grid->item(RowWithText(grid, 1, "B001"), 6)->flags() & Qt::ItemIsEditable));
    }

    // Step 5: H02 is timed in the console, one athlete after the other.
    void designatedUnitTimesARound()
    {
        auto* page = main->PageOf<ScoreEntryPage>();
        QVERIFY(SelectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), QStringLiteral("H02")));
        QVERIFY(!Widgets::Child<QPushButton>(page, "按钮4")->isEnabled());   // timed in the console only
        QCOMPARE(Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2")->rowCount(), 2);
        timeRound(page, QStringLiteral("A001"), QStringLiteral("12"), 75430, QStringLiteral("75.43"));
        timeRound(page, QStringLiteral("B001"), QStringLiteral("11"), 70000, QStringLiteral("70.00"));
        QCOMPARE(TestDb::Rows("select sfzh,cj1,cj2,sfyx,scyh from wlh_cjb where mxxm='H02' order by sfzh"),
                 (QStringList{"A001|12|75.43|Y|dd01", "B001|11|70|Y|dd01"}));
        // The page's grid shows the submitted round.
        QTableWidget* grid = Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2");
        QCOMPARE(grid->item(RowWithText(grid, 1, "A001"), 7)->text(), QStringLiteral("75.43"));
    }

    // Step 6: the administrator computes composite scores and ranks H01 on
    // the 成绩统计 page.
    void administratorRanksTheEvent()
    {
        logIn(QStringLiteral("admin"), QStringLiteral("admin888"), 2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(hiddenTabs(), QList<int>{});
        auto* page = openPage<ScoreStatsPage>(7);
        QVERIFY(page);
        QVERIFY(SelectCode(Find<QTreeWidget>(page, "模型类别_成绩统计_超级列表框1"), QStringLiteral("HK")));
        QVERIFY(SelectCode(Find<QTreeWidget>(page, "模型项目_成绩统计_超级列表框1"), QStringLiteral("H01")));
        QCOMPARE(page->ResultsGrid()->rowCount(), 4);

        ScopedResponder answers;
        Find<QPushButton>(page, "统计综合成绩_超级按钮5")->click();
        Find<QPushButton>(page, "成绩排名_超级按钮6")->click();
        QCOMPARE(answers->messages(), (QStringList{QStringLiteral("综合成绩统计成功！"), QStringLiteral("4")}));
        QCOMPARE(TestDb::Rows("select sfzh,cj11,pm,jjh,jjm from wlh_cjb where mxxm='H01' order by pm"),
                 (QStringList{"B001|70|1|1|一等奖", "A001|60|2|2|二等奖", "B002|50|3|3|三等奖", "A002|45|4|0|"}));
        // The grid shows the places just written.
        QTableWidget* grid = page->ResultsGrid();
        QCOMPARE(grid->rowCount(), 4);
        QVERIFY(RowWithText(grid, 1, QStringLiteral("B001")) >= 0);
    }

    // Step 7: the unit teams of H01: sums of the members' places, then
    // places of the teams.
    void administratorRanksTheTeams()
    {
        auto* page = main->PageOf<ScoreStatsPage>();
        ScopedResponder answers;
        Find<QPushButton>(page, "统计团体_超级按钮15")->click();
        Find<QPushButton>(page, "超级按钮17")->click();
        QCOMPARE(answers->messages(), (QStringList{QStringLiteral("统计团体成功！"), QStringLiteral("团体排名成功")}));
        QCOMPARE(TestDb::Rows("select yhm,sfzh,ttpm,ttmch,ttmc,ttjj from wlh_cjb where mxxm='H01' order by yhm,sfzh"),
                 (QStringList{"yz01|A001|1|6|2|二等奖", "yz01|A002|2|6|2|二等奖",
                              "yz02|B001|1|4|1|一等奖", "yz02|B002|2|4|1|一等奖"}));
    }

    // Step 8: the result list, the award list and the team award list,
    // printed to PDF by the page's print buttons.
    void administratorPrintsTheResults()
    {
        auto* page = main->PageOf<ScoreStatsPage>();
        const QString sheet = printedBy(Find<QPushButton>(page, "打印成绩名次_按钮1"));
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(PdfText::PageCount(sheet), 1);
        // Titles, headings, one line per athlete in place order, the date.
        QCOMPARE(TextLines(PdfText::PageText(sheet)),
                 (QStringList{"航空模型", "竞赛成绩单", "项目：H01.手掷模型滑翔机",
                              "序号 参赛编号 姓名 性别 单位 组别 第1轮 第2轮 第3轮 总成绩 名次",
                              "1 B001 赵强 男 第二中学 高中 25 25 20 70 1",
                              "2 A001 李明 男 第一中学 高中 10 20 30 60 2",
                              "3 B002 陈静 女 第二中学 高中 20 15 15 50 3",
                              "4 A002 王芳 女 第一中学 高中 15 15 15 45 4",
                              "打印日期：" + DbDateText(Session::ServerNow, 12)}));

        const QString awards = printedBy(Find<QPushButton>(page, "打印成绩获奖_按钮2"));
        QVERIFY(!awards.isEmpty());
        QCOMPARE(TextLines(PdfText::PageText(awards)),
                 (QStringList{"航空模型", "获奖成绩", "项目：H01.手掷模型滑翔机",
                              "序号 参赛编号 姓名 性别 单位 组别 总成绩 名次 奖级",
                              "1 B001 赵强 男 第二中学 高中 70 1 一等奖",
                              "2 A001 李明 男 第一中学 高中 60 2 二等奖",
                              "3 B002 陈静 女 第二中学 高中 50 3 三等奖",
                              "4 A002 王芳 女 第一中学 高中 45 4",
                              "打印日期：" + DbDateText(Session::ServerNow, 12)}));

        // The team list from the 团体成绩 tab.
        Find<QTabWidget>(page, "高级选择夹5")->setCurrentIndex(1);
        QCOMPARE(page->TeamGrid()->rowCount(), 4);
        const QString teams = printedBy(Find<QPushButton>(page, "打印团体获奖_按钮1"));
        QVERIFY(!teams.isEmpty());
        // Each unit team's sum of places, team place and award stand once,
        // beside its members (merged cells).
        QCOMPARE(TextLines(PdfText::PageText(teams)),
                 (QStringList{"航空模型", "获奖成绩", "项目：H01.手掷模型滑翔机",
                              "参赛编号 姓名 性别 单位 组别 名次 名次和 团体名次 团体奖级",
                              "B001 赵强 男 第二中学 高中 1", "4 1 一等奖", "B002 陈静 女 第二中学 高中 3",
                              "A001 李明 男 第一中学 高中 2", "6 2 二等奖", "A002 王芳 女 第一中学 高中 4",
                              "打印日期：" + DbDateText(Session::ServerNow, 12)}));
    }
};

QTEST_MAIN(TestMainRoad)
#include "test_main_road.moc"

// The order book sub-page: the notices and athlete lists it appends, the text
// compared character for character, and the worker that builds the lists.

#include "common/db/db.h"
#include "common/db/session.h"
#include "reports/order_book_page.h"
#include "reports/order_book_queries.h"
#include "reports/order_book_text.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
const char* const kFixture = R"SQL(
INSERT INTO wlh_xxb (xh, bt, nr, sq, yxbz) VALUES
 (7, '报名通知', '请按时报名', '2026-03-01', 'Y'),
 (2, '竞赛规程', '第一条\n第二条', '2026-01-15', 'Y'),
 (4, '日程安排', '上午检录', '2026-02-01', 'Y');
INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy) VALUES
 ('HK', '航空模型', 'Y'), ('CL', '车辆模型', 'Y'), ('JM', '舰船模型', 'N');
INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, dddw, ldxm, jlxm) VALUES
 ('u3', '丙校', 'HK', 2, 6, '城南体育中心', '王领队', '李教练、周教练'),
 ('u1', '甲校', 'HK', 1, 0, '城南体育中心', '赵领队', '钱教练'),
 ('u2', '乙校', 'HK', 2, 2, '城南体育中心', '孙领队', '吴教练'),
 ('u4', '丁校', 'HK', 1, 1, '城北体育中心', '郑领队', '冯教练'),
 ('u5', '戊校', 'CL', 1, 1, '城南体育中心', '陈领队', '褚教练');
INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, user3) VALUES
 ('u3', '王芳', '女', 'S04', 2, 'HK', 'H1', 4),
 ('u3', '张伟', '男', 'S01', 2, 'HK', 'H1', 1),
 ('u3', '张伟', '男', 'S01', 2, 'HK', 'H2', 1),
 ('u3', '刘洋', '女', 'S06', 2, 'HK', 'H2', 6),
 ('u3', '李小龙', '男', 'S02', 2, 'HK', 'H1', 2),
 ('u3', '陈美玲', '女', 'S05', 2, 'HK', 'H1', 5),
 ('u3', '赵云', '男', 'S03', 2, 'HK', 'H2', 3),
 ('u3', '孙另组', '男', 'S07', 3, 'HK', 'H1', 7),
 ('u2', 'Anna', '女', 'S21', 2, 'HK', 'H1', 1),
 ('u2', '欧阳娜娜子', '男', 'S22', 2, 'HK', 'H1', 2),
 ('u4', '郑一', '男', 'S41', 1, 'HK', 'H1', 1),
 ('u5', '戊一', '男', 'S51', 1, 'CL', 'C1', 1);
)SQL";

const QString kUnit = QStringLiteral("城南体育中心");

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

const QString kHeading = blanks(38) + QStringLiteral("运动员名单\r\n");
const QString kBlock甲 = QStringLiteral("1.甲校(0)\r\n领  队：赵领队\r\n教  练：钱教练\r\n\r\n");
QString block丙(int number)
{
    return QString::number(number) + QStringLiteral(".丙校(6)\r\n领  队：王领队\r\n教  练：李教练、周教练\r\n")
           + QStringLiteral("队  员：张  伟(男)    李小龙(男)    赵  云(男)    王  芳(女)    陈美玲(女)    \r\n")
           + blanks(8) + QStringLiteral("刘  洋(女)    \r\n");
}
const QString kBlock乙 = QStringLiteral("3.乙校(2)\r\n领  队：孙领队\r\n教  练：吴教练\r\n")
                        + QStringLiteral("队  员：欧阳娜娜子(男)        Anna(女)      \r\n");

// What the edit box shows of a text: a "\r\n" is one line break.
QString shownAs(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}

class TestOrderBook : public QObject {
    Q_OBJECT

    OrderBookPage* page = nullptr;
    ScopedResponder* answers = nullptr;

    QTreeWidget* list(const char* name) { return page->findChild<QTreeWidget*>(QString::fromUtf8(name)); }
    QTreeWidget* notices() { return list("通知_超级列表框1"); }
    QTreeWidget* categories() { return list("模型类别_秩序册超级列表框1"); }
    QTreeWidget* units() { return list("学校_超级列表框2"); }
    QPlainTextEdit* box() { return page->findChild<QPlainTextEdit*>(QStringLiteral("编辑框3")); }
    QPushButton* button(const char* name) { return page->findChild<QPushButton*>(QString::fromUtf8(name)); }

    // Chooses a category by code and a unit by its account ("" for 全部).
    void choose(const QString& category, const QString& account)
    {
        QTreeWidgetItem* c = Widgets::FindItem(categories(), category);
        QVERIFY(c);
        categories()->setCurrentItem(c);
        for (int i = 0; i < units()->topLevelItemCount(); ++i)
            if ((account.isEmpty() && i == 0) || (i > 0 && units()->topLevelItem(i)->text(1) == account)) {
                units()->setCurrentItem(units()->topLevelItem(i));
                return;
            }
        QFAIL("unit not listed");
    }
    // Presses 添加 under the units and waits for the list to be appended.
    void addAthleteList()
    {
        QSignalSpy added(page, &OrderBookPage::OrderBookAthleteListAdded);
        button("秩序册名单添加_按钮7")->click();
        QVERIFY(page->OrderBookJobRunning());
        QVERIFY(!button("秩序册名单添加_按钮7")->isEnabled());
        QVERIFY(added.wait(10000));
        QVERIFY(!page->OrderBookJobRunning());
        QVERIFY(button("秩序册名单添加_按钮7")->isEnabled());
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("order_book"), {QString::fromUtf8(kFixture)}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void init()
    {
        Session::CurrentDesignatedUnit = kUnit;
        answers = new ScopedResponder;
        page = new OrderBookPage;
        page->InitOrderBookPage();
    }
    void cleanup()
    {
        delete page;
        delete answers;
    }

    void cellsStandInColumns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::newRow("two characters") << "张伟" << "张  伟(男)    ";
        QTest::newRow("three characters") << "李小龙" << "李小龙(男)    ";
        QTest::newRow("four characters") << "欧阳小龙" << "欧阳小龙(男)  ";
        QTest::newRow("five characters") << "欧阳娜娜子" << "欧阳娜娜子(男)        ";
        QTest::newRow("four ASCII letters, whole") << "Anna" << "Anna(男)      ";
        QTest::newRow("one character") << "张" << "张(男)        ";
        QTest::newRow("six ASCII letters") << "Robert" << "Robert(男)    ";
    }
    void cellsStandInColumns()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QCOMPARE(OrderBookAthleteCell(name, QStringLiteral("男")), cell);
    }

    void loadingListsNoticesAndEnabledCategories()
    {
        box()->setPlainText(QStringLiteral("旧内容"));
        page->InitOrderBookPage();
        QVERIFY(box()->toPlainText().isEmpty());
        QCOMPARE(Widgets::ListTexts(notices()),
                 (QStringList{"0 全部", "2 竞赛规程", "4 日程安排", "7 报名通知"}));
        QStringList cats = Widgets::ListTexts(categories());
        cats.sort();
        QCOMPARE(cats, (QStringList{"CL 车辆模型", "HK 航空模型"}));
        QCOMPARE(units()->topLevelItemCount(), 0);
        QVERIFY(units()->isColumnHidden(1));

        // A category lists its registrations at the user's designated unit.
        QVERIFY(Widgets::FindItem(categories(), QStringLiteral("HK")));
        categories()->setCurrentItem(Widgets::FindItem(categories(), QStringLiteral("HK")));
        QStringList unitRows;
        for (int i = 0; i < units()->topLevelItemCount(); ++i)
            unitRows << units()->topLevelItem(i)->text(0) + QLatin1Char('/') + units()->topLevelItem(i)->text(1);
        QCOMPARE(unitRows.takeFirst(), QStringLiteral("全部/0"));
        unitRows.sort();
        QCOMPARE(unitRows, (QStringList{"丙校/u3", "乙校/u2", "甲校/u1"}));
    }

    void noticesAppended_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("全部: every notice, oldest first")
            << 0
            << "竞赛规程\r\n第一条\n第二条\r\n2026-01-15\r\n\r\n日程安排\r\n上午检录\r\n2026-02-01\r\n\r\n"
               "报名通知\r\n请按时报名\r\n2026-03-01\r\n\r\n";
        QTest::newRow("one notice") << 2 << "日程安排\r\n上午检录\r\n2026-02-01\r\n\r\n";
        QTest::newRow("no notice chosen") << -1 << "";
    }
    void noticesAppended()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        const QString number = row > 0 ? notices()->topLevelItem(row)->text(0) : QString();
        if (row >= 0) {
            QCOMPARE(OrderBookNoticesText(OrderBookNotices(Session::DbConnection, number)), text);
            notices()->setCurrentItem(notices()->topLevelItem(row));
        }
        box()->setPlainText(QStringLiteral("开头"));
        button("秩序册通知添加_按钮6")->click();
        QCOMPARE(box()->toPlainText(), QStringLiteral("开头") + shownAs(text));
    }

    void athleteTexts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("text");
        QTest::newRow("全部: by group, then unit, numbered from 1")
            << "" << kHeading + kBlock甲 + block丙(2) + kBlock乙 + QStringLiteral("\r\n");
        QTest::newRow("six athletes, two- and three-character names")
            << "u3" << kHeading + block丙(1) + QStringLiteral("\r\n");
        QTest::newRow("registration without athletes")
            << "u1" << kHeading + kBlock甲 + QStringLiteral("\r\n");
        QTest::newRow("five-character name and Anna")
            << "u2" << kHeading + QString(kBlock乙).replace(0, 1, QStringLiteral("1")) + QStringLiteral("\r\n");
    }
    void athleteTexts()
    {
        QFETCH(QString, account);
        QFETCH(QString, text);
        OrderBookJob job;
        job.categoryCode = QStringLiteral("HK");
        job.allUnits = account.isEmpty();
        job.unitAccount = account;
        job.designatedUnit = kUnit;
        QCOMPARE(BuildOrderBookAthleteList(Session::DbConnection, job), text);

        // The page builds the same text on its worker and appends it whole.
        choose(QStringLiteral("HK"), account);
        box()->setPlainText(QStringLiteral("开头\n"));
        addAthleteList();
        QCOMPARE(box()->toPlainText(), QStringLiteral("开头\n") + shownAs(text));
    }

    void sameUnitTwiceGivesTwoBlocks()
    {
        choose(QStringLiteral("HK"), QStringLiteral("u3"));
        addAthleteList();
        addAthleteList();
        const QString one = kHeading + block丙(1) + QStringLiteral("\r\n");
        QCOMPARE(box()->toPlainText(), shownAs(one + one));
    }

    void noUnitChosenIsRefused()
    {
        categories()->setCurrentItem(Widgets::FindItem(categories(), QStringLiteral("HK")));
        box()->setPlainText(QStringLiteral("开头"));
        button("秩序册名单添加_按钮7")->click();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("请选择生成条件！")});
        QVERIFY(!page->OrderBookJobRunning());
        QVERIFY(button("秩序册名单添加_按钮7")->isEnabled());
        QCOMPARE(box()->toPlainText(), QStringLiteral("开头"));

        // A new category empties the unit list: the unit must be chosen again.
        choose(QStringLiteral("HK"), QStringLiteral("u3"));
        categories()->setCurrentItem(Widgets::FindItem(categories(), QStringLiteral("CL")));
        (*answers)->clear();
        button("秩序册名单添加_按钮7")->click();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("请选择生成条件！")});
    }

    void clearEmptiesTheText()
    {
        box()->setPlainText(QStringLiteral("开头"));
        button("按钮16")->click();
        QVERIFY(box()->toPlainText().isEmpty());
        // 打印 has no action.
        button("按钮15")->click();
        QVERIFY(box()->toPlainText().isEmpty());
        QVERIFY((*answers)->calls.isEmpty());
    }

    void workerTakesItsChoicesAtStartAndHandsBackOnePiece()
    {
        choose(QStringLiteral("HK"), QStringLiteral("u3"));
        QSignalSpy added(page, &OrderBookPage::OrderBookAthleteListAdded);
        // The worker reads on a connection of its own, and what it reads is
        // fixed when it starts: later choices, another designated unit or the
        // session connection going away change nothing.
        DbConn* session = Session::DbConnection;
        button("秩序册名单添加_按钮7")->click();
        Session::DbConnection = nullptr;
        Session::CurrentDesignatedUnit = QStringLiteral("城北体育中心");
        categories()->setCurrentItem(Widgets::FindItem(categories(), QStringLiteral("CL")));
        // A click on the disabled button starts nothing more.
        button("秩序册名单添加_按钮7")->click();
        Session::DbConnection = session;
        // Notices appended while the list is built come before it, never inside it.
        notices()->setCurrentItem(notices()->topLevelItem(3));
        button("秩序册通知添加_按钮6")->click();
        QVERIFY(added.wait(10000));
        // No job runs after the list came: the second click started none,
        // so no second list can follow.
        QVERIFY(!page->OrderBookJobRunning());
        QCOMPARE(added.count(), 1);
        QCOMPARE(box()->toPlainText(),
                 shownAs(QStringLiteral("报名通知\r\n请按时报名\r\n2026-03-01\r\n\r\n") + kHeading
                         + block丙(1) + QStringLiteral("\r\n")));
    }

    void closingWaitsForARunningList()
    {
        // A lock held elsewhere keeps the worker inside its first statement
        // until it is released, a little after the page starts closing.
        choose(QStringLiteral("HK"), QString());
        // Locking a whole table is the administrator's right, not the program's.
        DbConn* other = TestDb::AdminConnect();
        QVERIFY(other);
        QVERIFY(DbExecute(other, QStringLiteral("LOCK TABLES wlh_bmxxb WRITE")));
        button("秩序册名单添加_按钮7")->click();
        QVERIFY(page->OrderBookJobRunning());
        std::atomic<bool> released{false};
        std::thread release([other, &released] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            released = true;
            DbExecute(other, QStringLiteral("UNLOCK TABLES"));
        });
        // Destroying a page whose thread still ran would abort the program.
        delete page;
        page = nullptr;
        // The list could end only after the lock went: a page that did not
        // wait for it is gone before that.
        const bool closedAfterTheRelease = released;
        release.join();
        DbDisconnect(other);
        QVERIFY(closedAfterTheRelease);
    }
};

QTEST_MAIN(TestOrderBook)
#include "test_order_book.moc"

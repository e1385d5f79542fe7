// The window 裁判执裁维护: a referee's assignments per category and
// designated unit, saved as a whole with his contact fields.

#include "common/db/session.h"
#include "session/permissions_page.h"
#include "session/referee_window.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using Widgets::Find;

// Qt Test case for the referee assignment window: init() rebuilds the database rows and opens a
// fresh window for account cp01 before every test slot, and cleanup() deletes that window, so no
// test sees another's edits.
class TestRefereeWindow : public QObject {
    Q_OBJECT

    RefereeAssignmentWindow* window = nullptr;
    // Collects the message boxes the window shows, read back through (*answers)->messages(); it is
    // made fresh in init(), so each test sees only the boxes of its own steps.
    ScopedResponder* answers = nullptr;

    // The grid's columns, by its headings: 0 the tick box, 1 the unit, then 2 to 7 for scope,
    // three co-referees, start date and end date.
    QTableWidget* grid() { return Find<QTableWidget>(window, "高级表格1"); }
    QTreeWidget* categories() { return Find<QTreeWidget>(window, "超级列表框1"); }
    QLineEdit* edit(const char* name) { return Find<QLineEdit>(window, name); }
    // Makes the item whose code matches current, which is what fills the grid for that category; a
    // failed QVERIFY here returns only from this helper, so the calling test goes on.
    void choose(const QString& code)
    {
        QTreeWidgetItem* item = Widgets::FindItem(categories(), code);
        QVERIFY(item);
        categories()->setCurrentItem(item);
    }
    void save() { Find<QPushButton>(window, "按钮1")->click(); }
    // Scans column 1 from the top for the unit's exact text and returns the first matching row, or
    // -1 when the unit is not listed.
    int rowOf(const QString& unit)
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 1)->text() == unit)
                return r;
        return -1;
    }
    // Sets the tick in column 0; the window reacts to it, opening the row's cells when ticked and
    // emptying them when unticked.
    void tick(const QString& unit, bool on)
    {
        const int r = rowOf(unit);
        QVERIFY(r >= 0);
        grid()->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // texts[c] goes to column c + 2, so six texts fill columns 2 to 7; a shorter list leaves the
    // later columns as they were.
    void setCells(const QString& unit, const QStringList& texts)   // columns 2 to 7
    {
        const int r = rowOf(unit);
        QVERIFY(r >= 0);
        for (int c = 0; c < texts.size(); ++c)
            grid()->item(r, c + 2)->setText(texts[c]);
    }
    // Every stored assignment as one string per row, its fields joined by '|', with a null date
    // shown as '-', e.g. "cp01|周裁判|CM|车模|城东少年宫||||-|-|Y"; sorting by zclb and then zcdw makes the
    // list comparable between snapshots.
    static QStringList assignments()
    {
        return TestDb::Rows("select yhm,xm,zclb,zcfw,zcdw,hzcp1,hzcp2,hzcp3,ifnull(zcqsrq,'-'),ifnull(zcjsrq,'-'),qyf "
                            "from wlh_cpzc order by zclb,zcdw");
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // Built once for the whole case from the fixture script; init() then resets only the rows
        // the tests change.
        QVERIFY(TestDb::Create(QStringLiteral("referee_window"), {TestDb::SourceFile("tests/personal/fixture.sql")}));
    }
    void cleanupTestCase() { TestDb::Close(); }
    void init()
    {
        answers = new ScopedResponder;
        // Every test starts from exactly two assignments for cp01, HM and CM at the same unit, the
        // HM one with co-referee 吴 and a start date, the CM one with no dates, and with his
        // contact fields reset, because several tests save new ones.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_cpzc;"
            "UPDATE wlh_yhb SET xm='周裁判', gzdw='裁判协会', lxdh='13900000009' WHERE yhm='cp01';"
            "INSERT INTO wlh_cpzc VALUES ('cp01','周裁判','HM','全部','城东少年宫','吴','','','2026-05-01',NULL,'Y'),"
            " ('cp01','周裁判','CM','车模','城东少年宫','','','',NULL,NULL,'Y');")));
        // Built after the script so that it loads the reset rows.
        window = new RefereeAssignmentWindow(QStringLiteral("cp01"));
        window->show();
    }
    void cleanup()
    {
        // The window goes before the responder it may still show boxes through.
        delete window;
        delete answers;
    }

    void loadingShowsTheRefereeAndTheCategories()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("裁判执裁维护"));
        QCOMPARE(window->size(), QSize(663, 442));
        QCOMPARE(edit("编辑框1")->text(), QStringLiteral("周裁判"));
        QCOMPARE(edit("编辑框2")->text(), QStringLiteral("裁判协会"));
        QCOMPARE(edit("编辑框3")->text(), QStringLiteral("13900000009"));
        QCOMPARE(edit("编辑框4")->text(), QString());
        // Enabled categories first, each by code.
        QStringList items;
        for (int i = 0; i < categories()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = categories()->topLevelItem(i);
            items << it->text(0) + '|' + it->text(1) + '|' + it->text(2);
        }
        // Order shows the rule: the enabled CM and HM first, each by code, then the disabled OLD;
        // the third column is the Y or N flag.
        QCOMPARE(items, (QStringList{"CM|车辆模型|Y", "HM|航空模型|Y", "OLD|往年类别|N"}));
        QCOMPARE(Widgets::Headings(grid()), (QStringList{"选择", "执裁定点单位", "执裁范围", "合作裁判一", "合作裁判二",
                                                         "合作裁判三", "启用日期", "结束日期"}));
        // Until a category is chosen the grid has no rows.
        QCOMPARE(grid()->rowCount(), 0);
    }

    void aCategoryListsItsUnitsWithTheRefereesAssignments()
    {
        choose(QStringLiteral("HM"));
        // Forced, or taking part this period; 西湖小学 does neither.
        QCOMPARE(grid()->rowCount(), 2);
        const int east = rowOf(QStringLiteral("城东少年宫"));
        const int hightech = rowOf(QStringLiteral("高新科技馆"));
        QVERIFY(east >= 0 && hightech >= 0);
        QCOMPARE(grid()->item(east, 0)->checkState(), Qt::Checked);
        QCOMPARE(grid()->item(east, 2)->text(), QStringLiteral("全部"));
        QCOMPARE(grid()->item(east, 3)->text(), QStringLiteral("吴"));
        QCOMPARE(grid()->item(east, 6)->text(), QStringLiteral("2026-05-01"));
        QCOMPARE(grid()->item(east, 7)->text(), QString());   // no end date
        // Only a ticked row's cells 2 to 7 are editable; the unit name in column 1 never is.
        QVERIFY(grid()->item(east, 2)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid()->item(east, 1)->flags() & Qt::ItemIsEditable));
        // A unit without an assignment: unticked, empty and read-only.
        QCOMPARE(grid()->item(hightech, 0)->checkState(), Qt::Unchecked);
        for (int c = 2; c < 8; ++c) {
            QCOMPARE(grid()->item(hightech, c)->text(), QString());
            QVERIFY(!(grid()->item(hightech, c)->flags() & Qt::ItemIsEditable));
        }
        // Ticking opens the cells; unticking empties them at once.
        tick(QStringLiteral("高新科技馆"), true);
        QVERIFY(grid()->item(hightech, 4)->flags() & Qt::ItemIsEditable);
        tick(QStringLiteral("城东少年宫"), false);
        for (int c = 2; c < 8; ++c) {
            QCOMPARE(grid()->item(east, c)->text(), QString());
            QVERIFY(!(grid()->item(east, c)->flags() & Qt::ItemIsEditable));
        }
    }

    void savingRefusesWithoutCategoryOrContact_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QByteArray>("emptyBox");
        QTest::addColumn<QString>("message");
        // With no category chosen, that message comes before any contact check; with one, each of
        // the three empty boxes gives the same contact message.
        QTest::newRow("no category") << QString() << QByteArray() << QStringLiteral("在执行前，请选择竞赛类别！！！");
        QTest::newRow("no name") << QStringLiteral("HM") << QByteArray("编辑框1")
                                 << QStringLiteral("请填写裁判姓名、单位、联系电话！");
        QTest::newRow("no unit") << QStringLiteral("HM") << QByteArray("编辑框2")
                                 << QStringLiteral("请填写裁判姓名、单位、联系电话！");
        QTest::newRow("no phone") << QStringLiteral("HM") << QByteArray("编辑框3")
                                  << QStringLiteral("请填写裁判姓名、单位、联系电话！");
    }
    void savingRefusesWithoutCategoryOrContact()
    {
        QFETCH(QString, category);
        QFETCH(QByteArray, emptyBox);
        QFETCH(QString, message);
        // Taken before anything is changed, to show afterwards that a refused save wrote nothing.
        const QStringList before = assignments();
        if (!category.isEmpty()) {
            choose(category);
            // Unticking means an accepted save would delete the HM assignment, so an unchanged
            // table proves the refusal stopped the write.
            tick(QStringLiteral("城东少年宫"), false);
        }
        if (!emptyBox.isEmpty())
            edit(emptyBox.constData())->clear();
        save();
        QCOMPARE((*answers)->messages(), QStringList{message});
        QCOMPARE(assignments(), before);
    }

    void nothingTickedDeletesTheCategorysAssignments()
    {
        choose(QStringLiteral("HM"));
        tick(QStringLiteral("城东少年宫"), false);
        save();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("执行成功！")});
        // Only this category's assignment is gone.
        QCOMPARE(assignments(), QStringList{QStringLiteral("cp01|周裁判|CM|车模|城东少年宫||||-|-|Y")});
    }

    void tickedRowsReplaceTheAssignmentsWithAndWithoutDates()
    {
        choose(QStringLiteral("HM"));
        edit("编辑框1")->setText(QStringLiteral("周正"));
        edit("编辑框3")->setText(QStringLiteral("13900000010"));
        tick(QStringLiteral("高新科技馆"), true);
        // The quote in 郑'一 must be stored as typed, the empty third co-referee is stored empty,
        // and 2026/5/21 is stored as 2026-05-21.
        setCells(QStringLiteral("高新科技馆"), {"决赛", "郑'一", "", "王三", "2026-05-20", "2026/5/21"});
        setCells(QStringLiteral("城东少年宫"), {"初赛", "吴", "陈", "", "", ""});
        save();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("执行成功！")});
        // Another category's rows keep the name they were stored with.
        QCOMPARE(assignments(), (QStringList{"cp01|周裁判|CM|车模|城东少年宫||||-|-|Y",
                                             "cp01|周正|HM|初赛|城东少年宫|吴|陈||-|-|Y",
                                             "cp01|周正|HM|决赛|高新科技馆|郑'一||王三|2026-05-20|2026-05-21|Y"}));
        // The contact fields are saved with the assignments: new name and phone, unit left as it
        // was.
        QCOMPARE(TestDb::Rows("select xm,gzdw,lxdh from wlh_yhb where yhm='cp01'"),
                 QStringList{QStringLiteral("周正|裁判协会|13900000010")});
        // Reloading the category shows what was stored.
        choose(QStringLiteral("CM"));
        choose(QStringLiteral("HM"));
        QCOMPARE(grid()->item(rowOf(QStringLiteral("高新科技馆")), 7)->text(), QStringLiteral("2026-05-21"));
    }

    // The link breaks once the server has run the save's commit, before its
    // answer comes back: the assignments are stored, and the one box says
    // they cannot be confirmed, no "执行成功！".
    void saveWhoseCommitAnswerIsLost()
    {
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        choose(QStringLiteral("HM"));
        tick(QStringLiteral("城东少年宫"), false);
        // The check needs the cut to have happened during the save; only then does the message and
        // the table state mean anything.
        QVERIFY(cutter.CutDuring([this] { save(); }));
        QCOMPARE((*answers)->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Only CM remains, so the commit that deleted the HM row reached the server even though
        // its answer was lost.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select group_concat(zclb) from wlh_cpzc"),
                 QStringLiteral("CM"));
    }

    void aFailingRowKeepsTheOldAssignmentsAndAccount_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("serverRefuses");
        // An empty message means no box is expected at all.
        QTest::addColumn<QString>("message");   // "" for none
        QTest::newRow("refused insert") << QStringList{"决赛", "郑一", "", "", "", ""} << true << QString();
        QTest::newRow("unreadable date") << QStringList{"决赛", "", "", "", "五月一日", ""} << false
                                         << QStringLiteral("“高新科技馆”的日期应写成 2026-05-01 的形式！");
        // Text the columns cannot take is refused before anything is written.
        QTest::newRow("co-referee longer than the column")
            << QStringList{"决赛", QString(60, QChar(0x5F20)), "", "", "", ""} << false
            << QStringLiteral("“高新科技馆（合作裁判一）”最多只能填写50个字符，请删减后再保存。");
        QTest::newRow("line break in the scope")
            << QStringList{"决\n赛", "", "", "", "", ""} << false
            << QStringLiteral("“高新科技馆（执裁范围）”中有换行或其他不能保存的控制字符，请删除后再保存。");
    }
    void aFailingRowKeepsTheOldAssignmentsAndAccount()
    {
        QFETCH(QStringList, cells);
        QFETCH(bool, serverRefuses);
        QFETCH(QString, message);
        const QStringList before = assignments();
        // The trigger refuses only inserts for 高新科技馆, so the failing row comes after the others in
        // the same save.
        if (serverRefuses)
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "CREATE TRIGGER refuse_assignment BEFORE INSERT ON wlh_cpzc FOR EACH ROW "
                "BEGIN IF NEW.zcdw='高新科技馆' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")));
        // The guard drops the trigger even when a comparison fails and returns early, so later
        // tests' inserts are not refused.
        const auto dropTrigger =
            qScopeGuard([] { TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_assignment")); });
        choose(QStringLiteral("HM"));
        // Changing the unit lets the last check show that the account was left untouched as well
        // as the assignments.
        edit("编辑框2")->setText(QStringLiteral("新单位"));
        tick(QStringLiteral("高新科技馆"), true);
        setCells(QStringLiteral("高新科技馆"), cells);
        save();
        QCOMPARE((*answers)->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(assignments(), before);
        QCOMPARE(TestDb::Scalar("select gzdw from wlh_yhb where yhm='cp01'"), QStringLiteral("裁判协会"));
    }

    void contactRefusedByItsLabel_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // A NUL character in the name box is refused with the label 裁判姓名; an emoji in the unit box
        // gets the message DbNotGbkMessage builds for 工作单位.
        QTest::newRow("NUL in the name") << QByteArray("编辑框1") << QStringLiteral("周") + QChar(0)
                                         << QStringLiteral("“裁判姓名”中有换行或其他不能保存的控制字符，请删除后再保存。");
        QTest::newRow("emoji in the unit") << QByteArray("编辑框2") << QStringLiteral("协会😀")
                                           << DbNotGbkMessage(QStringLiteral("工作单位"));
    }
    void contactRefusedByItsLabel()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // The whole account row, so any column the failed save touched would show.
        const QStringList account = TestDb::Rows("select * from wlh_yhb where yhm='cp01'");
        const QStringList before = assignments();
        choose(QStringLiteral("HM"));
        edit(box.constData())->setText(value);
        save();
        QCOMPARE((*answers)->messages(), QStringList{message});
        QCOMPARE(assignments(), before);
        QCOMPARE(TestDb::Rows("select * from wlh_yhb where yhm='cp01'"), account);
    }

    void gradeAndCertificateAreNeverStored()
    {
        const QStringList before = TestDb::Rows("select * from wlh_yhb where yhm='cp01'");
        // Filled before the category is chosen and saved; the full account row must not change,
        // and a newly opened window shows box 4 empty.
        edit("编辑框4")->setText(QStringLiteral("国家级"));
        edit("编辑框5")->setText(QStringLiteral("NO-123"));
        choose(QStringLiteral("HM"));
        save();
        QCOMPARE(TestDb::Rows("select * from wlh_yhb where yhm='cp01'"), before);
        // A second window for the same account, built on the stack, reads back what is stored.
        RefereeAssignmentWindow again(QStringLiteral("cp01"));
        QCOMPARE(Find<QLineEdit>(&again, "编辑框4")->text(), QString());
    }

    void openingWithoutAnAccountIsRefusedAndWithOneIsModal()
    {
        // An empty account shows this message, and the check is for that one box only.
        OpenRefereeAssignment(nullptr, QString());
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("请选择裁判用户！")});
        bool opened = false;
        QString account;
        // Registered before the call; the callback runs while the modal window is up, records its
        // account and clicks 按钮2 to close it, and opened tells whether it ran at all.
        Widgets::WhenModal<RefereeAssignmentWindow>(
            [&account](RefereeAssignmentWindow* w) {
                account = w->Account();
                w->findChild<QPushButton*>(QStringLiteral("按钮2"))->click();
            },
            &opened);
        OpenRefereeAssignment(nullptr, QStringLiteral("cp01"));
        QVERIFY(opened);
        QCOMPARE(account, QStringLiteral("cp01"));
    }

    void theAssignmentsButtonOfThePermissionsPageOpensTheWindowForTheChosenReferee()
    {
        // The permissions page is entered as admin; Session::ResetUser at the end undoes this for
        // the tests that follow.
        Session::CurrentUserName = QStringLiteral("admin");
        PermissionsPage permissions;
        permissions.Enter();
        auto* accounts = Find<QTreeWidget>(&permissions, "用户管理_超级列表框2");
        QTreeWidgetItem* referee = nullptr;
        // Looks for cp01 by the account text in column 1; if several rows matched, the last would
        // win.
        for (int i = 0; i < accounts->topLevelItemCount(); ++i)
            if (accounts->topLevelItem(i)->text(1) == QLatin1String("cp01"))
                referee = accounts->topLevelItem(i);
        QVERIFY(referee);
        accounts->setCurrentItem(referee);
        auto* button = Find<QPushButton>(&permissions, "按钮40");
        // The button must be enabled once a referee row is current.
        QVERIFY(button->isEnabled());
        QString account;
        QString name;
        bool opened = false;
        Widgets::WhenModal<RefereeAssignmentWindow>(
            [&](RefereeAssignmentWindow* w) {
                account = w->Account();
                name = w->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->text();
                w->findChild<QPushButton*>(QStringLiteral("按钮2"))->click();
            },
            &opened);
        button->click();
        QVERIFY(opened);
        QCOMPARE(account, QStringLiteral("cp01"));
        // The name box is filled from the account row, proving the window was opened for the
        // referee chosen on the page.
        QCOMPARE(name, QStringLiteral("周裁判"));
        Session::ResetUser();
    }
};

// QTEST_MAIN builds the application and runs the slots in order, with init() and cleanup() around
// each test.
QTEST_MAIN(TestRefereeWindow)
#include "test_referee_window.moc"

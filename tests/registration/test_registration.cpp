/*
 * Drives the registration page without a person at the keyboard. Each test sets the session
 * globals and builds a fresh page through enterAs, picks a category in the category list, and
 * fills named controls found by object name. It then calls the page's slots directly or clicks its
 * buttons. Every box the page would show goes to a ScopedResponder, whose recorded calls and
 * messages the tests compare; confirm prompts are answered from its confirmAnswers. Results are
 * checked on the widgets and in the database through TestDb. CommitCutter, StoppableLink and
 * renamed tables make the server fail at chosen points.
 */
#include "common/db/db.h"
#include "common/db/session.h"
#include "common/ui/balloon_tip.h"
#include "registration/athlete_list_panel.h"
#include "registration/announcement_dialog.h"
#include "registration/registration_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/find_control.h"
#include "tests/support/stoppable_link.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected whenever a required box, the designated unit or the group is left empty; incompleteForm
// and changeOfCategoryForgetsGroup compare against it.
const QString kIncomplete = QStringLiteral("各项目都须填写完整!!!");

// Teams of group 高中 with `n` athletes in HM, one A02 entry each (the
// remark column is filled), numbered in entry order.
QString pagingTeams()
{
    QString sql;
    // Five teams with 0, 20, 21, 40 and 41 athletes put the page size of twenty at each edge:
    // empty, exactly full, one over, two full, and two plus one. paging_data uses the same counts
    // to reach them by account name.
    for (int n : {0, 20, 21, 40, 41}) {
        // The account name carries the athlete count, so p41 is the team of 41 and tests build
        // this name to reach a team.
        const QString account = QStringLiteral("p%1").arg(n);
        // csrs and user6 both start at n, the number of athletes and of entries inserted below,
        // since each athlete holds exactly one A02 entry.
        sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6, dddw) VALUES "
                              "('%1', '分页中学%2', 'HM', 4, %2, %2, '城东少年宫');\n").arg(account).arg(n);
        // Athlete i gets sequence number user3 = i and the number P<account>-<i in three digits>.
        // For p41 and i = 2 that is Pp41-002, the value expected on grid row 2 later. The padding
        // keeps text order equal to number order.
        for (int i = 1; i <= n; ++i)
            sql += QStringLiteral("INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, user3) "
                                  "VALUES ('%1', '学生%2', '男', 'P%1-%3', 4, 'HM', 'A02', '备%2', %2);\n")
                       .arg(account).arg(i).arg(i, 3, 10, QLatin1Char('0'));
    }
    return sql;
}

// Returns every cell of one grid row, with an empty string where no item is set. Expected lists
// can therefore write blank cells as "", and a row past the end reads as all blanks.
QStringList rowTexts(QTableWidget* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return texts;
}

}

// Each test starts from enterAs, so no widget state carries over between tests. Database rows
// written by one test stay for the next unless a test deletes them, which is why writing tests use
// accounts of their own.
class TestRegistration : public QObject {
    Q_OBJECT

    RegistrationPage* page = nullptr;
    // Contexts handed to the entry dialog, appended by the hook set in initTestCase and emptied by
    // init before every test function and every data row.
    QList<EntryDialogContext> opened;

    // A control of the page by its name.
    template <class T> T* C(const char* name) const
    {
        // Searches all descendants of the page by object name. A missing name logs a warning and
        // yields null.
        T* w = page->findChild<T*>(QString::fromUtf8(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }

    // Logs in as `account` on 2026-06-15 inside every window and enters the page.
    void enterAs(const QString& account)
    {
        // The session globals are set before the page is built so that Enter sees this account, a
        // server time inside the open window and an entry limit of 100. Tests that change a limit
        // or window do so afterwards and before the call they test.
        Session::CurrentUserName = account;
        Session::ServerNow = QDateTime(QDate(2026, 6, 15), QTime(10, 0));
        Session::RegistrationOpenTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        Session::RegistrationCloseTime = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
        Session::MaxEntriesPerCategory = 100;
        // Deleting the previous page drops every control and every cached read, so each call gives
        // a page as a fresh login shows it. On the first call page is null and the delete does
        // nothing.
        delete page;
        page = new RegistrationPage;
        page->Enter();
    }
    void selectCategory(const QString& code)
    {
        // Matches on the code shown in column 0. Making the item current is what makes the page
        // load that category, so a test that wants a fresh read switches to another category and
        // back.
        auto* list = C<QTreeWidget>("模型类别_超级列表框2");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == code) {
                list->setCurrentItem(list->topLevelItem(i));
                return;
            }
        QFAIL("category not listed");
    }
    // Fills every box of the team form; `unit` and `leader` as given.
    void fillForm(const QString& unit = QStringLiteral("城东实验小学"),
                  const QString& leader = QStringLiteral("张领队"))
    {
        // Every box a save requires gets a non-empty value, so a test can empty or retype just one
        // of them and know which check it reaches.
        C<QLineEdit>("编辑框8")->setText(unit);
        C<QLineEdit>("编辑框10")->setText(QStringLiteral("城东路1号"));
        C<QLineEdit>("编辑框12")->setText(QStringLiteral("310000"));
        C<QLineEdit>("编辑框14")->setText(QStringLiteral("0571-8800001"));
        C<QLineEdit>("预计参赛人数_编辑框")->setText(QStringLiteral("12"));
        C<QLineEdit>("编辑框16")->setText(leader);
        C<QLineEdit>("编辑框18")->setText(QStringLiteral("13900000000"));
        C<QLineEdit>("编辑框20")->setText(QStringLiteral("王教练、赵教练"));
        C<QLineEdit>("编辑框22")->setText(QStringLiteral("13800000000"));
        // These eight boxes include the ones countsMustBeWholeNumbers fills with words to get the
        // whole-number message, so each gets the valid value 1 here.
        for (QLineEdit* e : {C<QLineEdit>("编辑框58"), C<QLineEdit>("编辑框61"), C<QLineEdit>("编辑框63"), C<QLineEdit>("编辑框65"), C<QLineEdit>("编辑框68"),
                             C<QLineEdit>("编辑框70"), C<QLineEdit>("编辑框73"), C<QLineEdit>("编辑框75")})
            e->setText(QStringLiteral("1"));
        // Picks the first designated unit only when none is chosen, so a unit preselected by the
        // category or loaded with a registered record is kept.
        if (C<QComboBox>("组合框1")->currentIndex() < 0)
            C<QComboBox>("组合框1")->setCurrentIndex(0);
    }
    QString records(const QString& account)
    {
        // Counts the account's team records over all categories and returns the count as text, so
        // tests compare it with "0" or "1".
        return TestDb::Scalar(QStringLiteral("select count(*) from wlh_bmxxb where yhm='%1'").arg(account));
    }
    // Column 1 is the athlete-number column. Row 0 is the headings row, so athlete rows start at
    // 1.
    void chooseRow(int row) { C<QTableWidget>("高级表格1")->setCurrentCell(row, 1); }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // The database is built from the fixture script and then the paging teams, so both sets of
        // accounts exist before the first test runs.
        QVERIFY(TestDb::Create(QStringLiteral("registration"),
                               {TestDb::SourceFile(QStringLiteral("tests/registration/fixture.sql")),
                                pagingTeams()}));
        // Each context the athlete list hands to the entry dialog is appended to opened. Tests can
        // thus check what 添加, 修改 and the double click pass on.
        AthleteListPanel::EntryContextHook = [this](const EntryDialogContext& c) { opened << c; };
    }
    void cleanupTestCase()
    {
        // The page goes first and the hook is cleared before the database closes, because the
        // hook's lambda captures this.
        delete page;
        AthleteListPanel::EntryContextHook = nullptr;
        TestDb::Close();
    }
    void init() { opened.clear(); }

    // ------------------------------------------------------------ date windows

    void saveOutsideWindows_data()
    {
        // Each row sets the server time and both window ends just before saving a new HM or CM
        // record. message is the one box expected, and its text also decides whether one record or
        // none must exist afterwards.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("open");
        QTest::addColumn<QDateTime>("close");
        QTest::addColumn<QString>("message");
        const QDateTime jan1(QDate(2026, 1, 1), QTime(0, 0));
        const QDateTime dec31(QDate(2026, 12, 31), QTime(23, 59, 59));
        const QString ok = QStringLiteral("报名信息添加成功");
        const QString march = QStringLiteral("该模型类别报名日期：2026-03-01—2026-03-31，请在该时段报名或修改！");
        // When the opening has no time of day, the refusal prints only its date. The next row
        // opens at 08:00 and its message prints date and time.
        QTest::newRow("before the window opens") << "w1" << "HM" << QDateTime(QDate(2025, 12, 31), QTime(9, 0))
            << jan1 << dec31 << QStringLiteral("请在2026-01-01至2026-12-31 23:59:59间报名或修改！");
        // An opening at 08:00 on the current day refuses a save at 10:00. The next row, opening at
        // midnight of that day, accepts it; the expected messages fix this difference.
        QTest::newRow("opening day, opening at 08:00") << "w2" << "HM" << QDateTime(QDate(2026, 6, 15), QTime(10, 0))
            << QDateTime(QDate(2026, 6, 15), QTime(8, 0)) << dec31
            << QStringLiteral("请在2026-06-15 08:00:00至2026-12-31 23:59:59间报名或修改！");
        QTest::newRow("opening day without time of day") << "w3" << "HM" << QDateTime(QDate(2026, 6, 15), QTime(10, 0))
            << QDateTime(QDate(2026, 6, 15), QTime(0, 0)) << dec31 << ok;
        // A closing time earlier on the closing day still accepts a save that evening, while a
        // save on the day after closing is refused with the general window.
        QTest::newRow("closing day after the closing time") << "w4" << "HM" << QDateTime(QDate(2026, 6, 15), QTime(20, 0))
            << jan1 << QDateTime(QDate(2026, 6, 15), QTime(8, 0)) << ok;
        QTest::newRow("day after closing") << "w5" << "HM" << QDateTime(QDate(2026, 6, 16), QTime(7, 0))
            << jan1 << QDateTime(QDate(2026, 6, 15), QTime(23, 59, 59))
            << QStringLiteral("请在2026-01-01至2026-06-15 23:59:59间报名或修改！");
        // CM has a period of its own. Its message is shown even though the general window is open,
        // and the last day of that period still accepts a save at 18:00.
        QTest::newRow("before the category period") << "w6" << "CM" << QDateTime(QDate(2026, 2, 28), QTime(23, 0))
            << jan1 << dec31 << march;
        QTest::newRow("after the category period") << "w7" << "CM" << QDateTime(QDate(2026, 4, 1), QTime(0, 0))
            << jan1 << dec31 << march;
        QTest::newRow("last day of the category period") << "w8" << "CM" << QDateTime(QDate(2026, 3, 31), QTime(18, 0))
            << jan1 << dec31 << ok;
    }
    void saveOutsideWindows()
    {
        QFETCH(QString, account);
        QFETCH(QString, category);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, open);
        QFETCH(QDateTime, close);
        QFETCH(QString, message);
        // A separate account per row keeps a record saved by one row from turning the next row's
        // save into an update.
        enterAs(account);
        selectCategory(category);
        fillForm();
        // HM offers 高中, CM only 初中.
        (category == QLatin1String("HM") ? C<QRadioButton>("单选框3_4") : C<QRadioButton>("单选框2_2"))->click();
        // The window is changed after the category is loaded and just before the save, so only the
        // check made by the save sees these values.
        Session::ServerNow = now;
        Session::RegistrationOpenTime = open;
        Session::RegistrationCloseTime = close;
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{message});
        // Only the success message starts with 报名信息, so those rows expect one stored record and
        // every refusal expects none.
        QCOMPARE(records(account), QString(message.startsWith(QStringLiteral("报名信息")) ? "1" : "0"));
    }

    // ------------------------------------------------------------ form checks

    void incompleteForm_data()
    {
        QTest::addColumn<QString>("box");      // emptied box, or what else is missing
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit") << "编辑框8" << "" << kIncomplete;
        QTest::newRow("coach phone") << "编辑框22" << "" << kIncomplete;
        QTest::newRow("a lodging box") << "编辑框73" << "" << kIncomplete;
        QTest::newRow("expected count") << "预计参赛人数_编辑框" << "" << kIncomplete;
        // 组合框1 and "group" are not line edits. The test clears the combo box for the first and
        // skips the group click for the second, and findChild finds no line edit under either
        // name.
        QTest::newRow("no designated unit") << "组合框1" << "" << kIncomplete;
        QTest::newRow("no group chosen") << "group" << "" << kIncomplete;
        // Text shaped like a further column assignment must be refused as a non-integer, the same
        // as a fraction or a negative number.
        QTest::newRow("count with a quote") << "预计参赛人数_编辑框" << "3,csrs=99" << "预计参赛人数只能填写整数！";
        QTest::newRow("count with a fraction") << "预计参赛人数_编辑框" << "3.5" << "预计参赛人数只能填写整数！";
        QTest::newRow("negative count") << "预计参赛人数_编辑框" << "-2" << "预计参赛人数只能填写整数！";
    }
    void incompleteForm()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        enterAs(QStringLiteral("f1"));
        selectCategory(QStringLiteral("HM"));
        fillForm();
        // Every row but "group" clicks the 高中 group, so only that row lacks a group.
        if (box != QLatin1String("group"))
            C<QRadioButton>("单选框3_4")->click();
        if (box == QStringLiteral("组合框1"))
            C<QComboBox>("组合框1")->setCurrentIndex(-1);
        else if (auto* e = page->findChild<QLineEdit*>(box))
            e->setText(typed);
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{message});
        QCOMPARE(records(QStringLiteral("f1")), QStringLiteral("0"));
        // State 1 is the state of a page with no record, seen before any save. A refused first
        // save must leave the page there.
        QCOMPARE(page->RecordState(), 1);
    }

    // A group clicked for one category is not registered for the next one.
    void changeOfCategoryForgetsGroup()
    {
        enterAs(QStringLiteral("f2"));
        selectCategory(QStringLiteral("JM"));
        // JM holds age-group events: the age set shows; its one designated unit is preselected.
        QVERIFY(C<QRadioButton>("单选框19_2")->isVisibleTo(page));
        QVERIFY(!C<QRadioButton>("单选框3_4")->isVisibleTo(page));
        QVERIFY(C<QRadioButton>("单选框19_2")->isEnabled());   // 公开 offered by JM
        QVERIFY(!C<QRadioButton>("单选框19_3")->isEnabled());  // 少年 only under the mask 160, which offers nothing
        QCOMPARE(C<QComboBox>("组合框1")->currentText(), QStringLiteral("高新科技馆"));
        C<QRadioButton>("单选框19_2")->click();
        // 64 is the code this radio yields for JM. After switching to HM ChosenGroup must be 0
        // again, so the save fails as incomplete although fillForm set everything else.
        QCOMPARE(page->ChosenGroup(), 64);
        selectCategory(QStringLiteral("HM"));
        QCOMPARE(page->ChosenGroup(), 0);
        fillForm();
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{kIncomplete});
        QCOMPARE(records(QStringLiteral("f2")), QStringLiteral("0"));
    }

    void updateNeedsCompleteForm()
    {
        enterAs(QStringLiteral("u1"));
        selectCategory(QStringLiteral("HM"));
        // u1 already has a record, so this save is an update. Clearing the leader box must refuse
        // it and leave the stored leader name unchanged.
        C<QLineEdit>("编辑框16")->clear();
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("修改中的信息，必须填写完整！")});
        QCOMPARE(TestDb::Scalar("select ldxm from wlh_bmxxb where yhm='u1'"), QStringLiteral("冯领队"));
    }

    // ------------------------------------------------------------ insert, update

    void insertThenUpdate()
    {
        enterAs(QStringLiteral("unit1"));
        selectCategory(QStringLiteral("HM"));
        // Before any save, the page offers 报名, shows the not-registered label and keeps 按钮10 and
        // 按钮11 disabled.
        QCOMPARE(C<QPushButton>("按钮8")->text(), QStringLiteral("报名"));
        QCOMPARE(C<QLabel>("标签22")->text(), QStringLiteral("* 当前比赛您还未进行报名"));
        QVERIFY(!C<QPushButton>("按钮10")->isEnabled());
        QVERIFY(!C<QPushButton>("按钮11")->isEnabled());
        // Groups offered by the events of HM: masks 1, 4, 5, 12, 2.
        QList<bool> offered;
        for (QRadioButton* b : {C<QRadioButton>("单选框1_1"), C<QRadioButton>("单选框2_2"), C<QRadioButton>("单选框3_4"), C<QRadioButton>("单选框4_8"), C<QRadioButton>("单选框19_16")})
            offered << b->isEnabled();
        // The expected states follow the radios in the order they are listed in the loop.
        QCOMPARE(offered, (QList<bool>{true, true, true, true, false}));
        // Two designated units are offered, none chosen for the user.
        QCOMPARE(C<QComboBox>("组合框1")->count(), 2);
        QCOMPARE(C<QComboBox>("组合框1")->currentIndex(), -1);

        C<QPushButton>("超级按钮1")->click();   // 默认: the account's unit
        QCOMPARE(C<QLineEdit>("编辑框8")->text(), QStringLiteral("城东实验小学"));
        // fillForm receives the unit the 默认 button filled in, so the stored xx checks that value.
        fillForm(C<QLineEdit>("编辑框8")->text());
        C<QRadioButton>("单选框3_4")->click();
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("报名信息添加成功")});
        // After the insert, the page switches to its registered state without a reload: 修改 on the
        // button, an empty label, state 2, and group code 4 from the clicked radio.
        QCOMPARE(C<QPushButton>("按钮8")->text(), QStringLiteral("修改"));
        QCOMPARE(C<QLabel>("标签22")->text(), QString());
        QCOMPARE(page->RecordState(), 2);
        QCOMPARE(page->GroupCode(), 4);
        QVERIFY(C<QPushButton>("按钮11")->isEnabled());
        // Columns come back joined by |. yjcsrs is the typed 12, csrs is 0 with no athletes, and
        // dddw is the first designated unit, which fillForm picked.
        QCOMPARE(TestDb::Rows("select xx,zb,yjcsrs,csrs,dddw,ldbzsrs,xsgzsts from wlh_bmxxb where yhm='unit1'"),
                 QStringList{QStringLiteral("城东实验小学|4|12|0|城东少年宫|1|1")});
        // The athlete grid has the columns of the events open to 高中.
        QCOMPARE(rowTexts(C<QTableWidget>("高级表格1"), 0),
                 (QStringList{"序号", "参赛证号", "姓名", "性别", "单位", "组别", "A02", "备注", "同组",
                              "A03", "A04", "同组"}));

        // Update: confirmed, the unit and expected count change, the group stays.
        r->clear();
        // This save goes through a confirm prompt first. With no answers queued it goes ahead, as
        // the success message and the stored values show.
        C<QLineEdit>("编辑框8")->setText(QStringLiteral("城东实验小学（本部）"));
        C<QLineEdit>("预计参赛人数_编辑框")->setText(QStringLiteral("15"));
        page->SaveTeamRecord();
        QCOMPARE(r->calls.first().kind, QStringLiteral("confirm"));
        QCOMPARE(r->calls.first().text, QStringLiteral("是否要修改当前报名信息表"));
        QCOMPARE(r->messages(), QStringList{QStringLiteral("修改成功")});
        QCOMPARE(TestDb::Rows("select xx,zb,yjcsrs from wlh_bmxxb where yhm='unit1'"),
                 QStringList{QStringLiteral("城东实验小学（本部）|4|15")});

        // Cancel changes nothing and says nothing more.
        r->clear();
        // One false answer cancels the prompt. Nothing more is shown, and the stored unit keeps
        // the value of the previous update.
        r->confirmAnswers = {false};
        C<QLineEdit>("编辑框8")->setText(QStringLiteral("别的名字"));
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList());
        QCOMPARE(TestDb::Scalar("select xx from wlh_bmxxb where yhm='unit1'"), QStringLiteral("城东实验小学（本部）"));

        // Loaded again the page shows the registered state with its group fixed.
        selectCategory(QStringLiteral("JM"));
        // Switching to JM and back reads HM from the server again, so the checks below see the
        // stored record rather than what was typed.
        selectCategory(QStringLiteral("HM"));
        QCOMPARE(C<QPushButton>("按钮8")->text(), QStringLiteral("修改"));
        QCOMPARE(C<QLabel>("标签22")->text(), QString());
        QVERIFY(C<QPushButton>("按钮10")->isEnabled());
        QVERIFY(C<QRadioButton>("单选框3_4")->isChecked());
        // A registered record fixes its group: the radio shows checked but cannot be changed.
        QVERIFY(!C<QRadioButton>("单选框3_4")->isEnabled());
        QCOMPARE(C<QLineEdit>("编辑框8")->text(), QStringLiteral("城东实验小学（本部）"));
        QCOMPARE(C<QComboBox>("组合框1")->currentText(), QStringLiteral("城东少年宫"));
    }

    // Renaming the unit renames the 单位 column of the shown athletes at once.
    void updateRenamesShownUnit()
    {
        enterAs(QStringLiteral("u1"));
        selectCategory(QStringLiteral("HM"));
        // The headings row plus two athletes.
        QCOMPARE(C<QTableWidget>("高级表格1")->rowCount(), 3);
        C<QLineEdit>("编辑框8")->setText(QStringLiteral("第四中学分校"));
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("修改成功")});
        // Column 4 is 单位. Both athlete rows show the new name without a reload, and UnitName
        // follows the save.
        QCOMPARE(C<QTableWidget>("高级表格1")->item(1, 4)->text(), QStringLiteral("第四中学分校"));
        QCOMPARE(C<QTableWidget>("高级表格1")->item(2, 4)->text(), QStringLiteral("第四中学分校"));
        QCOMPARE(page->UnitName(), QStringLiteral("第四中学分校"));
    }

    // Counts typed in words or with their unit are refused by name instead of
    // failing the statement silently; nothing is written.
    void countsMustBeWholeNumbers_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString lodging = QStringLiteral("住宿的人数和天数只能填写整数！");
        // These rows cover lodging boxes and the expected count, both on a new record and on r1's
        // update. The message names the kind of box refused.
        QTest::newRow("new record, lodging in words") << "n1" << "编辑框63" << "两" << lodging;
        QTest::newRow("new record, lodging with its unit") << "n2" << "编辑框75" << "2人" << lodging;
        QTest::newRow("update, lodging in words") << "r1" << "编辑框58" << "两" << lodging;
        QTest::newRow("update, expected count in words") << "r1" << "预计参赛人数_编辑框" << "十二"
                                                         << "预计参赛人数只能填写整数！";
        // Typed text the columns cannot take names its box, on both roads.
        const QString control = QStringLiteral("中有换行或其他不能保存的控制字符，请删除后再保存。");
        // A NUL inside the text cannot be stored, so the message quotes the label of the box that
        // holds it.
        QTest::newRow("update, count 7, NUL, 1") << "r1" << "预计参赛人数_编辑框"
                                                 << QStringLiteral("7") + QChar(0) + QStringLiteral("1")
                                                 << "“预计参赛人数”" + control;
        QTest::newRow("new record, NUL in the unit") << "n1" << "编辑框8" << QStringLiteral("某") + QChar(0)
                                                     << "“参赛单位”" + control;
        // Limits are counted in characters. 10,000 digits exceed the telephone's 50, and 21 digits
        // exceed the postcode's 20 by one.
        QTest::newRow("update, telephone of 10,000 characters")
            << "r1" << "编辑框14" << QString(10000, QLatin1Char('1'))
            << "“联系电话”最多只能填写50个字符，请删减后再保存。";
        QTest::newRow("new record, postcode of 21 characters") << "n2" << "编辑框12" << QString(21, QLatin1Char('3'))
                                                               << "“邮政编码”最多只能填写20个字符，请删减后再保存。";
        // The expected text is whatever DbNotGbkMessage builds for the coach-telephone label, so
        // this row follows that function's wording.
        QTest::newRow("update, euro in the coach's telephone") << "r1" << "编辑框22" << "138€"
                                                               << DbNotGbkMessage("教练电话");
    }
    void countsMustBeWholeNumbers()
    {
        QFETCH(QString, account);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        enterAs(account);
        selectCategory(QStringLiteral("HM"));
        // The account's whole row is read before and after, joined by ;, so a change to any column
        // shows. For an account with no record both reads are empty.
        const QString before = TestDb::Rows("select * from wlh_bmxxb where yhm='" + account + "'").join(';');
        fillForm(QStringLiteral("某中学"));
        page->findChild<QLineEdit*>(box)->setText(value);
        // A new record also needs a group. The test clicks it so that the refusal comes from the
        // tested box and not from the missing group.
        if (page->RecordState() == 1)
            C<QRadioButton>("单选框3_4")->click();
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows("select * from wlh_bmxxb where yhm='" + account + "'").join(';'), before);
    }

    // The record was deleted elsewhere after the page loaded it.
    void updateOfVanishedRecord()
    {
        // The record is inserted before entering so that the page loads it, then deleted after the
        // category is loaded. The save must then report that the record is gone.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, dddw) VALUES ('v1', '第六中学', 'HM', 4, '城东少年宫');")));
        enterAs(QStringLiteral("v1"));
        selectCategory(QStringLiteral("HM"));
        fillForm(QStringLiteral("第六中学"));
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_bmxxb WHERE yhm='v1';")));
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！")});
    }

    // ------------------------------------------------------------ delete record

    void deleteTeamRecord()
    {
        // r1 has athletes, so deleting its record is refused and the page stays in state 2. d1's
        // delete then succeeds.
        enterAs(QStringLiteral("r1"));
        selectCategory(QStringLiteral("HM"));
        ScopedResponder r;
        page->DeleteTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral(
            "当前航空模型报名中，存在学生报名，请删除学生报名后，再删除报名信息表。")});
        QCOMPARE(records(QStringLiteral("r1")), QStringLiteral("1"));
        QCOMPARE(page->RecordState(), 2);

        enterAs(QStringLiteral("d1"));
        selectCategory(QStringLiteral("HM"));
        r->clear();
        page->DeleteTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("删除报名信息表成功！")});
        QCOMPARE(records(QStringLiteral("d1")), QStringLiteral("0"));
        // After the delete, the page returns to the not-registered state: 报名, both athlete buttons
        // disabled, an empty unit box and no designated unit chosen.
        QCOMPARE(page->RecordState(), 1);
        QCOMPARE(C<QPushButton>("按钮8")->text(), QStringLiteral("报名"));
        QVERIFY(!C<QPushButton>("按钮10")->isEnabled());
        QVERIFY(!C<QPushButton>("按钮11")->isEnabled());
        QCOMPARE(C<QLineEdit>("编辑框8")->text(), QString());
        QCOMPARE(C<QComboBox>("组合框1")->currentIndex(), -1);
    }

    // ------------------------------------------------------------ athlete list

    // Counts, marks and deletions of a team with three athletes and four entries.
    void recountAfterDeletes()
    {
        enterAs(QStringLiteral("r1"));
        selectCategory(QStringLiteral("HM"));
        // 编辑框52 reads athletes and entries: three athletes holding four entries, shown under the
        // headings row.
        QCOMPARE(C<QLineEdit>("编辑框52")->text(), QStringLiteral("3人（共4项）"));
        QTableWidget* g = C<QTableWidget>("高级表格1");
        QCOMPARE(g->rowCount(), 4);
        // On row 1, A02 is marked with remark 1号机 and 同组 甲, A03 is marked, and A04 and its 同组 are
        // empty. This follows the heading order checked in insertThenUpdate.
        QCOMPARE(rowTexts(g, 1), (QStringList{"1", "R0001", "刘一", "男", "第一中学", "高中",
                                              "√", "1号机", "甲", "√", "", ""}));
        // 张三's only entry (A01) is not open to 高中: no mark anywhere.
        QCOMPARE(rowTexts(g, 3), (QStringList{"3", "R0003", "张三", "男", "第一中学", "高中",
                                              "", "", "", "", "", ""}));

        ScopedResponder r;
        // With no row chosen, the delete asks for a selection and changes nothing.
        page->RegistrationDeleteAthlete();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("请选择要删除的运动员信息！")});

        r->clear();
        // R0001 holds two of the four entries. Deleting it leaves 2 athletes and 2 entries, both
        // in the box and in csrs/user6, and R0002 moves up to row 1.
        chooseRow(1);
        page->RegistrationDeleteAthlete();
        QCOMPARE(r->calls.first().text, QStringLiteral("是否删除航空模型中，身份证号为：R0001的所有项目报名吗？"));
        QCOMPARE(r->messages(), QStringList{QStringLiteral("删除成功！")});
        QCOMPARE(C<QLineEdit>("编辑框52")->text(), QStringLiteral("2人（共2项）"));
        QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='r1'"), QStringLiteral("2/2"));
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(g->item(1, 1)->text(), QStringLiteral("R0002"));

        r->clear();
        // Cancelling the delete-all keeps both remaining entries. The next call, with no answers
        // queued, deletes them; the counts drop to 0/0 and only the headings row is left.
        r->confirmAnswers = {false};
        page->RegistrationDeleteAllAthletes();
        QCOMPARE(r->calls.first().text, QStringLiteral("是否删除航空模型的所有学生报名吗？"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='r1'"), QStringLiteral("2"));

        r->clear();
        page->RegistrationDeleteAllAthletes();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("删除成功！")});
        QCOMPARE(C<QLineEdit>("编辑框52")->text(), QStringLiteral("0人（共0项）"));
        QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='r1'"), QStringLiteral("0/0"));
        QCOMPARE(g->rowCount(), 1);
    }

    // The link breaks once the server has run a write of the page (the
    // commit, or the change that commits by itself) and before its answer
    // comes back: the write is stored, and the one box says it cannot be
    // confirmed, neither the page's failure text nor its success. The page
    // reads the server again afterwards on a new link.
    void writeWhoseAnswerIsLost_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("cutAt");
        // What the account holds afterwards: records, unit, entries, counted athletes.
        QTest::addColumn<QString>("stored");
        // action picks the page call run while the cut is armed: 0 insert, 1 update, 2 record
        // delete, 3 one athlete, 4 all athletes. cutAt is the statement text after which the link
        // breaks. stored is records|unit|entries|csrs read afterwards.
        QTest::newRow("new team record") << "lf1" << 0 << "insert into wlh_bmxxb" << "1|某中学|0|0";
        QTest::newRow("team record changed") << "lf2" << 1 << "update wlh_bmxxb" << "1|某中学|0|0";
        // With the record gone, xx and csrs read as NULL, and coalesce turns each into an empty
        // field, giving 0||0|.
        QTest::newRow("team record deleted") << "lf3" << 2 << "commit" << "0||0|";
        // lf4 starts with two entries and csrs 2. Deleting the athlete on row 1 leaves 1 and 1,
        // and deleting all leaves 0 and 0, while the record and its unit stay.
        QTest::newRow("athlete deleted") << "lf4" << 3 << "commit" << "1|第七中学|1|1";
        QTest::newRow("all athletes deleted") << "lf4" << 4 << "commit" << "1|第七中学|0|0";
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(QString, account);
        QFETCH(int, action);
        QFETCH(QString, cutAt);
        QFETCH(QString, stored);
        // Every lf account is rebuilt before each row, so each row starts from the same data
        // whatever the previous row stored.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_bmxxb WHERE yhm LIKE 'lf%';DELETE FROM wlh_xsbm WHERE yhm LIKE 'lf%';"
            "INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6, dddw) VALUES "
            " ('lf2', '第七中学', 'HM', 4, 0, 0, '城东少年宫'), ('lf3', '第七中学', 'HM', 4, 0, 0, '城东少年宫'),"
            " ('lf4', '第七中学', 'HM', 4, 2, 2, '城东少年宫');"
            "INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, tzbz, user3) VALUES "
            " ('lf4', '甲', '男', 'L0001', 4, 'HM', 'A02', '', '', 1), ('lf4', '乙', '男', 'L0002', 4, 'HM', 'A02', '', '', 2);")));
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        enterAs(account);
        selectCategory(QStringLiteral("HM"));
        // Actions 0 and 1 save the form, so they fill it. 0 is a new record and also needs the
        // group, and 3 needs a chosen athlete row.
        if (action <= 1)
            fillForm(QStringLiteral("某中学"));
        if (action == 0)
            C<QRadioButton>("单选框3_4")->click();
        if (action == 3)
            chooseRow(1);
        ScopedResponder r;
        QVERIFY(cutter.CutDuring(
            [&] {
                switch (action) {
                case 0:
                case 1: page->SaveTeamRecord(); break;
                case 2: page->DeleteTeamRecord(); break;
                case 3: page->RegistrationDeleteAthlete(); break;
                case 4: page->RegistrationDeleteAllAthletes(); break;
                }
            },
            cutAt));
        // Exactly one box is shown, the lost-answer message, and neither the success text nor the
        // page's own failure text.
        QCOMPARE(r->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        const QString where = " from wlh_bmxxb where yhm='" + account + "'";
        // Read through Session::DbConnection, so this check also needs the session's connection to
        // answer after the break.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                  "select concat((select count(*)" + where + "),'|',coalesce((select xx" + where
                                      + "),''),'|',(select count(*) from wlh_xsbm where yhm='" + account
                                      + "'),'|',coalesce((select csrs" + where + "),''))"),
                 stored);
        // The page is read again on a new link and shows what is stored.
        selectCategory(QStringLiteral("JM"));
        selectCategory(QStringLiteral("HM"));
        // A stored record must come back as state 2 and a deleted one as state 1, so the page
        // shows what the server holds after the break.
        QCOMPARE(page->RecordState(), stored.startsWith('1') ? 2 : 1);
    }

    void paging_data()
    {
        QTest::addColumn<int>("athletes");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rowsOnLast");
        // Pages hold twenty athletes. 41 athletes give 3 pages with 41 - 2 x 20 = 1 row on the
        // last, and no athletes give 0 pages.
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("one full page") << 20 << 1 << 20;
        QTest::newRow("one more") << 21 << 2 << 1;
        QTest::newRow("two full pages") << 40 << 2 << 20;
        QTest::newRow("two and one") << 41 << 3 << 1;
    }
    void paging()
    {
        QFETCH(int, athletes);
        QFETCH(int, pages);
        QFETCH(int, rowsOnLast);
        enterAs(QStringLiteral("p%1").arg(athletes));
        selectCategory(QStringLiteral("HM"));
        QTableWidget* g = C<QTableWidget>("高级表格1");
        // The page box starts at 1 even for the team without athletes, whose page count is 0.
        QCOMPARE(C<QLineEdit>("页数_编辑框23")->text(), QStringLiteral("1"));
        QCOMPARE(C<QLineEdit>("总页数_编辑框24")->text(), QString::number(pages));
        // rowCount includes the headings row, hence the minus one.
        QCOMPARE(g->rowCount() - 1, qMin(athletes, 20));

        // Typing a page beyond the last one and Enter change nothing.
        C<QLineEdit>("页数_编辑框23")->setText(QString::number(pages + 1));
        // A number past the last page is ignored on Enter, and the list stays on page 1.
        QTest::keyClick(C<QLineEdit>("页数_编辑框23"), Qt::Key_Return);
        QCOMPARE(page->Athletes().PageNumber(), 1);

        // Turning forward pages + 2 times goes past the end. The list must stop on the last page,
        // which is page 1 when there are no pages.
        for (int i = 0; i < pages + 2; ++i)
            page->RegistrationNextPage();
        const int last = qMax(pages, 1);
        QCOMPARE(page->Athletes().PageNumber(), last);
        // The page box is compared only when there is more than one page; with one page or none it
        // is left unchecked.
        if (pages > 1)
            QCOMPARE(C<QLineEdit>("页数_编辑框23")->text(), QString::number(last));
        QCOMPARE(g->rowCount() - 1, rowsOnLast);
        if (rowsOnLast > 0) {
            // The first number on the last page for 41 athletes is (3 - 1) x 20 + 1 = 41. The last
            // row's number equals the athlete count, and column 6 holds each athlete's A02 mark.
            const int first = (last - 1) * 20 + 1;
            QCOMPARE(g->item(1, 0)->text(), QString::number(first));
            QCOMPARE(g->item(1, 2)->text(), QStringLiteral("学生%1").arg(first));
            QCOMPARE(g->item(rowsOnLast, 0)->text(), QString::number(athletes));
            QCOMPARE(g->item(1, 6)->text(), QStringLiteral("√"));
        }
        // Turning back the same number of times must stop at page 1.
        for (int i = 0; i < pages + 2; ++i)
            page->RegistrationPreviousPage();
        QCOMPARE(page->Athletes().PageNumber(), 1);
        // Typing 2 and Enter jumps straight to the second page, whose first row is athlete 21.
        if (pages >= 2) {
            C<QLineEdit>("页数_编辑框23")->setText(QStringLiteral("2"));
            QTest::keyClick(C<QLineEdit>("页数_编辑框23"), Qt::Key_Return);
            QCOMPARE(page->Athletes().PageNumber(), 2);
            QCOMPARE(g->item(1, 0)->text(), QStringLiteral("21"));
        }
    }

    void deleteRefusedWhileScoresExist()
    {
        enterAs(QStringLiteral("s1"));
        // s1 has two athletes, and the one on row 1 has a score. Both the single and the full
        // delete must be refused and keep both entries.
        selectCategory(QStringLiteral("HM"));
        ScopedResponder r;
        chooseRow(1);   // 孙四, who has a score
        page->RegistrationDeleteAthlete();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!")});
        r->clear();
        page->RegistrationDeleteAllAthletes();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("此单位报名信息中已存在成绩数据,不得删除!")});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='s1'"), QStringLiteral("2"));

        // When the scores cannot be looked at, nothing is deleted either.
        QVERIFY(TestDb::RunScript(QStringLiteral("RENAME TABLE wlh_cjb TO wlh_cjb_away;")));
        r->clear();
        // Row 2 is chosen here and stays chosen for the successful delete at the end of the test.
        chooseRow(2);
        page->RegistrationDeleteAthlete();
        page->RegistrationDeleteAllAthletes();
        QVERIFY(TestDb::RunScript(QStringLiteral("RENAME TABLE wlh_cjb_away TO wlh_cjb;")));
        // Whatever the page shows while the scores cannot be read, no success message may appear
        // and both entries must remain.
        QVERIFY(!r->messages().contains(QStringLiteral("删除成功！")));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='s1'"), QStringLiteral("2"));

        // 李五 has no score and goes.
        r->clear();
        page->RegistrationDeleteAthlete();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("删除成功！")});
        // Only S0001 remains, counted as one athlete holding one entry.
        QCOMPARE(TestDb::Rows("select sfzh from wlh_xsbm where yhm='s1'"), QStringList{"S0001"});
        QCOMPARE(C<QLineEdit>("编辑框52")->text(), QStringLiteral("1人（共1项）"));
    }

    // What 添加, 修改 and the double click hand to the entry dialog.
    // Choosing a category lists its events and shows the group set its
    // events need (ages once a group mask reaches 32) and, for members-only
    // categories, the member button.
    void choosingACategoryShowsItsEventsAndGroups_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("ageGroups");
        QTest::addColumn<bool>("memberButton");
        QTest::newRow("school groups") << "HM"
            << QStringList{"A01 弹射滑翔机", "A02 橡筋动力飞机", "A03 手掷飞机", "A04 电动纸飞机", "A05 仿真滑翔机"}
            << false << false;
        QTest::newRow("members only") << "CM" << QStringList{"C01 四驱车"} << false << true;
        QTest::newRow("age groups") << "JM" << QStringList{"J01 帆船", "J02 遥控船", "J03 无效组别"} << true << false;
        // KB is inserted by the test with no events and hyz 'Y'. Like CM, it lists nothing but
        // shows the member button.
        QTest::newRow("no events yet") << "KB" << QStringList{} << false << true;
    }
    void choosingACategoryShowsItsEventsAndGroups()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, events);
        QFETCH(bool, ageGroups);
        QFETCH(bool, memberButton);
        // KB is removed right after it is chosen, so the checks that follow see only what the page
        // had already loaded.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz) VALUES "
            "('KB', '空白类别', 'Y', '2026-01-01', '2026-12-31', 3, 'Y');")));
        enterAs(QStringLiteral("c1"));
        // Age groups first, so that the school set must come back for a school category.
        selectCategory(QStringLiteral("JM"));
        selectCategory(category);
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_mxlb WHERE lbdm='KB';")));
        QStringList listed;
        auto* list = C<QTreeWidget>("模型类别_超级列表框3");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
        QCOMPARE(listed, events);
        // The age set and the school set show alternately: one set is hidden whenever the other
        // shows.
        QCOMPARE(C<QRadioButton>("单选框19_1")->isHidden(), !ageGroups);
        QCOMPARE(C<QRadioButton>("单选框1_1")->isHidden(), ageGroups);
        QCOMPARE(C<QPushButton>("会员信息_超级按钮1")->isHidden(), !memberButton);
    }

    void entryDialogContext()
    {
        enterAs(QStringLiteral("c1"));
        selectCategory(QStringLiteral("HM"));
        ScopedResponder r;
        page->RegistrationAddAthlete();
        QCOMPARE(opened.size(), 1);
        const EntryDialogContext& add = opened.first();
        // Mode 1 is 添加 and carries no athlete number. 修改 and the double click use mode 2 with the
        // chosen grid row and its number.
        QCOMPARE(add.EntryDialogMode, 1);
        QCOMPARE(add.SelectedCategoryCode, QStringLiteral("HM"));
        QCOMPARE(add.SelectedCategoryName, QStringLiteral("航空模型"));
        QCOMPARE(add.TeamGroupCode, 4);
        QCOMPARE(add.CurrentUnitName, QStringLiteral("第三中学"));
        QCOMPARE(add.CategoryMembersOnly, QStringLiteral("N"));
        QCOMPARE(add.CategoryMaxEvents, 3);
        QCOMPARE(add.EntryAccount, QStringLiteral("c1"));
        QVERIFY(add.AthleteNumber.isEmpty());
        // Columns pair with the flags. A02 at 6 has a remark (7) and a 同组 (8); A03 at 9 has
        // neither; A04 at 10 has a 同组 at 11. That makes the twelve grid columns.
        QCOMPARE(add.Maps.EventCodes, (QStringList{"A02", "A03", "A04"}));
        QCOMPARE(add.Maps.EventColumns, (QList<int>{6, 9, 10}));
        QCOMPARE(add.Maps.RemarkFlags, (QStringList{"Y", "N", "N"}));
        QCOMPARE(add.Maps.SameGroupFlags, (QStringList{"Y", "N", "Y"}));

        // No row is chosen yet, so 修改 asks for one and opens nothing.
        page->RegistrationModifyAthlete();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("请选择需要修改的运动员！")});
        chooseRow(2);
        page->RegistrationModifyAthlete();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last().EntryDialogMode, 2);
        QCOMPARE(opened.last().GridRow, 2);
        QCOMPARE(C<QTableWidget>("高级表格1")->item(opened.last().GridRow, 1)->text(), QStringLiteral("C0002"));
        QCOMPARE(opened.last().AthleteNumber, QStringLiteral("C0002"));
        // The grid shows 吴七's same-group value under A04's 同组 column.
        QCOMPARE(C<QTableWidget>("高级表格1")->item(2, 11)->text(), QStringLiteral("丙"));

        chooseRow(1);
        page->RegistrationGridDoubleClick();
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.last().GridRow, 1);
        QCOMPARE(opened.last().AthleteNumber, QStringLiteral("C0001"));
        chooseRow(0);   // the headings row holds no athlete
        page->RegistrationGridDoubleClick();
        // The count stays at 3: no context is handed over for the headings row.
        QCOMPARE(opened.size(), 3);

        // The limit refuses a team at it and a team beyond it (an import
        // may have gone beyond); one below it opens the dialog.
        r->clear();
        // c1 lists two athletes in the grid. A limit of 2 or 1 refuses, and 3 opens the dialog.
        // The limit goes back to 100 afterwards because later code in this test run reads the
        // global.
        Session::MaxEntriesPerCategory = 2;
        page->RegistrationAddAthlete();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("单个类别最多报名人数为2,不能再继续报名。")});
        QCOMPARE(opened.size(), 3);
        r->clear();
        Session::MaxEntriesPerCategory = 1;
        page->RegistrationAddAthlete();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("单个类别最多报名人数为1,不能再继续报名。")});
        QCOMPARE(opened.size(), 3);
        r->clear();
        Session::MaxEntriesPerCategory = 3;
        page->RegistrationAddAthlete();
        QCOMPARE(r->messages(), QStringList{});
        QCOMPARE(opened.size(), 4);
        Session::MaxEntriesPerCategory = 100;
    }

    // Each control of the athlete list reaches its handler: the paging
    // buttons turn the page, 添加, 修改 and the double click open the entry
    // dialog in their modes, and the two deletes ask first (Cancel here).
    void athleteListControlsReachTheirHandlers()
    {
        // p41 has three pages, so both 下页 and 上页 have a page to turn to.
        enterAs(QStringLiteral("p41"));
        selectCategory(QStringLiteral("HM"));
        QTableWidget* g = C<QTableWidget>("高级表格1");
        C<QPushButton>("下页_按钮17")->click();
        QCOMPARE(C<QLineEdit>("页数_编辑框23")->text(), QStringLiteral("2"));
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("21"));
        C<QPushButton>("上页_按钮7")->click();
        QCOMPARE(C<QLineEdit>("页数_编辑框23")->text(), QStringLiteral("1"));
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("1"));

        ScopedResponder r;
        // Two false answers cancel both delete prompts below, so all 41 athletes stay.
        r->confirmAnswers = {false, false};
        C<QPushButton>("按钮11")->click();
        chooseRow(2);
        C<QPushButton>("按钮13")->click();
        chooseRow(3);
        // The double click is sent as the grid's cellDoubleClicked signal, which must reach the
        // same handler as a real double click.
        emit g->cellDoubleClicked(3, 1);
        QCOMPARE(opened.size(), 3);
        QCOMPARE((QList<int>{opened[0].EntryDialogMode, opened[1].EntryDialogMode, opened[2].EntryDialogMode}),
                 (QList<int>{1, 2, 2}));
        QCOMPARE(opened[1].AthleteNumber, QStringLiteral("Pp41-002"));
        QCOMPARE(opened[2].AthleteNumber, QStringLiteral("Pp41-003"));

        C<QPushButton>("按钮12")->click();
        C<QPushButton>("按钮14")->click();
        QStringList asked;
        for (const Dialogs::Call& call : r->calls)
            asked << call.text;
        // Only the prompt texts are collected. The single delete names the athlete on row 3, which
        // is still chosen after the double click.
        QCOMPARE(asked, (QStringList{"是否删除航空模型中，身份证号为：Pp41-003的所有项目报名吗？",
                                     "是否删除航空模型的所有学生报名吗？"}));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='p41'"), QStringLiteral("41"));
    }

    // ------------------------------------------------------------ typed text

    // ------------------------------------------------------------ round trips

    // Choosing a category waits for the server once, whatever the team
    // holds: the page may be far from the server. A team not yet
    // registered gets its group buttons from the same read; a category
    // without events shows its registered athletes under the fixed columns.
    void categoryChoiceIsOneRoundTrip_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<int>("columns");
        // columns is 12 for HM's events, 6 fixed columns for KB without events, and 0 for the JM
        // team that is not registered.
        QTest::newRow("registered, 41 athletes") << "p41" << "HM" << 2
            << QStringList{"1", "Pp41-001", "学生1", "男", "分页中学41", "高中", "√", "备1", ""} << 12;
        QTest::newRow("registered, no athletes") << "p0" << "HM" << 2 << QStringList{} << 12;
        QTest::newRow("not registered") << "f2" << "JM" << 1 << QStringList{} << 0;
        QTest::newRow("category without events") << "k1" << "KB" << 2
            << QStringList{"1", "K0001", "孤雁", "女", "空白中学", "高中"} << 6;
    }
    void categoryChoiceIsOneRoundTrip()
    {
        QFETCH(QString, account);
        QFETCH(QString, category);
        QFETCH(int, state);
        QFETCH(QStringList, firstRow);
        QFETCH(int, columns);
        // A team whose one athlete holds an entry of an event the category no longer has.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_mxlb (lbdm, lbmc, sfqy, qsrq, jsrq, zdxzxm, hyz) VALUES "
            "('KB', '空白类别', 'Y', '2026-01-01', '2026-12-31', 3, 'N');"
            "INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6, dddw) VALUES "
            "('k1', '空白中学', 'KB', 4, 1, 1, '城东少年宫');"
            "INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, user3) VALUES "
            "('k1', '孤雁', '女', 'K0001', 4, 'KB', 'X01', 1);")));
        enterAs(account);
        // The count is taken after enterAs and before any check, so only the category choice is
        // measured.
        const auto trips = DbRoundTripCount();
        selectCategory(category);
        const auto used = DbRoundTripCount() - trips;
        // The KB rows are removed before the checks, which therefore see only what the single
        // round trip brought back.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_mxlb WHERE lbdm='KB';"
                                                 "DELETE FROM wlh_bmxxb WHERE mxlb='KB';"
                                                 "DELETE FROM wlh_xsbm WHERE lbdm='KB';")));
        QCOMPARE(used, 1u);
        QCOMPARE(page->RecordState(), state);
        QTableWidget* grid = C<QTableWidget>("高级表格1");
        QCOMPARE(grid->columnCount(), columns);
        if (firstRow.isEmpty()) {
            QVERIFY(grid->rowCount() <= 1);
        } else {
            QVERIFY(grid->rowCount() >= 2);
            QCOMPARE(rowTexts(grid, 1).mid(0, firstRow.size()), firstRow);
        }
        if (state == 1)   // JM offers 公开 to a team not yet registered
            QVERIFY(C<QRadioButton>("单选框19_2")->isEnabled());
    }

    // Another page of athletes waits for the server once too.
    void pageTurnIsOneRoundTrip()
    {
        enterAs(QStringLiteral("p41"));
        selectCategory(QStringLiteral("HM"));
        const auto trips = DbRoundTripCount();
        // Turning from page 1 of p41 takes one round trip. Page 2 starts at athlete 21 and holds
        // 20 athletes under the headings row.
        page->RegistrationNextPage();
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QTableWidget* grid = C<QTableWidget>("高级表格1");
        QCOMPARE(rowTexts(grid, 1).mid(0, 8),
                 (QStringList{"21", "Pp41-021", "学生21", "男", "分页中学41", "高中", "√", "备21"}));
        QCOMPARE(grid->rowCount(), 21);
    }

    // Athletes sharing one sequence number (as rows written by hand or by an
    // old import may) are each listed once over the pages, with their entries.
    void pagesOfAthletesSharingANumber()
    {
        // All 25 athletes share user3 = 7. Their numbers are T followed by (i x 7) mod 25 in two
        // digits. Since 7 and 25 share no factor, all 25 are distinct, from T07 for i = 1 to T00
        // for i = 25.
        QString sql = QStringLiteral("INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6, dddw) VALUES "
                                     "('t25', '同号中学', 'HM', 4, 25, 25, '城东少年宫');");
        for (int i = 1; i <= 25; ++i)
            sql += QStringLiteral("INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, user3) VALUES "
                                  "('t25', '同号%1', '男', 'T%2', 4, 'HM', 'A02', '备%1', 7);")
                       .arg(i)
                       .arg((i * 7) % 25, 2, 10, QLatin1Char('0'));
        QVERIFY(TestDb::RunScript(sql));
        enterAs(QStringLiteral("t25"));
        selectCategory(QStringLiteral("HM"));
        QTableWidget* grid = C<QTableWidget>("高级表格1");
        QStringList listed;
        // Two pages of twenty cover the 25 athletes; the second page is reached with one page
        // turn.
        for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
            if (pageNumber == 2)
                page->RegistrationNextPage();
            for (int row = 1; row < grid->rowCount(); ++row) {
                listed << grid->item(row, 1)->text();
                QCOMPARE(grid->item(row, 6)->text(), QStringLiteral("√"));
                // Names are 同号<i> and remarks 备<i>, so mid(2) of the name yields i. Each row's
                // remark must therefore belong to the athlete on that same row.
                QCOMPARE(grid->item(row, 7)->text(), QStringLiteral("备") + grid->item(row, 2)->text().mid(2));
            }
        }
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_bmxxb WHERE yhm='t25';"
                                                 "DELETE FROM wlh_xsbm WHERE yhm='t25';")));
        // 25 numbers over two pages with no duplicates means no athlete was shown twice and none
        // was skipped.
        QCOMPARE(listed.size(), 25);
        listed.removeDuplicates();
        QCOMPARE(listed.size(), 25);
    }

    // The reads of a choice travel together: when the athletes cannot be
    // read, what was read before them still shows (the team's form, its
    // designated unit, the events and the grid's headings) and the grid
    // holds no athlete.
    void athletesThatCannotBeRead()
    {
        enterAs(QStringLiteral("c1"));
        // Renaming the athletes' table makes only the athletes' read fail. The inner responder
        // takes whatever box that causes and ends before the checks.
        QVERIFY(TestDb::RunScript(QStringLiteral("RENAME TABLE wlh_xsbm TO wlh_xsbm_away;")));
        {
            ScopedResponder r;
            selectCategory(QStringLiteral("HM"));
        }
        QVERIFY(TestDb::RunScript(QStringLiteral("RENAME TABLE wlh_xsbm_away TO wlh_xsbm;")));
        QCOMPARE(page->RecordState(), 2);
        QCOMPARE(C<QLineEdit>("编辑框8")->text(), QStringLiteral("第三中学"));
        QCOMPARE(C<QComboBox>("组合框1")->currentText(), QStringLiteral("城东少年宫"));
        // HM's five events are listed, and the headings row names A02 at column 6 even though no
        // athlete row follows.
        QCOMPARE(C<QTreeWidget>("模型类别_超级列表框3")->topLevelItemCount(), 5);
        QTableWidget* grid = C<QTableWidget>("高级表格1");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 6)->text(), QStringLiteral("A02"));

        // Chosen again once the athletes can be read, the grid lists them.
        selectCategory(QStringLiteral("JM"));
        selectCategory(QStringLiteral("HM"));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("C0001"));
    }

    // ------------------------------------------------------------ server gone

    // The server goes away before another category is chosen: the page shows
    // no category (nothing to add, change or delete, an empty grid), 添加
    // opens no entry dialog and 确定 writes nothing over either category.
    void categoryThatCannotBeRead()
    {
        // The link is opened before the page is built and stopped after HM has loaded, so the JM
        // choice is the read that fails.
        StoppableLink link;
        QVERIFY(link.Open());
        enterAs(QStringLiteral("p20"));
        selectCategory(QStringLiteral("HM"));
        QTableWidget* grid = C<QTableWidget>("高级表格1");
        QVERIFY(C<QPushButton>("按钮11")->isEnabled());
        QVERIFY(grid->rowCount() > 20);
        // A snapshot of p20's record read through TestDb, compared after the calls below.
        const QString before = TestDb::Rows(QStringLiteral("select * from wlh_bmxxb where yhm='p20'")).join(';');

        link.Stop();
        ScopedResponder r;
        selectCategory(QStringLiteral("JM"));
        for (const char* button : {"按钮11", "按钮12", "按钮13", "按钮14", "按钮8", "按钮10", "参赛学校_按钮23"})
            QVERIFY2(!C<QPushButton>(button)->isEnabled(), button);
        QVERIFY(grid->rowCount() <= 1);
        QCOMPARE(C<QTreeWidget>("模型类别_超级列表框3")->topLevelItemCount(), 0);
        // Both slots are called directly, past the disabled buttons. Neither may open the dialog
        // or write.
        page->RegistrationAddAthlete();
        page->SaveTeamRecord();
        QVERIFY(opened.isEmpty());
        QVERIFY(!r->messages().contains(QStringLiteral("修改成功")));
        QVERIFY(r->messages().contains(QStringLiteral("当前模型类别的信息未能读出，请重新选择模型类别！")));
        QCOMPARE(TestDb::Rows(QStringLiteral("select * from wlh_bmxxb where yhm='p20'")).join(';'), before);
    }

    // ------------------------------------------------------------ print and announcement

    // The registration form of the page shown: title, form block, the grid
    // page and, on the last page, the stamp line with the group's events.
    void printedRegistrationForm()
    {
        // The directory is removed when the test ends, and the environment variable is unset at
        // the end so later prints are not redirected.
        QTemporaryDir dir;
        // This variable makes the print write a PDF into the temporary directory, whose file
        // LastPrintPath then returns.
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_bmxxb (yhm, xx, xxdz, yb, lxdh, mxlb, zb, yjcsrs, csrs, user6, dddw, ldxm, lddh, jlxm, jldh) "
            "VALUES ('pr1', '第一中学', '中山路9号', '310000', '0571-1', 'HM', 4, 3, 3, 4, '城东少年宫', '李领队', '139', "
            "'王教练', '138');"
            "INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, xmpl, tzbz, user3) VALUES "
            "('pr1', '刘一', '男', 'PR01', 4, 'HM', 'A02', '1号机', '甲', 1),"
            "('pr1', '刘一', '男', 'PR01', 4, 'HM', 'A03', '', '', 1),"
            "('pr1', '陈二', '女', 'PR02', 4, 'HM', 'A02', '2号机', '乙', 2),"
            "('pr1', '张三', '男', 'PR03', 4, 'HM', 'A03', '', '', 3);")));
        enterAs(QStringLiteral("pr1"));
        ScopedResponder r;
        page->PrintRegistrationForm();
        // Printing before any category is chosen is refused with a message.
        QCOMPARE(r->messages(), QStringList{QStringLiteral("请选择模型类别！")});
        r->clear();
        selectCategory(QStringLiteral("HM"));
        C<QPushButton>("参赛学校_按钮23")->click();
        // Printing with HM loaded must show no box at all.
        QVERIFY(r->calls.isEmpty());
        const PrintTable& t = page->PrintedTable();
        // Headings and three athletes, the notes row; A02 备注 同组, A03, A04 同组.
        QCOMPARE(t.RowCount(), 4 + 9);
        QCOMPARE(t.ColumnCount(), 12);
        QCOMPARE(t.ColumnWidth(7), 200);
        QCOMPARE(t.CellText(1, 1), QStringLiteral("航空模型——报名表"));
        QCOMPARE(t.CellText(3, 3), QStringLiteral("第一中学(盖章有效)"));
        QCOMPARE(t.CellText(5, 3), QStringLiteral("高中"));
        // The counts read 3人（共4项）: three athletes, one of whom, 刘一, holds two entries, matching
        // user6 = 4.
        QCOMPARE(t.CellText(5, 9), QStringLiteral("3       |实际参赛人数|3人（共4项）"));
        QCOMPARE(t.CellText(6, 1), QStringLiteral("领队姓名（电话）"));
        QCOMPARE(t.CellText(6, 3), QStringLiteral("李领队（139)"));
        const QString notes = t.CellText(13, 1);
        // The notes cell holds the notes label, 47 spaces and the stamp label, then one line per
        // event open to the group, each ending in CR LF.
        QVERIFY(notes.startsWith(QStringLiteral("项目说明：") + QString(47, QLatin1Char(' ')) + QStringLiteral("单位盖章处")));
        QVERIFY(notes.endsWith(QStringLiteral("A02：橡筋动力飞机\r\nA03：手掷飞机\r\nA04：电动纸飞机\r\n")));
        QCOMPARE(t.RowHeight(13), 200);

        const QString pdf = page->LastPrintPath();
        // The PDF must fit on one page, and its text must hold each piece listed below. A failure
        // prints the whole page text.
        QCOMPARE(PdfText::PageCount(pdf), 1);
        const QString text = PdfText::PageText(pdf);
        for (const QString& want : {QStringLiteral("航空模型——报名表"), QStringLiteral("第一中学(盖章有效)"),
                                    QStringLiteral("上级部门盖章处"), QStringLiteral("刘一"), QStringLiteral("PR03"),
                                    QStringLiteral("页 数：1 / 1"), QStringLiteral("项目说明："),
                                    QStringLiteral("实际参赛人数")})
            QVERIFY2(text.contains(want), qPrintable(want + QLatin1Char('\n') + text));
        qunsetenv("ORVANTA_PRINT_PDF");
    }

    // 公告 shows the announcement of the unit in 组合框1 at the click, not
    // the unit stored with the registration.
    void announcementOfTheUnitShown_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("stored unit") << "城东少年宫" << "城东少年宫--定点单位公告" << "城东的公告";
        QTest::newRow("another unit chosen") << "高新科技馆" << "高新科技馆--定点单位公告" << "高新的公告\n第二行";
        QTest::newRow("no unit chosen") << "" << "--定点单位公告" << "";
    }
    void announcementOfTheUnitShown()
    {
        QFETCH(QString, unit);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // \\n in the C++ literal reaches the server as \n inside quoted text, which it reads as a
        // newline, so the second unit's announcement has two lines.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "UPDATE wlh_mxjsdw SET jsgg='城东的公告' WHERE mxlb='HM' AND dddw='城东少年宫';"
            "UPDATE wlh_mxjsdw SET jsgg='高新的公告\\n第二行' WHERE mxlb='HM' AND dddw='高新科技馆';")));
        enterAs(QStringLiteral("r1"));
        selectCategory(QStringLiteral("HM"));
        // The empty string finds no unit here, so the index becomes -1 and the title has nothing
        // before its dashes.
        C<QComboBox>("组合框1")->setCurrentIndex(C<QComboBox>("组合框1")->findText(unit));
        QString shownTitle, heading, shown;
        bool banner = false;
        // The hook receives the dialog and copies out its title, heading, text and whether its
        // picture is 720 x 48.
        RegistrationPage::AnnouncementHook = [&](AnnouncementDialog* d) {
            shownTitle = d->windowTitle();
            heading = d->findChild<QLabel*>(QStringLiteral("透明标签1"))->text();
            shown = d->findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"))->toPlainText();
            const QPixmap picture = d->findChild<QLabel*>(QStringLiteral("图片框1"))->pixmap();
            banner = picture.width() == 720 && picture.height() == 48;
        };
        ScopedResponder r;
        C<QPushButton>("超级按钮3")->click();
        // Cleared right after the click, because the lambda holds references to this test's
        // locals.
        RegistrationPage::AnnouncementHook = nullptr;
        QVERIFY(r->calls.isEmpty());
        QCOMPARE(shownTitle, title);
        QCOMPARE(heading, title);
        QCOMPARE(shown, text);
        QVERIFY(banner);
    }

    void announcementNeedsACategory()
    {
        enterAs(QStringLiteral("r1"));
        bool opened = false;
        // Any dialog reaching the hook sets the flag. With no category chosen, none may.
        RegistrationPage::AnnouncementHook = [&](AnnouncementDialog*) { opened = true; };
        ScopedResponder r;
        page->OpenAnnouncement();
        RegistrationPage::AnnouncementHook = nullptr;
        QVERIFY(!opened);
        QCOMPARE(r->messages(), QStringList{QStringLiteral("请选择模型类别！")});
    }

    // 确定 with no category chosen names what is missing, whether the page
    // was just entered or a chosen category was deselected again.
    void saveWithoutCategory_data()
    {
        QTest::addColumn<bool>("chosenBefore");
        QTest::newRow("page just entered") << false;
        QTest::newRow("category deselected") << true;
    }
    void saveWithoutCategory()
    {
        QFETCH(bool, chosenBefore);
        enterAs(QStringLiteral("f1"));
        if (chosenBefore) {
            selectCategory(QStringLiteral("HM"));
            // Clearing the selection after HM was chosen must leave the page as if no category had
            // been chosen.
            C<QTreeWidget>("模型类别_超级列表框2")->clearSelection();
        }
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("请选择模型类别！")});
        QCOMPARE(records(QStringLiteral("f1")), QStringLiteral("0"));
    }

    // The coach-name hint is still shown once the click into the box has
    // been handled.
    void coachHintStaysAfterTheClick()
    {
        enterAs(QStringLiteral("f1"));
        // The page is shown and activated so the click gives the box real focus.
        // Widgets::HandlePostedEvents runs the events the click queued before the tip is looked
        // up.
        page->resize(1004, 617);
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QLineEdit* coach = C<QLineEdit>("编辑框20");
        QTest::mouseClick(coach, Qt::LeftButton);
        QVERIFY(Widgets::HandlePostedEvents());
        QVERIFY(coach->hasFocus());
        QLabel* tip = BalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("有多人名字时，请用顿号（、）格开"));
        QTest::keyClick(coach, Qt::Key_A);
        // Typing into the box closes the tip.
        QVERIFY(!BalloonTip::Current());
        page->hide();
    }

    void quotesAndBackslashes_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("leader");
        // Each row saves a new record, reloads it and saves it again as an update. The texts must
        // come back unchanged each time, with zb still 4.
        QTest::newRow("apostrophe") << "q1" << "O'Neil实验学校" << "D'Arcy";
        QTest::newRow("backslash") << "q2" << "C:\\学校\\二中" << "张\\三";
        QTest::newRow("quote ending the text") << "q3" << "学校'" << "李四\\";
        QTest::newRow("GBK second byte 0x5C") << "q4" << "乗圽学校" << "王'乗";
        // Text shaped like statement pieces must be stored exactly as typed, without changing zb
        // or any other row.
        QTest::newRow("statement text") << "q5" << "x',zb=64,xx='y" << "'); delete from wlh_bmxxb; --";
    }
    void quotesAndBackslashes()
    {
        QFETCH(QString, account);
        QFETCH(QString, unit);
        QFETCH(QString, leader);
        enterAs(account);
        selectCategory(QStringLiteral("HM"));
        fillForm(unit, leader);
        C<QRadioButton>("单选框3_4")->click();
        ScopedResponder r;
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("报名信息添加成功")});
        // Columns are joined by |, so the expected row is unit|leader|4.
        QCOMPARE(TestDb::Rows(QStringLiteral("select xx,ldxm,zb from wlh_bmxxb where yhm='%1'").arg(account)),
                 QStringList{unit + "|" + leader + "|4"});
        selectCategory(QStringLiteral("JM"));
        selectCategory(QStringLiteral("HM"));
        QCOMPARE(C<QLineEdit>("编辑框8")->text(), unit);
        QCOMPARE(C<QLineEdit>("编辑框16")->text(), leader);

        // Saved once more through the update, the texts stay as typed.
        r->clear();
        page->SaveTeamRecord();
        QCOMPARE(r->messages(), QStringList{QStringLiteral("修改成功")});
        QCOMPARE(TestDb::Rows(QStringLiteral("select xx,ldxm from wlh_bmxxb where yhm='%1'").arg(account)),
                 QStringList{unit + "|" + leader});
    }
};

// QTEST_MAIN builds the application object the page's widgets need before the tests run.
QTEST_MAIN(TestRegistration)
#include "test_registration.moc"

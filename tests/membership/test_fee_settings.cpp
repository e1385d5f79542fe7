// The inner page 会员收费设置: fee standards changed and deleted, competition
// fees saved per category or per event (always replacing the category's
// fees, in one go), and the list of competition fees.

#include "common/db/session.h"
#include "membership/competition_fee_dialog.h"
#include "membership/fee_settings_panel.h"
#include "membership/fee_standard_dialog.h"
#include "membership/members_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Seed run by init() before every test. It drops the trigger that an earlier data row of
// saveRefusalsKeepTheOldFees may have left, empties the four tables, and inserts two categories
// (C1 with events E1 to E4, C2 with R1), two fee standards, and one per-category fee of 30 for C2.
// Each test therefore starts from the same rows, whatever the previous one wrote.
const QString kData = QStringLiteral(
    "DROP TRIGGER IF EXISTS refuse_fee; DELETE FROM wlh_mxlb; DELETE FROM wlh_mxxm; DELETE FROM wlh_hysfbz; "
    "DELETE FROM wlh_hyxmsf;"
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq) VALUES ('C1','航空模型','Y','2026-01-01','2026-12-31'),"
    " ('C2','车辆模型','N','2026-01-01','2026-12-31');"
    "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb) VALUES ('C1','航空模型','E1','弹射',32),"
    " ('C1','航空模型','E2','手掷',32),('C1','航空模型','E3','橡筋',32),('C1','航空模型','E4','电动',32),"
    " ('C2','车辆模型','R1','赛车',32);"
    "INSERT INTO wlh_hysfbz (hyxz,hylx,hfbz,bztj) VALUES ('个人会员','学生会员',50,'/6/7/8/'),"
    " ('个人会员','成人会员',80,'/9/10/11/');"
    "INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES ('C2','',1,30);");

// Finds a descendant widget by object name. On a miss it logs the control's name and returns
// nullptr, so the log names the missing control ahead of whatever failure follows.
template <class T> T* Child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// The competition fee dialog's event grid; the tests read column 0 as the event code, column 2 as
// the tick box and column 3 as the fee.
QTableWidget* feeGrid(const CompetitionFeeDialog& d) { return Child<QTableWidget>(d, "高级表格1"); }

// Picks the category by its code alone: MatchStartsWith lets "C1" select the entry whose text
// begins with C1; with no match findText gives -1 and the box is left with no current entry.
void chooseCategory(CompetitionFeeDialog& d, const QString& prefix)
{
    auto* box = Child<QComboBox>(d, "组合框1");
    box->setCurrentIndex(box->findText(prefix, Qt::MatchStartsWith));
}

// Ticks exactly the events of `fees` and types their fees.
void setEventFees(CompetitionFeeDialog& d, const QMap<QString, QString>& fees)
{
    // Every row is set, not only those in fees, so ticks left by the dialog or an earlier call do
    // not survive. With {E1:10, E3:x} on C1, E1 and E3 are ticked and E2 and E4 unticked.
    QTableWidget* g = feeGrid(d);
    for (int r = 0; r < g->rowCount(); ++r) {
        // Fee cells of unticked rows are not touched and keep whatever the dialog shows.
        const QString code = g->item(r, 0)->text();
        g->item(r, 2)->setCheckState(fees.contains(code) ? Qt::Checked : Qt::Unchecked);
        if (fees.contains(code))
            g->item(r, 3)->setText(fees.value(code));
    }
}

// Returns a category's stored fees as "event:mode:amount" joined by spaces in event order. A
// per-category row has an empty sfxm, so it reads ":1:100"; a category without rows gives an empty
// string.
QString fees(const QString& category)
{
    return TestDb::Rows("select concat(sfxm,':',sffs,':',sfje) from wlh_hyxmsf where sflb='" + category
                        + "' order by sfxm").join(QLatin1Char(' '));
}

}

// Each test builds a fresh MembersPage through enter(), after init() has reseeded the tables, so
// lists are always read from the seeded rows.
class TestFeeSettings : public QObject {
    Q_OBJECT

    MembersPage* page = nullptr;

    // Looks controls up on the current page, so it is usable only after enter() has created one.
    template <class T> T* W(const char* name) const { return Child<T>(*page, name); }
    QTreeWidget* standards() const { return W<QTreeWidget>("超级列表框1"); }
    QTreeWidget* feeList() const { return W<QTreeWidget>("超级列表框2"); }
    // The standards list's item of a member type (the list keeps the server's order).
    QTreeWidgetItem* standardOf(const QString& type) const
    {
        for (int i = 0; i < standards()->topLevelItemCount(); ++i)
            if (standards()->topLevelItem(i)->text(2) == type)
                return standards()->topLevelItem(i);
        return nullptr;
    }

    void enter()
    {
        // Logs in as user type 3 with no designated unit before the page exists, since the page is
        // built under the session it finds.
        Session::CurrentUserType = QStringLiteral("3");
        Session::CurrentUserName = QStringLiteral("boss");
        Session::CurrentDesignatedUnit.clear();
        // The previous test's page is deleted so that lists are filled anew on Enter().
        delete page;
        page = new MembersPage;
        page->Enter();
        // Tab 2 of the page's tab widget holds the fee settings controls the tests click.
        W<QTabWidget>("高级选择夹7")->setCurrentIndex(2);
    }
    // Opens the fee window by `button`, lets `act` work on it; the messages shown.
    QStringList runFeeDialog(const char* button, const std::function<void(CompetitionFeeDialog&)>& act,
                             bool* accepted = nullptr)
    {
        // The panel calls CompetitionFeeHook with the dialog it opens, so act runs while that
        // dialog is up. The accepted flag is read after act, so it reflects the dialog's result
        // once act's own clicks are done.
        ScopedResponder answers;
        FeeSettingsPanel::CompetitionFeeHook = [&](CompetitionFeeDialog* d) {
            act(*d);
            if (accepted)
                *accepted = d->result() == QDialog::Accepted;
        };
        W<QPushButton>(button)->click();
        // Cleared right after the click: the lambda captures act and accepted by reference and
        // must not outlive this call.
        FeeSettingsPanel::CompetitionFeeHook = nullptr;
        // The messages the responder recorded during the click, in order.
        return answers->messages();
    }
    void chooseFeeLine(const QString& category)
    {
        // The modify and delete buttons work on the fee list's current item, so the tests select
        // the line of the category first.
        feeList()->setCurrentItem(Widgets::FindItem(feeList(), category));
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // The database is created once for the run; init() only reseeds its rows.
        QVERIFY(TestDb::Create(QStringLiteral("fee_settings")));
    }
    void init() { QVERIFY(TestDb::RunScript(kData)); }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    void listsFilledOnEntering()
    {
        enter();
        // Both standards are 个人会员, numbered 1 and 2 in the list's first columns.
        QCOMPARE(standards()->topLevelItemCount(), 2);
        QCOMPARE(Widgets::ListTexts(standards()), (QStringList{"1 个人会员", "2 个人会员"}));
        QTreeWidgetItem* adult = standardOf(QStringLiteral("成人会员"));
        QVERIFY(adult);
        QCOMPARE(adult->text(3), QStringLiteral("80"));
        QCOMPARE(adult->text(4), QStringLiteral("/9/10/11/"));
        QCOMPARE(feeList()->topLevelItemCount(), 1);
        // The fee mode stored as 1 is shown as "1.按类别收费", and the seeded C2 amount 30 appears in
        // column 4.
        QCOMPARE(feeList()->topLevelItem(0)->text(3), QStringLiteral("1.按类别收费"));
        QCOMPARE(feeList()->topLevelItem(0)->text(4), QStringLiteral("30"));
    }

    void perEventThenPerCategory()
    {
        enter();
        bool accepted = false;
        QStringList shown = runFeeDialog("竞赛收费增加_按钮43", [](CompetitionFeeDialog& d) {
            QCOMPARE(feeGrid(d)->rowCount(), 0);   // nothing chosen yet
            chooseCategory(d, QStringLiteral("C1"));
            QCOMPARE(Widgets::Column(feeGrid(d), 0), (QStringList{"E1", "E2", "E3", "E4"}));
            // Choosing per-event fees (单选框2) fills every event's fee cell with 0 before any is
            // typed.
            Child<QRadioButton>(d, "单选框2")->setChecked(true);
            QCOMPARE(Widgets::Column(feeGrid(d), 3), (QStringList{"0", "0", "0", "0"}));
            setEventFees(d, {{"E1", "10"}, {"E2", "25"}, {"E4", "12.5"}});
            Child<QPushButton>(d, "按钮1")->click();
        }, &accepted);
        QCOMPARE(shown, QStringList{"添加成功"});
        QVERIFY(accepted);
        // Only the ticked events are stored, each with mode 2; E3 has no row.
        QCOMPARE(fees("C1"), QStringLiteral("E1:2:10 E2:2:25 E4:2:12.5"));
        QTreeWidgetItem* line = Widgets::FindItem(feeList(), QStringLiteral("C1"));
        QVERIFY(line);
        // The list line joins the charged events with commas. Column 4 shows 25, which equals the
        // largest of 10, 25 and 12.5.
        QCOMPARE(line->text(2), QStringLiteral("E1,E2,E4"));
        QCOMPARE(line->text(3), QStringLiteral("2.按项目收费"));
        QCOMPARE(line->text(4), QStringLiteral("25"));

        // Modify shows the fees; moving the cursor over the rows keeps them.
        chooseFeeLine(QStringLiteral("C1"));
        // Modifying reopens the dialog filled from the stored rows: per-event mode, and 编辑框2 shows
        // the same 25 the list shows.
        shown = runFeeDialog("竞赛收费修改_按钮44", [](CompetitionFeeDialog& d) {
            QVERIFY(Child<QRadioButton>(d, "单选框2")->isChecked());
            QCOMPARE(Child<QLineEdit>(d, "编辑框2")->text(), QStringLiteral("25"));
            // Moving the current cell across every row and back must leave the typed fees as they
            // are.
            for (int r = 0; r < 4; ++r)
                feeGrid(d)->setCurrentCell(r, 1);
            feeGrid(d)->setCurrentCell(0, 1);
            // E3 is unticked, so its fee cell is empty, not editable and painted grey
            // (220,220,220), while a ticked row's cell stays editable.
            QCOMPARE(Widgets::Column(feeGrid(d), 3), (QStringList{"10", "25", "", "12.5"}));
            QCOMPARE(feeGrid(d)->item(2, 2)->checkState(), Qt::Unchecked);
            QVERIFY(feeGrid(d)->item(1, 3)->flags() & Qt::ItemIsEditable);
            QVERIFY(!(feeGrid(d)->item(2, 3)->flags() & Qt::ItemIsEditable));
            QCOMPARE(feeGrid(d)->item(2, 3)->background().color(), QColor(220, 220, 220));
            // Switching back to per-category empties every event fee cell and disables 编辑框2.
            Child<QRadioButton>(d, "单选框1")->setChecked(true);
            QCOMPARE(Widgets::Column(feeGrid(d), 3), (QStringList{"", "", "", ""}));
            QVERIFY(!Child<QLineEdit>(d, "编辑框2")->isEnabled());
            Child<QLineEdit>(d, "编辑框1")->setText(QStringLiteral("100"));
            Child<QPushButton>(d, "按钮1")->click();
        });
        QCOMPARE(shown, QStringList{"添加成功"});
        // The save replaces all of C1's per-event rows with the single per-category row, mode 1
        // and amount 100.
        QCOMPARE(fees("C1"), QStringLiteral(":1:100"));
        QCOMPARE(Widgets::FindItem(feeList(), QStringLiteral("C1"))->text(3), QStringLiteral("1.按类别收费"));
    }

    // Each row gives the typed fee, whether it goes into the per-category box, whether a trigger
    // refuses the insert of E3, and the expected messages. A refusal by the server shows none
    // here.
    void saveRefusalsKeepTheOldFees_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<bool>("perCategory");
        QTest::addColumn<bool>("failingInsert");
        QTest::addColumn<QStringList>("messages");
        // The refusal names the box: the event's 会费 cell (E3, 橡筋, after
        // the unticked E2), or the box of 按竞赛收取.
        const QStringList notAnAmount{"项目“橡筋”的会费必须是不小于0的数字，最多6位有效数字、2位小数！"};
        const QStringList categoryNotAnAmount{"按竞赛收取必须是不小于0的数字，最多6位有效数字、2位小数！"};
        // The text of the E3 fee cell carries a unit, so it is not a number.
        QTest::newRow("a fee that is no number") << "12元" << false << false << notAnAmount;
        // Fees the column cannot hold as typed are refused, not stored rounded.
        QTest::newRow("an 18-digit fee") << "110101000000000000" << false << false << notAnAmount;
        QTest::newRow("ten digits before the point") << "1234567890" << false << false << notAnAmount;
        QTest::newRow("three after the point") << "12.345" << false << false << notAnAmount;
        QTest::newRow("a fee in powers of ten") << "1e17" << false << false << notAnAmount;
        // A fee below zero would lower what members owe.
        QTest::newRow("a negative event fee") << "-1" << false << false << notAnAmount;
        QTest::newRow("a negative fen") << "-0.01" << false << false << notAnAmount;
        QTest::newRow("a negative category fee") << "-1" << true << false << categoryNotAnAmount;
        QTest::newRow("an 18-digit category fee") << "110101201203040011" << true << false << categoryNotAnAmount;
        QTest::newRow("an insert the server refuses") << "15" << false << true << QStringList{};
    }
    void saveRefusalsKeepTheOldFees()
    {
        QFETCH(QString, fee);
        QFETCH(bool, perCategory);
        QFETCH(bool, failingInsert);
        QFETCH(QStringList, messages);
        // C1 starts with E1 at 10 and E2 at 20. A save that wrote partially would leave a
        // different set: the per-event path ticks E1 and E3 and unticks E2.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES ('C1','E1',2,10),('C1','E2',2,20);")));
        // The trigger fires only on E3's insert, so rows written before it in the same save must
        // be undone for the final check to hold.
        if (failingInsert)
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "CREATE TRIGGER refuse_fee BEFORE INSERT ON wlh_hyxmsf FOR EACH ROW "
                "BEGIN IF NEW.sfxm='E3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")));
        enter();
        chooseFeeLine(QStringLiteral("C1"));
        // Starts as true, so that the later check that it turned false shows the dialog stayed
        // open.
        bool accepted = true;
        const QStringList shown = runFeeDialog("竞赛收费修改_按钮44", [&](CompetitionFeeDialog& d) {
            if (perCategory) {
                Child<QRadioButton>(d, "单选框1")->setChecked(true);
                Child<QLineEdit>(d, "编辑框1")->setText(fee);
            } else {
                setEventFees(d, {{"E1", "10"}, {"E3", fee}});
            }
            Child<QPushButton>(d, "按钮1")->click();
        }, &accepted);
        QCOMPARE(shown, messages);
        QVERIFY(!accepted);
        // The old two rows are intact in every case, refused before or during the write.
        QCOMPARE(fees("C1"), QStringLiteral("E1:2:10 E2:2:20"));
    }

    void noTickedEventClearsTheCategory()
    {
        // C1 has one fee row before the save.
        QVERIFY(TestDb::RunScript(QStringLiteral("INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES ('C1','E1',2,10);")));
        enter();
        chooseFeeLine(QStringLiteral("C1"));
        bool accepted = true;
        const QStringList shown = runFeeDialog("竞赛收费修改_按钮44", [](CompetitionFeeDialog& d) {
            // Unticks every event; saving then deletes C1's fees without any message, the dialog
            // stays unaccepted and C1's list line disappears.
            setEventFees(d, {});
            Child<QPushButton>(d, "按钮1")->click();
        }, &accepted);
        QVERIFY(shown.isEmpty());
        QVERIFY(!accepted);
        QCOMPARE(fees("C1"), QString());
        QVERIFY(!Widgets::FindItem(feeList(), QStringLiteral("C1")));
    }

    void saveWithoutAChoice()
    {
        enter();
        const QStringList shown = runFeeDialog("竞赛收费增加_按钮43", [](CompetitionFeeDialog& d) {
            Child<QRadioButton>(d, "单选框1")->setChecked(true);
            Child<QLineEdit>(d, "编辑框1")->setText(QStringLiteral("5"));
            // 编辑框1 holds a valid amount, so the only reason for the "请选择" refusal is the missing
            // category.
            Child<QPushButton>(d, "按钮1")->click();   // no category chosen
        });
        QCOMPARE(shown, QStringList{"请选择"});
        // The single row is C2's seeded fee: nothing was added.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyxmsf")), QStringLiteral("1"));
    }

    void deleteCompetitionFees()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES ('C1','E1',2,10),('C1','E2',2,20);")));
        enter();
        chooseFeeLine(QStringLiteral("C1"));
        ScopedResponder answers;
        // The first confirm prompt is answered no and the second yes. The first click must leave
        // C1's rows, and the second deletes them while leaving C2's.
        answers->confirmAnswers = {false, true};
        W<QPushButton>("竞赛收费删除_按钮45")->click();
        QCOMPARE(fees("C1"), QStringLiteral("E1:2:10 E2:2:20"));
        W<QPushButton>("竞赛收费删除_按钮45")->click();
        // calls.first() is the prompt of the first click; both clicks ask the same question.
        QCOMPARE(answers->calls.first().text, QStringLiteral("是否删除当刚模型类别？"));
        QCOMPARE(fees("C1"), QString());
        QCOMPARE(fees("C2"), QStringLiteral(":1:30"));
        // Only C2's line remains in the fee list after the delete.
        QCOMPARE(Widgets::ListTexts(feeList()), QStringList{"C2 车辆模型"});
    }

    // A yearly fee or a condition the columns cannot take as typed is refused
    // and nothing is written; a fee of two decimals is kept as typed.
    void feeStandardRefusals_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("message");
        // The same refusal covers the three bad fees: too many digits, a third decimal and a value
        // below zero.
        const QString notAnAmount = QStringLiteral("会费标准必须是不小于0的数字，最多6位有效数字、2位小数！");
        QTest::newRow("17 digits") << "11010100000000000" << "/9/" << notAnAmount;
        QTest::newRow("a tenth of a fen") << "80.125" << "/9/" << notAnAmount;
        QTest::newRow("negative") << "-1" << "/9/" << notAnAmount;
        // A NUL character appended to an otherwise valid condition.
        QTest::newRow("NUL in the condition") << "80" << QStringLiteral("/9/") + QChar(0)
                                              << "“标准条件”中有不能保存的控制字符，请删除后再保存。";
        // 501 characters, one past the 500 that the message names as the limit.
        QTest::newRow("condition of 501 characters") << "80" << QString(501, QLatin1Char('/'))
                                                     << "“标准条件”最多只能填写500个字符，请删减后再保存。";
        QTest::newRow("two decimals") << "80.25" << "/9/\n/10/" << " 修改成功！";
    }
    void feeStandardRefusals()
    {
        QFETCH(QString, fee);
        QFETCH(QString, condition);
        QFETCH(QString, message);
        // Snapshot of the whole table, ordered by member type, to show that a refused save changes
        // no row.
        const QString table = QStringLiteral("select hyxz,hylx,hfbz,bztj from wlh_hysfbz order by hylx");
        const QStringList before = TestDb::Rows(table);
        enter();
        standards()->setCurrentItem(standardOf(QStringLiteral("成人会员")));
        ScopedResponder answers;
        FeeSettingsPanel::FeeStandardHook = [&](FeeStandardDialog* d) {
            Child<QLineEdit>(*d, "编辑框1")->setText(fee);
            Child<QPlainTextEdit>(*d, "编辑框2")->setPlainText(condition);
            Child<QPushButton>(*d, "按钮1")->click();
        };
        W<QPushButton>("会员收费标准修改_按钮41")->click();
        FeeSettingsPanel::FeeStandardHook = nullptr;
        QCOMPARE(answers->messages(), QStringList{message});
        if (message.startsWith(QLatin1Char(' ')))
            QCOMPARE(TestDb::Scalar("select hfbz from wlh_hysfbz where hylx='成人会员'"), fee);
        else
            QCOMPARE(TestDb::Rows(table), before);
    }

    void modifyFeeStandard()
    {
        enter();
        standards()->setCurrentItem(standardOf(QStringLiteral("成人会员")));
        ScopedResponder answers;
        // The dialog opens filled from the selected standard, with its button titled 修改.
        FeeSettingsPanel::FeeStandardHook = [](FeeStandardDialog* d) {
            QCOMPARE(Child<QComboBox>(*d, "组合框1")->currentText(), QStringLiteral("个人会员"));
            QCOMPARE(Child<QComboBox>(*d, "组合框2")->currentText(), QStringLiteral("成人会员"));
            QCOMPARE(Child<QLineEdit>(*d, "编辑框1")->text(), QStringLiteral("80"));
            QCOMPARE(Child<QPlainTextEdit>(*d, "编辑框2")->toPlainText(), QStringLiteral("/9/10/11/"));
            QCOMPARE(Child<QPushButton>(*d, "按钮1")->text(), QStringLiteral("修改"));
            // A unit member has no member type.
            Child<QComboBox>(*d, "组合框1")->setCurrentIndex(1);
            QVERIFY(!Child<QComboBox>(*d, "组合框2")->isEnabled());
            Child<QComboBox>(*d, "组合框1")->setCurrentIndex(0);
            QVERIFY(Child<QComboBox>(*d, "组合框2")->isEnabled());
            Child<QLineEdit>(*d, "编辑框1")->setText(QStringLiteral("八十"));
            // A fee in words is refused and the dialog stays open (Rejected), so the second
            // attempt runs in the same dialog.
            Child<QPushButton>(*d, "按钮1")->click();
            QCOMPARE(d->result(), int(QDialog::Rejected));
            Child<QLineEdit>(*d, "编辑框1")->setText(QStringLiteral("82.5"));
            Child<QPlainTextEdit>(*d, "编辑框2")->setPlainText(QStringLiteral("/9/10/11/12/"));
            Child<QPushButton>(*d, "按钮1")->click();
            QCOMPARE(d->result(), int(QDialog::Accepted));
        };
        W<QPushButton>("会员收费标准修改_按钮41")->click();
        FeeSettingsPanel::FeeStandardHook = nullptr;
        // Exactly two messages: the refusal of "八十", then the success of 82.5.
        QCOMPARE(answers->messages(), (QStringList{"会费标准必须是不小于0的数字，最多6位有效数字、2位小数！", " 修改成功！"}));
        // Ordered by fee, 50 then 82.5; the unchanged student row shows the modify touched only
        // the selected standard.
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyxz,hylx,hfbz,bztj from wlh_hysfbz order by hfbz")),
                 (QStringList{"个人会员|学生会员|50|/6/7/8/", "个人会员|成人会员|82.5|/9/10/11/12/"}));
        QCOMPARE(standardOf(QStringLiteral("成人会员"))->text(3), QStringLiteral("82.5"));
        QCOMPARE(standardOf(QStringLiteral("成人会员"))->text(4), QStringLiteral("/9/10/11/12/"));
    }

    void deleteFeeStandard()
    {
        enter();
        ScopedResponder answers;
        // With no standard selected, delete asks nothing at all.
        W<QPushButton>("会员收费删除按钮42")->click();   // nothing chosen
        QVERIFY(answers->calls.isEmpty());
        standards()->setCurrentItem(standardOf(QStringLiteral("学生会员")));
        W<QPushButton>("会员收费删除按钮42")->click();
        // The confirm prompt is answered by the responder's default, and the delete goes through.
        QCOMPARE(answers->calls.first().text, QStringLiteral("是否删除当前选择项！！！"));
        QCOMPARE(answers->messages(), QStringList{"删除成功！"});
        QCOMPARE(TestDb::Rows(QStringLiteral("select hylx from wlh_hysfbz")), QStringList{"成人会员"});
        QCOMPARE(standards()->topLevelItemCount(), 1);
        // The deleted row is gone: 修改 and 删除 do nothing until another is chosen.
        answers->clear();
        bool opened = false;
        // The hook only records that a dialog was opened, to show that modify does not open one
        // once the deleted row was the current item.
        FeeSettingsPanel::FeeStandardHook = [&](FeeStandardDialog*) { opened = true; };
        W<QPushButton>("会员收费标准修改_按钮41")->click();
        W<QPushButton>("会员收费删除按钮42")->click();
        FeeSettingsPanel::FeeStandardHook = nullptr;
        QVERIFY(!opened);
        QVERIFY(answers->calls.isEmpty());
        // The second click on delete removed nothing: the adult standard remains.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hysfbz")), QStringLiteral("1"));
    }

    // The link breaks once the server has run a fee setting's write (the
    // change that commits by itself, the commit of a category's fees),
    // before its answer comes back: it is stored, and the one box says it
    // cannot be confirmed, no "修改成功！", "删除成功！" or "添加成功".
    void writeWhoseAnswerIsLost_data()
    {
        // action picks one of four writes; cutAt is handed to CutDuring as the statement marking
        // the cut; read is then queried and must give stored, showing the write took effect.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("stored");
        QTest::newRow("fee standard changed") << 0 << "update wlh_hysfbz"
                                              << "select hfbz from wlh_hysfbz where hylx='成人会员'" << "82.5";
        // Deleting 学生会员 leaves only 成人会员.
        QTest::newRow("fee standard deleted") << 1 << "delete from wlh_hysfbz"
                                              << "select group_concat(hylx) from wlh_hysfbz" << "成人会员";
        QTest::newRow("competition fees saved") << 2 << "commit"
                                                << "select concat(sffs,':',sfje) from wlh_hyxmsf where sflb='C1'"
                                                << "1:100";
        // C2's seeded fee is the table's only row, so deleting its line leaves a count of 0.
        QTest::newRow("competition fees deleted") << 3 << "delete from wlh_hyxmsf"
                                                  << "select count(*) from wlh_hyxmsf" << "0";
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(int, action);
        QFETCH(QString, cutAt);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        // The cutter is opened before the page exists, so every write the page makes happens with
        // it in place.
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        enter();
        ScopedResponder answers;
        // Both hooks are installed up front because the action decides which dialog opens; each
        // fills in a valid value and saves.
        FeeSettingsPanel::FeeStandardHook = [](FeeStandardDialog* d) {
            Child<QLineEdit>(*d, "编辑框1")->setText(QStringLiteral("82.5"));
            Child<QPushButton>(*d, "按钮1")->click();
        };
        FeeSettingsPanel::CompetitionFeeHook = [](CompetitionFeeDialog* d) {
            chooseCategory(*d, QStringLiteral("C1"));
            Child<QRadioButton>(*d, "单选框1")->setChecked(true);
            Child<QLineEdit>(*d, "编辑框1")->setText(QStringLiteral("100"));
            Child<QPushButton>(*d, "按钮1")->click();
        };
        QVERIFY(cutter.CutDuring(
            [&] {
                // 0 changes the adult fee to 82.5, 1 deletes the student standard, 2 adds C1 at
                // 100 per category, and 3 deletes C2's competition fees.
                switch (action) {
                case 0:
                    standards()->setCurrentItem(standardOf(QStringLiteral("成人会员")));
                    W<QPushButton>("会员收费标准修改_按钮41")->click();
                    break;
                case 1:
                    standards()->setCurrentItem(standardOf(QStringLiteral("学生会员")));
                    W<QPushButton>("会员收费删除按钮42")->click();
                    break;
                case 2:
                    W<QPushButton>("竞赛收费增加_按钮43")->click();
                    break;
                case 3:
                    chooseFeeLine(QStringLiteral("C2"));
                    W<QPushButton>("竞赛收费删除_按钮45")->click();
                    break;
                }
            },
            cutAt));
        FeeSettingsPanel::FeeStandardHook = nullptr;
        FeeSettingsPanel::CompetitionFeeHook = nullptr;
        // Exactly one message, the one for a lost answer; no success message is shown.
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Read over the application's own connection, Session::DbConnection, after the cut.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, read), stored);
    }
};

QTEST_MAIN(TestFeeSettings)
#include "test_fee_settings.moc"

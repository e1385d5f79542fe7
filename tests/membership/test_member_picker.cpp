// The member picker of the athlete entry dialog: whose members it lists, the
// search by part of the name, the refusals of 确定 and what a pick copies.

#include "common/db/session.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/member_picker_dialog.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Turns a list into a set, so the comparisons below ignore row order and do not depend on how the
// grid sorts its names.
QSet<QString> asSet(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

// Adds category C1 and two more members of account m1 to the shared fixture: 明月 with an empty sex
// and O'Brien with sex 未知. The doubled quote escapes the apostrophe in the SQL literal, so the
// stored name is O'Brien. Each member number equals the ID number.
QString fixture()
{
    return TestDb::SourceFile(QStringLiteral("tests/membership/fixture.sql"))
           + QStringLiteral(
               "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
               " ('C1','航空模型','Y','2026-01-01','2026-12-31',2,'Y');"
               "INSERT INTO wlh_hyb (hyh,hyxz,sfzh,xm,xb,dw,user3) VALUES "
               " ('110101201307071117','个人会员','110101201307071117','明月','','第一中学','m1'),"
               " ('110101201308081118','个人会员','110101201308081118','O''Brien','未知','第一中学','m1');");
}

// Builds an entry dialog context for category C1 in the given mode and entry account.
// CurrentUnitName matches the dw of the fixture's added members.
EntryDialogContext context(int mode, const QString& account)
{
    EntryDialogContext c;
    c.EntryDialogMode = mode;
    c.SelectedCategoryCode = QStringLiteral("C1");
    c.SelectedCategoryName = QStringLiteral("航空模型");
    c.TeamGroupCode = 32;
    c.CurrentUnitName = QStringLiteral("第一中学");
    c.CategoryMembersOnly = QStringLiteral("Y");
    c.CategoryMaxEvents = 2;
    c.EntryAccount = account;
    return c;
}

// Looks a control up by object name. When the name is not found, it logs a warning naming the
// control and returns null.
template <class T> T* Child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

QTableWidget* grid(const MemberPickerDialog& d) { return Child<QTableWidget>(d, "高级表格1"); }
// Column 1 is the 姓名 column, as gridLayout checks.
QStringList names(const MemberPickerDialog& d) { return Widgets::Column(grid(d), 1); }

// Ticks the 选择 cell (column 4) of the first row with that name. On an unknown name, QVERIFY2
// records the failure with the name as its message and returns from tick only.
void tick(MemberPickerDialog& d, const QString& name)
{
    const int row = int(names(d).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    grid(d)->item(row, 4)->setCheckState(Qt::Checked);
}

// Types the text into 编辑框1 and presses 按钮3, which these tests use as the search button.
void searchFor(MemberPickerDialog& d, const QString& text)
{
    Child<QLineEdit>(d, "编辑框1")->setText(text);
    Child<QPushButton>(d, "按钮3")->click();
}

}

class TestMemberPicker : public QObject {
    Q_OBJECT

    // Opens the picker through 选择会员 of an entry dialog, lets `act` work on
    // it and returns the entry dialog's member number, name and sex after it.
    struct Outcome {
        QString number, name;
        bool male = false, female = false;
        bool accepted = false;
        QString account;
    };
    // The lambda captures out by reference, and the entry dialog calls it with its picker. The
    // hook is cleared after the click so that no later dialog calls a lambda whose frame has gone.
    Outcome pick(int mode, const QString& account, const std::function<void(MemberPickerDialog&)>& act)
    {
        Outcome out;
        AthleteEntryDialog dialog(context(mode, account));
        // Gives the participant number a known value, so the check at the end can show that a pick
        // leaves it alone.
        Child<QLineEdit>(dialog, "参赛者号_编辑框1")->setText(QStringLiteral("P-1"));
        AthleteEntryDialog::MemberPickerHook = [&](MemberPickerDialog* picker) {
            out.account = picker->Account();
            act(*picker);
            // The result is read inside the hook, while the picker still exists.
            out.accepted = picker->result() == QDialog::Accepted;
        };
        Child<QPushButton>(dialog, "超级按钮2")->click();
        AthleteEntryDialog::MemberPickerHook = nullptr;
        out.number = Child<QLineEdit>(dialog, "会员编号_编辑框1")->text();
        out.name = Child<QLineEdit>(dialog, "姓名_编辑框2")->text();
        out.male = Child<QRadioButton>(dialog, "单选框1")->isChecked();
        out.female = Child<QRadioButton>(dialog, "单选框2")->isChecked();
        // The participant number is never touched.
        [&] { QCOMPARE(Child<QLineEdit>(dialog, "参赛者号_编辑框1")->text(), QStringLiteral("P-1")); }();
        return out;
    }

private slots:
    // The fixed server time falls inside C1's start and end dates in the fixture. It and the font
    // are set before any dialog is built.
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("member_picker"), {fixture()}));
        Session::ServerNow = QDateTime(QDate(2026, 6, 15), QTime(10, 0));
    }
    void cleanupTestCase() { TestDb::Close(); }

    // Checks the title, fixed size, headings and column widths. It also checks that the first
    // row's 选择 cell starts unchecked.
    void gridLayout()
    {
        MemberPickerDialog d(QStringLiteral("m1"));
        QCOMPARE(d.windowTitle(), QStringLiteral("会员信息"));
        QCOMPARE(d.size(), QSize(469, 467));
        QCOMPARE(Widgets::Headings(grid(d)), (QStringList{"会员编号", "姓名", "性别", "单位", "选择"}));
        const int widths[] = {140, 60, 35, 150, 40};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(grid(d)->columnWidth(c), widths[c]);
        QCOMPARE(grid(d)->item(0, 4)->checkState(), Qt::Unchecked);
    }

    // Each row gives the mode, user type, user and entry account, and then the account whose
    // members the picker should list. In mode 4, entry account m2 still lists m1, the current
    // user's account. In mode 3, the type-3 user boss lists the entry account m2.
    void whoseMembersAreListed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("entryAccount");
        QTest::addColumn<QString>("listed");
        QTest::newRow("registration add") << 1 << "1" << "m1" << "m1" << "m1";
        QTest::newRow("registration modify") << 2 << "1" << "m2" << "m2" << "m2";
        QTest::newRow("super user checking in a school") << 3 << "3" << "boss" << "m2" << "m2";
        QTest::newRow("designated unit checking in another school") << 4 << "1" << "m1" << "m2" << "m1";
    }
    void whoseMembersAreListed()
    {
        QFETCH(int, mode);
        QFETCH(QString, userType);
        QFETCH(QString, user);
        QFETCH(QString, entryAccount);
        QFETCH(QString, listed);
        Session::CurrentUserType = userType;
        Session::CurrentUserName = user;
        // The account choice is checked first, and then the picker built for that account must
        // show exactly that account's members.
        QCOMPARE(MemberPickerAccount(mode, entryAccount, userType, user), listed);
        MemberPickerDialog d(listed);
        const QStringList expected = TestDb::Rows("select xm from wlh_hyb where user3='" + listed + "'");
        QCOMPARE(asSet(names(d)), asSet(expected));
        // Without this check, two empty sets would compare equal and the test would pass.
        QVERIFY(!expected.isEmpty());
    }

    // Account m1 starts with five members. " 明 " matches with its spaces ignored. "张" then finds
    // 张伟, who was not in the previous result, so each search covers all of m1 again. An empty
    // search brings back all five.
    void searchNarrowsByNameAndStartsAfresh()
    {
        MemberPickerDialog d(QStringLiteral("m1"));
        QCOMPARE(names(d).size(), 5);
        searchFor(d, QStringLiteral(" 明 "));
        QCOMPARE(asSet(names(d)), (QSet<QString>{"张明", "李明", "明月"}));
        searchFor(d, QStringLiteral("张"));   // not within the last result
        QCOMPARE(asSet(names(d)), (QSet<QString>{"张明", "张伟"}));
        searchFor(d, QStringLiteral("O'B"));
        QCOMPARE(names(d), QStringList{"O'Brien"});
        searchFor(d, QString());
        QCOMPARE(names(d).size(), 5);
        // Another account's members are never found.
        searchFor(d, QStringLiteral("张三"));
        QVERIFY(names(d).isEmpty());
        // "%" and "_" are looked for as typed, not as wildcards.
        searchFor(d, QStringLiteral("%"));
        QVERIFY(names(d).isEmpty());
        searchFor(d, QStringLiteral("O_B"));
        QVERIFY(names(d).isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("message");
        QTest::newRow("two ticked") << QStringList{"张明", "李明"} << "只能选取一人!";
        QTest::newRow("none ticked") << QStringList{} << "未选取人员!";
    }
    // ScopedResponder collects the messages shown while it lives. A refusal leaves the picker not
    // accepted and the entry dialog's number and name empty.
    void refusals()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, message);
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = QStringLiteral("m1");
        ScopedResponder answers;
        const Outcome out = pick(1, QStringLiteral("m1"), [&](MemberPickerDialog& d) {
            for (const QString& name : ticked)
                tick(d, name);
            Child<QPushButton>(d, "按钮1")->click();
        });
        QCOMPARE(answers->messages(), QStringList{message});
        QVERIFY(!out.accepted);
        QCOMPARE(out.number, QString());
        QCOMPARE(out.name, QString());
    }

    // Only 男 sets the male button. The empty and 未知 sexes expect female to be checked, because the
    // test compares female with !male.
    void pickCopiesNumberNameAndSex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("male");
        QTest::newRow("男") << "张明" << "110101201001011111" << true;
        QTest::newRow("女") << "李明" << "110101201102021112" << false;
        QTest::newRow("empty sex") << "明月" << "110101201307071117" << false;
        QTest::newRow("other sex") << "O'Brien" << "110101201308081118" << false;
    }
    // The test ticks one member and confirms with 按钮1. The number, name and sex must come back in
    // the entry dialog with no message shown.
    void pickCopiesNumberNameAndSex()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, male);
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = QStringLiteral("m1");
        ScopedResponder answers;
        const Outcome out = pick(1, QStringLiteral("m1"), [&](MemberPickerDialog& d) {
            tick(d, name);
            Child<QPushButton>(d, "按钮1")->click();
        });
        QVERIFY(answers->messages().isEmpty());
        QVERIFY(out.accepted);
        // The hook records the account the picker was opened with, and this must be the entry
        // account m1.
        QCOMPARE(out.account, QStringLiteral("m1"));
        QCOMPARE(out.number, number);
        QCOMPARE(out.name, name);
        QCOMPARE(out.male, male);
        QCOMPARE(out.female, !male);
    }

    // A tick followed by 按钮2 must close the picker without acceptance and leave the member number
    // empty.
    void cancelCopiesNothing()
    {
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = QStringLiteral("m1");
        const Outcome out = pick(1, QStringLiteral("m1"), [&](MemberPickerDialog& d) {
            tick(d, QStringLiteral("张明"));
            Child<QPushButton>(d, "按钮2")->click();
        });
        QVERIFY(!out.accepted);
        QCOMPARE(out.number, QString());
    }
};

// Creates the application and runs the private slots in declaration order, with initTestCase first
// and cleanupTestCase last.
QTEST_MAIN(TestMemberPicker)
#include "test_member_picker.moc"

// The members page: what each account sees, the search, the dues and
// payment grids, the window 添加会员 with its checks, and the member delete.

#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "membership/add_member_dialog.h"
#include "membership/member_queries.h"
#include "membership/members_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/stoppable_link.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/support/write_obstacles.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds a set from a list so a comparison ignores the order of rows whose order among themselves
// the page does not fix, such as the members of one owning account under 全部 or the hits of a
// search.
QSet<QString> asSet(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

// The three refusals of the window 添加会员 that newMemberChecks expects as the last message shown; an
// empty expected message there means the save went through.
const QString kBadNumber = QStringLiteral("会员号（身份证号）输入有误！");
const QString kPresent = QStringLiteral("此会员号已存在！");
const QString kIncomplete = QStringLiteral("带*必须完整输入！");

// The same script creates the test database in initTestCase and, in init, puts back the rows that
// init deletes, so every test starts from the same members, dues and payments.
QString fixture() { return TestDb::SourceFile(QStringLiteral("tests/membership/fixture.sql")); }

// An 18-character identity-card number of someone `age` years old this year.
QString numberAged(int age, const QString& tail = QStringLiteral("07071234"))
{
    // Six-character region prefix, a four-digit birth year and an eight-character tail make 18
    // characters with the default tail. The year is counted from the machine's current date, not
    // from Session::ServerNow: for age 30 in year Y the birth year is Y - 30.
    return QStringLiteral("330102") + QString::number(QDate::currentDate().year() - age) + tail;
}

}

// Each test builds a fresh MembersPage for one account, drives it through its child widgets by
// object name, and lets a ScopedResponder answer the confirm, message and file dialogs it opens.
class TestMembers : public QObject {
    Q_OBJECT

    MembersPage* page = nullptr;

    // Looks up a child widget of the current page by its object name, so every test must call
    // enterAs first or page is still null.
    template <class T> T* W(const char* name) const { return Widgets::Child<T>(page, name); }
    QTableWidget* members() const { return W<QTableWidget>("会员表格_高级表格1"); }
    QTableWidget* dues() const { return W<QTableWidget>("会员表格_高级表格2"); }
    QTableWidget* payments() const { return W<QTableWidget>("会员表格_高级表格3"); }
    QTreeWidget* units() const { return W<QTreeWidget>("会员单位_超级列表框1"); }
    // Column 3 holds the names (heading 姓名), and most tests compare what the grid shows by that
    // column.
    QStringList names() const { return Widgets::Column(members(), 3); }

    // The session globals are set before the page is built and entered, so Enter sees this
    // account's type, name and designated unit. The old page is deleted first so that no grid,
    // search text or selection carries over from one test to the next.
    void enterAs(const QString& type, const QString& account, const QString& designated = QString())
    {
        Session::CurrentUserType = type;
        Session::CurrentUserName = account;
        Session::CurrentDesignatedUnit = designated;
        // A fixed server time makes the join date stored for a new member predictable;
        // newMemberIsOwnedByTheUserAndAppended compares it in full.
        Session::ServerNow = QDateTime(QDate(2026, 6, 15), QTime(10, 20, 30));
        delete page;
        page = new MembersPage;
        page->Enter();
    }
    // Selecting a top-level item of the unit tree is enough to refill the member grid; index 0 is
    // 全部 for the super user and the account's own unit for a unit account.
    void chooseUnit(int index) { units()->setCurrentItem(units()->topLevelItem(index)); }
    void search(const QString& text)
    {
        W<QLineEdit>("编辑框106")->setText(text);
        W<QPushButton>("搜索会员_按钮")->click();
    }
    // indexOf gives -1 for a name not shown, and setCurrentCell(-1, …) then leaves no row under
    // the cursor.
    int rowOf(const QString& name) const { return int(names().indexOf(name)); }
    // Types the required boxes of the window 添加会员: a member aged 30 named `name`.
    static void typeRequired(AddMemberDialog* d, const QString& name)
    {
        // The dialog's boxes carry UTF-8 object names, so each is found by findChild with the name
        // converted from the literal.
        const auto set = [d](const char* box, const QString& text) {
            d->findChild<QLineEdit*>(QString::fromUtf8(box))->setText(text);
        };
        set("编辑框1", numberAged(30));
        set("编辑框2", name);
        set("编辑框5", QStringLiteral("一中"));
        set("编辑框6", QStringLiteral("123"));
        // Index 0 of 组合框1 picks the first sex, so only the number, name, unit and telephone vary
        // between the callers.
        d->findChild<QComboBox*>(QStringLiteral("组合框1"))->setCurrentIndex(0);
    }

    // Fills the window 添加会员 and presses 确定; true when the window closed.
    struct AddResult {
        // Read inside the hook, right after 确定 is clicked, while the dialog object is certainly
        // still alive.
        bool accepted = false;
        QString message;
    };
    // Installs AddMemberHook, which the page calls with the window it opens on 新建会员. The hook
    // fills every box from `m`, sets the sex by index (-1 leaves none) and presses 确定. The hook is
    // cleared again before returning so later presses open a plain window, and the message kept is
    // the last one the responder answered, empty when none was shown.
    AddResult add(const NewMember& m, int sexIndex)
    {
        AddResult result;
        ScopedResponder answers;
        // The lambda holds references to `m` and `result`; this is sound only because the hook is
        // reset to nullptr before add returns.
        MembersPage::AddMemberHook = [&](AddMemberDialog* d) {
            auto set = [d](const char* box, const QString& text) {
                d->findChild<QLineEdit*>(QString::fromUtf8(box))->setText(text);
            };
            set("编辑框1", m.hyh);
            set("编辑框2", m.xm);
            set("编辑框4", m.jg);
            set("编辑框5", m.dw);
            set("编辑框6", m.lxdh);
            set("编辑框7", m.dzyj);
            set("编辑框8", m.qq);
            set("编辑框9", m.zfb);
            d->findChild<QComboBox*>(QStringLiteral("组合框1"))->setCurrentIndex(sexIndex);
            d->findChild<QPushButton*>(QStringLiteral("确定_按钮1"))->click();
            // Accepted means the window closed on 确定; any refusal leaves it open and the result
            // unset.
            result.accepted = d->result() == QDialog::Accepted;
        };
        W<QPushButton>("新建会员_按钮")->click();
        MembersPage::AddMemberHook = nullptr;
        result.message = answers->lastMessage();
        return result;
    }

private slots:
    void initTestCase()
    {
        // Set once before any widget is built, so every page created in the run lays out with the
        // same CJK font.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("members"), {fixture()}));
    }
    void init()
    {
        // The trigger is dropped as well, in case a failedDeleteSaysSoAndKeepsTheMember row left
        // it behind; without that every later delete of dues would be refused.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DROP TRIGGER IF EXISTS refuse_dues_delete; DELETE FROM wlh_yhb WHERE yhm IN ('m1','m2','m3','boss'); "
            "DELETE FROM wlh_hyb; DELETE FROM wlh_hyjf; DELETE FROM wlh_hyjfmx;")
            + fixture()));
    }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    // Type "1" is a unit account and "3" the super user; the fee query tab depends on having a
    // designated unit or being the super user, the fee settings tab on being the super user only.
    void innerPagesByAccount_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("designated");
        QTest::addColumn<bool>("feeQuery");
        QTest::addColumn<bool>("feeSettings");
        QTest::newRow("unit without designated unit") << "1" << "" << false << false;
        QTest::newRow("designated unit's account") << "1" << "城东少年宫" << true << false;
        QTest::newRow("super user") << "3" << "" << true << true;
    }
    void innerPagesByAccount()
    {
        QFETCH(QString, type);
        QFETCH(QString, designated);
        QFETCH(bool, feeQuery);
        QFETCH(bool, feeSettings);
        enterAs(type, QStringLiteral("m1"), designated);
        auto* tabs = W<QTabWidget>("高级选择夹7");
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(tabs->isTabVisible(0));
        QCOMPARE(tabs->isTabVisible(1), feeQuery);
        QCOMPARE(tabs->isTabVisible(2), feeSettings);
        // The member grid stays empty, under its headings, until a unit is chosen.
        QCOMPARE(members()->rowCount(), 0);
        QCOMPARE(Widgets::Headings(members()),
                 (QStringList{"序号", "会员号", "会员性质", "姓名", "性别", "籍贯", "单位", "联系电话", "电子邮件",
                              "QQ", "支付宝", "最近参与日期"}));
        // Pixel widths per column index, the same order as the headings above.
        const int widths[] = {45, 135, 60, 60, 40, 60, 120, 60, 120, 60, 120, 80};
        for (int c = 0; c < 12; ++c)
            QCOMPARE(members()->columnWidth(c), widths[c]);
        QCOMPARE(Widgets::Headings(dues()),
                 (QStringList{"序号", "年度", "会员号", "姓名", "缴费标准", "缴费次数", "已缴会费"}));
        QCOMPARE(Widgets::Headings(payments()),
                 (QStringList{"序号", "年度", "会员号", "姓名", "缴费类别", "缴费项目", "缴费金额", "日期"}));
        QCOMPARE(payments()->columnWidth(7), 130);
    }

    void unitAccountSeesOnlyItsOwnMembers()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        // Each tree entry reads "work unit, space, account"; a unit account sees only its own
        // entry.
        QCOMPARE(Widgets::ListTexts(units()), QStringList{"第一中学 m1"});
        chooseUnit(0);
        QCOMPARE(names(), (QStringList{"张明", "李明", "张伟"}));
        QCOMPARE(Widgets::Column(members(), 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(members()->item(0, 1)->text(), QStringLiteral("110101201001011111"));
        // Column 11 shows the last participation date, and stays empty for a member with none.
        QCOMPARE(members()->item(0, 11)->text(), QStringLiteral("2024-03-05 09:10:11"));
        QCOMPARE(members()->item(2, 11)->text(), QString());

        // Searches stay within the account: another account's name or exact
        // number finds nothing, and a quote in the text is just a character.
        for (const QString& text : {QStringLiteral("张三"), QStringLiteral("110101200904041114"),
                                    QStringLiteral("x' or '1'='1")}) {
            search(text);
            QVERIFY2(names().isEmpty(), qPrintable(text + ": " + names().join(',')));
        }
        search(QStringLiteral("张"));
        QCOMPARE(names(), (QStringList{"张明", "张伟"}));
    }

    void unitAccountWithoutMembersHasAnEmptyList()
    {
        // m3 owns no members in the fixture, so its tree has no entry to choose.
        enterAs(QStringLiteral("1"), QStringLiteral("m3"));
        QCOMPARE(units()->topLevelItemCount(), 0);
        // A search before any choice still looks only at the account's own members.
        search(QStringLiteral("张"));
        QVERIFY(names().isEmpty());
    }

    void superUserSeesEveryUnit()
    {
        enterAs(QStringLiteral("3"), QStringLiteral("boss"));
        // 全部 first, then the owning accounts by work unit (二 sorts before 一 in GBK).
        QCOMPARE(Widgets::ListTexts(units()), (QStringList{"全部 ", "第二中学 m2", "第一中学 m1"}));
        chooseUnit(0);
        // Every member, ordered by owning account; the unowned import first.
        QCOMPARE(names().size(), 6);
        QCOMPARE(names().first(), QStringLiteral("赵六"));
        // Column 2 is 会员性质; the member owned by no account carries the value "1" there.
        QCOMPARE(members()->item(0, 2)->text(), QStringLiteral("1"));
        QCOMPARE(asSet(names().mid(1, 3)), (QSet<QString>{"张明", "李明", "张伟"}));
        QCOMPARE(asSet(names().mid(4)), (QSet<QString>{"张三", "王五"}));
        chooseUnit(1);
        QCOMPARE(names(), (QStringList{"张三", "王五"}));
    }

    void searchHoldsForOneFill()
    {
        enterAs(QStringLiteral("3"), QStringLiteral("boss"));
        chooseUnit(0);
        search(QStringLiteral("张"));
        QCOMPARE(asSet(names()), (QSet<QString>{"张明", "张伟", "张三"}));
        // The search box is cleared after every search, so a search holds only for the fill it
        // caused.
        QCOMPARE(W<QLineEdit>("编辑框106")->text(), QString());
        // The exact member number finds that member alone.
        search(QStringLiteral("110101201102021112"));
        QCOMPARE(names(), QStringList{"李明"});
        // The next unit choice lists all of that unit's members again.
        chooseUnit(2);
        QCOMPARE(names(), (QStringList{"张明", "李明", "张伟"}));
        // An empty search refills the chosen unit unfiltered.
        search(QString());
        QCOMPARE(names().size(), 3);
    }

    // Quotes and question marks in the search box are searched for as they
    // stand, never read as part of the statement.
    void searchTextIsTakenLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "O'N" << QStringList{"O'Neil"};
        QTest::newRow("question mark") << "?" << QStringList{"问?号"};
        QTest::newRow("quote that would widen the condition") << "' or '1'='1" << QStringList{};
        QTest::newRow("number with a quote") << "110101201001011111'" << QStringList{};
        // "%", "_" and "\" find the names that hold them, nothing else.
        QTest::newRow("percent sign") << "%" << QStringList{"满100%"};
        QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
        QTest::newRow("backslash") << "\\" << QStringList{"反\\斜杠"};
        QTest::newRow("the escape mark itself") << "!" << QStringList{"叹号!"};
        QTest::newRow("an ordinary name") << "斜杠" << QStringList{"反\\斜杠"};
    }
    void searchTextIsTakenLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // Seven extra members for m1. In the C++ literal "\\\\" becomes "\\" in the SQL, which the
        // server stores as one backslash, matching the expected "反\\斜杠".
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_hyb (hyh, hyxz, sfzh, xm, xb, dw, lxdh, user3) VALUES "
            "('110101201001011121','个人会员','110101201001011121','O''Neil','男','第一中学','1','m1'),"
            "('110101201001011123','个人会员','110101201001011123','问?号','女','第一中学','1','m1'),"
            "('110101201001011125','个人会员','110101201001011125','满100%','女','第一中学','1','m1'),"
            "('110101201001011127','个人会员','110101201001011127','a_b','女','第一中学','1','m1'),"
            "('110101201001011129','个人会员','110101201001011129','axb','女','第一中学','1','m1'),"
            "('110101201001011131','个人会员','110101201001011131','反\\\\斜杠','女','第一中学','1','m1'),"
            "('110101201001011133','个人会员','110101201001011133','叹号!','女','第一中学','1','m1');")));
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        // Three fixture members of m1 plus the seven inserted give 10 before the search.
        QCOMPARE(names().size(), 10);
        search(text);
        QCOMPARE(names(), found);
    }

    void duesAndPaymentsOfTheMemberUnderTheCursor()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        // Putting the cursor on a member row refills the dues grid and the payments grid for that
        // member.
        members()->setCurrentCell(rowOf(QStringLiteral("张明")), 3);
        QCOMPARE(Widgets::Column(dues(), 1), (QStringList{"2025", "2024"}));
        QCOMPARE(Widgets::Column(dues(), 4), (QStringList{"62.5", "50"}));
        QCOMPARE(Widgets::Column(dues(), 6), (QStringList{"12.5", "50"}));
        // After a fill the first dues row is both current and selected.
        QCOMPARE(dues()->currentRow(), 0);
        QVERIFY(dues()->item(0, 0)->isSelected());
        QCOMPARE(Widgets::Column(payments(), 4), (QStringList{"HM", "CM"}));
        QCOMPARE(Widgets::Column(payments(), 7), (QStringList{"2013-05-01 08:30:00", "2025-11-09 17:05:09"}));
        QCOMPARE(Widgets::Column(payments(), 5), (QStringList{"A01", "C01,C02"}));
        QCOMPARE(Widgets::Column(payments(), 3), (QStringList{"张明", "张明"}));

        // A member without payments empties the payment grid; one without
        // dues empties both.
        members()->setCurrentCell(rowOf(QStringLiteral("李明")), 3);
        QCOMPARE(Widgets::Column(dues(), 1), QStringList{"2025"});
        QCOMPARE(payments()->rowCount(), 0);
        // Moving back to the first member fills the payments again, so the emptying above is per
        // member.
        members()->setCurrentCell(rowOf(QStringLiteral("张明")), 3);
        QCOMPARE(payments()->rowCount(), 2);
        members()->setCurrentCell(rowOf(QStringLiteral("张伟")), 3);
        QCOMPARE(dues()->rowCount(), 0);
        QCOMPARE(payments()->rowCount(), 0);
    }

    void newMemberChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("sex");
        QTest::addColumn<QString>("message");
        const QString ok = numberAged(12);
        QTest::newRow("17 characters") << ok.left(17) << "甲" << "一中" << "1" << 0 << kBadNumber;
        QTest::newRow("19 characters") << ok + "1" << "甲" << "一中" << "1" << 0 << kBadNumber;
        QTest::newRow("empty number") << "" << "甲" << "一中" << "1" << 0 << kBadNumber;
        // 17 characters, but 18 bytes when the Chinese character is counted as two in GBK; the
        // number is refused all the same.
        QTest::newRow("Chinese in the number counts two bytes")
            << QStringLiteral("甲") + ok.left(16) << "甲" << "一中" << "1" << 0 << kBadNumber;
        // Ages 1 and 100 are accepted and 0 and 101 refused, so the accepted range is 1 to 100
        // inclusive.
        QTest::newRow("age 0") << numberAged(0) << "甲" << "一中" << "1" << 0 << kBadNumber;
        QTest::newRow("age 101") << numberAged(101) << "甲" << "一中" << "1" << 0 << kBadNumber;
        QTest::newRow("birth year not a number") << "330102ABCD07071234" << "甲" << "一中" << "1" << 0 << kBadNumber;
        QTest::newRow("age 1") << numberAged(1) << "甲" << "一中" << "1" << 0 << "";
        QTest::newRow("age 100") << numberAged(100) << "甲" << "一中" << "1" << 1 << "";
        QTest::newRow("number already recorded") << "110101200904041114" << "甲" << "一中" << "1" << 0 << kPresent;
        QTest::newRow("no name") << ok << "" << "一中" << "1" << 0 << kIncomplete;
        QTest::newRow("no unit") << ok << "甲" << "" << "1" << 0 << kIncomplete;
        QTest::newRow("no telephone") << ok << "甲" << "一中" << "" << 0 << kIncomplete;
        QTest::newRow("no sex") << ok << "甲" << "一中" << "1" << -1 << kIncomplete;
        // The number is checked before the other fields.
        QTest::newRow("bad number and no name") << ok.left(17) << "" << "" << "" << -1 << kBadNumber;
        QTest::newRow("recorded number and no name") << "110101200904041114" << "" << "一中" << "1" << 0 << kPresent;
        // What the columns cannot take is refused by the box's name.
        const QString control = QStringLiteral("中有换行或其他不能保存的控制字符，请删除后再保存。");
        // The NUL replaces character 17, so the number still has 18 characters and only the
        // control-character check can refuse it.
        QTest::newRow("NUL in the number") << ok.left(16) + QChar(0) + ok.right(1) << "甲" << "一中" << "1" << 0
                                           << "“会员号”" + control;
        QTest::newRow("NUL in the name") << ok << QStringLiteral("甲") + QChar(0) << "一中" << "1" << 0
                                         << "“姓名”" + control;
        // One character over the 50 the telephone column takes.
        QTest::newRow("telephone of 51 characters") << ok << "甲" << "一中" << QString(51, QLatin1Char('1')) << 0
                                                    << "“电话”最多只能填写50个字符，请删减后再保存。";
        // The emoji has no GBK encoding, so the unit cannot be stored; the expected text comes
        // from DbNotGbkMessage for 单位.
        QTest::newRow("emoji in the unit") << ok << "甲" << QStringLiteral("一中😀") << "1" << 0
                                           << DbNotGbkMessage("单位");
    }
    // The window must stay open exactly when a message was shown, and the table and grid grow by
    // one only on success: m1's three rows become four.
    void newMemberChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, phone);
        QFETCH(int, sex);
        QFETCH(QString, message);
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        const QString before = TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb"));
        NewMember m;
        m.hyh = number;
        m.xm = name;
        m.dw = unit;
        m.lxdh = phone;
        const AddResult r = add(m, sex);
        QCOMPARE(r.message, message);
        QCOMPARE(r.accepted, message.isEmpty());
        const int added = TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb")).toInt() - before.toInt();
        QCOMPARE(added, message.isEmpty() ? 1 : 0);
        QCOMPARE(members()->rowCount(), message.isEmpty() ? 4 : 3);
    }

    void newMemberIsOwnedByTheUserAndAppended()
    {
        enterAs(QStringLiteral("3"), QStringLiteral("boss"));
        // Adding while another account's unit is shown checks that the member is still owned by
        // the user who adds it.
        chooseUnit(1);   // the grid shows m2's members
        NewMember m{numberAged(15), QStringLiteral("O'Brien"), QString(), QStringLiteral("爱尔兰"),
                    QStringLiteral("第'九'中学"), QStringLiteral("139-1"), QStringLiteral("o@b.ie"),
                    QStringLiteral("77"), QStringLiteral("ob")};
        // The sex is left empty in `m` and chosen through index 1 of the combo box, which is
        // stored as 女.
        const AddResult r = add(m, 1);
        QVERIFY(r.accepted);
        QCOMPARE(r.message, QString());
        QCOMPARE(TestDb::Rows("select hyh,hyxz,sfzh,xm,xb,jg,dw,lxdh,dzyj,qq,zfb,rhrq,user3 from wlh_hyb where hyh='"
                              + m.hyh + "'"),
                 QStringList{m.hyh + "|个人会员|" + m.hyh + "|O'Brien|女|爱尔兰|第'九'中学|139-1|o@b.ie|77|ob|"
                             "2026-06-15 10:20:30|boss"});
        // Appended whatever unit is shown, numbered by its row; no date yet.
        QCOMPARE(members()->rowCount(), 3);
        QCOMPARE(Widgets::Column(members(), 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(members()->item(2, 1)->text(), m.hyh);
        QCOMPARE(members()->item(2, 2)->text(), QStringLiteral("个人会员"));
        QCOMPARE(members()->item(2, 3)->text(), QStringLiteral("O'Brien"));
        QCOMPARE(members()->item(2, 10)->text(), QStringLiteral("ob"));
        QCOMPARE(members()->item(2, 11)->text(), QString());
        // And found by a search of the name with its quote.
        chooseUnit(0);
        search(QStringLiteral("O'Br"));
        QCOMPARE(names(), QStringList{"O'Brien"});
    }

    // With the server gone, every press of 确定 says so, however quickly the
    // next press follows, and the window stays open with what was typed.
    void saveWithTheServerGoneSaysSoOnEveryPress()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        StoppableLink link;
        QVERIFY(link.Open());
        // The link is stopped before the window opens, so every press of 确定 meets an unreachable
        // server.
        link.Stop();
        InstallConnectionNotices();
        ScopedResponder answers;
        MembersPage::AddMemberHook = [](AddMemberDialog* d) {
            typeRequired(d, QStringLiteral("李明"));
            for (int press = 0; press < 3; ++press) {
                d->findChild<QPushButton*>(QStringLiteral("确定_按钮1"))->click();
                // Lets the action end so the connection notice is shown before the next press;
                // without it the three presses could collapse into one notice.
                QCoreApplication::processEvents();   // the action ends: its notice is shown
            }
            QVERIFY(d->result() != QDialog::Accepted);
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("编辑框2"))->text(), QStringLiteral("李明"));
        };
        W<QPushButton>("新建会员_按钮")->click();
        MembersPage::AddMemberHook = nullptr;
        RemoveConnectionNotices();
        QCOMPARE(answers->messages(), QStringList(3, DbTroubleMessage(DbTrouble::Unreachable)));
        // Still the six fixture members: none of the three presses stored anything.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb")), QStringLiteral("6"));
    }

    // The link breaks once the server has run the write (the new member's
    // insert, the delete's commit), before its answer comes back: it is
    // stored, and the one box says it cannot be confirmed.
    void writeWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("stored");
        QTest::newRow("member added") << true << "insert into wlh_hyb"
                                      << "select xm from wlh_hyb where hyh='" + numberAged(30) + "'" << "李新";
        QTest::newRow("member deleted") << false << "commit"
                                        << "select concat((select count(*) from wlh_hyb where hyh='110101201102021112'),"
                                           "'/',(select count(*) from wlh_hyjf where hyh='110101201102021112'))"
                                        << "0/0";
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(bool, add);
        QFETCH(QString, cutAt);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        ScopedResponder answers;
        MembersPage::AddMemberHook = [](AddMemberDialog* d) {
            typeRequired(d, QStringLiteral("李新"));
            d->findChild<QPushButton*>(QStringLiteral("确定_按钮1"))->click();
        };
        QVERIFY(cutter.CutDuring(
            [&] {
                if (add) {
                    W<QPushButton>("新建会员_按钮")->click();
                } else {
                    // The member with one dues row and no payments, so the delete is allowed and
                    // reaches its commit.
                    members()->setCurrentCell(rowOf(QStringLiteral("李明")), 1);
                    W<QPushButton>("删除会员_按钮")->click();
                }
            },
            cutAt));
        MembersPage::AddMemberHook = nullptr;
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // The read goes through the page's own connection and must find what the lost write
        // stored.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, read), stored);
    }

    void cancelledAddSavesNothing()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        MembersPage::AddMemberHook = [](AddMemberDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(numberAged(10));
            d->findChild<QPushButton*>(QStringLiteral("取消_按钮2"))->click();
        };
        W<QPushButton>("新建会员_按钮")->click();
        MembersPage::AddMemberHook = nullptr;
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb")), QStringLiteral("6"));
    }

    void deleteRefusedWhileAPaymentExists()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        members()->setCurrentCell(rowOf(QStringLiteral("张明")), 1);
        ScopedResponder answers;
        W<QPushButton>("删除会员_按钮")->click();
        // The confirmation comes first and the refusal only after it, so the check on payments
        // runs once the user has agreed.
        QCOMPARE(answers->messages(), QStringList{"此会员有缴费信息存在，不得删除！"});
        QCOMPARE(answers->calls.first().kind, QStringLiteral("confirm"));
        QCOMPARE(answers->calls.first().text, QStringLiteral("是否删除会员号为：110101201001011111？"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb where hyh='110101201001011111'"), QStringLiteral("1"));
        // The member's two dues rows stay along with the member.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyjf where hyh='110101201001011111'"), QStringLiteral("2"));
        QCOMPARE(members()->rowCount(), 3);
    }

    void deleteRemovesMemberAndDues()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        members()->setCurrentCell(rowOf(QStringLiteral("李明")), 1);
        QCOMPARE(dues()->rowCount(), 1);

        // Cancelled: nothing happens.
        ScopedResponder answers;
        // The first press is cancelled at the confirmation; the second is agreed to.
        answers->confirmAnswers = {false, true};
        W<QPushButton>("删除会员_按钮")->click();
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb where hyh='110101201102021112'"), QStringLiteral("1"));

        W<QPushButton>("删除会员_按钮")->click();
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb where hyh='110101201102021112'"), QStringLiteral("0"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyjf where hyh='110101201102021112'"), QStringLiteral("0"));
        // The other members' dues stay.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyjf"), QStringLiteral("2"));
        QCOMPARE(names(), (QStringList{"张明", "张伟"}));
        // The remaining rows are numbered again from 1.
        QCOMPARE(Widgets::Column(members(), 0), (QStringList{"1", "2"}));
        QCOMPARE(dues()->rowCount(), 0);
    }

    // 删除会员 of 李明 meets a refusal of the server (a trigger on his dues
    // rows), a lock another session holds on his member row past the server's
    // lock wait (answered after one wait, not one per run), or a link cut
    // while it waits for that lock: one box says nothing was deleted, the
    // member and his dues stay and so do the grids; once the obstacle is gone
    // the same delete goes through.
    void failedDeleteSaysSoAndKeepsTheMember_data() { ObstacleRows(QStringLiteral("删除失败，会员信息未改动！")); }
    void failedDeleteSaysSoAndKeepsTheMember()
    {
        QFETCH(Obstacle, obstacle);
        QFETCH(QString, message);
        // Only the refusal row needs the trigger; it is dropped again below and by init.
        if (obstacle == Obstacle::Refused)
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "CREATE TRIGGER refuse_dues_delete BEFORE DELETE ON wlh_hyjf FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")));
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        members()->setCurrentCell(rowOf(QStringLiteral("李明")), 1);
        const QStringList duesShown = Widgets::Column(dues(), 2);
        QCOMPARE(duesShown.size(), 1);
        const ObstacleRun run =
            RunAgainstObstacle(obstacle, "select hyh from wlh_hyb where hyh='110101201102021112' for update",
                               [&] { W<QPushButton>("删除会员_按钮")->click(); });
        QVERIFY(run.ready);
        QCOMPARE(run.messages, QStringList{message});
        QCOMPARE(run.lastIcon, Dialogs::Icon::Warning);
        if (obstacle == Obstacle::LockHeld)
            QVERIFY2(run.answeredAfterOneWait(), qPrintable(QString::number(run.ms)));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb where hyh='110101201102021112'"), QStringLiteral("1"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyjf where hyh='110101201102021112'"), QStringLiteral("1"));
        QCOMPARE(names(), (QStringList{"张明", "李明", "张伟"}));
        // The dues grid shows the same rows as before the failed delete.
        QCOMPARE(Widgets::Column(dues(), 2), duesShown);

        // IF EXISTS makes this harmless for the rows that created no trigger; the retry must then
        // succeed silently.
        QVERIFY(TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_dues_delete;")));
        ScopedResponder answers;
        W<QPushButton>("删除会员_按钮")->click();
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb where hyh='110101201102021112'"), QStringLiteral("0"));
        QCOMPARE(names(), (QStringList{"张明", "张伟"}));
    }

    void deleteWithoutAMemberRowDoesNothing()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        ScopedResponder answers;
        // Before a unit is chosen the grid is empty, so there is no member to delete.
        W<QPushButton>("删除会员_按钮")->click();   // empty grid
        chooseUnit(0);
        members()->setCurrentCell(-1, -1);
        W<QPushButton>("删除会员_按钮")->click();   // no row under the cursor
        // Neither press opened any dialog, not even the confirmation.
        QVERIFY(answers->calls.isEmpty());
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb")), QStringLiteral("6"));
    }
};

// QTEST_MAIN builds the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMembers)
#include "test_members.moc"

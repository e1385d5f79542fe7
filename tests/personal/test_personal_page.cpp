// Page 个人信息: the user's own account (the password never shown, kept when
// left empty, replaced by a hash when typed twice), the designated unit's own
// settings, and the registrations of a participating unit.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "session/personal_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using Widgets::Find;

// Each case gets a new page and responder from init, and cleanup removes them and resets the
// session user. The database is built once in initTestCase and shared by every case, so rows one
// case writes are still there for the cases after it.
class TestPersonalPage : public QObject {
    Q_OBJECT

    PersonalPage* page = nullptr;
    // Created in init before the page and deleted after it in cleanup. The cases read the messages
    // the page showed through (*answers)->messages() and empty them with clear() before a click
    // whose answer they check.
    ScopedResponder* answers = nullptr;

    // Controls are looked up by object name on each call, so every lookup reaches the widget the
    // current page holds under that name.
    QLineEdit* edit(const char* name) { return Find<QLineEdit>(page, name); }
    QTreeWidget* list(const char* name) { return Find<QTreeWidget>(page, name); }
    QTableWidget* grid(const char* name) { return Find<QTableWidget>(page, name); }
    // Verifies the button exists before clicking, so a misspelled name fails the case instead of
    // dereferencing null.
    void click(const char* name)
    {
        QPushButton* b = Find<QPushButton>(page, name);
        QVERIFY(b);
        b->click();
    }
    // The session's user and designated unit are set before Enter, because the page fills its
    // boxes from them. An empty designated unit is the participating-unit case: the group box
    // title and visible tabs differ from dd01's.
    void enterAs(const QString& user, const QString& designatedUnit)
    {
        Session::CurrentUserName = user;
        Session::CurrentDesignatedUnit = designatedUnit;
        page->Enter();
    }
    // Making an item current is what drives the page to load that category's data in the cases
    // below.
    void choose(QTreeWidget* l, const QString& code)
    {
        QTreeWidgetItem* item = Widgets::FindItem(l, code);
        QVERIFY(item);
        l->setCurrentItem(item);
    }
    // Grid rows as "a|b|..." texts.
    static QStringList rows(QTableWidget* g)
    {
        // A missing cell item reads as an empty string, so empty columns keep their place between
        // separators. The sum row "合计||||||||2|3" is ten cells: the label, seven empty cells, then
        // the two sums.
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->columnCount(); ++c)
                cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Reads mm straight from the table, since the page never shows the password. The value is a
    // hash to test with PasswordMatches, not the typed text.
    static QString storedPassword(const QString& user)
    {
        return TestDb::Scalar("select mm from wlh_yhb where yhm='" + user + "'");
    }

private slots:
    // After the fixture script runs, every account's mm is replaced by a hash of old-pass. This
    // gives dd01 and xx01 a known password for the checks below.
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("personal_page"), {TestDb::SourceFile("tests/personal/fixture.sql")}));
        // The accounts hold argon2id hashes, as the program stores them.
        QVERIFY(TestDb::RunScript("UPDATE wlh_yhb SET mm='" + PasswordHash(QStringLiteral("old-pass")) + "';"));
    }
    void cleanupTestCase() { TestDb::Close(); }
    // The responder is made before the page, so it is in place for any message the page shows.
    // Enter is left to each case, after that case sets the session.
    void init()
    {
        answers = new ScopedResponder;
        page = new PersonalPage;
        page->show();
    }
    // The page is deleted before the responder it may still report to.
    void cleanup()
    {
        delete page;
        delete answers;
        Session::ResetUser();
    }

    // A second Enter as xx01 on the same page checks that each box is refilled rather than left
    // holding dd01's values.
    void enteringShowsTheAccountWithEmptyPasswordBoxes()
    {
        enterAs(QStringLiteral("dd01"), QStringLiteral("城东少年宫"));
        QCOMPARE(edit("用户名_编辑框1")->text(), QStringLiteral("dd01"));
        // Either disabled or read-only passes. The account name must not be editable, whichever
        // way the page prevents it.
        QVERIFY(!edit("用户名_编辑框1")->isEnabled() || edit("用户名_编辑框1")->isReadOnly());
        // The stored hash is never put back into the boxes, so both password boxes start empty.
        QCOMPARE(edit("密码_编辑框2")->text(), QString());
        QCOMPARE(edit("确认密码_编辑框3")->text(), QString());
        QCOMPARE(edit("密码_编辑框2")->echoMode(), QLineEdit::Password);
        QCOMPARE(edit("姓名_编辑框4")->text(), QStringLiteral("张三"));
        QCOMPARE(edit("学校_编辑框5")->text(), QStringLiteral("城东少年宫"));
        QCOMPARE(edit("学校地址_编辑框6")->text(), QStringLiteral("城东路1号"));
        QCOMPARE(edit("学校电话_编辑框7")->text(), QStringLiteral("0571-1111"));
        QCOMPARE(edit("个人电话_编辑框8")->text(), QStringLiteral("13800000001"));
        QCOMPARE(edit("电子邮件_编辑框9")->text(), QStringLiteral("dd@example.org"));
        QCOMPARE(edit("QQ号码_编辑框10")->text(), QStringLiteral("10001"));
        QCOMPARE(Find<QPlainTextEdit>(page, "备注_编辑框11")->toPlainText(), QStringLiteral("定点单位"));
        // Dates without their time of day; a login that never happened is empty.
        QCOMPARE(edit("申请日期_编辑框2")->text(), QStringLiteral("2026-01-05"));
        QCOMPARE(edit("登录日期_编辑框1")->text(), QStringLiteral("2026-03-01"));
        enterAs(QStringLiteral("xx01"), QString());
        QCOMPARE(edit("登录日期_编辑框1")->text(), QString());
        QCOMPARE(edit("姓名_编辑框4")->text(), QStringLiteral("李四"));
    }

    // Each row either empties one required box or fills only one of the two password boxes. A
    // mismatch such as "new-pass" against an empty confirmation is refused.
    void savingRefusesMissingFieldsAndDifferentPasswords_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << QByteArray("姓名_编辑框4") << QString() << QStringLiteral("带*项必须填写!");
        QTest::newRow("work unit") << QByteArray("学校_编辑框5") << QString() << QStringLiteral("带*项必须填写!");
        QTest::newRow("unit address") << QByteArray("学校地址_编辑框6") << QString() << QStringLiteral("带*项必须填写!");
        QTest::newRow("unit phone") << QByteArray("学校电话_编辑框7") << QString() << QStringLiteral("带*项必须填写!");
        QTest::newRow("own phone") << QByteArray("个人电话_编辑框8") << QString() << QStringLiteral("带*项必须填写!");
        QTest::newRow("only the password") << QByteArray("密码_编辑框2") << QStringLiteral("new-pass")
                                           << QStringLiteral("确认密码不正确!");
        QTest::newRow("only the confirmation") << QByteArray("确认密码_编辑框3") << QStringLiteral("new-pass")
                                               << QStringLiteral("确认密码不正确!");
    }
    void savingRefusesMissingFieldsAndDifferentPasswords()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // The whole xx01 row is read before Enter and compared after the click. Any write to any
        // column fails the case, not only a write to the emptied one.
        const QStringList before = TestDb::Rows("select * from wlh_yhb where yhm='xx01'");
        enterAs(QStringLiteral("xx01"), QString());
        // Changing the name gives the save something to write, so the unchanged row proves a
        // refusal rather than an update that changed nothing.
        edit("姓名_编辑框4")->setText(QStringLiteral("改名"));
        edit(box.constData())->setText(value);
        click("修改个人信息_按钮8");
        QCOMPARE((*answers)->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows("select * from wlh_yhb where yhm='xx01'"), before);
    }

    // Both halves of the page refuse what their columns cannot take before
    // writing, naming the box; the designated unit's two telephone boxes are
    // told apart by their row.
    void typedTextRefusals_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // own is the account half's save button and unit is the designated unit's. Each row puts
        // one value into one box and expects exactly one message naming that box.
        const QByteArray own("修改个人信息_按钮8"), unit("修改个人信息_按钮1");
        QTest::newRow("NUL in the name") << own << QByteArray("姓名_编辑框4") << QStringLiteral("张") + QChar(0)
                                         << QStringLiteral("“姓名”中有换行或其他不能保存的控制字符，请删除后再保存。");
        // 101 characters is one past the 100 the message names, so the case sits just over the
        // limit.
        QTest::newRow("e-mail of 101 characters") << own << QByteArray("电子邮件_编辑框9") << QString(101, QLatin1Char('e'))
                                                  << QStringLiteral("“电子邮件”最多只能填写100个字符，请删减后再保存。");
        // The expected text is built by DbNotGbkMessage from the label 备注信息 rather than written
        // out.
        QTest::newRow("emoji in the remark") << own << QByteArray("备注_编辑框11") << QStringLiteral("好😀")
                                             << DbNotGbkMessage(QStringLiteral("备注信息"));
        QTest::newRow("line break in the head's telephone")
            << unit << QByteArray("学校电话_编辑框1") << QStringLiteral("0571\n1")
            << QStringLiteral("“单位负责人联系电话”中有换行或其他不能保存的控制字符，请删除后再保存。");
        // Unlike the one-line boxes, the announcement's message names no line break, only control
        // characters.
        QTest::newRow("NUL in the announcement") << unit << QByteArray("竞赛公告_编辑框2") << QStringLiteral("公告") + QChar(0)
                                                 << QStringLiteral("“本期竞赛公告”中有不能保存的控制字符，请删除后再保存。");
        // 51 copies of one character is one over the 50 the message names.
        QTest::newRow("region of 51 characters") << unit << QByteArray("所在区域_编辑框2") << QString(51, QChar(0x533A))
                                                 << QStringLiteral("“所处地区”最多只能填写50个字符，请删减后再保存。");
    }
    void typedTextRefusals()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // All three tables are read in a fixed order before the click and compared after. A
        // refusal that still wrote part of the save to any of them fails.
        const QString tables = QStringLiteral("select * from wlh_yhb order by yhm");
        const QStringList accounts = TestDb::Rows(tables);
        const QStringList units = TestDb::Rows("select * from wlh_dddw order by dwmc");
        const QStringList categories = TestDb::Rows("select * from wlh_mxjsdw order by mxlb,dddw");
        enterAs(QStringLiteral("dd01"), QStringLiteral("城东少年宫"));
        // A category is chosen first so the unit half has something to save. The answers are
        // cleared afterwards, so only the save's message is compared.
        choose(list("个人信息_模型类别_超级列表框4"), QStringLiteral("HM"));
        (*answers)->clear();
        // The box may be a one-line or a multi-line editor. The line-edit lookup is tried first,
        // and the plain-text editor is used when it finds nothing.
        if (QLineEdit* e = edit(box.constData()))
            e->setText(value);
        else
            Find<QPlainTextEdit>(page, box.constData())->setPlainText(value);
        click(button.constData());
        QCOMPARE((*answers)->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows(tables), accounts);
        QCOMPARE(TestDb::Rows("select * from wlh_dddw order by dwmc"), units);
        QCOMPARE(TestDb::Rows("select * from wlh_mxjsdw order by mxlb,dddw"), categories);
    }

    // The first save leaves both password boxes empty, and the stored hash must still match
    // old-pass. The second save types the same new password into both boxes.
    void anEmptyPasswordKeepsTheOldOneAndANewOneReplacesIt()
    {
        enterAs(QStringLiteral("xx01"), QString());
        edit("姓名_编辑框4")->setText(QStringLiteral("李四改"));
        edit("电子邮件_编辑框9")->clear();   // optional fields may be emptied
        // A quote and a trailing backslash check that the text reaches the column as typed.
        edit("QQ号码_编辑框10")->setText(QStringLiteral("O'Brien\\"));
        Find<QPlainTextEdit>(page, "备注_编辑框11")->setPlainText(QStringLiteral("两行\n备注"));
        click("修改个人信息_按钮8");
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("修改成功!")});
        // dzyj reads as nothing between two separators, showing that the cleared optional field is
        // stored empty.
        QCOMPARE(TestDb::Rows("select yhm,xm,dzyj,qq,bz from wlh_yhb where yhm='xx01'"),
                 QStringList{QStringLiteral("xx01|李四改||O'Brien\\|两行\n备注")});
        QVERIFY(PasswordMatches(QStringLiteral("old-pass"), storedPassword(QStringLiteral("xx01"))));

        (*answers)->clear();
        edit("密码_编辑框2")->setText(QStringLiteral("new-pass"));
        edit("确认密码_编辑框3")->setText(QStringLiteral("new-pass"));
        click("修改个人信息_按钮8");
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("修改成功!")});
        const QString stored = storedPassword(QStringLiteral("xx01"));
        // The stored value must be in hash form, must match the new password and must no longer
        // match the old one.
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QStringLiteral("new-pass"), stored));
        QVERIFY(!PasswordMatches(QStringLiteral("old-pass"), stored));
        // After a successful save the password box is emptied again.
        QCOMPARE(edit("密码_编辑框2")->text(), QString());
        // Another account's row is not touched.
        QVERIFY(PasswordMatches(QStringLiteral("old-pass"), storedPassword(QStringLiteral("dd01"))));
        // The session keeps the values of the login.
        QCOMPARE(Session::CurrentUserPassword, QString());
    }

    // The link breaks once the server has run the save (the own account's
    // update, the designated unit's commit), before its answer comes back:
    // it is stored, and the one box says it cannot be confirmed, not
    // "修改失败!" nor "修改成功!".
    void saveWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("stored");
        QTest::newRow("own account") << false << "select xm from wlh_yhb where yhm='xx01'" << "李四新";
        QTest::newRow("designated unit's own settings")
            << true << "select dwdz from wlh_dddw where dwmc='城东少年宫'" << "城东路99号";
    }
    void saveWhoseAnswerIsLost()
    {
        QFETCH(bool, unit);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        // CutDuring's second argument is the statement at which the link is cut: commit for the
        // unit's save, and update wlh_yhb for the account's.
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        if (unit) {
            enterAs(QStringLiteral("dd01"), QStringLiteral("城东少年宫"));
            choose(list("个人信息_模型类别_超级列表框4"), QStringLiteral("HM"));
            edit("单位地址_编辑框1")->setText(QStringLiteral("城东路99号"));
        } else {
            enterAs(QStringLiteral("xx01"), QString());
            edit("姓名_编辑框4")->setText(QStringLiteral("李四新"));
        }
        QVERIFY(cutter.CutDuring([&] { click(unit ? "修改个人信息_按钮1" : "修改个人信息_按钮8"); },
                                 unit ? QStringLiteral("commit") : QStringLiteral("update wlh_yhb")));
        QCOMPARE((*answers)->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Read back through Session::DbConnection after the cut, so this check also needs that
        // connection usable again.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, read), stored);
        // The fixture's values again for the cases after this one.
        QVERIFY(TestDb::RunScript(QStringLiteral("UPDATE wlh_dddw SET dwdz='城东路1号' WHERE dwmc='城东少年宫';"
                                                 "UPDATE wlh_mxjsdw SET xxcjlr='Y' WHERE mxlb='HM' AND dddw='城东少年宫';"
                                                 "UPDATE wlh_yhb SET xm='李四' WHERE yhm='xx01';")));
    }

    // Before any category is chosen, the date box holds 1900-12-31 and the registration grid has
    // headings but no rows.
    void aUnitWithoutDesignatedUnitSeesOnlyItsRegistrations()
    {
        enterAs(QStringLiteral("xx01"), QString());
        auto* tabs = Find<QTabWidget>(page, "高级选择夹3");
        QCOMPARE(Find<QGroupBox>(page, "分组框2")->title(), QStringLiteral("定点单位设置（你校为参赛单位）"));
        // Tab 0 holds the designated unit's own settings, hidden here. Tab 1 holds the
        // registrations.
        QVERIFY(!tabs->isTabVisible(0));
        QVERIFY(tabs->isTabVisible(1));
        // Only enabled categories with a team registration, codes with names.
        QCOMPARE(Widgets::ListTexts(list("个人信息_模型类别_超级列表框1")).size(), 2);
        QVERIFY(Widgets::FindItem(list("个人信息_模型类别_超级列表框1"), QStringLiteral("HM")));
        QVERIFY(Widgets::FindItem(list("个人信息_模型类别_超级列表框1"), QStringLiteral("CM")));
        QCOMPARE(Find<QDateTimeEdit>(page, "竞赛时间_日期框2")->date(), QDate(1900, 12, 31));
        QCOMPARE(rows(grid("高级表格7")), QStringList{});
        QCOMPARE(Widgets::Headings(grid("高级表格7")),
                 (QStringList{"序号", "参赛单位", "组别", "联系电话", "领队姓名", "领队电话", "教练姓名", "教练电话",
                              "参赛人数", "参赛人项"}));

        choose(list("个人信息_模型类别_超级列表框1"), QStringLiteral("HM"));
        QCOMPARE(edit("单位名称_编辑框3")->text(), QStringLiteral("高新科技馆"));
        QCOMPARE(edit("单位地址_编辑框2")->text(), QStringLiteral("高新路8号"));
        QCOMPARE(edit("学校负责_编辑框2")->text(), QStringLiteral("赵馆长"));
        QCOMPARE(edit("学校电话_编辑框2")->text(), QStringLiteral("0571-3333"));
        QCOMPARE(edit("竞赛负责_编辑框2")->text(), QStringLiteral("钱老师"));
        QCOMPARE(edit("竞赛电话_编辑框2")->text(), QStringLiteral("0571-4444"));
        QCOMPARE(edit("学校简介_编辑框2")->text(), QStringLiteral("地铁2号线"));
        QCOMPARE(edit("所在区域_编辑框1")->text(), QStringLiteral("高新区"));
        QCOMPARE(Find<QPlainTextEdit>(page, "竞赛公告_编辑框1")->toPlainText(), QStringLiteral("高新公告"));
        QCOMPARE(Find<QDateTimeEdit>(page, "竞赛时间_日期框2")->dateTime(), QDateTime(QDate(2026, 5, 20), QTime(8, 30)));
        QCOMPARE(Find<QDateTimeEdit>(page, "竞赛截止_日期框1")->dateTime(), QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
        // Rows are numbered from 1 and followed by a sum row. Its last two cells total 参赛人数 and
        // 参赛人项: one entry of 2 and 3 gives 2 and 3.
        QCOMPARE(rows(grid("高级表格7")),
                 (QStringList{"1|实验中学|中学|0571-5555|领队甲|137001|教练乙|137002|2|3", "合计||||||||2|3"}));

        // A registration without entries: only the sum row, both sums 0; the
        // deadline the unit never set shows as the empty date.
        choose(list("个人信息_模型类别_超级列表框1"), QStringLiteral("CM"));
        QCOMPARE(edit("单位名称_编辑框3")->text(), QStringLiteral("城东少年宫"));
        QCOMPARE(Find<QDateTimeEdit>(page, "竞赛截止_日期框1")->date(), QDate(1900, 12, 31));
        QCOMPARE(rows(grid("高级表格7")), QStringList{"合计||||||||0|0"});
    }

    void aDesignatedUnitKeepsItsDataAndItsCategorySettings()
    {
        enterAs(QStringLiteral("dd01"), QStringLiteral("城东少年宫"));
        auto* tabs = Find<QTabWidget>(page, "高级选择夹3");
        QCOMPARE(Find<QGroupBox>(page, "分组框2")->title(), QStringLiteral("定点单位设置（你校为定点单位）"));
        QVERIFY(tabs->isTabVisible(0));
        QTreeWidget* categories = list("个人信息_模型类别_超级列表框4");
        QCOMPARE(categories->topLevelItemCount(), 2);   // the enabled ones
        QVERIFY(!Widgets::FindItem(categories, QStringLiteral("OLD")));
        QCOMPARE(edit("单位名称_编辑框2")->text(), QStringLiteral("城东少年宫"));
        QVERIFY(!edit("单位名称_编辑框2")->isEnabled());
        QCOMPARE(edit("所在区域_编辑框2")->text(), QStringLiteral("城东区"));
        QCOMPARE(edit("学校简介_编辑框1")->text(), QStringLiteral("公交5路"));

        // Saving before a category is chosen writes nothing.
        click("修改个人信息_按钮1");
        // Only the number of messages is checked here. The unchanged address is what shows nothing
        // was written.
        QCOMPARE((*answers)->messages().size(), 1);
        QCOMPARE(TestDb::Scalar("select dwdz from wlh_dddw where dwmc='城东少年宫'"), QStringLiteral("城东路1号"));

        choose(categories, QStringLiteral("HM"));
        QCOMPARE(Find<QPlainTextEdit>(page, "竞赛公告_编辑框2")->toPlainText(), QStringLiteral("五月比赛"));
        QCOMPARE(Find<QDateTimeEdit>(page, "竞赛时间_日期框1")->dateTime(), QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
        // These reflect the stored HM settings. Choosing 单选框6 later stores N in sfcy, as the row
        // read below shows.
        QVERIFY(Find<QRadioButton>(page, "单选框5")->isChecked());
        QVERIFY(Find<QCheckBox>(page, "选择框9")->isChecked());
        // The teams registered with the unit in the category.
        QCOMPARE(Widgets::Column(grid("高级表格2"), 1), QStringList{QStringLiteral("城东少年宫代表队")});
        QCOMPARE(Widgets::Column(grid("高级表格2"), 2), QStringList{QStringLiteral("初中")});

        edit("单位地址_编辑框1")->setText(QStringLiteral("城东路99号"));
        edit("竞赛电话_编辑框1")->setText(QStringLiteral("0571-9999"));
        Find<QPlainTextEdit>(page, "竞赛公告_编辑框2")->setPlainText(QStringLiteral("改期'公告"));
        Find<QDateTimeEdit>(page, "竞赛截止_日期框2")->setDateTime(QDateTime(QDate(2026, 5, 2), QTime(18, 0)));
        Find<QRadioButton>(page, "单选框6")->setChecked(true);
        (*answers)->clear();
        click("修改个人信息_按钮1");
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("修改成功!")});
        // user2 holds the saving account, dd01, and jsdh holds the changed competition telephone.
        QCOMPARE(TestDb::Rows("select dwmc,dwdz,jsdh,user2 from wlh_dddw where dwmc='城东少年宫'"),
                 QStringList{QStringLiteral("城东少年宫|城东路99号|0571-9999|城东少年宫|dd01")});
        // The quote is stored as typed. jsrq keeps the loaded 2026-05-10 09:00, since only the
        // deadline changed, to 2026-05-02 18:00.
        QCOMPARE(TestDb::Rows("select qzcs,sfcy,jsgg,jsrq,jsbmjz,xxcjlr from wlh_mxjsdw where mxlb='HM' and dddw='城东少年宫'"),
                 QStringList{QStringLiteral("N|N|改期'公告|2026-05-10 09:00:00|2026-05-02 18:00:00|")});

        // A category the unit has no row for yet gets one.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_mxjsdw WHERE mxlb='CM';")));
        // With no row for CM, 单选框6 starts checked. Checking 单选框5 and saving inserts a row whose
        // sfcy is Y.
        choose(categories, QStringLiteral("CM"));
        QVERIFY(Find<QRadioButton>(page, "单选框6")->isChecked());
        Find<QRadioButton>(page, "单选框5")->setChecked(true);
        (*answers)->clear();
        click("修改个人信息_按钮1");
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("修改成功!")});
        QCOMPARE(TestDb::Scalar("select sfcy from wlh_mxjsdw where mxlb='CM' and dddw='城东少年宫'"), QStringLiteral("Y"));
    }

    // The unit row and the category row are written by two statements. A check constraint added
    // only for this case makes the second fail. The unit row, including the head's name typed into
    // 学校负责_编辑框1, must then read as before.
    void aRefusedCategoryRowLeavesTheUnitRowUnchanged()
    {
        enterAs(QStringLiteral("dd01"), QStringLiteral("城东少年宫"));
        const QStringList before = TestDb::Rows("select * from wlh_dddw where dwmc='城东少年宫'");
        choose(list("个人信息_模型类别_超级列表框4"), QStringLiteral("HM"));
        edit("学校负责_编辑框1")->setText(QStringLiteral("新校长"));
        // An announcement the server refuses makes the second statement fail.
        QVERIFY(TestDb::RunScript(
            QStringLiteral("ALTER TABLE wlh_mxjsdw ADD CONSTRAINT refused_notice CHECK (jsgg <> '拒收');")));
        Find<QPlainTextEdit>(page, "竞赛公告_编辑框2")->setPlainText(QStringLiteral("拒收"));
        click("修改个人信息_按钮1");
        // The constraint is dropped before the assertions, so a failing comparison cannot leave it
        // in place for later cases.
        QVERIFY(TestDb::RunScript(QStringLiteral("ALTER TABLE wlh_mxjsdw DROP CONSTRAINT refused_notice;")));
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("修改失败!")});
        QCOMPARE(TestDb::Rows("select * from wlh_dddw where dwmc='城东少年宫'"), before);
    }
};

// Expands to the main that creates the QApplication the widgets need and runs the private slots as
// test cases.
QTEST_MAIN(TestPersonalPage)
#include "test_personal_page.moc"

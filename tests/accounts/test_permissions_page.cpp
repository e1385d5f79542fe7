// The page 权根管理: the system switches, the referee and super user
// accounts, and the purges behind the login password and a confirmation.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "session/permissions_page.h"
#include "session/user_editor.h"
#include "tests/accounts/account_support.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTest>

using namespace AccountTest;

namespace {
// Beside the demo association: an unapproved referee and an approved second
// super user, with dates that fix the list's order.
const char* const kAccounts =
    "INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, sfsh, sqrq) VALUES"
    " ('cp02', 'x', '2', '吴裁判', '协会', 'N', '2026-10-01 09:00:00'),"
    " ('super02', 'x', '3', '郑秘书', '协会', 'Y', '2026-11-01 09:00:00');";

// One row of eight counts, read back as a '|'-joined text and split into a list. Index 0 counts
// unit accounts (yhlx '1') and index 1 all other accounts. Indexes 2 to 7 count the other six
// tables in the order listed. purges_data's "emptied" column indexes this list. Index 1 and the
// last two tables are counted too, so a purge that touched them would also fail the comparison.
const char* const kTableCounts =
    "select (select count(*) from wlh_yhb where yhlx='1'),(select count(*) from wlh_yhb where yhlx<>'1'),"
    "(select count(*) from wlh_mxlb),(select count(*) from wlh_mxxm),(select count(*) from wlh_bmxxb),"
    "(select count(*) from wlh_xsbm),(select count(*) from wlh_cjb),(select count(*) from wlh_hyb)";

// Widgets are found by object name, and QObject::findChild returns nullptr when nothing matches. A
// renamed widget therefore surfaces as a crash in the case that uses it.
QTreeWidget* adminList(PermissionsPage& page)
{
    return page.findChild<QTreeWidget*>(QStringLiteral("用户管理_超级列表框2"));
}
QPushButton* button(PermissionsPage& page, const QString& name)
{
    return page.findChild<QPushButton*>(name);
}
// Names arrive as UTF-8 byte strings and are converted before the lookup, because the object names
// are Chinese.
QRadioButton* radio(PermissionsPage& page, const char* name)
{
    return page.findChild<QRadioButton*>(QString::fromUtf8(name));
}
}

// m_dataChanged starts true, so the first init builds the database. A case that writes sets it,
// and the next init then rebuilds from the demo script plus kAccounts. Read-only cases reuse the
// database as it stands.
class TestPermissionsPage : public QObject {
    Q_OBJECT
    bool m_dataChanged = true;

private slots:
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9)); }
    void cleanupTestCase() { TestDb::Close(); }
    void init()
    {
        // A fresh database only after a case changed the association's data.
        if (m_dataChanged)
            QVERIFY(TestDb::Create(QStringLiteral("accounts_permissions"),
                                   {TestDb::SourceFile("db/demo.sql"), QString::fromUtf8(kAccounts)}));
        // Cleared after every init so that only a case which writes forces the next rebuild.
        m_dataChanged = false;
        // The session then acts as admin. It holds the stored mm value, not a typed password.
        // purges_data's second row shows that typing that stored value back at the prompt is
        // refused.
        Session::RefreshServerNow();
        Session::CurrentUserName = QStringLiteral("admin");
        Session::CurrentUserPassword = TestDb::Scalar("select mm from wlh_yhb where yhm='admin'");
    }

    // Both switch columns receive the same stored value. Any value other than Y shows the off
    // radios. Saving writes back N or Y, so an empty stored flag comes back as N.
    void switchesShowAndSaveBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("onChecked");
        QTest::addColumn<QString>("saved");
        QTest::newRow("N shows 关") << "N" << false << "N";
        QTest::newRow("Y shows 开") << "Y" << true << "Y";
        QTest::newRow("empty shows 关") << "" << false << "N";
    }
    // The radios come in pairs, 16/17 and 14/15. The first radio of each pair must be checked
    // exactly when the stored value is Y, and the second must be its opposite.
    void switchesShowAndSaveBack()
    {
        QFETCH(QString, stored);
        QFETCH(bool, onChecked);
        QFETCH(QString, saved);
        // Set before anything is written. A failing QCOMPARE returns from the case early, and the
        // changed database must still be rebuilt for the next case.
        m_dataChanged = true;
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_qxsz set yhsq='%1',yhdl='%1'").arg(stored)));
        // answers records every box the page raises, in order, and supplies the answers the cases
        // preset.
        ScopedResponder answers;
        PermissionsPage page;
        page.Enter();
        QCOMPARE(radio(page, "单选框16")->isChecked(), onChecked);
        QCOMPARE(radio(page, "单选框17")->isChecked(), !onChecked);
        QCOMPARE(radio(page, "单选框14")->isChecked(), onChecked);
        QCOMPARE(radio(page, "单选框15")->isChecked(), !onChecked);
        // concat_ws joins the remaining settings columns with '|'. The same query after the save
        // must return this text unchanged.
        const QString others = TestDb::Scalar("select concat_ws('|',ckbt,bmkqsj,bmgbsj,mxbmrs,bmrcx,bz) from wlh_qxsz");
        button(page, QStringLiteral("按钮24"))->click();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改成功")});
        // concat joins the two flags, so a saved value of Y must read back as "YY".
        QCOMPARE(TestDb::Scalar("select concat(yhsq,yhdl) from wlh_qxsz"), saved + saved);
        // Saving what the page shows leaves the rest of the row as it was.
        QCOMPARE(TestDb::Scalar("select concat_ws('|',ckbt,bmkqsj,bmgbsj,mxbmrs,bmrcx,bz) from wlh_qxsz"), others);
    }

    // The two boxes are stored in mxbmrs and bmrcx. Traced rows: "12.9" gives 12, "-3.7" gives -3
    // (truncated toward zero), " 8 " gives 8 (spaces ignored), and "7abc", "abc" and "" each give
    // 0.
    void typedValuesAreStoredAsTheSwitchesTakeThem_data()
    {
        QTest::addColumn<QString>("perCategory");
        QTest::addColumn<QString>("perPerson");
        QTest::addColumn<QString>("stored");
        QTest::newRow("fraction truncated") << "12.9" << "3" << "12|3";
        QTest::newRow("no number gives 0") << "abc" << "7abc" << "0|0";
        QTest::newRow("negative toward zero") << "-3.7" << " 8 " << "-3|8";
        QTest::newRow("empty gives 0") << "" << "5" << "0|5";
    }
    void typedValuesAreStoredAsTheSwitchesTakeThem()
    {
        QFETCH(QString, perCategory);
        QFETCH(QString, perPerson);
        QFETCH(QString, stored);
        m_dataChanged = true;
        ScopedResponder answers;
        PermissionsPage page;
        page.Enter();
        page.findChild<QLineEdit*>(QStringLiteral("编辑框50"))->setText(perCategory);
        page.findChild<QLineEdit*>(QStringLiteral("编辑框53"))->setText(perPerson);
        // Both texts hold an apostrophe, a backslash and characters whose GBK second byte is a
        // backslash. They are stored and read back on a fresh page to show they survive quoting.
        const QString title = QStringLiteral("O'Neil\\乗圽协会");
        const QString address = QStringLiteral("http://x.cn/?a='1'\\");
        page.findChild<QLineEdit*>(QStringLiteral("编辑框54"))->setText(title);
        page.findChild<QLineEdit*>(QStringLiteral("编辑框48"))->setText(address);
        // The date box is stored in bmkqsj in the form yyyy-MM-dd hh:mm:ss, checked two lines
        // below the save.
        page.findChild<QDateTimeEdit*>(QStringLiteral("日期框1"))
            ->setDateTime(QDateTime(QDate(2027, 3, 5), QTime(8, 0, 0)));
        // After this click the row reads yhsq N and yhdl Y. Only the yhsq switch is turned off.
        radio(page, "单选框17")->click();
        page.SaveSystemSettings();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改成功")});
        QCOMPARE(TestDb::Scalar("select concat_ws('|',mxbmrs,bmrcx) from wlh_qxsz"), stored);
        QCOMPARE(TestDb::Scalar("select concat_ws('|',bmkqsj,yhsq,yhdl) from wlh_qxsz"),
                 QStringLiteral("2027-03-05 08:00:00|N|Y"));
        // The table still holds a single row, so saving updates the existing row instead of adding
        // one.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qxsz"), QStringLiteral("1"));

        // Entering again shows what was stored, the quoted texts intact.
        PermissionsPage again;
        again.Enter();
        QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("编辑框54"))->text(), title);
        QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("编辑框48"))->text(), address);
        QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("编辑框50"))->text() + "|"
                     + again.findChild<QLineEdit*>(QStringLiteral("编辑框53"))->text(),
                 stored);
    }

    // One refused input per row: a line break in the title box, and an address one character over
    // the 255 limit. Each row expects its own message.
    void typedTextRefusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("line break in the title") << "编辑框54" << "协会\n比赛"
                                                 << "“登录窗口标题”中有换行或其他不能保存的控制字符，请删除后再保存。";
        QTest::newRow("address of 256 characters") << "编辑框48" << QString(256, QLatin1Char('w'))
                                                   << "“成绩公布网址”最多只能填写255个字符，请删减后再保存。";
    }
    void typedTextRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // Nothing is written, so m_dataChanged stays false. The whole settings row must equal this
        // snapshot after the refusal.
        const QStringList before = TestDb::Rows("select * from wlh_qxsz");
        ScopedResponder answers;
        PermissionsPage page;
        page.Enter();
        page.findChild<QLineEdit*>(box)->setText(value);
        page.SaveSystemSettings();
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows("select * from wlh_qxsz"), before);
    }

    // Read-only case: it uses the database as init left it.
    void listHoldsRefereesAndSuperUsersButAdmin()
    {
        PermissionsPage page;
        page.Enter();
        QTreeWidget* list = adminList(page);
        QCOMPARE(TreeHeadings(list), (QStringList{"序号", "用户名", "密码", "管理类型", "审核", "姓名", "任职单位",
                                                  "单位地址", "学校电话", "个人电话", "E-MAIL", "QQ号码", "备注",
                                                  "申请日期"}));
        // The accounts shown are cp02, super02, cp01 and super01, and admin is absent. These
        // orders, and those in accountsAreManagedWithAllThreeTypes, agree with unapproved accounts
        // first and then later application dates first.
        QCOMPARE(TreeColumn(list, 1), (QStringList{"cp02", "super02", "cp01", "super01"}));
        // Column 0 numbers the rows from 1, independent of any stored value.
        QCOMPARE(TreeColumn(list, 0), (QStringList{"1", "2", "3", "4"}));
        // The management type is shown as the raw yhlx code: '2' for the referees and '3' for the
        // super users.
        QCOMPARE(TreeColumn(list, 3), (QStringList{"2", "3", "2", "3"}));
        // Only the date part of sqrq is shown; for example, 2026-10-01 09:00:00 appears as
        // 2026-10-01.
        QCOMPARE(TreeColumn(list, 13), (QStringList{"2026-10-01", "2026-11-01", "2026-09-01", "2026-09-01"}));
        // The password column is blank for every row, whatever mm holds.
        QCOMPARE(TreeColumn(list, 2), (QStringList{"", "", "", ""}));
    }

    // 按钮29 is enabled only for an unapproved account and 按钮30 only for an approved one. 按钮40 is
    // enabled only for an approved referee, so an approved super user leaves it disabled.
    void selectionDecidesTheThreeButtons_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("revoke");
        QTest::addColumn<bool>("assignments");
        QTest::newRow("unapproved referee") << "cp02" << true << false << false;
        QTest::newRow("approved referee") << "cp01" << false << true << true;
        QTest::newRow("approved super user") << "super01" << false << true << false;
    }
    void selectionDecidesTheThreeButtons()
    {
        QFETCH(QString, account);
        QFETCH(bool, approve);
        QFETCH(bool, revoke);
        QFETCH(bool, assignments);
        PermissionsPage page;
        page.Enter();
        // Setting the current item is what drives the button states; no click is needed.
        adminList(page)->setCurrentItem(TreeItem(adminList(page), 1, account));
        QCOMPARE(button(page, QStringLiteral("按钮29"))->isEnabled(), approve);
        QCOMPARE(button(page, QStringLiteral("按钮30"))->isEnabled(), revoke);
        QCOMPARE(button(page, QStringLiteral("按钮40"))->isEnabled(), assignments);
    }

    void accountsAreManagedWithAllThreeTypes()
    {
        m_dataChanged = true;
        ScopedResponder answers;
        PermissionsPage page;
        page.Enter();
        // cp02 is approved through 按钮29, which sets its sfsh to Y directly in the table.
        adminList(page)->setCurrentItem(TreeItem(adminList(page), 1, QStringLiteral("cp02")));
        button(page, QStringLiteral("按钮29"))->click();
        QCOMPARE(TestDb::Scalar("select sfsh from wlh_yhb where yhm='cp02'"), QStringLiteral("Y"));

        // A new account starts as a referee; here it is made a super user.
        int startType = -1;
        // WhenModal runs the lambda on the UserEditor that 按钮26 opens. startType begins at -1 so
        // the QCOMPARE below also fails if the lambda never ran.
        WhenModal<UserEditor> add([&](UserEditor* e) {
            auto* type = e->findChild<QComboBox*>(QStringLiteral("组合框1"));
            startType = type->currentIndex();
            // Index 2 is the third entry of the type box; the editor stores it as yhlx '3',
            // checked below as "3N".
            type->setCurrentIndex(2);
            // Every required box gets the same text, so the password and its confirmation match
            // and the editor's checks pass.
            for (const char* box : {"用户名_编辑框1", "密码_编辑框2", "确认密码_编辑框3", "姓名_编辑框4", "学校_编辑框5",
                                    "学校地址_编辑框6", "学校电话_编辑框7", "个人电话_编辑框8"})
                Edit(e, box)->setText(QStringLiteral("sup3"));
            Click(e, "增加修改按钮");
        });
        button(page, QStringLiteral("按钮26"))->click();
        // An account added from this page starts at index 1, which shows the type box does not
        // start at the unit-account entry.
        QCOMPARE(startType, 1);
        // After approval cp02 moves behind super02. The new unapproved sup3 heads the list, so the
        // list is refilled after each change.
        QCOMPARE(TreeColumn(adminList(page), 1), (QStringList{"sup3", "super02", "cp02", "cp01", "super01"}));
        // The approval flag stays N because the editor's unapproved radio is checked on opening in
        // add mode.
        QCOMPARE(TestDb::Scalar("select concat(yhlx,sfsh) from wlh_yhb where yhm='sup3'"), QStringLiteral("3N"));

        // One queued yes for the delete confirmation; without it the delete would have no answer
        // to proceed on.
        answers->confirmAnswers = {true};
        adminList(page)->setCurrentItem(TreeItem(adminList(page), 1, QStringLiteral("super02")));
        button(page, QStringLiteral("按钮27"))->click();
        QCOMPARE(TreeColumn(adminList(page), 1), (QStringList{"sup3", "cp02", "cp01", "super01"}));
        // The boxes appear in order: the approval notice naming cp02, the editor's success, then
        // the delete's success.
        QCOMPARE(answers->messages(),
                 (QStringList{"cp02，已审额。", "申请成功！", "删除成功！"}));
    }

    // The link breaks once the server has run the change (the switches'
    // update, a purge's delete), before its answer comes back: it is stored,
    // and the one box says it cannot be confirmed, no "修改成功" or
    // "清空数据成功".
    void changeWhoseAnswerIsLost_data()
    {
        // "cutAt" is the start of the statement after which the link is cut. "read" queries the
        // result, and "stored" is what that query must return.
        QTest::addColumn<QString>("name");   // the button
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("stored");
        QTest::newRow("system switches") << "按钮24" << "update wlh_qxsz" << "select ckbt from wlh_qxsz"
                                         << "新的标题";
        QTest::newRow("athlete entries purged") << "超级按钮8" << "delete from wlh_xsbm"
                                                << "select count(*) from wlh_xsbm" << "0";
    }
    void changeWhoseAnswerIsLost()
    {
        QFETCH(QString, name);
        QFETCH(QString, cutAt);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        m_dataChanged = true;
        // CutDuring runs the click and breaks the connection once the server has run a statement
        // starting with cutAt. It returns false if no such statement ran, which fails the case.
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        // The purge row prompts for the password first. The switches row never asks, so this
        // answer simply goes unused there.
        answers->passwordAnswers = {QStringLiteral("admin888")};
        PermissionsPage page;
        page.Enter();
        // Changing the title gives the switches row a value, 新的标题, that shows whether the update
        // reached the server.
        page.findChild<QLineEdit*>(QStringLiteral("编辑框54"))->setText(QStringLiteral("新的标题"));
        QVERIFY(cutter.CutDuring([&] { button(page, name)->click(); }, cutAt));
        // Exactly one box is raised, the Lost message, and no success text follows.
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Read through the page's own connection, Session::DbConnection, so the check sees what
        // the page's session would see.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, read), stored);
    }

    // Wrong passwords come first, one row for each of the first four purge buttons and a Cancel
    // row for the fifth. After that comes one successful purge per button.
    void purges_data()
    {
        QTest::addColumn<int>("table");          // PurgeTable
        QTest::addColumn<QString>("password");   // a null text cancels the box
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("emptied");        // index into the table counts, -1 none

        const QStringList wrong{QStringLiteral("您录入的密码错误！")};
        const QStringList done{QStringLiteral("清空数据成功")};
        const QString right = QStringLiteral("admin888");
        QTest::newRow("wrong password") << 0 << "admin889" << true << wrong << -1;
        // The stored mm value typed at the prompt is refused, so the check compares typed text
        // against the stored value rather than testing the two strings for equality.
        QTest::newRow("the stored hash as password")
            << 1 << TestDb::Scalar("select mm from wlh_yhb where yhm='admin'") << true << wrong << -1;
        // A null QString answers the prompt as if it were cancelled, and is treated like a wrong
        // password.
        QTest::newRow("box cancelled") << 2 << QString() << true << wrong << -1;
        QTest::newRow("empty entry") << 3 << "" << true << wrong << -1;
        // With the right password but the confirmation answered no, no message appears and nothing
        // is emptied.
        QTest::newRow("right password, Cancel") << 4 << right << false << QStringList{} << -1;
        // "emptied" is offset from "table" after the first row because index 1 of kTableCounts
        // counts the non-unit accounts. For example, table 1 (wlh_mxlb) empties index 2.
        QTest::newRow("unit accounts") << 0 << right << true << done << 0;
        QTest::newRow("categories") << 1 << right << true << done << 2;
        QTest::newRow("events") << 2 << right << true << done << 3;
        QTest::newRow("team records") << 3 << right << true << done << 4;
        QTest::newRow("athlete entries") << 4 << right << true << done << 5;
    }
    void purges()
    {
        QFETCH(int, table);
        QFETCH(QString, password);
        QFETCH(bool, confirm);
        QFETCH(QStringList, messages);
        QFETCH(int, emptied);
        // The entries of buttons and counts line up: entry n of buttons purges the table that
        // entry n of counts measures.
        const char* const buttons[] = {"超级按钮11", "超级按钮5", "超级按钮6", "超级按钮7", "超级按钮8"};
        const char* const counts[] = {"select count(*) from wlh_yhb where yhlx='1'", "select count(*) from wlh_mxlb",
                                      "select count(*) from wlh_mxxm", "select count(*) from wlh_bmxxb",
                                      "select count(*) from wlh_xsbm"};
        // The prompt must quote this count. It must be above zero, or an emptied table could not
        // be told from an untouched one.
        const QString rows = TestDb::Scalar(counts[table]);
        QVERIFY(rows.toInt() > 0);
        QStringList before = TestDb::Scalar(kTableCounts).split('|');

        ScopedResponder answers;
        answers->passwordAnswers = {password};
        answers->confirmAnswers = {confirm};
        PermissionsPage page;
        page.Enter();
        // Snapshot of the account column, compared again after the click for the unit-account
        // purge.
        const QStringList listed = TreeColumn(adminList(page), 1);
        button(page, QString::fromUtf8(buttons[table]))->click();

        // The first call is always the password prompt, and its text carries the row count. If
        // rows is "12", for example, the prompt reads 数据库中有12条记录….
        QCOMPARE(answers->calls.first().kind, QStringLiteral("password"));
        QCOMPARE(answers->calls.first().text,
                 QStringLiteral("数据库中有") + rows + QStringLiteral("条记录，要删除请输入您的登录密码！"));
        // The confirmation is the second call, made only after the password passes. Rows expecting
        // the wrong-password message must show no second call.
        const bool asked = answers->calls.size() > 1 && answers->calls[1].kind == QLatin1String("confirm");
        QCOMPARE(asked, messages != QStringList{QStringLiteral("您录入的密码错误！")});
        if (asked)
            QCOMPARE(answers->calls[1].text, QStringLiteral("您真的要清空该数据吗？"));
        QCOMPARE(answers->messages(), messages);

        // Only a successful purge sets the flag, so refused or cancelled rows keep reusing the
        // same database.
        if (emptied >= 0) {
            m_dataChanged = true;
            before[emptied] = QStringLiteral("0");
        }
        // Only that one table lost its rows.
        QCOMPARE(TestDb::Scalar(kTableCounts).split('|'), before);
        // After the unit-account purge, its button label still shows the count taken before the
        // click. The label is a line break followed by rows in full-width parentheses.
        if (table == 0) {
            QCOMPARE(button(page, QString::fromUtf8(buttons[0]))->text(),
                     QStringLiteral("清空用户信息\n（") + rows + QStringLiteral("）"));
            // The referee and super user list is as it was; no list is refilled.
            QCOMPARE(TreeColumn(adminList(page), 1), listed);
            // Even an explicit refresh leaves the list unchanged, because unit accounts (yhlx '1')
            // never appear in it.
            page.RefreshAdminAccountList();
            QCOMPARE(TreeColumn(adminList(page), 1), listed);
        }
    }
};

QTEST_MAIN(TestPermissionsPage)
#include "test_permissions_page.moc"

// The page 帐户管理: the unit account list, its search and sort, approval,
// deletion, and the account editor opened from it.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "session/accounts_page.h"
#include "session/user_editor.h"
#include "tests/accounts/account_support.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTest>

using namespace AccountTest;

namespace {
// Five unit accounts (one without a work unit, one with an approval flag
// other than Y/N, one with the zero date-time as its login date) and a
// referee that the page never lists. u1 still holds its password in clear.
const char* const kAccounts =
    "DELETE FROM wlh_yhb WHERE yhm <> 'admin';"
    "INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, dwdz, dwdh, lxdh, dzyj, qq, bz, sfsh, sqrq, dlrq) VALUES"
    " ('u1', 'clearpw1', '1', 'Bo', '甲中学', '东路1号', '0571-1', '139001', 'u1@x.cn', '1001', '备注一', 'Y',"
    "  '2026-03-01 10:00:00', '2026-12-01 08:00:00'),"
    " ('u2', '$argon2id$v=19$m=65536,t=2,p=1$5kvP4Ewj3+ROhiTFhgj3qg$6JMZBM1VXeCIC5NyCrNKsyB52swgJ+xMBEv0ok0P9cY',"
    "  '1', 'Al', '乙小学', '', '', '', '', '', '', 'N', '2026-05-01 11:00:00', NULL),"
    " ('u3', 'x3', '1', 'Cy', '丙中学', '', '', '', '', '', '', 'Y', '2026-04-01 12:00:00', '0000-00-00 00:00:00'),"
    " ('u4', 'x4', '1', 'Di', NULL, '', '', '', '', '', '', 'N', '2026-06-01 13:00:00', NULL),"
    " ('u5', 'x5', '1', 'Ed', 'O''Neil学校', '', '', '', '', '', '', 'X', '2026-01-01 14:00:00', NULL),"
    " ('ref1', 'x6', '2', 'Fa', '裁判学校', '', '', '', '', '', '', 'N', '2026-07-01 15:00:00', NULL);";

// Looks up the account list by its object name. findChild returns null when no child has that
// name, so every helper below depends on the page keeping this exact name.
QTreeWidget* listOf(AccountsPage& page)
{
    return page.findChild<QTreeWidget*>(QStringLiteral("用户管理_超级列表框5"));
}

// Column 1, which the heading check below shows is 用户名, read in display order; most expectations
// in this file compare against this list.
QStringList names(AccountsPage& page) { return TreeColumn(listOf(page), 1); }

// Selects the row whose 用户名 is `account`. A failed QVERIFY2 here records the failure but returns
// only from this helper, so the calling test goes on running.
void select(AccountsPage& page, const QString& account)
{
    QTreeWidgetItem* item = TreeItem(listOf(page), 1, account);
    QVERIFY2(item, qPrintable(account));
    // Setting the current item is what the page reacts to, for example when it enables the review
    // buttons.
    listOf(page)->setCurrentItem(item);
}

// Object names are Chinese, so the UTF-8 C string is decoded before the lookup; the result is null
// on no match.
QPushButton* button(AccountsPage& page, const char* name)
{
    return page.findChild<QPushButton*>(QString::fromUtf8(name));
}

void clickHeader(AccountsPage& page, int column)
{
    // Emitting sectionClicked directly runs whatever the page connected to that signal, the same
    // as a real click on the heading.
    emit listOf(page)->header()->sectionClicked(column);
}
}

// Qt calls init() before every test function and before every data row, so each case starts from
// the rows in kAccounts.
class TestAccountsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // One named test database serves every slot; init() only rewrites the rows in wlh_yhb.
        QVERIFY(TestDb::Create(QStringLiteral("accounts_page")));
        Session::RefreshServerNow();
    }
    void cleanupTestCase() { TestDb::Close(); }
    // The script deletes every row but admin and inserts the six again, so a delete or approval in
    // one case cannot leak into the next.
    void init() { QVERIFY(TestDb::RunScript(QString::fromUtf8(kAccounts))); }

    void enterListsUnitAccountsInOrderWithoutPasswords()
    {
        AccountsPage page;
        auto* search = Edit(&page, "查找用户_编辑框4");
        search->setText(QStringLiteral("left over"));
        // Enter() must clear a leftover search before it fills the list; otherwise the list would
        // be filtered.
        page.Enter();
        QCOMPARE(search->text(), QString());
        QTreeWidget* list = listOf(page);
        QCOMPARE(TreeHeadings(list),
                 (QStringList{"序号", "用户名", "密码", "类型", "审核", "姓名", "任职单位", "单位地址",
                              "单位电话", "个人电话", "E-MAIL", "QQ号码", "备注", "申请日期", "登录日期"}));
        // Unapproved first (N before X before Y), newest application first in each.
        QCOMPARE(names(page), (QStringList{"u4", "u2", "u5", "u3", "u1"}));
        // 序号 numbers the rows 1 to 5 in display order, not in stored order.
        QCOMPARE(TreeColumn(list, 0), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(TreeColumn(list, 4), (QStringList{"N", "N", "X", "Y", "Y"}));
        // Only the date part of sqrq is shown, so '2026-06-01 13:00:00' becomes "2026-06-01".
        QCOMPARE(TreeColumn(list, 13),
                 (QStringList{"2026-06-01", "2026-05-01", "2026-01-01", "2026-04-01", "2026-03-01"}));
        // Never logged in, or the zero date-time: the cell is empty.
        QCOMPARE(TreeColumn(list, 14), (QStringList{"", "", "", "", "2026-12-01"}));

        // u1 sorts last (Y, oldest application), so it is row 4. Its full row shows the 密码 cell
        // empty even though mm holds 'clearpw1'.
        QStringList u1;
        for (int c = 0; c < 15; ++c)
            u1 << list->topLevelItem(4)->text(c);
        QCOMPARE(u1, (QStringList{"5", "u1", "", "1", "Y", "Bo", "甲中学", "东路1号", "0571-1", "139001",
                                  "u1@x.cn", "1001", "备注一", "2026-03-01", "2026-12-01"}));
        // No cell holds a password, in clear or hashed.
        const QStringList stored = TestDb::Rows("select mm from wlh_yhb");
        // Each cell in each row is checked against every stored mm value. Empty cells are exempt
        // because many columns are legitimately blank.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QCOMPARE(list->topLevelItem(i)->text(2), QString());
            for (int c = 0; c < 15; ++c) {
                const QString cell = list->topLevelItem(i)->text(c);
                QVERIFY2(!stored.contains(cell) || cell.isEmpty(), qPrintable(cell));
                QVERIFY(!cell.contains(QLatin1String("argon2")));
            }
        }
    }

    // Rows list the expected names in the page's usual order. "中学" matches 甲中学 and 丙中学, giving u3
    // then u1.
    void searchByWorkUnit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("part of the unit") << "中学" << QStringList{"u3", "u1"};
        QTest::newRow("no match") << "大学" << QStringList{};
        // An empty search still leaves out u4, whose gzdw is NULL, so only rows that have a work
        // unit are listed.
        QTest::newRow("empty: every unit that has one") << "" << QStringList{"u2", "u5", "u3", "u1"};
        QTest::newRow("apostrophe") << "O'Neil" << QStringList{"u5"};
        // Both injection rows expect no match, so the quotes and comment marks are searched for as
        // plain text.
        QTest::newRow("injection stays text") << "%' or '1'='1" << QStringList{};
        QTest::newRow("injection with a comment") << "x' or 1=1 -- " << QStringList{};
    }
    void searchByWorkUnit()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        AccountsPage page;
        page.Enter();
        Edit(&page, "查找用户_编辑框4")->setText(typed);
        button(page, "超级按钮13")->click();
        QCOMPARE(names(page), listed);
        // The 序号 column must shrink with the result; stale numbers would make it longer than the
        // names.
        QCOMPARE(TreeColumn(listOf(page), 0).size(), listed.size());
        // Seven rows means admin plus the six fixture rows: searching never writes to the table.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_yhb"), QStringLiteral("7"));
    }

    // "%", "_" and "\" in the search find units holding them, nothing else.
    void searchFindsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("percent sign") << "%" << QStringList{"s1"};
        QTest::newRow("underscore") << "a_b" << QStringList{"s2"};
        QTest::newRow("backslash") << "\\" << QStringList{"s3"};
        QTest::newRow("the escape mark itself") << "!" << QStringList{"s5"};
        QTest::newRow("an ordinary name") << "斜杠" << QStringList{"s3"};
    }
    void searchFindsWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        // s4's 'axb学校' would match "a_b" if the underscore were a wildcard, so expecting s2 alone
        // proves it is taken literally. The C++ literal passes two backslashes into the SQL text
        // for s3.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_yhb (yhm, mm, yhlx, gzdw, sfsh, sqrq) VALUES"
            " ('s1', 'x', '1', '满100%返现中学', 'Y', '2026-02-01 10:00:00'),"
            " ('s2', 'x', '1', 'a_b学校', 'Y', '2026-02-02 10:00:00'),"
            " ('s3', 'x', '1', '反\\\\斜杠学校', 'Y', '2026-02-03 10:00:00'),"
            " ('s4', 'x', '1', 'axb学校', 'Y', '2026-02-04 10:00:00'),"
            " ('s5', 'x', '1', '感叹号!学校', 'Y', '2026-02-05 10:00:00');")));
        // The guard runs when the function returns, including the early return after a failed
        // QCOMPARE. 's_' matches the two-character names s1 to s5.
        const auto cleanup = qScopeGuard(
            [] { TestDb::RunScript(QStringLiteral("DELETE FROM wlh_yhb WHERE yhm LIKE 's_'")); });
        AccountsPage page;
        page.Enter();
        Edit(&page, "查找用户_编辑框4")->setText(typed);
        button(page, "超级按钮13")->click();
        QCOMPARE(names(page), listed);
    }

    void headerClicksFlipTheSortOrder()
    {
        AccountsPage page;
        page.Enter();
        // These are 姓名 orders: Ed, Di, Cy, Bo, Al and the reverse.
        const QStringList byNameDesc{"u5", "u4", "u3", "u1", "u2"};
        const QStringList byNameAsc{"u2", "u1", "u3", "u4", "u5"};
        // Every heading click flips one shared direction, sorting or not. Starting from Enter, the
        // 1st, 2nd, 4th and 5th clicks here give descending, ascending, ascending, descending; the
        // third click, on 用户名, only flips.
        clickHeader(page, 5);
        QCOMPARE(names(page), byNameDesc);
        QCOMPARE(TreeColumn(listOf(page), 0), (QStringList{"1", "2", "3", "4", "5"}));
        clickHeader(page, 5);
        QCOMPARE(names(page), byNameAsc);
        // 用户名 does not sort, but flips the order of the next click.
        clickHeader(page, 1);
        QCOMPARE(names(page), byNameAsc);
        clickHeader(page, 5);
        QCOMPARE(names(page), byNameAsc);
        clickHeader(page, 5);
        QCOMPARE(names(page), byNameDesc);

        // A sort drops the search.
        Edit(&page, "查找用户_编辑框4")->setText(QStringLiteral("中学"));
        page.SearchUnitAccounts();
        QCOMPARE(names(page), (QStringList{"u3", "u1"}));
        // Ascending by 申请日期: u5 (01-01), u1 (03-01), u3 (04-01), u2 (05-01), u4 (06-01). All five
        // appear, so the "中学" filter is gone.
        clickHeader(page, 13);   // the flag is 0 now: oldest application first
        QCOMPARE(names(page), (QStringList{"u5", "u1", "u3", "u2", "u4"}));
        clickHeader(page, 6);    // by work unit, descending; no work unit last
        QCOMPARE(names(page), (QStringList{"u2", "u1", "u3", "u5", "u4"}));
        clickHeader(page, 14);   // by login date, ascending
        // u2, u4 and u5 have a NULL 登录日期 and fill the first three places in an order not checked.
        // The zero date-time (u3) sorts before u1's real date.
        QCOMPARE(names(page).mid(3), (QStringList{"u3", "u1"}));
    }

    void selectionDecidesTheReviewButtons_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("revoke");
        // sfsh 'N' enables only 审核, 'Y' enables only 取消审核, and any other flag such as 'X' enables
        // neither.
        QTest::newRow("unapproved") << "u2" << true << false;
        QTest::newRow("approved") << "u1" << false << true;
        QTest::newRow("other flag") << "u5" << false << false;
    }
    void selectionDecidesTheReviewButtons()
    {
        QFETCH(QString, account);
        QFETCH(bool, approve);
        QFETCH(bool, revoke);
        AccountsPage page;
        page.Enter();
        select(page, account);
        QCOMPARE(button(page, "审核_按钮6")->isEnabled(), approve);
        QCOMPARE(button(page, "取消审核_按钮7")->isEnabled(), revoke);
    }

    void approveAndRevoke()
    {
        ScopedResponder answers;
        AccountsPage page;
        page.Enter();
        // With nothing selected, each action shows only its own prompt and changes nothing.
        page.ApproveUnitAccount();
        page.RevokeUnitAccountApproval();
        QCOMPARE(answers->messages(), (QStringList{"请先选择需要审核的用户!", "请先选择需要取消审核的用户!"}));

        answers->clear();
        select(page, QStringLiteral("u2"));
        button(page, "审核_按钮6")->click();
        QCOMPARE(TestDb::Scalar("select sfsh from wlh_yhb where yhm='u2'"), QStringLiteral("Y"));
        // The current row's 审核 cell is updated in place, so the same item remains current after
        // the click.
        QCOMPARE(listOf(page)->currentItem()->text(4), QStringLiteral("Y"));
        select(page, QStringLiteral("u1"));
        button(page, "取消审核_按钮7")->click();
        QCOMPARE(TestDb::Scalar("select sfsh from wlh_yhb where yhm='u1'"), QStringLiteral("N"));
        QCOMPARE(listOf(page)->currentItem()->text(4), QStringLiteral("N"));
        QCOMPARE(answers->messages(), (QStringList{"u2，已审额。", "u1，已取消审额。"}));
        // Only those two rows changed.
        QCOMPARE(TestDb::Rows("select yhm,sfsh from wlh_yhb where yhm<>'admin' order by yhm"),
                 (QStringList{"ref1|N", "u1|N", "u2|Y", "u3|Y", "u4|N", "u5|X"}));

        // An account deleted by someone else since the list was filled: silent.
        answers->clear();
        // The row is deleted behind the page after it was selected. Approving then shows no box
        // and leaves the cell at "N".
        select(page, QStringLiteral("u4"));
        QVERIFY(TestDb::RunScript(QStringLiteral("delete from wlh_yhb where yhm='u4'")));
        page.ApproveUnitAccount();
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(listOf(page)->currentItem()->text(4), QStringLiteral("N"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK deletes") << true;
        QTest::newRow("Cancel keeps") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, ok);
        ScopedResponder answers;
        AccountsPage page;
        page.Enter();
        page.DeleteUnitAccount();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("请先选择一个用户！")});

        answers->clear();
        // confirmAnswers queues the reply to the next confirmation: true stands for OK, false for
        // Cancel.
        answers->confirmAnswers = {ok};
        select(page, QStringLiteral("u2"));
        button(page, "删除用户_按钮5")->click();
        // On OK the calls are the confirmation plus the success box; on Cancel, the confirmation
        // alone.
        QCOMPARE(answers->calls.size(), ok ? 2 : 1);
        QCOMPARE(answers->calls[0].kind, QStringLiteral("confirm"));
        QCOMPARE(answers->calls[0].text, QStringLiteral("是否真的要删除‘u2’吗？"));
        const QStringList remaining = TestDb::Rows("select yhm from wlh_yhb order by yhm");
        if (ok) {
            QCOMPARE(answers->messages(), QStringList{QStringLiteral("删除成功！")});
            QCOMPARE(remaining, (QStringList{"admin", "ref1", "u1", "u3", "u4", "u5"}));
            // After a delete the list is filled again in its usual order, and 序号 is renumbered 1
            // to 4 to match.
            QCOMPARE(names(page), (QStringList{"u4", "u5", "u3", "u1"}));
            QCOMPARE(TreeColumn(listOf(page), 0), (QStringList{"1", "2", "3", "4"}));
        } else {
            QCOMPARE(remaining, (QStringList{"admin", "ref1", "u1", "u2", "u3", "u4", "u5"}));
            QCOMPARE(names(page), (QStringList{"u4", "u2", "u5", "u3", "u1"}));
        }
    }

    // The link breaks once the server has run the change (the approval, the
    // delete), before its answer comes back: it is stored, and the one box
    // says it cannot be confirmed, not "删除失败！" nor a success.
    void changeWhoseAnswerIsLost_data()
    {
        QTest::addColumn<QString>("name");   // the button
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("stored");   // u2's row afterwards
        QTest::newRow("approved") << "审核_按钮6" << "update wlh_yhb" << "Y";
        QTest::newRow("deleted") << "删除用户_按钮5" << "delete from wlh_yhb" << "";
    }
    void changeWhoseAnswerIsLost()
    {
        QFETCH(QString, name);
        QFETCH(QString, cutAt);
        QFETCH(QString, stored);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        AccountsPage page;
        page.Enter();
        select(page, QStringLiteral("u2"));
        // The break is tied to the statement whose text begins with cutAt, so it falls on the
        // approval's update or on the delete.
        QVERIFY(cutter.CutDuring([&] { button(page, qPrintable(name))->click(); }, cutAt));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // The row is read back to show the change was stored despite the lost answer. For the
        // delete row, the empty expectation stands for u2 no longer being found.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select sfsh from wlh_yhb where yhm='u2'"), stored);
    }

    void addOpensTheEditorForAUnitAccountAndRefills()
    {
        ScopedResponder answers;
        AccountsPage page;
        page.Enter();
        Edit(&page, "查找用户_编辑框4")->setText(QStringLiteral("中学"));
        page.SearchUnitAccounts();
        // The start values are the opposite of what is expected, so the checks fail if the editor
        // callback never ran.
        int typeIndex = -1;
        bool typeEnabled = true;
        WhenModal<UserEditor> add([&](UserEditor* e) {
            auto* type = e->findChild<QComboBox*>(QStringLiteral("组合框1"));
            typeIndex = type->currentIndex();
            typeEnabled = type->isEnabled();
            const char* const boxes[] = {"用户名_编辑框1", "密码_编辑框2", "确认密码_编辑框3", "姓名_编辑框4",
                                         "学校_编辑框5", "学校地址_编辑框6", "学校电话_编辑框7", "个人电话_编辑框8"};
            // Every box gets "n9", so the password and its confirmation match and the required
            // fields are filled.
            for (const char* b : boxes)
                Edit(e, b)->setText(QStringLiteral("n9"));
            Click(e, "增加修改按钮");
        });
        button(page, "增加用户_按钮3")->click();
        // For a unit account the editor fixes the type combo at index 0 and disables it.
        QCOMPARE(typeIndex, 0);
        QVERIFY(!typeEnabled);
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("申请成功！")});
        // The list is refilled in its usual order, the search dropped.
        QCOMPARE(names(page), (QStringList{"n9", "u4", "u2", "u5", "u3", "u1"}));
        // The new account is stored as type 1 and unapproved, which is why it sorts among the N
        // rows.
        QCOMPARE(TestDb::Scalar("select concat(yhlx,sfsh) from wlh_yhb where yhm='n9'"), QStringLiteral("1N"));
    }

    void modifyAndDoubleClickOpenTheSelectedAccount()
    {
        ScopedResponder answers;
        AccountsPage page;
        page.Enter();
        page.ModifyUnitAccount();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("请先选择一个用户！")});

        answers->clear();
        select(page, QStringLiteral("u3"));
        QString shownName;
        WhenModal<UserEditor> modify([&](UserEditor* e) {
            // The editor opens filled with the selected account, here u3.
            shownName = Edit(e, "用户名_编辑框1")->text();
            Edit(e, "姓名_编辑框4")->setText(QStringLiteral("Zed"));
            Edit(e, "学校地址_编辑框6")->setText(QStringLiteral("西路"));
            Edit(e, "学校电话_编辑框7")->setText(QStringLiteral("1"));
            Edit(e, "个人电话_编辑框8")->setText(QStringLiteral("2"));
            Click(e, "增加修改按钮");
        });
        button(page, "修改用户_按钮4")->click();
        QCOMPARE(shownName, QStringLiteral("u3"));
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改成功！")});
        // The list shows the new 姓名 for u3 once the editor closes.
        QCOMPARE(TreeItem(listOf(page), 1, QStringLiteral("u3"))->text(5), QStringLiteral("Zed"));

        // A double-click opens the same editor; cancelling it changes nothing.
        answers->clear();
        // A snapshot of every column of every row, to show that a cancelled editor writes nothing.
        const QStringList before = TestDb::Rows("select * from wlh_yhb order by yhm");
        QTreeWidgetItem* item = TreeItem(listOf(page), 1, QStringLiteral("u1"));
        listOf(page)->setCurrentItem(item);
        shownName.clear();
        bool nameReadOnly = false;
        WhenModal<UserEditor> look([&](UserEditor* e) {
            shownName = Edit(e, "用户名_编辑框1")->text();
            nameReadOnly = Edit(e, "用户名_编辑框1")->isReadOnly();
            Click(e, "取消");
        });
        // Emitting the double-click signal opens the editor in the same way as 修改用户.
        emit listOf(page)->itemDoubleClicked(item, 1);
        QCOMPARE(shownName, QStringLiteral("u1"));
        // 用户名 cannot be edited when an existing account is opened.
        QVERIFY(nameReadOnly);
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(TestDb::Rows("select * from wlh_yhb order by yhm"), before);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAccountsPage)
#include "test_accounts_page.moc"

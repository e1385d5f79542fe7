// The account application window: its checks in order, the stored row, the
// review status list, and an applicant's road from 注册 to the first login.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "session/account_application.h"
#include "session/accounts_page.h"
#include "session/login_window.h"
#include "session/review_status_window.h"
#include "tests/accounts/account_support.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QTest>

using namespace AccountTest;

namespace {
// Beside the demo accounts: a second application waiting, an old approved
// unit, and a referee waiting (never listed in the review status).
const char* const kFixture =
    "INSERT INTO wlh_yhb (yhm, mm, yhlx, gzdw, sfsh, sqrq) VALUES"
    " ('sq02', 'x', '1', '第四小学', 'N', '2026-12-11 09:00:00'),"
    " ('old1', 'x', '1', '老学校', 'Y', '2025-01-01 07:30:00'),"
    " ('cpx', 'x', '2', '裁判协会', 'N', '2026-12-12 09:00:00');";

// The eleven boxes in the order of the form, with a valid value each.
struct Field {
    // The control's object name, used to find the box.
    const char* box;
    // The text that fill puts into the box.
    QString value;
};
// The values mix quotes, backslashes and CJK text, so the stored row can show they arrive
// unchanged. The password and its confirmation are equal, so these values alone pass every check.
QList<Field> validFields(const QString& name)
{
    return {{"用户名_编辑框1", name},         {"密码_编辑框2", QStringLiteral("pw'乗圽\\1")},
            {"确认密码_编辑框3", QStringLiteral("pw'乗圽\\1")}, {"姓名_编辑框4", QStringLiteral("赵'明")},
            {"联系电话_编辑框8", QStringLiteral("13900000001")}, {"工作单位_编辑框5", QStringLiteral("乗圽实验'学校\\")},
            {"单位地址_编辑框6", QStringLiteral("南路1号")},   {"单位电话_编辑框7", QStringLiteral("0571-1")},
            {"电子邮件_编辑框9", QStringLiteral("a@b.c")},     {"QQ号码_编辑框10", QStringLiteral("12345")},
            {"备注_编辑框11", QStringLiteral("备注'\\")}};
}

void fill(QWidget* w, const QList<Field>& fields)
{
    for (const Field& f : fields) {
        // A box that is not found as a QLineEdit is filled as a QPlainTextEdit.
        if (QLineEdit* e = Edit(w, f.box))
            e->setText(f.value);
        else
            TextBox(w, f.box)->setPlainText(f.value);
    }
}

QStringList fieldTexts(QWidget* w)
{
    QStringList out;
    // validFields is called only for its box names and their order, so the empty name passed here
    // does not matter.
    for (const Field& f : validFields(QString())) {
        if (QLineEdit* e = Edit(w, f.box))
            out << e->text();
        else
            out << TextBox(w, f.box)->toPlainText();
    }
    return out;
}

// %1 must be the name already escaped for SQL, with backslashes and quotes doubled, as the callers
// do before arg.
const char* const kStoredRow =
    "select yhm,yhlx,xm,lxdh,gzdw,dwdz,dwdh,dzyj,qq,sfsh,sqrq,bz,xb,dlrq from wlh_yhb where yhm='%1'";
}

class TestAccountApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // The database is built from demo.sql followed by kFixture. A valid ServerNow is needed
        // because the success case compares the stored sqrq with it.
        QVERIFY(TestDb::Create(QStringLiteral("accounts_application"),
                               {TestDb::SourceFile("db/demo.sql"), QString::fromUtf8(kFixture)}));
        Session::RefreshServerNow();
        QVERIFY(Session::ServerNow.isValid());
    }
    void cleanupTestCase() { TestDb::Close(); }
    void init()
    {
        // Applications made by earlier cases are gone, so each case and the
        // review status start from the fixture.
        QVERIFY(TestDb::RunScript(QStringLiteral("delete from wlh_yhb where yhm like 'new%'")));
        Session::RefreshServerNow();
    }

    void submitChecksInOrder_data()
    {
        QTest::addColumn<QString>("emptied");    // box left empty, or ""
        QTest::addColumn<QString>("confirm");    // confirmation typed ("" = same as password)
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");

        const QString incomplete = QStringLiteral("带*号的请填写完整!");
        // One row per box: an empty box must give the incomplete-form message, except the remark,
        // which may be left empty and still succeeds.
        for (const Field& f : validFields(QString())) {
            const QString box = QString::fromUtf8(f.box);
            if (box == QStringLiteral("备注_编辑框11"))
                QTest::newRow("remark empty is accepted")
                    << box << "" << "new_remark" << "申请成功！" << true;
            else
                QTest::newRow(qPrintable(box + " empty"))
                    << box << "" << "new_empty" << incomplete << false;
        }
        // An empty field wins over a differing confirmation.
        QTest::newRow("empty field before the password check")
            << "QQ号码_编辑框10" << "other" << "new_both" << incomplete << false;
        QTest::newRow("passwords differ") << "" << "other" << "new_differ" << "确认密码错误！" << false;
        // An existing name is refused whatever its account type or review state. The next three
        // rows check the other kinds of accounts.
        QTest::newRow("name of a unit account") << "" << "" << "yz01" << "用户名已存在！请换名。" << false;
        QTest::newRow("name of a referee") << "" << "" << "cp01" << "用户名已存在！请换名。" << false;
        QTest::newRow("name of a super user") << "" << "" << "admin" << "用户名已存在！请换名。" << false;
        QTest::newRow("name waiting for review") << "" << "" << "sq01" << "用户名已存在！请换名。" << false;
        // A name that needs SQL escaping must still be stored as typed.
        QTest::newRow("success") << "" << "" << "new'乗圽\\1" << "申请成功！" << true;
    }
    void submitChecksInOrder()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, confirm);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, stored);

        ScopedResponder answers;
        // A snapshot of every account this case cannot create, compared after the click.
        const QStringList before = TestDb::Rows("select yhm,mm,sfsh from wlh_yhb where yhm not like 'new%' order by yhm");
        AccountApplication w;
        w.show();
        QList<Field> fields = validFields(name);
        // The chosen box is emptied, and a non-empty confirm replaces only the confirmation box's
        // text.
        for (Field& f : fields) {
            if (QString::fromUtf8(f.box) == emptied)
                f.value.clear();
            if (!confirm.isEmpty() && QString::fromUtf8(f.box) == QStringLiteral("确认密码_编辑框3"))
                f.value = confirm;
        }
        fill(&w, fields);
        // One click must give exactly one message box with the expected text.
        Click(&w, "超级按钮1");

        QCOMPARE(answers->messages(), QStringList{message});
        // Accounts that were there are never touched.
        QCOMPARE(TestDb::Rows("select yhm,mm,sfsh from wlh_yhb where yhm not like 'new%' order by yhm"), before);
        const QString count = TestDb::Scalar(QStringLiteral("select count(*) from wlh_yhb where yhm='%1'")
                                                 .arg(QString(name).replace('\\', "\\\\").replace('\'', "''")));
        if (!stored) {
            // Names of existing accounts already have a row, so the zero count is checked only for
            // new names.
            if (name.startsWith(QLatin1String("new")))
                QCOMPARE(count, QStringLiteral("0"));
            QVERIFY(w.isVisible());
            // A refused submit leaves the dialog open with result Rejected.
            QCOMPARE(w.result(), int(QDialog::Rejected));
            QStringList expected;
            for (const Field& f : fields)
                expected << f.value;
            // A differing confirmation empties both password boxes, at indexes 1 and 2. Every
            // other refusal keeps all eleven values as filled.
            if (message == QStringLiteral("确认密码错误！"))
                expected[1] = expected[2] = QString();   // both password boxes emptied
            QCOMPARE(fieldTexts(&w), expected);
            return;
        }
        QCOMPARE(count, QStringLiteral("1"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        // On success every box is emptied: QList<QString>(11) is eleven empty strings.
        QCOMPARE(fieldTexts(&w), QStringList(QList<QString>(11)));
    }

    // What a box holds that its column cannot take is refused before the
    // account is written, naming the box by its label.
    void typedTextRefusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("NUL in the name") << "姓名_编辑框4" << QStringLiteral("赵") + QChar(0) + QStringLiteral("明")
                                         << "“姓名”中有换行或其他不能保存的控制字符，请删除后再保存。";
        QTest::newRow("line break in the user name")
            << "用户名_编辑框1" << "new_a\nb" << "“用户名”中有换行或其他不能保存的控制字符，请删除后再保存。";
        QTest::newRow("NUL in the remark") << "备注_编辑框11" << QStringLiteral("备注") + QChar(0)
                                           << "“备注信息”中有不能保存的控制字符，请删除后再保存。";
        // 10,000 characters is far beyond the 50-character limit that the message names.
        QTest::newRow("telephone of 10,000 characters")
            << "联系电话_编辑框8" << QString(10000, QLatin1Char('1'))
            << "“联系电话”最多只能填写50个字符，请删减后再保存。";
        // 3 + 48 = 51 characters, one over the limit. Each added character is a single UTF-16
        // unit, so length and character count agree.
        QTest::newRow("user name of 51 characters")
            << "用户名_编辑框1" << QStringLiteral("new") + QString(48, QChar(0x4e59))
            << "“用户名”最多只能填写50个字符，请删减后再保存。";
        // An emoji has no GBK encoding, so the refusal message comes from DbNotGbkMessage.
        QTest::newRow("emoji in the work unit") << "工作单位_编辑框5" << QStringLiteral("实验学校😀")
                                                << DbNotGbkMessage(QStringLiteral("工作单位"));
    }
    void typedTextRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ScopedResponder answers;
        // Comparing the row count before and after shows that no account was written.
        const QString before = TestDb::Scalar("select count(*) from wlh_yhb");
        AccountApplication w;
        QList<Field> fields = validFields(QStringLiteral("new_typed"));
        for (Field& f : fields)
            if (QString::fromUtf8(f.box) == box)
                f.value = value;
        fill(&w, fields);
        // Calls the submit directly, without showing the window or clicking a button.
        w.SubmitAccountApplication();
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_yhb"), before);
    }

    void remarkKeepsItsLineBreaks()
    {
        ScopedResponder answers;
        AccountApplication w;
        QList<Field> fields = validFields(QStringLiteral("new_lines"));
        // fields.last() is the remark box, the only field given a line break here.
        fields.last().value = QStringLiteral("第一行\n第二行");
        fill(&w, fields);
        w.SubmitAccountApplication();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("申请成功！")});
        // In SQL the literal '\n' is a newline, so replace turns the stored line break into "/"
        // and the check fits in one line.
        QCOMPARE(TestDb::Scalar("select replace(bz,'\\n','/') from wlh_yhb where yhm='new_lines'"),
                 QStringLiteral("第一行/第二行"));
    }

    void successStoresAnUnapprovedUnitAccountWithAHash()
    {
        ScopedResponder answers;
        const QString name = QStringLiteral("new'乗圽\\2");
        AccountApplication w;
        fill(&w, validFields(name));
        w.SubmitAccountApplication();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("申请成功！")});

        // Escaped for the SQL literal built from kStoredRow.
        const QString key = QString(name).replace('\\', "\\\\").replace('\'', "''");
        // Every typed value arrives exactly as typed; xb and dlrq stay unwritten.
        QCOMPARE(TestDb::Rows(QString::fromUtf8(kStoredRow).arg(key)),
                 QStringList{name + QStringLiteral("|1|赵'明|13900000001|乗圽实验'学校\\|南路1号|0571-1|a@b.c|12345|N|")
                             + DbDateText(Session::ServerNow, 12) + QStringLiteral("|备注'\\||")});
        const QString mm = TestDb::Scalar(QStringLiteral("select mm from wlh_yhb where yhm='%1'").arg(key));
        // The password is stored only as a hash. It matches the typed password but not the same
        // text missing its last character.
        QVERIFY(IsPasswordHash(mm));
        QVERIFY(PasswordMatches(QStringLiteral("pw'乗圽\\1"), mm));
        QVERIFY(!PasswordMatches(QStringLiteral("pw'乗圽\\"), mm));
    }

    // The link breaks once the server has run the application's insert,
    // before its answer comes back: the account is stored, and the one box
    // says the application cannot be confirmed, not "申请失败！" nor "申请成功！".
    void applicationWhoseAnswerIsLost()
    {
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        AccountApplication w;
        fill(&w, validFields(QStringLiteral("newlost")));
        // The cut is tied to the insert into wlh_yhb, the statement the submit sends. CutDuring
        // must report that the cut happened.
        QVERIFY(cutter.CutDuring([&] { w.SubmitAccountApplication(); }, QStringLiteral("insert into wlh_yhb")));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // The row exists with yhlx 1 and sfsh N, so the lost answer did not mean a lost insert.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select concat(yhlx,sfsh) from wlh_yhb where yhm='newlost'"),
                 QStringLiteral("1N"));
    }

    void clearEmptiesEveryFieldAndCancelStoresNothing()
    {
        ScopedResponder answers;
        AccountApplication w;
        w.show();
        fill(&w, validFields(QStringLiteral("new_cancel")));
        // 超级按钮2 empties all eleven boxes and leaves the window open. 超级按钮3 below then closes it as
        // Rejected.
        Click(&w, "超级按钮2");
        QCOMPARE(fieldTexts(&w), QStringList(QList<QString>(11)));
        QVERIFY(w.isVisible());

        fill(&w, validFields(QStringLiteral("new_cancel")));
        Click(&w, "超级按钮3");
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // Neither button raised any message box.
        QVERIFY(answers->calls.isEmpty());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_yhb where yhm='new_cancel'"), QStringLiteral("0"));
    }

    void reviewStatusListsUnitAccountsUnapprovedFirstNewestFirst()
    {
        ReviewStatusWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("审核情况"));
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("超级列表框1"));
        QVERIFY(list);
        QCOMPARE(TreeHeadings(list), (QStringList{"序号", "申请学校", "审核情况", "申请日期"}));
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = list->topLevelItem(i);
            rows << QStringList{it->text(0), it->text(1), it->text(2), it->text(3)}.join('|');
        }
        // Only unit accounts are listed, so the referee cpx is absent. N rows come before Y rows,
        // each group newest date first, numbered from 1, and dates are shown without the time.
        QCOMPARE(rows, (QStringList{
                           "1|第四小学|N|2026-12-11",
                           "2|Velmora第三小学|N|2026-12-10",
                           "3|城东青少年模型俱乐部|Y|2026-09-06",
                           "4|Velmora第二中学|Y|2026-09-05",
                           "5|Velmora实验小学|Y|2026-09-03",
                           "6|Velmora第一中学|Y|2026-09-02",
                           "7|老学校|Y|2025-01-01",
                       }));
    }

    void reviewStatusOpensModallyFromTheApplication()
    {
        ScopedResponder answers;
        AccountApplication w;
        w.show();
        int listed = -1;
        // The handler closes the status window itself. WhenModal would reject it otherwise, so the
        // case cannot hang.
        WhenModal<ReviewStatusWindow> closeStatus([&](ReviewStatusWindow* status) {
            listed = status->findChild<QTreeWidget*>(QStringLiteral("超级列表框1"))->topLevelItemCount();
            status->close();
        });
        Click(&w, "超级按钮4");
        // The same seven unit accounts as in the review status list case.
        QCOMPARE(listed, 7);
        QVERIFY(w.isVisible());
    }

    void registerButtonFollowsTheApplicationSwitch_data()
    {
        QTest::addColumn<QString>("switchValue");
        QTest::addColumn<bool>("opens");
        // Only an exact "N" blocks the window. Empty and other values open it.
        QTest::newRow("N refuses") << "N" << false;
        QTest::newRow("Y opens") << "Y" << true;
        QTest::newRow("empty opens") << "" << true;
        QTest::newRow("other value opens") << "x" << true;
    }
    void registerButtonFollowsTheApplicationSwitch()
    {
        QFETCH(QString, switchValue);
        QFETCH(bool, opens);
        // Changes every row of wlh_qxsz. The value is set back to Y at the end so later cases can
        // open the window.
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_qxsz set yhsq='%1'").arg(switchValue)));
        ScopedResponder answers;
        LoginWindow login;
        bool opened = false;
        WhenModal<AccountApplication> closeApplication([&](AccountApplication* a) {
            opened = true;
            a->close();
        });
        // The window runs inside the click: once the click has returned it
        // was shown and closed, or never made.
        Click(&login, "超级按钮2");
        QCOMPARE(opened, opens);
        // The application window existed only during the click and was not left behind as a child
        // of the login window.
        QVERIFY(login.findChildren<AccountApplication*>().isEmpty());
        QCOMPARE(answers->messages(),
                 opens ? QStringList() : QStringList{QStringLiteral("当前系统已设置了禁止申请用户")});
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_qxsz set yhsq='Y'")));
    }

    void applicantLogsInOnlyAfterApproval()
    {
        ScopedResponder answers;
        LoginWindow login;
        const QString name = QStringLiteral("new_applicant");
        // The application is filled and submitted from inside its modal loop, before the click on
        // the login button returns.
        WhenModal<AccountApplication> apply([&](AccountApplication* a) {
            fill(a, validFields(name));
            Click(a, "超级按钮1");
        });
        Click(&login, "超级按钮2");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("申请成功！")});

        auto tryLogin = [&] {
            answers->clear();
            Edit(&login, "登录_编辑框1")->setText(name);
            Edit(&login, "密码_编辑框2")->setText(QStringLiteral("pw'乗圽\\1"));
            login.findChild<QComboBox*>(QStringLiteral("类型_组合框1"))->setCurrentIndex(0);
            Click(&login, "超级按钮1");
        };
        tryLogin();
        // Before approval, login is refused with its own message and the login window keeps result
        // Rejected.
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("您的用户名还未审核，暂时不能登录。")});
        QCOMPARE(login.result(), int(QDialog::Rejected));

        // The administrator approves it on the account page.
        AccountsPage page;
        // Enter loads the account list, where column 1 holds the user name and column 4 the review
        // flag.
        page.Enter();
        auto* list = page.findChild<QTreeWidget*>(QStringLiteral("用户管理_超级列表框5"));
        QTreeWidgetItem* item = TreeItem(list, 1, name);
        QVERIFY(item);
        QCOMPARE(item->text(4), QStringLiteral("N"));
        list->setCurrentItem(item);
        answers->clear();
        Click(&page, "审核_按钮6");
        QCOMPARE(answers->messages(), QStringList{name + QStringLiteral("，已审额。")});

        tryLogin();
        QVERIFY(answers->messages().isEmpty());
        // After approval the same credentials log in with no message. The session then takes the
        // user name and the work unit typed in the application.
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(Session::CurrentUserName, name);
        QCOMPARE(Session::CurrentUserUnit, QStringLiteral("乗圽实验'学校\\"));
    }
};

QTEST_MAIN(TestAccountApplication)
#include "test_account_application.moc"

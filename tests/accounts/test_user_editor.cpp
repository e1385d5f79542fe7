// The account editor: loading by mode and opener, the checks of a save, the
// stored row, and passwords that are only ever written as new hashes.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "session/user_editor.h"
#include "tests/accounts/account_support.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <QTest>

using namespace AccountTest;

namespace {
// ed1: a unit account with a hashed password; edx: an approval flag that is
// neither Y nor N; edc: a password still kept in clear; ref1: a referee.
QString fixture(const QString& hash)
{
    // Every account except admin is removed, and four known rows are inserted. %1 puts the same
    // hash into mm for ed1, edx and ref1, while edc keeps its password in clear. Only ed1 has
    // optional details and a login date; dlrq is NULL for the others.
    return QStringLiteral(
               "DELETE FROM wlh_yhb WHERE yhm <> 'admin';"
               "INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, dwdz, dwdh, lxdh, dzyj, qq, bz, sfsh, sqrq, dlrq) VALUES"
               " ('ed1', '%1', '1', '钱一', '甲中学', '东路1号', '0571-1', '139001', 'e@x.cn', '1001', '备注',"
               "  'Y', '2026-03-01 10:00:00', '2026-12-01 08:00:00'),"
               " ('edx', '%1', '1', '钱二', '乙中学', '西路', '2', '3', '', '', '', 'X', '2026-04-01 10:00:00', NULL),"
               " ('edc', 'clear-pw', '1', '钱三', '丙中学', '南路', '2', '3', '', '', '', 'N', '2026-05-01 10:00:00', NULL),"
               " ('ref1', '%1', '2', '孙裁判', '协会', '北路', '2', '3', '', '', '', 'N', '2026-06-01 10:00:00', NULL);")
        .arg(hash);
}

// The required boxes: the account name and both passwords, then the details.
const QList<const char*> kAccountBoxes{"用户名_编辑框1", "密码_编辑框2", "确认密码_编辑框3"};
// The five detail boxes are the ones a modification still requires. The three account boxes are
// required only when adding.
const QList<const char*> kDetailBoxes{"姓名_编辑框4", "学校_编辑框5", "学校地址_编辑框6", "学校电话_编辑框7",
                                      "个人电话_编辑框8"};
// Eight required boxes in all: kAccountBoxes followed by kDetailBoxes.
const QList<const char*> kRequired = kAccountBoxes + kDetailBoxes;
// These may be left empty in add mode, and the account is still created.
const QList<const char*> kOptional{"电子邮件_编辑框9", "QQ号码_编辑框10"};

// Values with an apostrophe, a backslash and GBK characters whose second
// byte is a backslash (乗, 圽).
QString tricky(const char* box) { return QString::fromUtf8(box).left(2) + QStringLiteral("'乗圽\\"); }

// Every box first gets its tricky value, then the name and both passwords are overwritten. For
// example, 学校_编辑框5 holds 学校 followed by an apostrophe, 乗圽 and a backslash.
void fillAll(UserEditor& e, const QString& name, const QString& password)
{
    for (const char* box : kRequired)
        Edit(&e, box)->setText(tricky(box));
    for (const char* box : kOptional)
        Edit(&e, box)->setText(tricky(box));
    TextBox(&e, "备注_编辑框11")->setPlainText(QStringLiteral("备注'乗圽\\"));
    Edit(&e, "用户名_编辑框1")->setText(name);
    Edit(&e, "密码_编辑框2")->setText(password);
    Edit(&e, "确认密码_编辑框3")->setText(password);
}

// Looked up by object name on the dialog, with no null check.
QComboBox* typeBox(UserEditor& e) { return e.findChild<QComboBox*>(QStringLiteral("组合框1")); }
QRadioButton* radio(UserEditor& e, const char* name)
{
    return e.findChild<QRadioButton*>(QString::fromUtf8(name));
}

// mm is left out, so comparing rows ignores the password, which passwordOf reads on its own.
// Scalar joins the columns with '|', and a NULL dlrq shows as an empty last field.
const char* const kRowOf =
    "select yhm,yhlx,xm,gzdw,dwdz,dwdh,lxdh,dzyj,qq,bz,sfsh,sqrq,dlrq from wlh_yhb where yhm='%1'";
// Backslashes are doubled and apostrophes doubled so that names such as new'乗圽\3 form a valid
// string literal in which a backslash escapes.
QString rowOf(const QString& name)
{
    return TestDb::Scalar(QString::fromUtf8(kRowOf).arg(QString(name).replace('\\', "\\\\").replace('\'', "''")));
}
QString passwordOf(const QString& name)
{
    return TestDb::Scalar(QStringLiteral("select mm from wlh_yhb where yhm='%1'")
                              .arg(QString(name).replace('\\', "\\\\").replace('\'', "''")));
}
}

// m_oldHash is computed once and written into the fixture before every case. ed1, edx and ref1
// therefore always start with the password old-pw.
class TestUserEditor : public QObject {
    Q_OBJECT
    QString m_oldHash;

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("accounts_editor")));
        // IsPasswordHash confirms the hash has the form the later checks expect, so a failure
        // shows up here rather than in each case.
        m_oldHash = PasswordHash(QStringLiteral("old-pw"));
        QVERIFY(IsPasswordHash(m_oldHash));
    }
    void cleanupTestCase() { TestDb::Close(); }
    void init()
    {
        // The fixture rerun restores the four rows before every case, so cases may write freely.
        // RefreshServerNow resets any server time a previous case set by hand.
        QVERIFY(TestDb::RunScript(fixture(m_oldHash)));
        Session::RefreshServerNow();
    }

    // Opened from source 1, the type is fixed at the unit-account entry and disabled. Opened from
    // source 2, it starts at the referee entry and can be changed.
    void loadForAdding_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<bool>("typeEnabled");
        QTest::newRow("from 帐户管理: unit accounts only") << 1 << 0 << false;
        QTest::newRow("from 权根管理: referee first, type free") << 2 << 1 << true;
    }
    void loadForAdding()
    {
        QFETCH(int, source);
        QFETCH(int, typeIndex);
        QFETCH(bool, typeEnabled);
        UserEditor e(source, UserEditor::AddMode, QString());
        QCOMPARE(e.windowTitle(), QStringLiteral("增加用户"));
        QCOMPARE(e.findChild<QPushButton*>(QStringLiteral("增加修改按钮"))->text(), QStringLiteral("增加用户"));
        QVERIFY(!Edit(&e, "用户名_编辑框1")->isReadOnly());
        // In add mode the application date box shows today's local date as yyyy-MM-dd.
        QCOMPARE(Edit(&e, "申请日期_编辑框2")->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(typeBox(e)->currentIndex(), typeIndex);
        QCOMPARE(typeBox(e)->isEnabled(), typeEnabled);
        QCOMPARE(Widgets::ComboTexts(typeBox(e)), (QStringList{"学校用户", "裁判用户", "超级用户"}));
        // The unapproved radio, 单选框2, is checked when adding.
        QVERIFY(radio(e, "单选框2")->isChecked());
        QVERIFY(!radio(e, "单选框1")->isChecked());
        QCOMPARE(Edit(&e, "密码_编辑框2")->echoMode(), QLineEdit::Password);
        QCOMPARE(Edit(&e, "确认密码_编辑框3")->echoMode(), QLineEdit::Password);
    }

    // The type index is yhlx minus one: ed1's '1' shows index 0 and ref1's '2' shows index 1. Only
    // a Y or an N flag checks a radio, so edx's X leaves both unchecked.
    void loadForModifying_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("shown");   // 用户名 姓名 任职单位 申请日期 备注
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<bool>("reviewed");
        QTest::addColumn<bool>("notReviewed");
        QTest::newRow("approved unit account")
            << 1 << "ed1" << QStringList{"ed1", "钱一", "甲中学", "2026-03-01", "备注"} << 0 << true << false;
        QTest::newRow("unapproved, clear password")
            << 1 << "edc" << QStringList{"edc", "钱三", "丙中学", "2026-05-01", ""} << 0 << false << true;
        QTest::newRow("other flag leaves both radios")
            << 1 << "edx" << QStringList{"edx", "钱二", "乙中学", "2026-04-01", ""} << 0 << false << false;
        QTest::newRow("referee from 权根管理")
            << 2 << "ref1" << QStringList{"ref1", "孙裁判", "协会", "2026-06-01", ""} << 1 << false << true;
    }
    void loadForModifying()
    {
        QFETCH(int, source);
        QFETCH(QString, account);
        QFETCH(QStringList, shown);
        QFETCH(int, typeIndex);
        QFETCH(bool, reviewed);
        QFETCH(bool, notReviewed);
        UserEditor e(source, UserEditor::ModifyMode, account);
        QCOMPARE(e.windowTitle(), QStringLiteral("修改用户"));
        QCOMPARE(e.findChild<QPushButton*>(QStringLiteral("增加修改按钮"))->text(), QStringLiteral("修改用户"));
        QVERIFY(Edit(&e, "用户名_编辑框1")->isReadOnly());
        QCOMPARE((QStringList{Edit(&e, "用户名_编辑框1")->text(), Edit(&e, "姓名_编辑框4")->text(),
                              Edit(&e, "学校_编辑框5")->text(), Edit(&e, "申请日期_编辑框2")->text(),
                              TextBox(&e, "备注_编辑框11")->toPlainText()}),
                 shown);
        // Nothing of the stored password reaches the form.
        QCOMPARE(Edit(&e, "密码_编辑框2")->text(), QString());
        QCOMPARE(Edit(&e, "确认密码_编辑框3")->text(), QString());
        QCOMPARE(typeBox(e)->currentIndex(), typeIndex);
        // Whatever the account's type, the type box is enabled only when the editor is opened from
        // source 2.
        QCOMPARE(typeBox(e)->isEnabled(), source == 2);
        QCOMPARE(radio(e, "单选框1")->isChecked(), reviewed);
        QCOMPARE(radio(e, "单选框2")->isChecked(), notReviewed);
    }

    // In add mode each required box and the type box are mandatory, while the optional boxes and
    // the remark are not. In modify mode only the detail boxes are required. Leaving both password
    // boxes empty there is a valid save that keeps the password.
    void requiredFields_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        const QString required = QStringLiteral("带*必须填写!");
        for (const char* box : kRequired)
            QTest::newRow(qPrintable(QStringLiteral("add, ") + QString::fromUtf8(box)))
                << 1 << QString::fromUtf8(box) << required;
        QTest::newRow("add, no type chosen") << 1 << "组合框1" << required;
        for (const char* box : kOptional)
            QTest::newRow(qPrintable(QStringLiteral("add, optional ") + QString::fromUtf8(box)))
                << 1 << QString::fromUtf8(box) << "申请成功！";
        QTest::newRow("add, optional remark") << 1 << "备注_编辑框11" << "申请成功！";
        for (const char* box : kDetailBoxes)
            QTest::newRow(qPrintable(QStringLiteral("modify, ") + QString::fromUtf8(box)))
                << 2 << QString::fromUtf8(box) << required;
        QTest::newRow("modify, both passwords empty") << 2 << "密码" << "修改成功！";
    }
    void requiredFields()
    {
        QFETCH(int, mode);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        ScopedResponder answers;
        // Mode 1 adds the new account new1, and mode 2 modifies ref1.
        const QString name = mode == 1 ? QStringLiteral("new1") : QStringLiteral("ref1");
        const QStringList before = TestDb::Rows("select * from wlh_yhb order by yhm");
        UserEditor e(2, mode, name);
        // The dialog is shown so that isVisible later tells whether the save closed it.
        e.show();
        fillAll(e, name, QStringLiteral("pw"));
        // 组合框1 clears the type selection, and the name 密码 clears both password boxes. Any other
        // name is a line edit, except the remark, which is a text box.
        if (emptied == QStringLiteral("组合框1"))
            typeBox(e)->setCurrentIndex(-1);
        else if (emptied == QStringLiteral("密码"))
            Edit(&e, "密码_编辑框2")->clear(), Edit(&e, "确认密码_编辑框3")->clear();
        else if (QLineEdit* box = e.findChild<QLineEdit*>(emptied))
            box->clear();
        else
            TextBox(&e, "备注_编辑框11")->clear();
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{message});
        // A successful save accepts and hides the dialog. A refusal leaves it open and the table
        // equal to its snapshot.
        const bool saved = message != QStringLiteral("带*必须填写!");
        QCOMPARE(e.result() == QDialog::Accepted, saved);
        QCOMPARE(e.isVisible(), !saved);
        if (!saved)
            QCOMPARE(TestDb::Rows("select * from wlh_yhb order by yhm"), before);
        // A modification with both boxes empty must leave the hash written by the fixture
        // untouched.
        if (emptied == QStringLiteral("密码"))
            QCOMPARE(passwordOf(name), m_oldHash);
    }

    // One box filled and the other empty counts as a mismatch too, in either order.
    void differingPasswordsEmptyBothBoxes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("add") << 1 << "pw1" << "pw2";
        QTest::newRow("modify") << 2 << "pw1" << "pw2";
        QTest::newRow("modify, confirmation left empty") << 2 << "pw1" << "";
        QTest::newRow("modify, only the confirmation typed") << 2 << "" << "pw1";
    }
    void differingPasswordsEmptyBothBoxes()
    {
        QFETCH(int, mode);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        ScopedResponder answers;
        const QStringList before = TestDb::Rows("select * from wlh_yhb order by yhm");
        UserEditor e(1, mode, QStringLiteral("ed1"));
        e.show();
        fillAll(e, mode == 1 ? QStringLiteral("new2") : QStringLiteral("ed1"), password);
        Edit(&e, "确认密码_编辑框3")->setText(confirmation);
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("确认密码不正确，请重输。")});
        // After a mismatch both password boxes are emptied, the window stays open and nothing is
        // written.
        QCOMPARE(Edit(&e, "密码_编辑框2")->text(), QString());
        QCOMPARE(Edit(&e, "确认密码_编辑框3")->text(), QString());
        QVERIFY(e.isVisible());
        QCOMPARE(TestDb::Rows("select * from wlh_yhb order by yhm"), before);
    }

    // Taken names of all three types, including admin, are rejected. This holds even though this
    // add-mode editor only creates unit accounts.
    void existingNameKeepsTheWindowAndTheTypedValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unit account") << "ed1";
        QTest::newRow("referee") << "ref1";
        QTest::newRow("super user") << "admin";
    }
    void existingNameKeepsTheWindowAndTheTypedValues()
    {
        QFETCH(QString, name);
        ScopedResponder answers;
        const QStringList before = TestDb::Rows("select * from wlh_yhb order by yhm");
        UserEditor e(1, UserEditor::AddMode, QString());
        e.show();
        fillAll(e, name, QStringLiteral("pw"));
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("用户名已存在！请换名。")});
        QVERIFY(e.isVisible());
        // The window stays open and every typed value is kept, passwords included, so the user
        // only has to change the name.
        QCOMPARE(Edit(&e, "用户名_编辑框1")->text(), name);
        QCOMPARE(Edit(&e, "密码_编辑框2")->text(), QStringLiteral("pw"));
        QCOMPARE(Edit(&e, "确认密码_编辑框3")->text(), QStringLiteral("pw"));
        QCOMPARE(Edit(&e, "学校_编辑框5")->text(), tricky("学校_编辑框5"));
        QCOMPARE(TextBox(&e, "备注_编辑框11")->toPlainText(), QStringLiteral("备注'乗圽\\"));
        QCOMPARE(TestDb::Rows("select * from wlh_yhb order by yhm"), before);
    }

    void newUnitAccountTakesTypeOneAndTheServerTime()
    {
        ScopedResponder answers;
        // The server time read at start, not the date the form shows.
        Session::ServerNow = QDateTime(QDate(2025, 5, 5), QTime(10, 11, 12));
        const QString name = QStringLiteral("new'乗圽\\3");
        UserEditor e(1, UserEditor::AddMode, QString());
        fillAll(e, name, QStringLiteral("新'pw\\乗"));
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("申请成功！")});
        QCOMPARE(e.result(), int(QDialog::Accepted));
        // Type is 1 and the flag is N because the unapproved radio starts checked. The row ends in
        // an empty field for the NULL login date.
        QCOMPARE(rowOf(name),
                 name + "|1|" + tricky("姓名_编辑框4") + "|" + tricky("学校_编辑框5") + "|"
                     + tricky("学校地址_编辑框6") + "|" + tricky("学校电话_编辑框7") + "|"
                     + tricky("个人电话_编辑框8") + "|" + tricky("电子邮件_编辑框9") + "|"
                     + tricky("QQ号码_编辑框10") + "|备注'乗圽\\|N|2025-05-05 10:11:12|");
        const QString stored = passwordOf(name);
        // The password is stored as a hash, and that hash matches the typed text including its
        // apostrophe and backslash.
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QStringLiteral("新'pw\\乗"), stored));

        // Loaded again for modifying, every value reads back as typed.
        UserEditor again(1, UserEditor::ModifyMode, name);
        QCOMPARE(Edit(&again, "用户名_编辑框1")->text(), name);
        for (const char* box : kDetailBoxes)
            QCOMPARE(Edit(&again, box)->text(), tricky(box));
        for (const char* box : kOptional)
            QCOMPARE(Edit(&again, box)->text(), tricky(box));
        QCOMPARE(TextBox(&again, "备注_编辑框11")->toPlainText(), QStringLiteral("备注'乗圽\\"));
        // Reloading shows the stored application date, not today's date.
        QCOMPARE(Edit(&again, "申请日期_编辑框2")->text(), QStringLiteral("2025-05-05"));
    }

    void accountFromThePermissionsPageTakesTheChosenTypeAndApproval()
    {
        ScopedResponder answers;
        UserEditor e(2, UserEditor::AddMode, QString());
        fillAll(e, QStringLiteral("new4"), QStringLiteral("pw"));
        // Index 2 is stored as yhlx '3', and 单选框1 sets sfsh to Y, giving "3Y".
        typeBox(e)->setCurrentIndex(2);
        radio(e, "单选框1")->click();
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("申请成功！")});
        QCOMPARE(TestDb::Scalar("select concat(yhlx,sfsh) from wlh_yhb where yhm='new4'"), QStringLiteral("3Y"));
    }

    void modifyKeepsOrReplacesThePassword_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("typed");   // in both boxes
        QTest::newRow("empty boxes keep the hash") << "ed1" << "";
        QTest::newRow("a new password replaces it") << "ed1" << "new'pw乗";
        QTest::newRow("empty boxes keep a clear password") << "edc" << "";
        QTest::newRow("a new password replaces a clear one") << "edc" << "新pw";
    }
    void modifyKeepsOrReplacesThePassword()
    {
        QFETCH(QString, account);
        QFETCH(QString, typed);
        ScopedResponder answers;
        // ed1's hash was made from old-pw in initTestCase, while edc holds clear-pw as plain text.
        const QString oldPassword = account == QLatin1String("ed1") ? QStringLiteral("old-pw")
                                                                    : QStringLiteral("clear-pw");
        const QString before = rowOf(account);
        UserEditor e(1, UserEditor::ModifyMode, account);
        Edit(&e, "密码_编辑框2")->setText(typed);
        Edit(&e, "确认密码_编辑框3")->setText(typed);
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改成功！")});
        // The name and both dates stay; nothing else was changed in the form.
        QCOMPARE(rowOf(account), before);
        const QString stored = passwordOf(account);
        if (typed.isEmpty()) {
            // For edc the stored value stays clear-pw, so PasswordMatches must also accept a value
            // that is not a hash.
            QVERIFY(PasswordMatches(oldPassword, stored));
        } else {
            // A new password is always stored as a hash, even when the old one was kept in clear.
            QVERIFY(IsPasswordHash(stored));
            QVERIFY(PasswordMatches(typed, stored));
            QVERIFY(!PasswordMatches(oldPassword, stored));
        }
    }

    // The link breaks once the server has run the editor's write (a new
    // account's insert, a change with a new password), before its answer
    // comes back: it is stored, and the one box says it cannot be confirmed,
    // no "申请失败！"/"修改失败！" nor a success; the window stays open.
    void saveWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("new account") << true;
        QTest::newRow("changed account") << false;
    }
    void saveWhoseAnswerIsLost()
    {
        QFETCH(bool, add);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        const QString name = add ? QStringLiteral("lost1") : QStringLiteral("ed1");
        // For a modification only the two password boxes change, so the write is an update that
        // carries a new hash.
        UserEditor e(1, add ? UserEditor::AddMode : UserEditor::ModifyMode, add ? QString() : name);
        if (add)
            fillAll(e, name, QStringLiteral("新pw"));
        Edit(&e, "密码_编辑框2")->setText(QStringLiteral("新pw"));
        Edit(&e, "确认密码_编辑框3")->setText(QStringLiteral("新pw"));
        QVERIFY(cutter.CutDuring([&] { Click(&e, "增加修改按钮"); },
                                 add ? QStringLiteral("insert into wlh_yhb") : QStringLiteral("update wlh_yhb")));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // The dialog is not accepted, so the caller does not treat the save as confirmed.
        QVERIFY(e.result() != int(QDialog::Accepted));
        // The name is pasted into the query unescaped, which works for lost1 and ed1. The stored
        // hash must match the new password.
        QVERIFY(PasswordMatches(QStringLiteral("新pw"),
                                TestDb::ScalarOn(Session::DbConnection,
                                                 "select mm from wlh_yhb where yhm='" + name + "'")));
    }

    // When no radio is checked the flag is kept, so X stays X. Once either radio is clicked, the
    // flag is written as Y or N.
    void modifyWritesTheApprovalBack_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("click");   // radio clicked, or ""
        QTest::addColumn<QString>("stored");
        QTest::newRow("other flag untouched") << "edx" << "" << "X";
        QTest::newRow("other flag, 已审核 clicked") << "edx" << "单选框1" << "Y";
        QTest::newRow("other flag, 未审核 clicked") << "edx" << "单选框2" << "N";
        QTest::newRow("approved, revoked") << "ed1" << "单选框2" << "N";
        QTest::newRow("unapproved untouched") << "edc" << "" << "N";
    }
    void modifyWritesTheApprovalBack()
    {
        QFETCH(QString, account);
        QFETCH(QString, click);
        QFETCH(QString, stored);
        ScopedResponder answers;
        UserEditor e(1, UserEditor::ModifyMode, account);
        if (!click.isEmpty())
            e.findChild<QRadioButton*>(click)->click();
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改成功！")});
        QCOMPARE(TestDb::Scalar(QStringLiteral("select sfsh from wlh_yhb where yhm='%1'").arg(account)), stored);
    }

    void modifyFromThePermissionsPageChangesTheType()
    {
        ScopedResponder answers;
        UserEditor e(2, UserEditor::ModifyMode, QStringLiteral("ref1"));
        // Index 2 is stored as yhlx '3'. The tricky name shows that quoting holds on update too,
        // while every other column, sqrq included, keeps its stored value.
        typeBox(e)->setCurrentIndex(2);
        Edit(&e, "姓名_编辑框4")->setText(QStringLiteral("孙'乗圽\\"));
        Click(&e, "增加修改按钮");
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改成功！")});
        QCOMPARE(rowOf(QStringLiteral("ref1")),
                 QStringLiteral("ref1|3|孙'乗圽\\|协会|北路|2|3||||N|2026-06-01 10:00:00|"));
    }

    void modifyOfAnAccountDeletedMeanwhileFails()
    {
        ScopedResponder answers;
        UserEditor e(1, UserEditor::ModifyMode, QStringLiteral("ed1"));
        e.show();
        // The row is deleted behind the open editor, before its save.
        QVERIFY(TestDb::RunScript(QStringLiteral("delete from wlh_yhb where yhm='ed1'")));
        Click(&e, "增加修改按钮");
        // The update finds no row, so it reports failure. The window stays open and no new row is
        // inserted in place of the deleted one.
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改失败！")});
        QVERIFY(e.isVisible());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_yhb where yhm='ed1'"), QStringLiteral("0"));
    }

    // Refused before anything is written, naming the box as its label does.
    void typedTextRefusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("NUL in the telephone") << "个人电话_编辑框8" << QStringLiteral("139") + QChar(0) + "1"
                                              << "“个人电话”中有换行或其他不能保存的控制字符，请删除后再保存。";
        QTest::newRow("tab in the work unit") << "学校_编辑框5" << "甲\t中学"
                                              << "“任职单位”中有换行或其他不能保存的控制字符，请删除后再保存。";
        QTest::newRow("address of 201 characters") << "学校地址_编辑框6" << QString(201, QChar(0x8def))
                                                   << "“单位地址”最多只能填写200个字符，请删减后再保存。";
        QTest::newRow("remark of 256 characters") << "备注_编辑框11" << QString(256, QLatin1Char('x'))
                                                  << "“备注信息”最多只能填写255个字符，请删减后再保存。";
        QTest::newRow("euro in the QQ number") << "QQ号码_编辑框10" << "100€"
                                               << DbNotGbkMessage(QStringLiteral("QQ号码"));
    }
    void typedTextRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ScopedResponder answers;
        const QStringList before = TestDb::Rows("select * from wlh_yhb order by yhm");
        UserEditor e(1, UserEditor::ModifyMode, QStringLiteral("ed1"));
        // Edit is expected to return null for a name that is not a line edit. The value then goes
        // to the remark text box.
        if (QLineEdit* edit = Edit(&e, qPrintable(box)))
            edit->setText(value);
        else
            TextBox(&e, qPrintable(box))->setPlainText(value);
        // SaveUserAccount is called directly, without a button click. The table must still equal
        // its snapshot after the refusal.
        e.SaveUserAccount();
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows("select * from wlh_yhb order by yhm"), before);
    }

    void cancelWritesNothing()
    {
        ScopedResponder answers;
        const QStringList before = TestDb::Rows("select * from wlh_yhb order by yhm");
        UserEditor e(1, UserEditor::ModifyMode, QStringLiteral("ed1"));
        e.show();
        Edit(&e, "姓名_编辑框4")->setText(QStringLiteral("changed"));
        // 取消 rejects and hides the dialog, raises no box and writes nothing, even though a name
        // was changed.
        Click(&e, "取消");
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QVERIFY(!e.isVisible());
        QVERIFY(answers->calls.isEmpty());
        QCOMPARE(TestDb::Rows("select * from wlh_yhb order by yhm"), before);
    }
};

QTEST_MAIN(TestUserEditor)
#include "test_user_editor.moc"

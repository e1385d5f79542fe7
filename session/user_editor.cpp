/*
 * Adds or modifies one account through a form. The constructor connects the buttons, the type
 * combo and the review radios to the slots, then loads the form for the mode. In add mode the name
 * is editable, the date is today and the account starts unreviewed. In modify mode the stored
 * record fills every box except the passwords. The combo and radios keep m_editedUserType and
 * m_editedUserReviewed current, and saving checks the boxes, inserts or updates the account, and
 * closes with Accepted only on success.
 */
#include "session/user_editor.h"

#include "ui_user_editor.h"

#include "common/db/db.h"
#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "session/account_boxes.h"

#include <QDate>

namespace {
void showMessage(const char* text, Dialogs::Icon icon = Dialogs::Icon::Warning)
{
    Dialogs::Message(QString::fromUtf8(text), icon);
}

// These are the eight detail boxes, in the one order that is handed to ShowAccountDetails,
// TakeAccountDetails and AccountDetailTypedBoxes.
AccountDetailBoxes detailBoxes(const Ui::UserEditor* ui)
{
    return {ui->姓名_编辑框4, ui->学校_编辑框5, ui->学校地址_编辑框6, ui->学校电话_编辑框7,
            ui->个人电话_编辑框8, ui->电子邮件_编辑框9, ui->QQ号码_编辑框10, ui->备注_编辑框11};
}
}

UserEditor::UserEditor(int source, int mode, const QString& editedUserName, QWidget* parent)
    : QDialog(parent), ui(new Ui::UserEditor), m_source(source), m_mode(mode),
      m_editedUserName(editedUserName)
{
    ui->setupUi(this);
    connect(ui->增加修改按钮, &QPushButton::clicked, this, &UserEditor::SaveUserAccount);
    connect(ui->取消, &QPushButton::clicked, this, &UserEditor::CancelUserEditor);
    connect(ui->组合框1, &QComboBox::currentIndexChanged, this, &UserEditor::UserEditorTypeChanged);
    connect(ui->单选框1, &QRadioButton::toggled, this, &UserEditor::UserEditorReviewed);
    connect(ui->单选框2, &QRadioButton::toggled, this, &UserEditor::UserEditorNotReviewed);
    // This runs after the connects, so combo and radio changes made while loading also reach the
    // slots. A setCurrentIndex that does not change the index sends no signal, which is why
    // loading also sets the members itself.
    LoadUserEditor();
}

UserEditor::~UserEditor() { delete ui; }

void UserEditor::LoadUserEditor()
{
    const bool unitAccounts = m_source == FromAccountsPage;
    if (m_mode == AddMode) {
        setWindowTitle(QStringLiteral("增加用户"));
        ui->增加修改按钮->setText(QStringLiteral("增加用户"));
        ui->用户名_编辑框1->setReadOnly(false);
        ui->用户名_编辑框1->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        ui->申请日期_编辑框2->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        ui->单选框2->setChecked(true);
        m_editedUserReviewed = QStringLiteral("N");
        // The accounts page adds only unit accounts: type 1, the first combo item, with the combo
        // locked. Other sources start at type 2, and the user may change it.
        m_editedUserType = unitAccounts ? QStringLiteral("1") : QStringLiteral("2");
        ui->组合框1->setCurrentIndex(unitAccounts ? 0 : 1);
        ui->组合框1->setEnabled(!unitAccounts);
        return;
    }
    // Any mode other than add or modify leaves the form as the designer built it.
    if (m_mode != ModifyMode)
        return;

    setWindowTitle(QStringLiteral("修改用户"));
    ui->增加修改按钮->setText(QStringLiteral("修改用户"));
    ui->用户名_编辑框1->setReadOnly(true);
    ui->用户名_编辑框1->setStyleSheet(QStringLiteral("background-color: rgb(209, 209, 209);"));
    ui->组合框1->setEnabled(!unitAccounts);

    AccountRecord a;
    // An unreadable account leaves the boxes empty and m_editedUserReviewed unset, with only the
    // title and locks applied.
    if (!ReadAccount(m_editedUserName, &a))
        return;
    m_editedUserReviewed = a.Reviewed;
    ui->用户名_编辑框1->setText(a.Name);
    // The stored password is never loaded: empty boxes keep it on saving.
    ui->密码_编辑框2->clear();
    ui->确认密码_编辑框3->clear();
    ui->密码_编辑框2->setPlaceholderText(QStringLiteral("不修改请留空"));
    ui->确认密码_编辑框3->setPlaceholderText(QStringLiteral("不修改请留空"));
    bool typeOk = false;
    const int type = a.Type.toInt(&typeOk);
    // Each stored type selects the combo index one below it, so "2" selects index 1. A non-number,
    // 0 or a value past the combo's count selects -1, which RequiredFieldsFilled refuses.
    ui->组合框1->setCurrentIndex(typeOk && type >= 1 && type <= ui->组合框1->count() ? type - 1 : -1);
    ShowAccountDetails(detailBoxes(ui), a);
    ui->申请日期_编辑框2->setText(DbDateText(a.AppliedAt, 10));
    // Checking one radio unchecks the other; any other stored value leaves
    // both as they are and is written back unchanged.
    if (a.Reviewed == QLatin1String("Y"))
        ui->单选框1->setChecked(true);
    else if (a.Reviewed == QLatin1String("N"))
        ui->单选框2->setChecked(true);
}

bool UserEditor::RequiredFieldsFilled() const
{
    QList<const QLineEdit*> required = {ui->姓名_编辑框4, ui->学校_编辑框5, ui->学校地址_编辑框6,
                                        ui->学校电话_编辑框7, ui->个人电话_编辑框8};
    // On modify the name cannot change, and empty password boxes keep the
    // stored password.
    if (m_mode == AddMode)
        required << ui->用户名_编辑框1 << ui->密码_编辑框2 << ui->确认密码_编辑框3;
    for (const QLineEdit* box : required)
        if (box->text().isEmpty())
            return false;
    // An index of -1 means no type is chosen.
    return ui->组合框1->currentIndex() >= 0;
}

void UserEditor::SaveUserAccount()
{
    if (m_mode != AddMode && m_mode != ModifyMode)
        return;
    if (!RequiredFieldsFilled()) {
        showMessage("带*必须填写!");
        return;
    }
    const QString password = ui->密码_编辑框2->text();
    // In modify mode two empty boxes match, so this check passes and the stored password is kept.
    if (password != ui->确认密码_编辑框3->text()) {
        showMessage("确认密码不正确，请重输。");
        ui->密码_编辑框2->clear();
        ui->确认密码_编辑框3->clear();
        return;
    }

    QList<TypedBox> typed;
    // The name is checked only when adding, since the name box is read-only when modifying.
    if (m_mode == AddMode)
        typed << TypedBox{ui->标签1, ui->用户名_编辑框1, QStringLiteral("wlh_yhb.yhm")};
    typed << AccountDetailTypedBoxes(detailBoxes(ui), {ui->标签11, ui->标签13, ui->标签15, ui->标签17,
                                                       ui->标签19, ui->标签21, ui->标签22, ui->标签10});
    if (!TypedBoxesAccepted(typed))
        return;

    AccountRecord a;
    TakeAccountDetails(detailBoxes(ui), &a);
    a.Reviewed = m_editedUserReviewed;
    const DbWriteFate fate;

    if (m_mode == AddMode) {
        a.Name = ui->用户名_编辑框1->text();
        const int existing = AccountNameCount(a.Name);
        // Only a positive count means the name is taken. Any other nonzero count goes to the
        // failure branch below.
        if (existing > 0) {
            showMessage("用户名已存在！请换名。");
            return;
        }
        a.Type = m_editedUserType;
        a.AppliedAt = Session::ServerNow;
        // A failed count or a hash that cannot be made stores nothing.
        if (existing != 0 || !InsertAccount(a, PasswordHash(password))) {
            FateKnownMessage(fate, QStringLiteral("申请失败！"), Dialogs::Icon::Critical);
            return;
        }
        showMessage("申请成功！", Dialogs::Icon::Information);
    } else {
        a.Name = m_editedUserName;
        // The type is taken from the combo index here rather than from m_editedUserType, so index
        // 0 writes "1".
        a.Type = QString::number(ui->组合框1->currentIndex() + 1);
        QString newHash;
        // Only a typed password is hashed. An empty result from PasswordHash stops the save before
        // anything is written.
        if (!password.isEmpty()) {
            newHash = PasswordHash(password);
            if (newHash.isEmpty()) {
                showMessage("修改失败！", Dialogs::Icon::Critical);
                return;
            }
        }
        if (!UpdateAccount(a, newHash)) {
            FateKnownMessage(fate, QStringLiteral("修改失败！"), Dialogs::Icon::Critical);
            return;
        }
        showMessage("修改成功！", Dialogs::Icon::Information);
    }
    accept();
}

void UserEditor::CancelUserEditor()
{
    // With mode 0, any later SaveUserAccount or LoadUserEditor call returns at once.
    m_mode = 0;
    m_editedUserName.clear();
    reject();
}

// Index -1 (no selection) gives "0".
void UserEditor::UserEditorTypeChanged(int index) { m_editedUserType = QString::number(index + 1); }

// Only the radio that becomes checked writes a value; the partner's unchecking sends false and is
// ignored.
void UserEditor::UserEditorReviewed(bool checked)
{
    if (checked)
        m_editedUserReviewed = QStringLiteral("Y");
}

void UserEditor::UserEditorNotReviewed(bool checked)
{
    if (checked)
        m_editedUserReviewed = QStringLiteral("N");
}

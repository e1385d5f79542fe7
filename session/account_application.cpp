/*
 * Collects a unit's account application and stores it as an unreviewed account of type "1". The
 * constructor wires the four buttons. Submission checks, in order: required boxes, matching
 * passwords, the typed-box check against wlh_yhb columns, then whether the name is taken. It stops
 * at the first failure, so the user sees one warning at a time.
 */
#include "session/account_application.h"

#include "ui_account_application.h"

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "session/account_boxes.h"
#include "session/review_status_window.h"

AccountApplication::AccountApplication(QWidget* parent)
    : QDialog(parent), ui(new Ui::AccountApplication)
{
    ui->setupUi(this);
    connect(ui->超级按钮1, &QPushButton::clicked, this, &AccountApplication::SubmitAccountApplication);
    connect(ui->超级按钮2, &QPushButton::clicked, this, &AccountApplication::ClearAccountApplication);
    connect(ui->超级按钮4, &QPushButton::clicked, this, &AccountApplication::OpenReviewStatus);
    connect(ui->超级按钮3, &QPushButton::clicked, this, &AccountApplication::CloseAccountApplication);
}

AccountApplication::~AccountApplication() { delete ui; }

void AccountApplication::SubmitAccountApplication()
{
    // The remark box is the only detail box left out of this list, so it may stay empty.
    const QList<QLineEdit*> required = {
        ui->用户名_编辑框1, ui->密码_编辑框2, ui->确认密码_编辑框3, ui->姓名_编辑框4,
        ui->联系电话_编辑框8, ui->工作单位_编辑框5, ui->单位地址_编辑框6, ui->单位电话_编辑框7,
        ui->电子邮件_编辑框9, ui->QQ号码_编辑框10};
    for (const QLineEdit* box : required) {
        if (box->text().isEmpty()) {
            Dialogs::Message(QStringLiteral("带*号的请填写完整!"), Dialogs::Icon::Warning);
            return;
        }
    }
    if (ui->密码_编辑框2->text() != ui->确认密码_编辑框3->text()) {
        Dialogs::Message(QStringLiteral("确认密码错误！"), Dialogs::Icon::Warning);
        // On a mismatch both password boxes are emptied, so the user types them again together.
        ui->密码_编辑框2->clear();
        ui->确认密码_编辑框3->clear();
        return;
    }

    const AccountDetailBoxes details{ui->姓名_编辑框4, ui->工作单位_编辑框5, ui->单位地址_编辑框6,
                                     ui->单位电话_编辑框7, ui->联系电话_编辑框8, ui->电子邮件_编辑框9,
                                     ui->QQ号码_编辑框10, ui->备注_编辑框11};
    // The user name is checked against wlh_yhb.yhm together with the detail boxes. The labels are
    // given in the field order of AccountDetailLabels.
    QList<TypedBox> typed{{ui->标签1, ui->用户名_编辑框1, QStringLiteral("wlh_yhb.yhm")}};
    typed << AccountDetailTypedBoxes(details, {ui->标签4, ui->标签6, ui->标签7, ui->标签8, ui->标签5,
                                               ui->标签9, ui->标签10, ui->标签11});
    if (!TypedBoxesAccepted(typed))
        return;

    const QString name = ui->用户名_编辑框1->text();
    // Only a count above 0 is taken as a clash here. A count below 0 reaches the store step, which
    // then writes nothing.
    const int existing = AccountNameCount(name);
    if (existing > 0) {
        Dialogs::Message(QStringLiteral("用户名已存在！请换名。"), Dialogs::Icon::Warning);
        return;
    }

    AccountRecord account;
    account.Name = name;
    // Type "1" and Reviewed "N" are the same for every application. AppliedAt takes the session's
    // server time, not the local clock.
    account.Type = QStringLiteral("1");
    TakeAccountDetails(details, &account);
    account.Reviewed = QStringLiteral("N");
    account.AppliedAt = Session::ServerNow;

    // A count that failed or a hash that could not be made stores nothing:
    // an account is never written without its password hash.
    const DbWriteFate fate;
    const bool stored = existing == 0
                        && InsertAccount(account, PasswordHash(ui->密码_编辑框2->text()));
    if (!stored) {
        FateKnownMessage(fate, QStringLiteral("申请失败！"), Dialogs::Icon::Critical);
        return;
    }
    Dialogs::Message(QStringLiteral("申请成功！"), Dialogs::Icon::Information);
    // The boxes are emptied before accept, so the same dialog object starts empty if shown again.
    ClearAccountApplication();
    accept();
}

void AccountApplication::ClearAccountApplication()
{
    // findChildren<QLineEdit*> does not reach the remark, a plain-text box, so the remark is
    // cleared on its own.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    ui->备注_编辑框11->clear();
}

void AccountApplication::OpenReviewStatus()
{
    // Runs modally on the stack; the application window stays open behind it.
    ReviewStatusWindow window(this);
    window.exec();
}

void AccountApplication::CloseAccountApplication() { reject(); }

/*
 * Collects a new member's fields and, on save, checks them first against the member rules and then
 * each typed text against its column. Only after both checks pass does it insert the member, emit
 * it and close with accept; cancel closes with reject.
 */
#include "membership/add_member_dialog.h"

#include "ui_add_member_dialog.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"

#include <QDate>

AddMemberDialog::AddMemberDialog(QWidget* parent) : QDialog(parent), ui(new Ui::AddMemberDialog)
{
    ui->setupUi(this);
    setFixedSize(size());
    // The sex is a required choice: nothing is chosen until the user picks one.
    ui->组合框1->setCurrentIndex(-1);
    connect(ui->确定_按钮1, &QPushButton::clicked, this, &AddMemberDialog::SaveNewMember);
    connect(ui->取消_按钮2, &QPushButton::clicked, this, &AddMemberDialog::CloseAddMember);
}

AddMemberDialog::~AddMemberDialog() { delete ui; }

NewMember AddMemberDialog::Fields() const
{
    NewMember m;
    m.hyh = ui->编辑框1->text();
    m.xm = ui->编辑框2->text();
    // The index decides, so an unchosen sex is always "".
    m.xb = ui->组合框1->currentIndex() >= 0 ? ui->组合框1->currentText() : QString();
    m.jg = ui->编辑框4->text();
    m.dw = ui->编辑框5->text();
    m.lxdh = ui->编辑框6->text();
    m.dzyj = ui->编辑框7->text();
    m.qq = ui->编辑框8->text();
    m.zfb = ui->编辑框9->text();
    return m;
}

void AddMemberDialog::SaveNewMember()
{
    const NewMember m = Fields();
    // The member rules run first, with the current year; a refusal shows its message and stops the
    // save before the per-column checks.
    const QString refusal = CheckNewMember(Session::DbConnection, m, QDate::currentDate().year());
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal);
        return;
    }
    const QString t = QStringLiteral("wlh_hyb.");
    // The sex combo is not in this list. Each typed box is paired with its label and its wlh_hyb
    // column, so a refusal can name it.
    if (!TypedBoxesAccepted({{ui->标签1, ui->编辑框1, t + "hyh"},
                             {ui->标签2, ui->编辑框2, t + "xm"},
                             {ui->标签4, ui->编辑框4, t + "jg"},
                             {ui->标签5, ui->编辑框5, t + "dw"},
                             {ui->标签6, ui->编辑框6, t + "lxdh"},
                             {ui->标签7, ui->编辑框7, t + "dzyj"},
                             {ui->标签8, ui->编辑框8, t + "qq"},
                             {ui->标签9, ui->编辑框9, t + "zfb"}}))
        return;
    // A failed insert leaves the dialog open with the fields as typed and sends no signal.
    if (!InsertMember(Session::DbConnection, m, Session::ServerNow, Session::CurrentUserName))
        return;
    emit MemberAdded(m);
    accept();
}

void AddMemberDialog::CloseAddMember() { reject(); }

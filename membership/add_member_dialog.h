#pragma once
// The window 添加会员: one new individual member, owned by the logged-in
// account. A save that passes the checks records the member, hands it to the
// page by MemberAdded and closes the window without a message.

#include "membership/member_queries.h"

#include <QDialog>

namespace Ui { class AddMemberDialog; }

class AddMemberDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddMemberDialog(QWidget* parent = nullptr);
    ~AddMemberDialog() override;

    // The fields as typed (the sex as chosen, "" when none).
    NewMember Fields() const;

public slots:
    void SaveNewMember();
    void CloseAddMember();

signals:
    void MemberAdded(const NewMember& member);

private:
    Ui::AddMemberDialog* ui;
};

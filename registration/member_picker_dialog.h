#pragma once
// The window 会员信息 opened by 选择会员 of the athlete entry dialog: the
// members of one unit account, narrowed by a part of the name; the one ticked
// member is handed back to the entry dialog.

#include "registration/member_picker_queries.h"

#include <QDialog>
#include <optional>

namespace Ui { class MemberPickerDialog; }

class MemberPickerDialog : public QDialog {
    Q_OBJECT
public:
    // `account`: whose members are listed (MemberPickerAccount).
    explicit MemberPickerDialog(const QString& account, QWidget* parent = nullptr);
    ~MemberPickerDialog() override;

    void LoadMemberPicker();
    void SetupMemberPickerGrid();
    void QueryMembers(const QString& namePart);
    // The member confirmed by 确定, once the window has been accepted.
    std::optional<PickerMember> Picked() const { return m_picked; }
    QString Account() const { return MemberPickerUnit; }

public slots:
    void SearchMembers();
    void PickMember();
    void CloseMemberPicker();

private:
    Ui::MemberPickerDialog* ui;
    QString MemberPickerUnit;
    std::optional<PickerMember> m_picked;
};

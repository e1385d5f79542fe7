#pragma once
// The window "用户申请": a unit applies for an account from the login window.
// The account is stored unapproved; an administrator approves it later.

#include <QDialog>

namespace Ui { class AccountApplication; }

class AccountApplication : public QDialog {
    Q_OBJECT
public:
    explicit AccountApplication(QWidget* parent = nullptr);
    ~AccountApplication() override;

    // Click of 申请: checks the fields in order and stores the application.
    void SubmitAccountApplication();
    // Click of 重写: empties every field.
    void ClearAccountApplication();
    // Click of 审核情况: the review status window, modally.
    void OpenReviewStatus();
    // Click of 取消.
    void CloseAccountApplication();

private:
    Ui::AccountApplication* ui;
};

#pragma once
// The account editor "UserEditor": adds or modifies one account. The page
// 帐户管理 opens it for unit accounts, the page 权根管理 for referee and super
// user accounts; the opener refills its own list when exec() returns Accepted.

#include <QDialog>

namespace Ui { class UserEditor; }

class UserEditor : public QDialog {
    Q_OBJECT
public:
    enum Source { FromAccountsPage = 1, FromPermissionsPage = 2 };
    enum Mode { AddMode = 1, ModifyMode = 2 };

    // Creating the editor runs LoadUserEditor. `editedUserName` names the
    // account to modify (mode 2).
    UserEditor(int source, int mode, const QString& editedUserName, QWidget* parent = nullptr);
    ~UserEditor() override;

    void LoadUserEditor();
    // Click of 增加修改按钮: on success the editor closes with Accepted.
    void SaveUserAccount();
    // Click of 取消.
    void CancelUserEditor();
    void UserEditorTypeChanged(int index);
    void UserEditorReviewed(bool checked);
    void UserEditorNotReviewed(bool checked);

private:
    bool RequiredFieldsFilled() const;

    Ui::UserEditor* ui;
    int m_source;
    int m_mode;
    QString m_editedUserName;
    QString m_editedUserType;
    QString m_editedUserReviewed;
};

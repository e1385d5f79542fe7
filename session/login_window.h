#pragma once
// The login window: opens the database session, refuses an outdated program,
// reads the system switches and admits one approved account.

#include <QDialog>
#include <QTimer>

namespace Ui { class LoginWindow; }

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    // Creating the window runs StartSession.
    explicit LoginWindow(QWidget* parent = nullptr);
    ~LoginWindow() override;

    void StartSession();
    // Click of 登录: on success the window closes with Accepted.
    void LoginCheck();
    // Click of 注册.
    void OpenAccountApplication();
    // Click of 退出: the program ends with code 0.
    void ExitProgram();
    // Tick of 时钟1.
    void LoginKeepAlive();
    // Double-click in the notice list: the notice opens in the viewer.
    void OpenLoginNotice();

    // True once StartSession has ended the program (outdated version).
    bool EndedByVersionCheck() const { return m_endedByVersionCheck; }

    QTimer 时钟1;

private:
    // The start's reads on the server: its time, the version check, the
    // switches with the titles, the notice list. `atStart` also selects the
    // unit user type. False when the version check ended the program.
    bool ReadServerState(bool atStart);

    Ui::LoginWindow* ui;
    bool m_endedByVersionCheck = false;
};

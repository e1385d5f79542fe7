#pragma once
// A login attempt in the login window, as the user makes it.

#include "session/login_window.h"
#include "tests/support/widgets.h"

// Types the name and password, chooses the user type (combo index) and
// clicks 登录; true when the window closed accepted.
inline bool TryLogin(LoginWindow& w, const QString& name, const QString& password, int typeIndex)
{
    Widgets::Child<QLineEdit>(&w, "登录_编辑框1")->setText(name);
    Widgets::Child<QLineEdit>(&w, "密码_编辑框2")->setText(password);
    Widgets::Child<QComboBox>(&w, "类型_组合框1")->setCurrentIndex(typeIndex);
    w.LoginCheck();
    return w.result() == QDialog::Accepted;
}

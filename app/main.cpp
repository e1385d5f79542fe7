#include "common/print/print_fonts.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/qt_translation.h"
#include "session/login_window.h"
#include "session/main_window.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    // The web view of page 官方网站 shares OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Without it Qt may take Japanese glyph shapes from the CJK font.
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    // The forms' 宋体, 黑体 and 楷体_GB2312 show in the fonts that stand for them.
    PrintFonts::InstallSubstitutions();
    // Qt's own texts (dialog buttons, file dialogs, print preview) in Chinese too.
    InstallQtChineseTranslation();
    // A server that cannot be reached is said so, whatever the action.
    InstallConnectionNotices();

    // The login comes first; the main window is set up only for a logged-in
    // user. Closing the login window by its close box ends the program.
    app.setQuitOnLastWindowClosed(false);
    int loggedIn = QDialog::Rejected;
    std::unique_ptr<MainWindow> window;
    {
        LoginWindow login;
        // Building the sixteen pages is slow the first time in a run. It is
        // done, hidden, while the login window waits for the user's typing,
        // so that 登录 costs only the check; nothing of the session is set
        // up before EnterMainWindow.
        QTimer::singleShot(300, &login, [&] {
            window = std::make_unique<MainWindow>();
            Dialogs::SetParentWindow(&login);
        });
        loggedIn = login.exec();
    }
    if (loggedIn != QDialog::Accepted)
        return 0;

    if (!window)
        window = std::make_unique<MainWindow>();
    Dialogs::SetParentWindow(window.get());
    window->EnterMainWindow();
    window->show();
    app.setQuitOnLastWindowClosed(true);
    return app.exec();
}

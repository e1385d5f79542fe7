#include "session/main_window.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without it Qt may take Japanese glyph shapes from the CJK font.
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    MainWindow window;
    window.show();
    return app.exec();
}

#pragma once
// The one way the program asks and tells the user: message boxes, OK/Cancel
// confirmations, the password input box, file dialogs and opening an address
// in the user's browser. The program shows real dialogs; tests install a
// Responder that records every call and answers from a script
// (tests/support/scripted_responder.h).

#include <QString>
#include <QStringList>

class QWidget;

namespace Dialogs {

enum class Icon { None, Information, Warning, Critical, Question };

struct Call {
    QString kind;    // "message", "confirm", "password", "open", "save", "url"
    QString text;    // message text, prompt, caption or address
    Icon icon = Icon::None;
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual void Message(const Call& call) = 0;
    virtual bool Confirm(const Call& call) = 0;
    virtual bool Password(const Call& call, QString* answer) = 0;
    virtual QString FileName(const Call& call) = 0;
    virtual void OpenUrl(const Call& call) = 0;
};

// Installs a responder (nullptr restores the real dialogs).
void SetResponder(Responder* responder);

void Message(const QString& text, Icon icon = Icon::None, const QString& title = QString());
// OK/Cancel; true only for OK.
bool Confirm(const QString& text, const QString& title = QString());
// Password input box (masked); false when cancelled.
bool InputPassword(const QString& prompt, QString* answer, const QString& title = QString());
// File dialogs; empty when cancelled. `filter` as Qt writes it ("*.xls").
QString OpenFileName(const QString& caption, const QString& filter, const QString& dir = QString());
QString SaveFileName(const QString& caption, const QString& filter, const QString& dir = QString());
// The shell's open operation on an address.
void OpenUrl(const QString& address);

// The window that dialogs are centred on (the main window once it exists).
void SetParentWindow(QWidget* window);
}

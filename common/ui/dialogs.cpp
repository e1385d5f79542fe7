/*
 * Routes every user prompt either to the installed Responder, which receives a Call with the kind,
 * text and icon, or to a modal Qt dialog parented to the window set by SetParentWindow. The parent
 * is held through a QPointer, so after that window is destroyed the boxes open without a parent
 * instead of using a dangling pointer. Each box gets the title 提示 when none is given, and Chinese
 * button labels.
 */
#include "common/ui/dialogs.h"

#include "common/ui/file_dialog.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace Dialogs {
namespace {
Responder* g_responder = nullptr;
QPointer<QWidget> g_parent;

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("提示") : title;
}

// The boxes speak Chinese like the rest of the program, whether or not Qt's
// own translations are installed on the computer.
void nameButtons(QMessageBox& box)
{
    // Only buttons the box actually has are renamed; Message has OK alone.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("确定"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("取消"));
}
}

void SetResponder(Responder* responder) { g_responder = responder; }
void SetParentWindow(QWidget* window) { g_parent = window; }

void Message(const QString& text, Icon icon, const QString& title)
{
    if (g_responder) {
        // The responder receives no title, only the kind, the text and the icon.
        g_responder->Message({QStringLiteral("message"), text, icon});
        return;
    }
    QMessageBox box(g_parent);
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    nameButtons(box);
    box.exec();
}

bool Confirm(const QString& text, const QString& title)
{
    if (g_responder)
        return g_responder->Confirm({QStringLiteral("confirm"), text, Icon::Question});
    QMessageBox box(g_parent);
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    // Enter answers OK, as users of such boxes expect; Escape cancels.
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    nameButtons(box);
    // Escape is the escape button, so it returns Cancel, which makes the answer false.
    return box.exec() == QMessageBox::Ok;
}

bool InputPassword(const QString& prompt, QString* answer, const QString& title)
{
    if (g_responder)
        return g_responder->Password({QStringLiteral("password"), prompt, Icon::None}, answer);
    QInputDialog box(g_parent);
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setTextEchoMode(QLineEdit::Password);
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    const bool ok = box.exec() == QDialog::Accepted;
    // `answer` may be null, and it is left untouched on cancel.
    if (ok && answer)
        *answer = box.textValue();
    return ok;
}

QString OpenFileName(const QString& caption, const QString& filter, const QString& dir)
{
    // The responder receives only the caption; the filter and the start folder are not passed to
    // it.
    if (g_responder)
        return g_responder->FileName({QStringLiteral("open"), caption, Icon::None});
    return RunFileDialog(g_parent, QFileDialog::AcceptOpen, caption, dir, filter);
}

QString SaveFileName(const QString& caption, const QString& filter, const QString& dir)
{
    if (g_responder)
        return g_responder->FileName({QStringLiteral("save"), caption, Icon::None});
    return RunFileDialog(g_parent, QFileDialog::AcceptSave, caption, dir, filter);
}

void OpenUrl(const QString& address)
{
    if (g_responder) {
        g_responder->OpenUrl({QStringLiteral("url"), address, Icon::None});
        return;
    }
    // fromUserInput turns a bare address, such as a host name or a local path, into a URL.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

}

/*
 * Gathers the texts of a form's input widgets, with captions taken from their labels, and checks
 * them on the session's connection before a save, showing any refusal in a warning box.
 */
#include "common/ui/typed_boxes.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

QString BoxCaption(const QString& labelText)
{
    QString out;
    // These characters are dropped anywhere in the text, not only at its ends; every other
    // character keeps its place.
    for (QChar ch : labelText) {
        if (ch.isSpace() || ch == QLatin1Char(':') || ch == QChar(0xff1a) || ch == QLatin1Char('*')
            || ch == QChar(0xff0a))
            continue;
        out += ch;
    }
    return out;
}

QString BoxCaption(const QWidget* label)
{
    if (const auto* l = qobject_cast<const QLabel*>(label))
        return BoxCaption(l->text());
    if (const auto* e = qobject_cast<const QLineEdit*>(label))
        return BoxCaption(e->text());
    return QString();
}

QList<TypedText> TypedTexts(const QList<TypedBox>& boxes)
{
    QList<TypedText> out;
    for (const TypedBox& b : boxes) {
        TypedText t;
        // A caption set on the box wins over its label's text.
        t.Caption = b.Caption.isEmpty() ? BoxCaption(b.Label) : b.Caption;
        t.Column = b.Column;
        // Only a QPlainTextEdit marks the text MultiLine. A box of any other widget type is
        // skipped, so the result can hold fewer entries than boxes.
        if (const auto* e = qobject_cast<const QLineEdit*>(b.Box)) {
            t.Text = e->text();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(b.Box)) {
            t.Text = p->toPlainText();
            t.MultiLine = true;
        } else if (const auto* c = qobject_cast<const QComboBox*>(b.Box)) {
            t.Text = c->currentText();
        } else {
            continue;
        }
        out << t;
    }
    return out;
}

bool TypedTextsAccepted(const QList<TypedText>& texts)
{
    // An empty refusal means every text can be written.
    const QString refusal = TypedTextRefusal(Session::DbConnection, texts);
    if (refusal.isEmpty())
        return true;
    Dialogs::Message(refusal, Dialogs::Icon::Warning);
    return false;
}

bool TypedBoxesAccepted(const QList<TypedBox>& boxes) { return TypedTextsAccepted(TypedTexts(boxes)); }

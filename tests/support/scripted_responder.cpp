/*
 * Records every dialog call in `calls` and answers from the queues front first; an empty queue
 * makes Confirm answer true, Password false and FileName a null string.
 */
#include "tests/support/scripted_responder.h"

namespace Dialogs {

QStringList ScriptedResponder::messages() const
{
    QStringList out;
    for (const Call& c : calls)
        if (c.kind == QLatin1String("message"))
            out << c.text;
    return out;
}

QString ScriptedResponder::lastMessage() const
{
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

void ScriptedResponder::clear()
{
    // Empties the record and all three queues.
    calls.clear();
    confirmAnswers.clear();
    passwordAnswers.clear();
    fileAnswers.clear();
}

void ScriptedResponder::Message(const Call& call) { calls << call; }

bool ScriptedResponder::Confirm(const Call& call)
{
    calls << call;
    return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

bool ScriptedResponder::Password(const Call& call, QString* answer)
{
    calls << call;
    if (passwordAnswers.isEmpty())
        return false;
    const QString a = passwordAnswers.takeFirst();
    // Only a null string cancels; an empty non-null one answers true with an empty password.
    if (a.isNull())
        return false;
    if (answer)
        *answer = a;
    return true;
}

QString ScriptedResponder::FileName(const Call& call)
{
    calls << call;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

void ScriptedResponder::OpenUrl(const Call& call) { calls << call; }

}

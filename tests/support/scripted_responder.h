#pragma once
// A responder for tests: records each call, answers confirmations, password
// prompts and file dialogs from queues (defaults: OK, cancel, cancel).

#include "common/ui/dialogs.h"
#include <QList>
#include <QStringList>

namespace Dialogs {

class ScriptedResponder : public Responder {
public:
    QList<Call> calls;
    QList<bool> confirmAnswers;
    QStringList passwordAnswers;   // a null QString answers "cancel"
    QStringList fileAnswers;
    QStringList messages() const;  // texts of the message boxes, in order
    QString lastMessage() const;
    void clear();

    void Message(const Call& call) override;
    bool Confirm(const Call& call) override;
    bool Password(const Call& call, QString* answer) override;
    QString FileName(const Call& call) override;
    void OpenUrl(const Call& call) override;
};

}

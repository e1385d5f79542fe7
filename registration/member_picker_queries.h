#pragma once
// The members the member picker lists: those owned by one unit account.

#include "common/db/db.h"

#include <QList>
#include <QString>

struct PickerMember {
    QString hyh, xm, xb, dw;
};

// The account's members in the server's order; a non-empty `namePart` (spaces
// around it removed) keeps those whose name holds it. False when the
// statement fails.
bool PickerMembers(DbConn* conn, const QString& account, const QString& namePart, QList<PickerMember>* members);

// Whose members the picker lists: the entry account of the dialog, except
// that a unit account checking in (modes 3 and 4) picks from its own.
QString MemberPickerAccount(int entryDialogMode, const QString& entryAccount,
                            const QString& userType, const QString& userName);

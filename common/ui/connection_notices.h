#pragma once
// Tells the user when the link to the database server is in trouble (cannot
// be reached, busy, a change whose fate is unknown, text GBK cannot store),
// so that no action fails silently. Statements report their trouble on any
// thread; the message is shown on the user-interface thread once the action
// has ended, once for all the statements of that action (and not again while
// it is on screen); the next action that meets the trouble is told again.
// An action whose change has an unknown fate gets that notice alone: the
// unreachable server it may meet afterwards is not told beside it.

#include "common/db/db.h"
#include "common/ui/dialogs.h"

void InstallConnectionNotices();
void RemoveConnectionNotices();

// A message about what became of a writing action's change ("...失败",
// "...成功"), shown only while its fate is known: once a change of the action
// has an unknown fate (see DbWriteFate), the connection notice that it cannot
// be confirmed is the action's one message, and either text could be false.
// When the link was in trouble during the action (the server could not be
// reached, ...), the same box tells that cause on a second line, and the
// trouble gets no box of its own: one box per action.
void FateKnownMessage(const DbWriteFate& fate, const QString& text, Dialogs::Icon icon = Dialogs::Icon::None);

#pragma once
// Tells the user when the link to the database server is in trouble (cannot
// be reached, busy, a change whose fate is unknown, text GBK cannot store),
// so that no action fails silently. Statements report their trouble on any
// thread; the message is shown on the user-interface thread once the action
// has ended, once for all the statements of that action (and not again while
// it is on screen); the next action that meets the trouble is told again.

void InstallConnectionNotices();
void RemoveConnectionNotices();

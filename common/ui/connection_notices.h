#pragma once
// Tells the user when the link to the database server is in trouble (cannot
// be reached, busy, a change whose fate is unknown, text GBK cannot store),
// so that no action fails silently. Statements report their trouble on any
// thread; the message is shown on the user-interface thread once the action
// has ended, and the same message is not repeated within a few seconds.

void InstallConnectionNotices();
void RemoveConnectionNotices();

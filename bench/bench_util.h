#pragma once
// Small helpers the benchmark steps share: picking a list entry as a user's
// click would, and untimed set-up statements.

#include "common/db/db_statement.h"

#include <QString>

class QTreeWidget;
class QWidget;

// Makes the entry whose first column is `code` the list's current entry (the
// click that runs the list's handler). False when the list has no such entry.
bool ChooseListEntry(QTreeWidget* list, const QString& code);
// True when the list holds an entry whose first column is `code`.
bool HasListEntry(const QTreeWidget* list, const QString& code);
// Runs a set-up statement on the session connection; false (with a warning) on failure.
bool SetUpSql(const DbStatement& statement);
// The first value of a one-row query on the session connection ("" when none).
QString SetUpValue(const DbStatement& query);
// Shows a page as a window of the main window's size, as the user sees it.
void ShowAsWindow(QWidget* page);
// Lets the window lay out and paint what the handler changed: the part of a
// page fill a user waits for after the statements.
void SettleWindows();

#pragma once
// A fresh database for one test executable on the server that ./test.sh
// started: schema, reference data and the test's own fixture SQL. The
// session connection then points at it, as the program's login would.

#include "common/db/db.h"
#include "tests/support/scripted_responder.h"
#include <QString>
#include <QStringList>

namespace TestDb {

// Creates (dropping first) database `name`, loads db/schema.sql,
// db/reference.sql and the given SQL texts, points the settings at it and
// opens Session::DbConnection. Returns false (with a QWARN) on failure.
bool Create(const QString& name, const QStringList& fixtureSql = {});
// Runs SQL text holding several statements on a fresh connection.
bool RunScript(const QString& sql);
// Reads a file of the repository (db/demo.sql, ...).
QString SourceFile(const QString& relativePath);
// A new connection to the test database (for checks beside the session).
DbConn* Connect();
// One value of a one-row query, as text ("" when no row).
QString Scalar(const QString& sql);
// Every row of a query as "a|b|c" texts, in the query's order.
QStringList Rows(const QString& sql);
// Closes the session connection.
void Close();

}

// Installs a scripted responder for message boxes for the lifetime of the object.
struct ScopedResponder {
    Dialogs::ScriptedResponder responder;
    ScopedResponder() { Dialogs::SetResponder(&responder); }
    ~ScopedResponder() { Dialogs::SetResponder(nullptr); }
    Dialogs::ScriptedResponder* operator->() { return &responder; }
};

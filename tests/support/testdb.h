#pragma once
// A fresh database for one test executable on the server that ./test.sh
// started: schema, reference data and the test's own fixture SQL. The
// session connection then points at it, as the program's login would.

#include "common/db/db.h"
#include "tests/support/scripted_responder.h"
#include <QString>
#include <QStringList>

namespace TestDb {

// Creates (dropping first) database `name`, gives the program's account its
// rights on it, loads db/schema.sql, db/reference.sql and the given SQL texts,
// points the settings at it and opens Session::DbConnection with the program's
// account. Returns false (with a QWARN) on failure. The server is the one whose
// folder ORVANTA_TEST_DB_DIR names: its administrator makes the database.
bool Create(const QString& name, const QStringList& fixtureSql = {});
// Runs SQL text holding several statements as the server's administrator
// (fixtures that change tables: triggers, renames).
bool RunScript(const QString& sql);
// Reads a file of the repository (db/demo.sql, ...).
QString SourceFile(const QString& relativePath);
// A new connection to the test database with the program's account (for
// checks beside the session).
DbConn* Connect();
// A connection of the server's administrator to the test database, for what
// the program's account may not do (locking whole tables, ...).
DbConn* AdminConnect();
// The server's unix socket, on which its administrator is admitted.
QString AdminSocket();
// Test support only: SQL text run as written on `conn` (a fixture's change,
// a check's own statement), outside DbStatement, which the program itself
// must go through. False when the server refused it.
bool ExecuteText(DbConn* conn, const QString& sql);
// One value of a one-row query, as text ("" when no row).
QString Scalar(const QString& sql);
// Every row of a query as "a|b|c" texts, in the query's order.
QStringList Rows(const QString& sql);
// The same on a connection of the caller's.
QString ScalarOn(DbConn* conn, const QString& sql);
QStringList RowsOn(DbConn* conn, const QString& sql);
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

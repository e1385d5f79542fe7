#pragma once
// The statement text entry points under DbStatement and DbBatch: they send
// whatever text they are given. Only common/db's own files include this
// header, and the tests (the layer's own, and TestDb::ExecuteText, the test
// support's marked way to run fixture text); tests/layering checks it.
// Everyone else goes through DbStatement, whose text the compiler holds to
// literals, checked names and administrator SQL.

#include "common/db/db.h"

#include <QList>
#include <QString>
#include <functional>
#include <QStringList>

// Runs one statement; true when the server accepted it. A null connection fails.
// A text holding a second statement after a ';' is refused unsent (a ';'
// followed only by blanks and comments is fine).
// A link the server has closed (restart, idle timeout) is opened again with
// the same setup before the statement is sent. When the link breaks while a
// statement runs, a query is sent once more on a new link; a change is never
// sent again. A commit, or a change outside a transaction, then has an
// unknown fate (DbLastTrouble says Lost, DbWriteFate counts it); a change
// inside a transaction fails as Unreachable (the server rolls the
// transaction back), and every further statement of that transaction fails
// unsent until the commit or rollback.
// A deadlock ends the whole transaction on the server: until its rollback
// every further statement of it (its commit too, which ends it) fails unsent
// and quietly (no trouble, no notice), with the deadlock's error number
// (DbRecordedFailures).
// Before any statement (or batch) goes out on a link that has been quiet for
// longer than the settings' db/idle_check seconds (default 120), the server
// is pinged, waiting at most db/ping_timeout seconds (default 3) for the
// answer: a link dropped on the way without a word is opened again first, so
// a change's fate stays known and a query does not wait out the read timeout.
// A statement holding text that GBK cannot store is refused unsent (NotGbk).
bool DbExecuteSql(DbConn* conn, const QString& sql);
// The result of the last statement run on the connection (nullptr when none).
DbRes* DbFetchResult(DbConn* conn);
// Runs a query and returns its stored result in one step (nullptr on failure).
DbRes* DbQuerySql(DbConn* conn, const QString& sql);
// Sends several queries together, in one round trip, and returns each one's
// stored result in order: nullptr for a query that failed and for every one
// after it (the server stops at the first failure). Every text must be one
// query (select, with, show, ...): a change, a "set", a transaction statement
// or a text holding two statements keeps the whole batch unsent. A link that
// breaks is opened again and the batch sent once more, as a single query is.
// Values go in through DbStatement (DbSelectBatch); free each result.
QList<DbRes*> DbQueryBatch(DbConn* conn, const QStringList& queries);
// Sends several statements of any kind (changes, "start transaction",
// "commit", queries) together, in one round trip; the server runs them in
// order and stops at the first that fails. `results` receives each query's
// stored result (nullptr for a change and for every statement that did not
// run), `affected` each statement's affected rows (-1 for one that did not
// run). Returns how many ran. Every text must be one statement, or nothing
// is sent. The transaction statements that ran move the connection's
// transaction state as they would alone. A batch is never sent again: when
// the link breaks while it runs, the statements after the last answered one
// may have run on the server. When one of them is a commit, or a change
// outside a transaction, the fate is unknown (Lost); otherwise nothing of
// them is stored (Unreachable). A transaction open at the break, or begun
// after it, is lost: every further statement fails until its rollback.
// `hooks` let the program work while the server does (see DbBatchHooks).
// Values go in through DbStatement (DbRunBatch); free each result.
struct DbBatchHooks {
    // Runs once the batch is sent, before any answer is read.
    std::function<void()> sent;
    // Runs with each query's result as it arrives (still owned by the
    // batch), while the statements after it run on the server.
    std::function<void(int statement, DbRes* result)> answered;
};
int DbExecuteBatch(DbConn* conn, const QStringList& statements, QList<DbRes*>* results,
                   QList<qint64>* affected, const DbBatchHooks& hooks = {});

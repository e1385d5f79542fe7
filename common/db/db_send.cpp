#include "common/db/db_internal.h"
#include "common/db/db_sql_text.h"

#include <errmsg.h>
#include <mysqld_error.h>

using namespace DbInternal;

namespace {
// The SQL mode of every session, whatever the server's own: strict (a value a
// column cannot hold is refused, not cut), backslash escapes in texts as the
// quoting routine writes them (no NO_BACKSLASH_ESCAPES), double quotes never
// taken for names (no ANSI_QUOTES), and no ONLY_FULL_GROUP_BY (several
// statements use DISTINCT with ORDER BY on other columns). Every mode named
// exists in MariaDB 10.2+ and MySQL 8.0. NAMES repeats what the handshake
// asked for, for a server that ignores the client's character set there
// (skip-character-set-client-handshake); it costs no round trip of its own.
const char kSessionSetup[] =
    "SET NAMES gbk, SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'";

const QString kSeveralStatements = QStringLiteral("more than one statement in one text: not sent");

// The error number for a link whose session setup the server refused: the
// statement behind it did not run. The link is closed and the statement fails
// as unreachable, as a connect that cannot be set up does.
constexpr unsigned kSetupRefused = 0xFFFF0001u;

// Sends the statement and stores its result; the server's error number on failure.
unsigned sendOnce(DbConn* c, const QByteArray& bytes)
{
    ++g_statements;
    ++g_roundTrips;
    unsigned setupErr;
    const int status = sendText(c, bytes, &setupErr);
    c->heardAtMs = nowMs();
    if (status != 0)
        return setupErr ? setupErr : (mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST));
    if (mysql_field_count(c->my) > 0) {
        c->pending = mysql_store_result(c->my);
        if (!c->pending)
            return mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST);
    }
    return 0;
}

bool execute(DbConn* conn, const QString& sql)
{
    startStatement(conn);
    if (refusedWhileAnswersOwed(conn))
        return false;
    const DbSqlScan scan = DbScanSql(sql);
    if (scan.more) {
        conn->troubleText = kSeveralStatements;
        return false;
    }
    bool fits = true;
    const QByteArray bytes = toGbk(scan.length < sql.size() ? sql.left(scan.length) : sql, &fits);
    if (!fits) {
        conn->trouble = DbTrouble::NotGbk;
        conn->troubleText = DbTroubleMessage(DbTrouble::NotGbk);
        report(DbTrouble::NotGbk);
        return false;
    }
    const Kind kind = scan.kind;
    // The server has rolled back a transaction it ended: nothing to send.
    if (conn->transactionLost && kind == Kind::Rollback) {
        conn->inTransaction = conn->transactionLost = false;
        return true;
    }
    // A transaction the server has ended is refused without opening a link
    // for it. A link quiet for long is checked first.
    const bool linkUp = conn->transactionLost || ensureLink(conn);
    if (conn->transactionLost) {
        // The transaction's earlier changes are gone: nothing more of it may
        // run on its own, and its commit fails (nothing of it is stored).
        if (kind == Kind::Commit)
            conn->inTransaction = conn->transactionLost = false;
        refuseInLostTransaction(conn);
        return false;
    }
    if (!linkUp)
        return false;

    unsigned err = sendOnce(conn, bytes);
    if (setupRefused(conn, err))
        return false;
    if (err != 0 && isLinkError(err)) {
        const bool wasInTransaction = conn->inTransaction;
        closeLink(conn);
        conn->inTransaction = false;
        // A query changes nothing: it goes once more on a new link, also
        // after it waited out the read timeout on a link that died silently.
        const bool resend = !wasInTransaction && (kind == Kind::Read || kind == Kind::Begin);
        if (resend && ensureLink(conn)) {
            err = sendOnce(conn, bytes);
            if (setupRefused(conn, err))
                return false;
            if (err != 0 && isLinkError(err))
                closeLink(conn);
        }
        if (err != 0 && isLinkError(err)) {
            if (kind == Kind::Rollback)
                return true;   // the server rolls back what a broken link leaves
            if (wasInTransaction && kind != Kind::Commit)
                conn->inTransaction = conn->transactionLost = conn->lostWithLink = true;
            conn->statementError = err;
            linkBrokeWithAnswersOut(conn, mayHaveStored({kind}, 0, wasInTransaction));
            return false;
        }
    }
    if (err != 0) {
        serverRefused(conn, err);
        return false;
    }
    if (kind == Kind::Begin)
        conn->inTransaction = true;
    else if (kind == Kind::Commit || kind == Kind::Rollback)
        conn->inTransaction = false;
    return true;
}
}

namespace DbInternal {
std::atomic<std::uint64_t> g_statements{0};
std::atomic<std::uint64_t> g_roundTrips{0};

// Whether a transaction is open after `kinds` ran, from `open` before them.
bool openAfter(const QList<Kind>& kinds, qsizetype count, bool open)
{
    for (qsizetype i = 0; i < count && i < kinds.size(); ++i) {
        if (kinds[i] == Kind::Begin)
            open = true;
        else if (kinds[i] == Kind::Commit || kinds[i] == Kind::Rollback)
            open = false;
    }
    return open;
}

// Whether the statements from `answered` on, sent but left without an answer
// by a broken link, may have stored a change: the commit of an open
// transaction (a begin inside one commits it too), or a change that commits
// by itself. A change inside a transaction whose commit was never sent is
// rolled back by the server when the link goes: nothing of it is stored.
bool mayHaveStored(const QList<Kind>& kinds, qsizetype answered, bool open)
{
    open = openAfter(kinds, answered, open);
    for (qsizetype i = answered; i < kinds.size(); ++i) {
        const Kind k = kinds[i];
        if ((open && (k == Kind::Commit || k == Kind::Begin)) || (!open && k == Kind::Change))
            return true;
        if (k == Kind::Begin)
            open = true;
        else if (k == Kind::Commit || k == Kind::Rollback)
            open = false;
    }
    return false;
}

// mysql_real_query in its two halves when the caller has work to do while
// the server runs the text: the text is sent, `meanwhile` runs, and then the
// first answer is read. Nothing may be sent on the link in between.
namespace {
int realQuery(DbConn* c, const QByteArray& text, const std::function<void()>* meanwhile)
{
    if (!meanwhile || !*meanwhile)
        return mysql_real_query(c->my, text.constData(), (unsigned long)text.size());
    if (mysql_send_query(c->my, text.constData(), (unsigned long)text.size()) != 0)
        return 1;
    c->answersOwed = true;
    (*meanwhile)();
    c->answersOwed = false;
    return mysql_read_query_result(c->my) ? 1 : 0;
}
}

// Sends the text, behind the session setup when the link has not had it yet
// (the server runs both in order, in one round trip). Then the result of the
// text's first statement is the current one: mysql_real_query's status for it
// (0 sent and run, non-zero failed), or kSetupRefused in *setupErr.
int sendText(DbConn* c, const QByteArray& bytes, unsigned* setupErr, const std::function<void()>* meanwhile)
{
    *setupErr = 0;
    if (!c->setupPending)
        return realQuery(c, bytes, meanwhile);
    const QByteArray text = QByteArray(kSessionSetup) + ';' + bytes;
    if (realQuery(c, text, meanwhile) != 0) {
        const unsigned err = mysql_errno(c->my);
        *setupErr = isLinkError(err) || err == 0 ? (err ? err : unsigned(CR_SERVER_LOST)) : kSetupRefused;
        return 1;
    }
    c->setupPending = false;
    const int status = mysql_next_result(c->my);
    return status < 0 ? 1 : status;
}

// A link that refused its setup is closed; the statement fails as unreachable.
bool setupRefused(DbConn* c, unsigned err)
{
    if (err != kSetupRefused)
        return false;
    closeLink(c);
    c->trouble = DbTrouble::Unreachable;
    report(c->trouble);
    return true;
}

// A statement asked for from the work done while a batch's answers are
// still out: refused unsent, since the link would hand it their answers.
bool refusedWhileAnswersOwed(DbConn* c)
{
    if (!c->answersOwed)
        return false;
    c->troubleText = QStringLiteral("the link still owes a batch its answers: not sent");
    return true;
}

// The statement's state before it runs.
void startStatement(DbConn* c)
{
    dropPending(c);
    c->trouble = DbTrouble::None;
    c->troubleText.clear();
    c->statementError = 0;
}

// The failure of a server error: a deadlock ends the whole transaction on
// the server, a lock wait timeout only the statement.
void serverRefused(DbConn* c, unsigned err)
{
    c->statementError = err;
    if (err == ER_LOCK_DEADLOCK && c->inTransaction) {
        c->transactionLost = true;
        c->lostWithLink = false;
    }
}
}

bool DbExecuteSql(DbConn* conn, const QString& sql)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    const bool ok = execute(conn, sql);
    if (!ok)
        noteFailure(conn);
    return ok;
}

DbRes* DbFetchResult(DbConn* conn)
{
    if (!conn)
        return nullptr;
    QMutexLocker lock(&conn->lock);
    if (!conn->pending)
        return nullptr;
    DbRes* r = makeResult(conn->pending);
    conn->pending = nullptr;
    return r;
}

DbRes* DbQuerySql(DbConn* conn, const QString& sql)
{
    if (!conn)
        return nullptr;
    QMutexLocker lock(&conn->lock);
    if (!DbExecuteSql(conn, sql))
        return nullptr;
    return DbFetchResult(conn);
}

QString DbLastError(DbConn* conn)
{
    if (!conn)
        return QStringLiteral("no connection");
    QMutexLocker lock(&conn->lock);
    if (conn->trouble != DbTrouble::None)
        return conn->troubleText.isEmpty() ? DbTroubleMessage(conn->trouble) : conn->troubleText;
    if (!conn->troubleText.isEmpty())
        return conn->troubleText;   // refused by this layer, never sent
    if (!conn->my)
        return DbTroubleMessage(DbTrouble::Unreachable);
    return QString::fromUtf8(mysql_error(conn->my));
}

qint64 DbAffectedRows(DbConn* conn)
{
    if (!conn)
        return 0;
    QMutexLocker lock(&conn->lock);
    if (!conn->my)
        return 0;
    return qint64(mysql_affected_rows(conn->my));
}

bool DbBegin(DbConn* conn) { return DbExecuteSql(conn, QStringLiteral("start transaction")); }
bool DbCommit(DbConn* conn) { return DbExecuteSql(conn, QStringLiteral("commit")); }
void DbRollback(DbConn* conn)
{
    if (!conn)
        return;
    QMutexLocker lock(&conn->lock);
    // Nothing open, or a transaction the server has ended already (a commit
    // whose link broke, a lost link, a deadlock): nothing to send, and no
    // link to open again for it.
    if (!conn->inTransaction || conn->transactionLost) {
        conn->inTransaction = conn->transactionLost = false;
        return;
    }
    DbExecuteSql(conn, QStringLiteral("rollback"));
}

std::uint64_t DbStatementCount() { return g_statements.load(); }

std::uint64_t DbRoundTripCount() { return g_roundTrips.load(); }

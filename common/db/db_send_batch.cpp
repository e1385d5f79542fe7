#include "common/db/db_internal.h"
#include "common/db/db_sql_text.h"

#include <algorithm>
#include <errmsg.h>

using namespace DbInternal;

namespace {
// Sends the queries of a batch as one text and stores the result of each
// into `results` (in order); the server's error number of the first that
// fails (the server runs none after it), 0 when all ran.
// When `affected` is given, it receives each statement's affected rows and
// `ran` how many statements the server ran.
unsigned sendBatch(DbConn* c, const QByteArray& bytes, QList<DbRes*>* results,
                   QList<qint64>* affected = nullptr, qsizetype* ran = nullptr, const DbBatchHooks* hooks = nullptr)
{
    const std::function<void()>* meanwhile = hooks ? &hooks->sent : nullptr;
    g_statements += results->size();
    ++g_roundTrips;
    unsigned setupErr;
    int status = sendText(c, bytes, &setupErr, meanwhile);
    c->heardAtMs = nowMs();
    if (setupErr)
        return setupErr;
    for (qsizetype i = 0;; ++i) {
        if (status > 0 || (i == 0 && status != 0))
            return mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST);
        if (status < 0)
            return 0;
        if (mysql_field_count(c->my) > 0) {
            MYSQL_RES* res = mysql_store_result(c->my);
            if (!res)
                return mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST);
            if (i < results->size())
                (*results)[i] = makeResult(res);
            else
                mysql_free_result(res);
            // The later statements still run on the server meanwhile.
            if (hooks && hooks->answered && i < results->size()) {
                c->answersOwed = true;
                hooks->answered(int(i), (*results)[i]);
                c->answersOwed = false;
            }
        }
        if (affected && i < affected->size())
            (*affected)[i] = qint64(mysql_affected_rows(c->my));
        if (ran)
            *ran = i + 1;
        status = mysql_next_result(c->my);
    }
}

// The texts of a batch joined into the bytes sent, with each text's kind
// when `kinds` is given. False, with the reason on the connection, when a
// text holds no statement or more than one, when `queriesOnly` and one is no
// query, or when a text holds characters GBK cannot store (NotGbk).
bool joinBatch(DbConn* conn, const QStringList& texts, bool queriesOnly, QByteArray* bytes, QList<Kind>* kinds)
{
    QString joined;
    for (const QString& text : texts) {
        const DbSqlScan scan = DbScanSql(text);
        const QString one = text.left(scan.length);
        const Kind kind = scan.kind;
        if (scan.more || scan.empty || (queriesOnly && (kind != Kind::Read || scan.keyword == QLatin1String("set")))) {
            conn->troubleText = queriesOnly ? QStringLiteral("a batch holds queries only, one in each text: not sent")
                                            : QStringLiteral("a batch holds one statement in each text: not sent");
            return false;
        }
        if (kinds)
            *kinds << kind;
        if (!joined.isEmpty())
            joined += QLatin1Char(';');
        joined += one;
    }
    bool fits = true;
    *bytes = toGbk(joined, &fits);
    if (!fits) {
        conn->trouble = DbTrouble::NotGbk;
        conn->troubleText = DbTroubleMessage(DbTrouble::NotGbk);
        report(DbTrouble::NotGbk);
        return false;
    }
    return true;
}

QList<DbRes*> queryBatch(DbConn* conn, const QStringList& queries)
{
    QList<DbRes*> results(queries.size(), nullptr);
    startStatement(conn);
    if (refusedWhileAnswersOwed(conn))
        return results;
    // Queries only, one per text: the batch may then be sent again on a new
    // link, and the server's answers line up with the texts.
    QByteArray bytes;
    if (!joinBatch(conn, queries, true, &bytes, nullptr))
        return results;
    // A transaction the server has ended is refused without opening a link for it.
    const bool linkUp = conn->transactionLost || ensureLink(conn);
    if (conn->transactionLost) {
        refuseInLostTransaction(conn);
        return results;
    }
    if (!linkUp)
        return results;

    unsigned err = sendBatch(conn, bytes, &results);
    if (setupRefused(conn, err))
        return results;
    if (err != 0 && isLinkError(err)) {
        // As a single query: sent once more on a new link, with every result
        // made again, unless it ran inside a transaction.
        freeResults(&results);
        const bool wasInTransaction = conn->inTransaction;
        closeLink(conn);
        conn->inTransaction = false;
        if (!wasInTransaction && ensureLink(conn)) {
            err = sendBatch(conn, bytes, &results);
            if (setupRefused(conn, err))
                return results;
            if (err != 0 && isLinkError(err)) {
                closeLink(conn);
                freeResults(&results);
            }
        }
        if (err != 0 && isLinkError(err)) {
            if (wasInTransaction)
                conn->inTransaction = conn->transactionLost = conn->lostWithLink = true;
            conn->statementError = err;
            conn->trouble = DbTrouble::Unreachable;
            report(conn->trouble);
            return results;
        }
    }
    if (err != 0)
        serverRefused(conn, err);
    return results;
}

int executeBatch(DbConn* conn, const QStringList& statements, QList<DbRes*>* results, QList<qint64>* affected,
                 const DbBatchHooks* hooks)
{
    startStatement(conn);
    if (refusedWhileAnswersOwed(conn))
        return 0;
    QByteArray bytes;
    QList<Kind> kinds;
    if (!joinBatch(conn, statements, false, &bytes, &kinds))
        return 0;
    // A transaction the server has ended is refused without opening a link
    // for it. A batch is never sent again: a link that may have died while
    // quiet is checked first, as before every statement.
    const bool linkUp = conn->transactionLost || ensureLink(conn);
    if (conn->transactionLost) {
        refuseInLostTransaction(conn);
        return 0;
    }
    if (!linkUp)
        return 0;

    const bool wasInTransaction = conn->inTransaction;
    qsizetype ran = 0;
    const unsigned err = sendBatch(conn, bytes, results, affected, &ran, hooks);
    if (setupRefused(conn, err))
        return 0;
    // The transaction statements that ran move the state as they would alone.
    for (qsizetype i = 0; i < ran; ++i) {
        if (kinds[i] == Kind::Begin)
            conn->inTransaction = true;
        else if (kinds[i] == Kind::Commit || kinds[i] == Kind::Rollback)
            conn->inTransaction = false;
    }
    if (err != 0 && isLinkError(err)) {
        // Never sent again: the server may have run more than it answered.
        // A transaction open when the link broke, or maybe begun after, is
        // gone with the link, and only its rollback may follow.
        closeLink(conn);
        for (qsizetype i = ran; i < results->size(); ++i)
            DbFreeResult((*results)[i]);
        const bool beginsLater = std::any_of(kinds.begin() + ran, kinds.end(), [](Kind k) { return k == Kind::Begin; });
        conn->inTransaction = conn->transactionLost = openAfter(kinds, ran, wasInTransaction) || beginsLater;
        conn->lostWithLink = true;
        conn->statementError = err;
        linkBrokeWithAnswersOut(conn, mayHaveStored(kinds, ran, wasInTransaction));
        return int(ran);
    }
    if (err != 0)
        serverRefused(conn, err);
    return int(ran);
}
}

QList<DbRes*> DbQueryBatch(DbConn* conn, const QStringList& queries)
{
    if (!conn || queries.isEmpty())
        return QList<DbRes*>(queries.size(), nullptr);
    QMutexLocker lock(&conn->lock);
    QList<DbRes*> results = queryBatch(conn, queries);
    if (results.contains(nullptr))
        noteFailure(conn);
    return results;
}

int DbExecuteBatch(DbConn* conn, const QStringList& statements, QList<DbRes*>* results,
                   QList<qint64>* affected, const DbBatchHooks& hooks)
{
    results->fill(nullptr, statements.size());
    affected->fill(-1, statements.size());
    if (!conn || statements.isEmpty())
        return 0;
    QMutexLocker lock(&conn->lock);
    const int ran = executeBatch(conn, statements, results, affected, &hooks);
    if (ran < statements.size())
        noteFailure(conn);
    return ran;
}

#include "scoring/console_queries.h"

#include "common/db/db_batch.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"

namespace {
// `head` narrowed to the athlete's score row; the scores fill the
// placeholders of `head` first.
DbStatement keyed(const DbStatement& head, const ConsoleAthlete& a, const QList<ConsoleScore>& scores = {})
{
    DbStatement st = head + " where yhm=? and lbdm=? and mxxm=? and sfzh=?";
    for (const ConsoleScore& score : scores)
        st.number(score.typed);
    st.text(a.account).text(a.category).text(a.event).text(a.entryNumber);
    return st;
}

// One run of ConsoleStoreRound's writes, `update` being the round's, as one
// transaction. It begins, in the same round trip, by locking the athlete's
// entry, then his score row (or the place where it would stand): an
// athlete's delete locks the entry first, so either it has committed and the
// entry is gone here (no score is stored for nobody), or it waits and then
// finds the score. The score row is read as committed, under a lock that a
// delete of it (删除成绩 on the statistics page) conflicts with: a delete
// that came first has committed when the row is counted, and the round goes
// into a new row; one that comes later waits for the round and deletes it
// with the row. A second console storing a first round for the same athlete
// waits at the entry, then finds the row and updates it instead of adding a
// second.
bool storeOnce(DbConn* conn, const ConsoleAthlete& athlete, const DbStatement& update, const QString& userName,
               QString* message)
{
    DbBatchTransaction transaction{conn};
    DbBatch begin = DbRunBatch(
        conn, {DbStatement("start transaction"),
               DbStatement("select count(*) from wlh_xsbm force index (primary) where yhm=? and lbdm=? and sfzh=? "
                           "and mxxm=? for update")
                   .text(athlete.account)
                   .text(athlete.category)
                   .text(athlete.entryNumber)
                   .text(athlete.event),
               keyed("select count(*) from wlh_cjb force index (primary)", athlete) + " for update"});
    transaction.begunBy(begin);
    if (!begin.allRan())
        return false;
    if (begin.rows(1).toInt(QStringLiteral("count(*)")) == 0) {
        *message = ConsoleEntryGoneMessage();
        return false;
    }
    const bool newRow = begin.rows(2).toInt(QStringLiteral("count(*)")) == 0;
    QList<DbStatement> writes;
    if (newRow) {
        // The new row and its first scores go in together: a row left with
        // sfyx 'N' and no scores would only confuse the grid and the
        // ranking. It is stamped with the server's time, read again for it;
        // without one (never read) the row's date is NULL.
        Session::RefreshServerNow();
        DbStatement insert("insert into wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,scrq,scyh,sfyx) values "
                           "(?,?,?,?,?,?,?,?,?,'N')");
        insert.text(athlete.account).text(athlete.name).text(athlete.sex).text(athlete.entryNumber)
            .integer(athlete.groupCode).text(athlete.category).text(athlete.event)
            .date(Session::ServerNow, 12).text(userName);
        writes << insert;
    }
    writes << update << DbStatement("commit");
    const DbBatch done = DbRunBatch(conn, writes);
    if (!done.allRan())
        return false;
    transaction.open = false;
    *message = newRow ? QStringLiteral("上传成功") : QStringLiteral("成功");
    return true;
}

}

QString ConsoleEntryGoneMessage()
{
    return QStringLiteral("该运动员已不在报名名单中（报名已被删除），成绩未提交！");
}

QStringList ConsoleStoredScores(DbConn* conn, const ConsoleAthlete& athlete)
{
    DbRows r = DbSelect(conn, keyed("select sfzh,cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10 from wlh_cjb",
                                    athlete));
    QStringList stored;
    for (int k = 1; k <= 10; ++k)
        stored << (r.count() > 0 ? r.text(QStringLiteral("cj%1").arg(k)) : QString());
    return stored;
}

bool ConsoleStoreRound(DbConn* conn, const ConsoleAthlete& athlete, const QList<ConsoleScore>& scores,
                       const QString& userName, QString* message)
{
    DbStatement assignments;
    for (const ConsoleScore& score : scores)
        assignments += (assignments.isEmpty() ? DbStatement() : DbStatement(","))
                       + DbIdentifier(QStringLiteral("cj%1").arg(score.number)) + "=?";
    // Through the primary key, whose record the transaction has locked: on
    // the event's index it would also wait for that index's lock, which a
    // delete of the athlete's score row (found by the event) takes before it
    // waits for the record, and the two would deadlock.
    const DbStatement update =
        keyed("update wlh_cjb force index (primary) set " + assignments + ",sfyx='Y'", athlete, scores);
    if (scores.isEmpty() || !update.ok())
        return false;
    bool stored = false;
    QString said;
    // Run again from its start when the server ended it for a lock conflict
    // (an upload or a delete held the athlete's entry too long, a deadlock).
    DbRetryOnLockConflict(conn, [&] {
        said.clear();
        stored = storeOnce(conn, athlete, update, userName, &said);
        return stored || !said.isEmpty();
    });
    if (!said.isEmpty())
        *message = said;
    return stored;
}

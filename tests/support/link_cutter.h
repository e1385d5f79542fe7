#pragma once
// Cuts a client's link to the server while the client waits for the answer
// to a statement, as a broken network or a restarted server would: from a
// connection of its own it watches the server's process list and kills each
// connection that runs a statement matching its condition.
//
//     LinkCutter cutter(watcher, LinkCutter::Connection(connectionId(c)));
//     cutter.start();
//     DbExecute(c, "...");        // cut while it runs
//     cutter.wait();
//     QVERIFY(cutter.ok());
//
// The statement must run long enough to be seen (a sleep, or a lock that
// another connection of the test holds). The server undoes the statement it
// kills (and its transaction): for a write whose answer is lost after the
// server ran it, use commit_cutter.h; for a server gone for good,
// stoppable_link.h.

#include "common/db/db_statement.h"

#include <QSet>
#include <QString>
#include <QThread>
#include <cstdint>

class LinkCutter : public QThread {
public:
    // `watcher` is used by the cutter alone while it runs; `condition` picks
    // rows of information_schema.processlist (columns id, db, info);
    // `times` connections are cut, each once.
    LinkCutter(DbConn* watcher, const QString& condition, int times = 1)
        : m_watcher(watcher), m_condition(condition), m_times(times)
    {
    }
    ~LinkCutter() override { wait(); }

    // The connection with this id.
    static QString Connection(int id) { return QStringLiteral("id=%1").arg(id); }
    // Connections to `database` running a statement that starts with
    // `start`, but not connection `except` (a session of the test that ran
    // such a statement itself: the server may still show it as running for
    // a moment after it answered).
    static QString Statement(const QString& database, const QString& start, int except = 0)
    {
        return DbStatement(QStringLiteral("db=? and info like ? and id<>?"))
            .text(database)
            .text(start + QLatin1Char('%'))
            .integer(except)
            .shown();
    }
    // The id the server gives the connection.
    static int IdOf(DbConn* conn)
    {
        DbRes* r = DbQuery(conn, QStringLiteral("select connection_id()"));
        const int id = DbTextAt(r, 0).toInt();
        DbFreeResult(r);
        return id;
    }

    void run() override
    {
        const QString running = QStringLiteral("select id from information_schema.processlist where command='Query' "
                                               "and id<>connection_id() and (%1)")
                                    .arg(m_condition);
        // About ten seconds at most.
        for (int i = 0; i < 400 && m_cut.size() < m_times; ++i) {
            ++statements;
            DbRes* r = DbQuery(m_watcher, running);
            QList<QString> ids;
            for (qint64 row = 0; row < DbRowCount(r); ++row) {
                DbSeekRow(r, row);
                ids << DbTextAt(r, 0);
            }
            DbFreeResult(r);
            for (const QString& id : ids) {
                if (m_cut.contains(id) || m_cut.size() >= m_times)
                    continue;
                ++statements;
                if (DbExecute(m_watcher, QStringLiteral("kill connection ") + id))
                    m_cut.insert(id);
            }
            if (ids.isEmpty())
                QThread::msleep(25);
        }
    }

    // True when it cut as many connections as it was asked to.
    bool ok() const { return int(m_cut.size()) == m_times; }
    int cuts() const { return int(m_cut.size()); }
    std::uint64_t statements = 0;   // sent by the cutter

private:
    DbConn* m_watcher;
    QString m_condition;
    int m_times;
    QSet<QString> m_cut;
};

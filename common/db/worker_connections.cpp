#include "common/db/worker_connections.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>

namespace {
struct Idle {
    DbConn* conn;
    QElapsedTimer since;
};

QMutex g_lock;
QList<Idle> g_idle;
bool g_closeAtExit = false;

// Takes the idle ones out of the list (under the lock) to close them after.
QList<DbConn*> takeAll()
{
    QList<DbConn*> out;
    for (Idle& i : g_idle)
        out << i.conn;
    g_idle.clear();
    return out;
}

void closeAll(QList<DbConn*> conns)
{
    for (DbConn*& c : conns)
        DbDisconnect(c);
}
}

DbConn* DbTakeWorkerConnection()
{
    QList<DbConn*> stale;
    DbConn* found = nullptr;
    {
        QMutexLocker hold(&g_lock);
        QList<Idle> keep;
        for (const Idle& i : std::as_const(g_idle)) {
            if (i.since.elapsed() <= kWorkerIdleSeconds * 1000LL && DbOpenedWithCurrentSettings(i.conn))
                keep << i;
            else
                stale << i.conn;
        }
        if (!keep.isEmpty())
            found = keep.takeLast().conn;
        g_idle = keep;
    }
    closeAll(stale);
    return found ? found : DbConnectFromSettings();
}

void DbGiveBackWorkerConnection(DbConn*& conn)
{
    if (!conn)
        return;
    if (!DbReusable(conn) || !DbOpenedWithCurrentSettings(conn) || !QCoreApplication::instance()) {
        DbDisconnect(conn);
        return;
    }
    QList<DbConn*> surplus;
    {
        QMutexLocker hold(&g_lock);
        if (!g_closeAtExit) {
            // Runs while the application object ends, after the main
            // window has waited for its jobs.
            qAddPostRoutine(DbCloseWorkerConnections);
            g_closeAtExit = true;
        }
        Idle idle{conn, {}};
        idle.since.start();
        g_idle.append(idle);
        while (g_idle.size() > kWorkerIdleConnections)
            surplus << g_idle.takeFirst().conn;
    }
    conn = nullptr;
    closeAll(surplus);
}

void DbCloseWorkerConnections()
{
    QList<DbConn*> all;
    {
        QMutexLocker hold(&g_lock);
        all = takeAll();
    }
    closeAll(all);
}

int DbIdleWorkerConnectionCount()
{
    QMutexLocker hold(&g_lock);
    return int(g_idle.size());
}

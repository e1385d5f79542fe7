#include "common/db/worker_connections.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

namespace {
struct Idle {
    DbConn* conn;
    QElapsedTimer since;
};

QMutex g_lock;
QWaitCondition g_resetEnded;
QList<Idle> g_idle;
int g_resetting = 0;   // handed back, being reset: idle once it ends
bool g_closeAtExit = false;

// The threads that reset connections handed back.
QThreadPool& resetters()
{
    static QThreadPool pool;
    return pool;
}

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

// On a thread of the pool: the connection becomes idle once its session is
// reset, or is closed.
void reset(DbConn* conn)
{
    const bool fresh = DbResetSession(conn);
    {
        QMutexLocker hold(&g_lock);
        --g_resetting;
        if (fresh) {
            Idle idle{conn, {}};
            idle.since.start();
            g_idle.append(idle);
        }
        g_resetEnded.wakeAll();
    }
    if (!fresh)
        DbDisconnect(conn);
}
}

DbConn* DbTakeWorkerConnection()
{
    QList<DbConn*> stale;
    DbConn* found = nullptr;
    {
        QMutexLocker hold(&g_lock);
        for (;;) {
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
            // None to take while some are being reset: a reset ends within a
            // round trip, a new connection costs several.
            if (found || g_resetting == 0)
                break;
            g_resetEnded.wait(&g_lock);
        }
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
    DbConn* surplus = nullptr;
    bool kept = true;
    {
        QMutexLocker hold(&g_lock);
        if (!g_closeAtExit) {
            // Runs while the application object ends, after the main
            // window has waited for its jobs.
            qAddPostRoutine(DbCloseWorkerConnections);
            g_closeAtExit = true;
        }
        // The newest are kept: the one idle longest goes first.
        if (g_idle.size() + g_resetting >= kWorkerIdleConnections) {
            if (!g_idle.isEmpty())
                surplus = g_idle.takeFirst().conn;
            else
                kept = false;
        }
        if (kept)
            ++g_resetting;
    }
    DbDisconnect(surplus);
    if (!kept) {
        DbDisconnect(conn);
        return;
    }
    DbConn* handed = conn;
    conn = nullptr;
    resetters().start([handed] { reset(handed); });
}

void DbCloseWorkerConnections()
{
    resetters().waitForDone();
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
    return int(g_idle.size()) + g_resetting;
}

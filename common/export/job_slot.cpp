/*
 * Runs at most one job per slot on a newly created QThread and reports back through the slot's
 * signals. Start takes a connection, either from ConnectForJob or from the worker pool, and queues
 * a finish for when the thread ends. Wait and the destructor block and call finish directly.
 * finish deletes the thread and runs `done` on the slot's thread. JobSlots registers each living
 * instance so that Current can hand out the newest.
 */
#include "common/export/job_slot.h"

#include "common/db/db.h"
#include "common/db/worker_connections.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>

void JobContext::Report(const QString& text)
{
    if (m_slot)
        emit m_slot->Progress(text);   // queued: the slot lives on the user-interface thread
}

void JobContext::Report(const QString& text, int done, int total)
{
    if (!m_slot)
        return;
    emit m_slot->Progress(text);
    emit m_slot->Counted(done, total);
}

JobSlot::JobSlot(QObject* parent) : QObject(parent) {}

JobSlot::~JobSlot() { Wait(); }

bool JobSlot::Start(JobWork work, JobDone done)
{
    if (m_thread)
        return false;
    m_done = std::move(done);
    // Each start gets a new serial, which finish compares against the latest.
    const quint64 serial = ++m_serial;
    m_thread = QThread::create([this, work = std::move(work)] {
        JobContext context;
        context.m_slot = this;
        // The connection is given back the way it was taken. One opened by ConnectForJob is
        // closed, and a pool one is returned.
        context.m_db = ConnectForJob ? ConnectForJob() : DbTakeWorkerConnection();
        work(context);
        if (ConnectForJob)
            DbDisconnect(context.m_db);
        else
            DbGiveBackWorkerConnection(context.m_db);
    });
    // The thread's own finished signal reaches this object through its event
    // queue; the serial keeps a late signal of an earlier job from ending a
    // newer one.
    connect(m_thread, &QThread::finished, this, [this, serial] { finish(serial); },
            Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void JobSlot::Wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    // Wait runs finish itself. The queued finished signal that arrives later then finds no thread
    // and does nothing.
    finish(m_serial);
}

void JobSlot::WaitWithoutDone()
{
    // With `done` cleared, finish still deletes the thread and emits Finished but runs no
    // callback.
    m_done = nullptr;
    Wait();
}

void JobSlot::finish(quint64 serial)
{
    if (!m_thread || serial != m_serial)
        return;
    // QThread::finished is emitted from the thread before it has fully stopped, so it is waited
    // for before deletion.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // `done` is moved out and the slot is cleared before the call, so `done` may start a new job
    // on this slot.
    JobDone done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done();
    emit Finished();
}

namespace {
QList<JobSlots*> g_living;
}

JobSlots::JobSlots(QObject* parent) : QObject(parent) { g_living.append(this); }

JobSlots::~JobSlots()
{
    WaitForJobs();
    g_living.removeAll(this);
}

void JobSlots::WaitForJobs()
{
    Registration.Wait();
    Checkin.Wait();
}

JobSlots* JobSlots::Current()
{
    // The constructor registers the new instance, which lives as long as the application object.
    if (g_living.isEmpty())
        new JobSlots(QCoreApplication::instance());
    // The last registered instance is the newest living one.
    return g_living.last();
}

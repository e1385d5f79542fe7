#pragma once
// Long jobs (workbook exports, the athlete import, the score upload, the
// order book's athlete lists, the local database copy) run on a thread of
// their own. A JobSlot stands for one such worker of a window with its own
// database connection: it runs at most one job at a time and refuses a second
// one while the first runs.
//
// Not every workbook job is one: the member import (page 会员管理) and the
// score import (page 成绩录入) read their workbook on the window's thread,
// and the member import writes its rows there too, on the session's
// connection. Whatever such a file holds must therefore read quickly
// (biff_reader.h).
//
// Rules for a job:
//   - everything it needs (the chosen file, the user, codes, grid rows) is
//     taken on the user-interface thread before Start, as a copy;
//   - the work function runs on the job's thread with a database connection
//     of its own (JobContext::Db: no other job uses it meanwhile; it is
//     taken from the idle ones of earlier jobs when there is one, see
//     worker_connections.h), never the session's, and touches no widget
//     and opens no dialog; its statements (DbStatement) run on job.Db(),
//     whose quoting follows that connection;
//   - it reports progress through JobContext::Report (delivered to Progress
//     on the user-interface thread) and leaves its result in a value it
//     shares with the `done` function, which runs on the user-interface
//     thread after the work has ended and shows the messages.
//
//     auto result = std::make_shared<ExportOutcome>();
//     slot.Start([=](JobContext& job) { *result = ExportSomething(job.Db(), input); },
//                [=] { ShowExportOutcome(*result); });
//
// StartSheetExport (export_job.h) does all of this for an export button.
// A window that owns a slot waits for its job before its widgets go (Wait,
// or WaitWithoutDone when the report has nowhere to go).
//
// JobSlots groups the main window's two pairs; the main window owns the one
// instance and waits for its jobs when the program closes.

#include <QObject>
#include <QString>
#include <functional>

struct DbConn;
class QThread;

class JobContext {
public:
    // The job's own connection to the central database (nullptr when it
    // could not be opened).
    DbConn* Db() const { return m_db; }
    // A progress text for the window's label; delivered by a queued signal.
    void Report(const QString& text);
    // The same with how far the work is, for a progress bar (Counted).
    void Report(const QString& text, int done, int total);

private:
    friend class JobSlot;
    DbConn* m_db = nullptr;
    class JobSlot* m_slot = nullptr;
};

using JobWork = std::function<void(JobContext&)>;
using JobDone = std::function<void()>;

class JobSlot : public QObject {
    Q_OBJECT
public:
    explicit JobSlot(QObject* parent = nullptr);
    // Waits for a running job (its `done` runs before the slot goes).
    ~JobSlot() override;

    bool Busy() const { return m_thread != nullptr; }
    // Starts `work` on a new thread; `done` runs on this object's thread once
    // it has ended. False, and nothing started, while a job of this slot runs.
    bool Start(JobWork work, JobDone done = {});
    // Blocks until the running job has ended and runs its `done`; returns at
    // once when no job runs.
    void Wait();
    // Blocks until the running job has ended without running its `done`: the
    // window it would report to is going away.
    void WaitWithoutDone();

    // Opens a worker's connection; tests replace it to see a job without a database.
    static inline std::function<DbConn*()> ConnectForJob;

signals:
    void Progress(const QString& text);
    void Counted(int done, int total);
    void Finished();

private:
    void finish(quint64 serial);

    QThread* m_thread = nullptr;
    JobDone m_done;
    quint64 m_serial = 0;
};

// The two export workers the main window's pages share: Registration (the
// entry list export of page 参赛报名 and the student entries export of the
// data statistics page) and Checkin (the score, results and report exports
// and the data statistics page's school entries export).
// The athlete import runs on its import window's own slot; the member and
// score imports run on no slot (see above).
class JobSlots : public QObject {
    Q_OBJECT
public:
    explicit JobSlots(QObject* parent = nullptr);
    ~JobSlots() override;

    JobSlot Registration;
    JobSlot Checkin;

    bool Busy() const { return Registration.Busy() || Checkin.Busy(); }
    // Waits for the jobs of both slots (closing the program).
    void WaitForJobs();

    // The instance pages use: the newest living one; without any (a page
    // shown on its own), one made on first use that lives as long as the
    // application object.
    static JobSlots* Current();
};

#pragma once
// A private server that a test starts (MariaDB, FTP, HTTP) must not outlive
// the test: a test that aborts, fails in its set-up or is killed would
// otherwise leave it holding its port, and the next run could not start.
//
// A ServerWatchdog starts a small watcher (server_watchdog.sh) outside the
// test's process tree, so that killing the test and its children does not
// reach it. The watcher waits on a socket that only the test holds: when the
// test stops the server itself it says so (Release) and the watcher ends;
// when the test is gone the socket closes and the watcher ends the server by
// its process id.

#include <QString>

namespace TestServers {

class ServerWatchdog {
public:
    ServerWatchdog() = default;
    // A watch still held when its owner goes (the owner could not stop its
    // server) is left to the watcher, which ends the server.
    ~ServerWatchdog() { HandOver(); }
    ServerWatchdog(const ServerWatchdog&) = delete;
    ServerWatchdog& operator=(const ServerWatchdog&) = delete;

    // Watches process `pid`, releasing a watch that runs; should the test
    // end without Release, `folder` (when given: the server's data) is
    // removed once the server has ended. False (with a warning) when the
    // process or the watcher cannot be found or started.
    bool Watch(qint64 pid, const QString& folder = {});
    // The test has stopped the server itself: the watcher leaves it alone.
    void Release();
    bool Watching() const { return m_socket >= 0; }

private:
    // The watcher ends the server (and removes its folder) now, as it would
    // had the test gone.
    void HandOver();

    int m_socket = -1;
};

// The start time of process `pid` (/proc/PID/stat, clock ticks after boot),
// "" when there is no such process or it is a zombie. It tells a process
// from a later one that got the same number.
QByteArray ProcessStart(qint64 pid);

}

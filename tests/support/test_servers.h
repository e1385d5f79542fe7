#pragma once
// Private servers of the tests, each on a port of its own and watched so
// that it never outlives the test that started it (ServerWatchdog): a
// python3 server (FTP, HTTP) and a MariaDB server (scripts/dbserver.sh).

#include "tests/support/server_watchdog.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestServers {

// The test servers' ports: given by ORVANTA_TEST_NET_PORT (the first of ten), else 23430.
int BasePort();
bool Listening(int port);
// The first port from `from` on that nothing listens on and that is not in
// `taken` (other programs' servers may hold ports of the range); 0 when none.
int FreePort(int from, const QList<int>& taken = {});

// A python3 server; Start() returns once it accepts connections. Stopped by
// its process id.
class Server {
public:
    bool Start(const QStringList& arguments, int port);
    void Stop();
    ~Server() { Stop(); }
    int Port() const { return m_port; }
    qint64 Pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    ServerWatchdog m_watchdog;
    int m_port = 0;
};

// Runs scripts/dbserver.sh with `arguments` (its output goes to the test's);
// true when it succeeds.
bool RunDbScript(const QStringList& arguments);

// A MariaDB server in folder `dir` (scripts/dbserver.sh start and stop),
// stopped when the object goes.
class DbServer {
public:
    explicit DbServer(QString dir) : m_dir(std::move(dir)) {}
    ~DbServer();
    DbServer(const DbServer&) = delete;
    DbServer& operator=(const DbServer&) = delete;

    // Starts the server (OPTIONs go to it) and watches it.
    bool Start(const QString& port, const QStringList& options = {});
    // Stops the server of the folder, if one runs.
    bool Stop();
    // The running server's process id, 0 when there is none.
    qint64 Pid() const;
    const QString& Dir() const { return m_dir; }

private:
    QString m_dir;
    ServerWatchdog m_watchdog;
};

}

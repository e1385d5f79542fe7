#pragma once
// A MariaDB server of one test's own, for what a test may not do to the
// shared test server: stop it, start it later. It lives in a temporary
// folder, on the first free port from the one given, and is stopped when the
// object goes. Should the test process end without that (an abort, a crash,
// a kill), its watchdog (ServerWatchdog) ends the server and removes its
// folder, so that the next run finds the port free.

#include "tests/support/server_watchdog.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateServer {
public:
    explicit PrivateServer(int firstPort);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // False when no folder or no free port below firstPort + 50 was found.
    bool IsValid() const { return m_port > 0 && m_dir.isValid(); }
    int Port() const { return m_port; }
    QString Dir() const { return m_dir.path(); }

    // scripts/dbserver.sh start (installing the data folder the first time), stop.
    bool Start(const QStringList& serverOptions = {});
    // True once the server's process has ended; false while it still runs
    // (hung, or slower than dbserver.sh waits), and the watchdog then keeps
    // watching it and its folder is left for the watchdog to remove.
    bool Stop();
    // The running server's process id (its pid file), 0 when none runs.
    qint64 Pid() const;
    // The database with the program's account and its rights (dbserver.sh setup).
    bool Setup(const QString& database);
    // The program's account's rights on one more database (dbserver.sh grant).
    bool Grant(const QString& database);
    // Runs SQL files of the repository (paths relative to it) into the database.
    bool Load(const QString& database, const QStringList& files);
    // Statements of the server's administrator (root on the server's socket).
    bool RootSql(const QString& sql);

private:
    bool script(const QStringList& args);

    QTemporaryDir m_dir;
    int m_port = 0;
    TestServers::ServerWatchdog m_watchdog;
};

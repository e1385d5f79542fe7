#pragma once
// A MariaDB server of a test's own (scripts/dbserver.sh), in a temporary
// folder on a port of its own, for tests that need a server set up otherwise
// than the shared test server. It is stopped when the object goes and, should
// the test end without that (a crash, an abort), by a watchdog once the
// test's process is gone, so that the next run finds its port free.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateDbServer {
public:
    // `options` go to the server as it starts (--sql-mode=...).
    PrivateDbServer(int port, const QStringList& options = {});
    ~PrivateDbServer();
    PrivateDbServer(const PrivateDbServer&) = delete;
    PrivateDbServer& operator=(const PrivateDbServer&) = delete;

    // Starts the server and creates `database` with the program's account,
    // loaded with db/schema.sql and db/reference.sql. False when any step fails.
    bool Start(const QString& database);
    void Stop();
    int Port() const { return m_port; }

    // The port of a test's private server: `offset` above ORVANTA_TEST_SPARE_PORT
    // (else the test server's port + 10), below the ephemeral port range.
    static int SparePort(int offset);

private:
    QTemporaryDir m_dir;
    int m_port;
    QStringList m_options;
    bool m_started = false;
};

#pragma once
// The tests' python3 servers (FTP, HTTP), each on a port of its own and
// watched so that it never outlives the test that started it
// (ServerWatchdog). A MariaDB server of a test's own is a PrivateServer.

#include "tests/support/server_watchdog.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestServers {

// The test servers' ports: given by ORVANTA_TEST_NET_PORT (the first of ten), else 23430.
int BasePort();
bool Listening(int port);
// Whether process `pid` holds a socket listening on `port`.
bool ListensOn(qint64 pid, int port);
// The first port from `from` on that nothing listens on and that is not in
// `taken` (other programs' servers may hold ports of the range); 0 when none.
int FreePort(int from, const QList<int>& taken = {});
// A port the system has just found free, from the range it hands out to
// outgoing connections (0 when none): for a listener that must stay the
// test's own, since no test server takes ports from that range, so that
// once it ends nothing else listens there.
int EphemeralPort();

// A python3 server; Start() returns once it accepts connections. Stopped by
// its process id.
class Server {
public:
    bool Start(const QStringList& arguments, int port);
    void Stop();
    ~Server() { Stop(); }
    int Port() const { return m_port; }
    qint64 Pid() const { return m_process.processId(); }
    // A line to the server's standard input (a server that takes commands).
    bool Tell(const QByteArray& line);
    // Waits at most `ms` for the server to print `line` on its standard
    // output; the lines before it are passed over.
    bool Heard(const QByteArray& line, int ms);
    // Sends the server a signal and waits (at most `ms`) until it prints the
    // line `answer`, which says it has done what the signal asks.
    bool Signal(int signal, const QByteArray& answer, int ms = 5000);

private:
    QProcess m_process;
    ServerWatchdog m_watchdog;
    int m_port = 0;
};

// bench/delay_proxy.py in front of the test database, holding each chunk of
// data `oneWayMs` in each direction (0: none), on an EphemeralPort (so that
// nothing else listens there once it has ended); false when it did not start.
// The proxy's port is proxy.Port().
bool StartDatabaseProxy(Server& proxy, int oneWayMs);

}

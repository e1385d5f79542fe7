#pragma once
// Two connections of one test to its database, straight or through a link
// with a round trip of its own, and two pieces of work run at the same
// moment on them: another user's write racing the program's.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "tests/support/test_servers.h"

#include <QTest>
#include <functional>
#include <latch>
#include <thread>

// Rounds of a race; rounds through the delayed link use athletes and units
// of their own, told apart by the round's tag.
constexpr int RaceRounds = 20;
inline int RaceRoundTag(int roundTripMs, int round) { return (roundTripMs > 0 ? 100 : 0) + round; }

// A test's rows: straight to the server, and through a 20 ms round trip.
inline void RaceRoundTrips_data()
{
    QTest::addColumn<int>("roundTripMs");
    QTest::newRow("0 ms") << 0;
    QTest::newRow("20 ms") << 20;
}

// Two connections to the test database, straight or through a proxy of the
// test's own that holds every packet for half the round trip each way: the
// session's (the deletes run on it) and a worker's (the upload, the
// import). The session's own connection comes back when they end.
class RaceConnections {
public:
    DbConn* session = nullptr;
    DbConn* worker = nullptr;

    explicit RaceConnections(int roundTripMs)
    {
        int port = Settings::Value(QStringLiteral("db/port")).toInt();
        if (roundTripMs > 0) {
            const int proxyPort = TestServers::EphemeralPort();
            if (!proxyPort
                || !m_proxy.Start({QStringLiteral(ORVANTA_SOURCE_DIR "/bench/delay_proxy.py"),
                                   QString::number(proxyPort), QString::number(port),
                                   QString::number(roundTripMs / 2)},
                                  proxyPort))
                return;
            port = proxyPort;
        }
        m_port = port;
        session = connect(port);
        worker = connect(port);
        if (session)
            Session::DbConnection = session;
    }
    ~RaceConnections()
    {
        Session::DbConnection = m_saved;
        DbDisconnect(session);
        DbDisconnect(worker);
    }
    bool ok() const { return session && worker; }
    // The port the connections use (the proxy's, with a round trip): more
    // clients of the test reach the server the same way through it.
    int port() const { return m_port; }

private:
    static DbConn* connect(int port)
    {
        return DbConnect(Settings::Value(QStringLiteral("db/host"), QStringLiteral("127.0.0.1")),
                         Settings::Value(QStringLiteral("db/user"), QStringLiteral("kvn404")),
                         Settings::Value(QStringLiteral("db/password")),
                         Settings::Value(QStringLiteral("db/database")), port);
    }
    TestServers::Server m_proxy;
    int m_port = 0;
    DbConn* m_saved = Session::DbConnection;
};

// Runs both at the same moment, each on a thread of its own.
inline void together(const std::function<void()>& a, const std::function<void()>& b)
{
    std::latch ready(2), go(1);
    auto run = [&](const std::function<void()>& f) {
        ready.count_down();
        go.wait();
        f();
    };
    std::thread ta(run, a), tb(run, b);
    ready.wait();
    go.count_down();
    ta.join();
    tb.join();
}


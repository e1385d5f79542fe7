#pragma once
// The session's link to the test database through a proxy of the test's own
// (bench/delay_proxy.py without delay), which the test stops as a server
// that goes down or a network that fails for good would: the proxy ends,
// its links close and nothing listens on its port any more, so every
// statement and every attempt to reconnect fails as "unreachable". To cut
// one statement's link while it runs and let the next reconnect:
// link_cutter.h; to lose the answer of a write the server ran:
// commit_cutter.h.

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "tests/support/test_servers.h"

class StoppableLink {
public:
    // Starts the proxy and points Session::DbConnection through it.
    bool Open()
    {
        // Not a port of the test servers' range: another test could start a
        // server there once this proxy has ended, and the link would work again.
        if (!TestServers::StartDatabaseProxy(m_proxy, 0))
            return false;
        m_link = DbConnect(Settings::Value(QStringLiteral("db/host"), QStringLiteral("127.0.0.1")),
                           Settings::Value(QStringLiteral("db/user"), QStringLiteral("kvn404")),
                           Settings::Value(QStringLiteral("db/password")),
                           Settings::Value(QStringLiteral("db/database")), m_proxy.Port());
        if (!m_link)
            return false;
        m_session = Session::DbConnection;
        Session::DbConnection = m_link;
        return true;
    }
    // The server is gone from now on.
    void Stop() { m_proxy.Stop(); }
    // The session's own link again.
    ~StoppableLink()
    {
        if (m_session)
            Session::DbConnection = m_session;
        if (m_link)
            DbDisconnect(m_link);
    }

private:
    TestServers::Server m_proxy;
    DbConn* m_link = nullptr;
    DbConn* m_session = nullptr;
};

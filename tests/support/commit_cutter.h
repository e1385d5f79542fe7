#pragma once
// Breaks a link at the moment that leaves a write's fate unknown to the
// program: the server has run the COMMIT (or a change that commits by itself)
// and its answer is on its way back. A proxy of the test's own
// (commit_cutter.py) stands between the program and the test server; armed,
// it forwards the next statement text that holds the given statement, reads
// the server's whole answer, drops it and closes the link. The server holds
// the change; the program sees its link break with the answer out.
//
//     CommitCutter cutter;
//     QVERIFY(cutter.Open());          // the session and the workers go through it
//     ScopedResponder answers;
//     QVERIFY(cutter.CutDuring([&] { page.Save(); }));   // cut at its commit
//     QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
//
// Which tool for which break:
//   - this one: a write whose answer is lost after the server ran it;
//   - link_cutter.h: a statement cut while it runs on the server (the server
//     kills the connection: the statement and its transaction are undone);
//   - stoppable_link.h: the server gone for good (nothing listens any more).

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/ui/connection_notices.h"
#include "tests/support/test_servers.h"

#include <QCoreApplication>
#include <functional>

class CommitCutter {
public:
    // Starts the proxy and points the settings' port at it, so that the
    // workers' connections go through it too, and Session::DbConnection
    // through a link of its own.
    bool Open()
    {
        // Not a port of the test servers' range: once the proxy has ended,
        // nothing else is to listen there.
        const int port = TestServers::EphemeralPort();
        m_port = Settings::Value(QStringLiteral("db/port"));
        if (!port || !m_proxy.Start({QStringLiteral(ORVANTA_SOURCE_DIR "/tests/support/commit_cutter.py"),
                                     QString::number(port), m_port},
                                    port))
            return false;
        Settings::SetOverride(QStringLiteral("db/port"), QString::number(port));
        m_portChanged = true;
        m_link = DbConnectFromSettings();
        if (!m_link)
            return false;
        m_session = Session::DbConnection;
        Session::DbConnection = m_link;
        return true;
    }
    // The next statement text that holds a statement starting with `prefix`
    // (any letters' case; a commit may stand anywhere in a batch), after
    // `skip` such texts, is cut once the server has answered it.
    bool Arm(const QString& prefix = QStringLiteral("commit"), int skip = 0)
    {
        return arm(prefix, skip, 0, false);
    }
    // The same, and the server (process `pid`, a private one) is killed
    // before the link closes: it dies right after its commit.
    bool ArmKill(const QString& prefix, qint64 pid) { return arm(prefix, 0, pid, false); }
    // The same, and the network then stays down: the proxy closes every
    // link and listens no more, so the action's later statements find the
    // server unreachable.
    bool ArmOutage(const QString& prefix) { return arm(prefix, 0, 0, true); }
    bool Disarm() { return m_proxy.Tell("disarm"); }
    // True once the armed cut has happened (waiting at most `ms`).
    bool Cut(int ms = 10000) { return m_proxy.Heard("cut", ms); }

    // A user action with the cut armed (as Arm; an empty prefix: as armed
    // already) and the program's connection notices on: returns once the
    // action has ended and its notices have been shown (to the test's
    // responder); false when nothing was cut. An action that runs on a job
    // slot waits for its job within `action`.
    bool CutDuring(const std::function<void()>& action, const QString& prefix = QStringLiteral("commit"),
                   int skip = 0)
    {
        InstallConnectionNotices();
        const bool armed = prefix.isEmpty() || Arm(prefix, skip);
        action();
        const bool cut = armed && Cut();
        QCoreApplication::processEvents();   // the notices wait for the action's end
        RemoveConnectionNotices();
        if (!cut)
            Disarm();
        return cut;
    }

    // The session's own link and the settings' port again.
    ~CommitCutter()
    {
        if (m_session)
            Session::DbConnection = m_session;
        if (m_link)
            DbDisconnect(m_link);
        if (m_portChanged)
            Settings::SetOverride(QStringLiteral("db/port"), m_port);
        m_proxy.Stop();
    }

private:
    bool arm(const QString& prefix, int skip, qint64 pid, bool gone)
    {
        return m_proxy.Tell(QStringLiteral("arm\t%1\t%2\t%3\t%4")
                                .arg(prefix)
                                .arg(skip)
                                .arg(pid)
                                .arg(gone ? QStringLiteral("gone") : QStringLiteral("stay"))
                                .toUtf8());
    }

    TestServers::Server m_proxy;
    QString m_port;
    bool m_portChanged = false;
    DbConn* m_link = nullptr;
    DbConn* m_session = nullptr;
};

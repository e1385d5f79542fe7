/*
 * Starts the tests' python3 servers and finds ports for them. Server::Start runs the script under
 * QProcess, hands its process id to the ServerWatchdog, then polls the kernel's tables until that
 * very process holds a socket listening on the port. Stop terminates, then kills, and releases the
 * watchdog only once the process has ended. Tell, Heard and Signal talk to a running server
 * through its standard input, its standard output and signals. FreePort probes the configured
 * range by connecting, while EphemeralPort lets the kernel choose.
 */
#include "tests/support/test_servers.h"

#include "common/db/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestServers {

int BasePort()
{
    const int p = qEnvironmentVariableIntValue("ORVANTA_TEST_NET_PORT");
    // qEnvironmentVariableIntValue gives 0 for an unset or unparsable variable, so that case and
    // any non-positive value fall back to 23430.
    return p > 0 ? p : 23430;
}

bool Listening(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

bool ListensOn(qint64 pid, int port)
{
    // The inodes of the sockets listening on the port (state 0A), from the
    // kernel's tables: "sl local_address rem_address st ... uid timeout inode".
    QSet<QByteArray> listeners;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() < 10 || fields[3] != "0A")
                continue;
            bool ok = false;
            // The local address is "hex-address:hex-port": "0100007F:5B96" gives port 23446. `ok`
            // keeps unparsable text, read as 0, from matching.
            if (fields[1].mid(fields[1].lastIndexOf(':') + 1).toInt(&ok, 16) == port && ok)
                listeners.insert(fields[9]);
        }
    }
    // With no listener on the port, the scan of /proc/PID/fd is skipped.
    if (listeners.isEmpty() || pid <= 0)
        return false;
    // One of them among the process's open files ("socket:[inode]").
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        // readlink writes no terminating NUL, so the length comes from n; a failed readlink (-1)
        // gives an empty link that matches nothing.
        const QByteArray link(target, n > 0 ? qsizetype(n) : 0);
        // "socket:[" is 8 characters, so mid(8, size - 9) leaves only the inode between the
        // brackets.
        if (link.startsWith("socket:[") && link.endsWith(']') && listeners.contains(link.mid(8, link.size() - 9)))
            return true;
    }
    return false;
}

int FreePort(int from, const QList<int>& taken)
{
    // Only ten ports are tried, `from` to `from + 9`, matching the range of ten that BasePort
    // starts.
    for (int p = from; p < from + 10; ++p)
        if (!taken.contains(p) && !Listening(p))
            return p;
    return 0;
}

int EphemeralPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets bind pick a free port, which getsockname then reports; the socket is closed at
    // once, so the port is known free only at that moment.
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool Server::Start(const QStringList& arguments, int port)
{
    m_port = port;
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    // When the watch cannot be set, Start fails even though the process runs; ~Server's Stop ends
    // it.
    if (!m_process.waitForStarted(5000) || !m_watchdog.Watch(m_process.processId()))
        return false;
    // The listener must be this server's own socket, not another program's
    // that holds the port (this server then fails to start, or not yet).
    for (int i = 0; i < 100; ++i) {
        // Up to about 10 seconds in all (100 tries, 100 ms apart), cut short as soon as the
        // process is no longer running.
        if (ListensOn(m_process.processId(), port))
            return true;
        if (m_process.state() != QProcess::Running)
            return false;
        QThread::msleep(100);
    }
    return false;
}

bool Server::Tell(const QByteArray& line)
{
    if (m_process.state() != QProcess::Running)
        return false;
    m_process.write(line + '\n');
    return m_process.waitForBytesWritten(3000);
}

bool Server::Heard(const QByteArray& line, int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        // Lines already buffered are checked before any wait; each read line that does not match
        // is dropped for good.
        while (m_process.canReadLine())
            if (m_process.readLine().trimmed() == line)
                return true;
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        // Never waits past the deadline, and at least 1 ms, so that a -1, which would wait with no
        // end, is never passed.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool Server::Signal(int signal, const QByteArray& answer, int ms)
{
    // The signal goes only to a running process; a failed kill returns false without waiting for
    // the answer.
    if (m_process.state() != QProcess::Running || ::kill(pid_t(m_process.processId()), signal) != 0)
        return false;
    return Heard(answer, ms);
}

void Server::Stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();   // SIGTERM to this process id only
        // Each step gets 3 seconds, so Stop takes at most about 6.
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // One that did not end is left to the watchdog.
    if (m_process.state() == QProcess::NotRunning)
        m_watchdog.Release();
}

bool StartDatabaseProxy(Server& proxy, int oneWayMs)
{
    // Without a port (0), the proxy is not started; its arguments are the listening port, the
    // database's port from the settings and the delay.
    const int port = EphemeralPort();
    return port && proxy.Start({QStringLiteral(ORVANTA_SOURCE_DIR "/bench/delay_proxy.py"), QString::number(port),
                                Settings::Value(QStringLiteral("db/port")), QString::number(oneWayMs)},
                               port);
}

}

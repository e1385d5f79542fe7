/*
 * Runs a private server through subcommands of scripts/dbserver.sh, each in a child bash process
 * that must exit normally with code 0. The constructor picks the port by binding on loopback;
 * Start runs the script and then hands the pid and folder to the watchdog; Stop lets the folder be
 * removed and releases the watchdog only once the process is gone. Pid reads the pid file, and
 * RootSql runs the mariadb client on the server's socket.
 */
#include "tests/support/private_server.h"

#include <QFile>
#include <QProcess>
#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString dbserverScript() { return QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/dbserver.sh"); }

// A port counts as free when a loopback bind on it succeeds; a failed socket() counts as not free.
bool portFree(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    // The socket is closed at once, so another process may take the port before the server binds
    // it.
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return free;
}

}

PrivateServer::PrivateServer(int firstPort)
{
    // Tries at most 50 ports: from 3400, ports 3400 to 3449; a first port of 0 or less tries none,
    // leaving the object invalid.
    for (int port = firstPort; port > 0 && port < firstPort + 50; ++port) {
        if (portFree(port)) {
            m_port = port;
            break;
        }
    }
}

PrivateServer::~PrivateServer()
{
    Stop();
}

bool PrivateServer::script(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), QStringList{dbserverScript()} + args);
    // Two minutes at most; output goes straight to the test's output.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        qWarning("dbserver.sh %s failed: %s (exit code %d)", qPrintable(args.value(0)), qPrintable(p.errorString()),
                 p.exitCode());
    return ok;
}

bool PrivateServer::Start(const QStringList& serverOptions)
{
    if (!IsValid())
        return false;
    // The script returns once the server answers; its pid file names it.
    return script(QStringList{QStringLiteral("start"), Dir(), QString::number(m_port)} + serverOptions)
           && m_watchdog.Watch(Pid(), Dir());
}

bool PrivateServer::Stop()
{
    if (!IsValid())
        return true;
    const qint64 pid = Pid();
    // The process's start time is taken before stopping so that a new process given the same pid
    // afterwards is not mistaken for the server; with no pid, a successful script is enough.
    const QByteArray started = pid ? TestServers::ProcessStart(pid) : QByteArray();
    // Stopped only once its process has ended: until then the watchdog keeps
    // watching it, and its folder stays for the watchdog to remove after it.
    const bool ended = script({QStringLiteral("stop"), Dir()})
                       && (started.isEmpty() || TestServers::ProcessStart(pid) != started);
    m_dir.setAutoRemove(ended);
    if (ended)
        m_watchdog.Release();
    return ended;
}

qint64 PrivateServer::Pid() const
{
    QFile f(Dir() + QStringLiteral("/mysqld.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = f.readAll().trimmed().toLongLong();
    // A pid whose process has no start time is not running and gives 0, as does a missing pid
    // file.
    return TestServers::ProcessStart(pid).isEmpty() ? 0 : pid;
}

bool PrivateServer::Setup(const QString& database)
{
    return script({QStringLiteral("setup"), Dir(), database});
}

bool PrivateServer::Grant(const QString& database)
{
    return script({QStringLiteral("grant"), Dir(), database});
}

bool PrivateServer::Load(const QString& database, const QStringList& files)
{
    QStringList paths;
    for (const QString& f : files)
        paths << QStringLiteral(ORVANTA_SOURCE_DIR "/") + f;
    return script(QStringList{QStringLiteral("load"), Dir(), database} + paths);
}

bool PrivateServer::RootSql(const QString& sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // --no-defaults keeps option files from changing the client's connection; thirty seconds at
    // most.
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + Dir() + QStringLiteral("/mysqld.sock"),
                                        QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4"),
                                        QStringLiteral("-e"), sql});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

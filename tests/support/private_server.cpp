#include "tests/support/private_server.h"

#include <QProcess>
#include <QtGlobal>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString dbserverScript() { return QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/dbserver.sh"); }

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
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return free;
}

// Waits while the test process lives, then stops the server and removes its
// folder. $1 the test's process id, $2 the script, $3 the folder.
const char* const kWatchdog =
    "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; bash \"$2\" stop \"$3\"; rm -rf \"$3\"";

}

PrivateServer::PrivateServer(int firstPort)
{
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
    if (m_watchdog > 0)
        ::kill(pid_t(m_watchdog), SIGTERM);
}

bool PrivateServer::script(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), QStringList{dbserverScript()} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void PrivateServer::startWatchdog()
{
    if (m_watchdog > 0)
        return;
    QProcess p;
    p.setProgram(QStringLiteral("bash"));
    p.setArguments({QStringLiteral("-c"), QString::fromLatin1(kWatchdog), QStringLiteral("orvanta-test-server-watchdog"),
                    QString::number(::getpid()), dbserverScript(), Dir()});
    // Not the test's output: the test runner waits for that to close.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached(&m_watchdog);
}

bool PrivateServer::Start(const QStringList& serverOptions)
{
    if (!IsValid())
        return false;
    // Watching from before the first start: the server may outlive a test
    // that ends while it starts.
    startWatchdog();
    return script(QStringList{QStringLiteral("start"), Dir(), QString::number(m_port)} + serverOptions);
}

bool PrivateServer::Stop()
{
    return !IsValid() || script({QStringLiteral("stop"), Dir()});
}

bool PrivateServer::Setup(const QString& database)
{
    return script({QStringLiteral("setup"), Dir(), database});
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
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + Dir() + QStringLiteral("/mysqld.sock"),
                                        QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4"),
                                        QStringLiteral("-e"), sql});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

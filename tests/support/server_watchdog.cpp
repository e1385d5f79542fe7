#include "tests/support/server_watchdog.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestServers {

QByteArray ProcessStart(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // The name in parentheses may hold spaces; the fields after it do not.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // fields[0] is field 3 (the state), so field 22 (the start time) is fields[19].
    if (fields.size() < 20 || fields[0] == "Z")
        return {};
    return fields[19];
}

bool ServerWatchdog::Watch(qint64 pid, const QString& folder)
{
    Release();
    const QByteArray start = ProcessStart(pid);
    if (start.isEmpty()) {
        qWarning("server watchdog: no process %lld to watch", pid);
        return false;
    }
    static const QByteArray script = ORVANTA_SOURCE_DIR "/tests/support/server_watchdog.sh";
    const QByteArray pidText = QByteArray::number(pid);
    const QByteArray folderText = QFile::encodeName(folder);
    int ends[2];
    // Close-on-exec: no other program the test starts holds the test's end.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        qWarning("server watchdog: no socket");
        return false;
    }
    // The watcher's end of this pipe closes when it has started the script
    // (close-on-exec) or given up: Watch returns only then, so a watch that
    // was made is one the script keeps from its first moment.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0 || started[1] < 3) {
        ::close(ends[0]);
        ::close(ends[1]);
        qWarning("server watchdog: no pipe");
        return false;
    }
    // Everything the children need is made before fork(): between fork() and
    // exec() in a program with threads only async-signal-safe calls are made.
    char* const argv[] = {const_cast<char*>("/bin/bash"), const_cast<char*>(script.constData()),
                          const_cast<char*>(pidText.constData()), const_cast<char*>(start.constData()),
                          folder.isEmpty() ? nullptr : const_cast<char*>(folderText.constData()), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        ::close(started[0]);
        ::close(started[1]);
        qWarning("server watchdog: fork failed");
        return false;
    }
    if (child == 0) {
        // The child forks the watcher and ends, so that the watcher belongs
        // to no process of the test; a session of its own keeps it out of
        // signals sent to the test's process group.
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        ::dup2(ends[0], 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            // Nothing the test reads waits for the watcher's output to end.
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        // Not the test's sockets, listeners or pipes; the started pipe's
        // end goes at the exec.
        const unsigned keep = unsigned(started[1]);
        if (keep > 3)
            ::close_range(3, keep - 1, 0);
        ::close_range(keep + 1, ~0U, 0);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(ends[0]);
    ::close(started[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    char byte;
    while (::read(started[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    m_socket = ends[1];
    return true;
}

void ServerWatchdog::Release()
{
    if (m_socket < 0)
        return;
    static const char release[] = "release\n";
    ::send(m_socket, release, sizeof release - 1, MSG_NOSIGNAL);
    HandOver();
}

void ServerWatchdog::HandOver()
{
    if (m_socket < 0)
        return;
    ::close(m_socket);
    m_socket = -1;
}

}

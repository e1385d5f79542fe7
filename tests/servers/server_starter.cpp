// Stands for a test that starts a private server: starts it through the
// shared test servers, prints "started PID PORT FOLDER" (FOLDER: the
// server's data, "-" for none) and waits until its standard
// input ends (or it is killed).
//   server_starter db FIRST_PORT   a MariaDB server of its own (PrivateServer)
//   server_starter http PORT DIR   python3's HTTP server on DIR
//   server_starter release PID     watches process PID and lets it go again

#include "tests/support/private_server.h"
#include "tests/support/test_servers.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString kind = args.value(0);
    std::unique_ptr<PrivateServer> db;
    TestServers::Server http;
    TestServers::ServerWatchdog watchdog;
    qint64 pid = 0;
    int port = 0;
    QString folder = QStringLiteral("-");
    if (kind == QLatin1String("db") && args.size() == 2) {
        db = std::make_unique<PrivateServer>(args[1].toInt());
        if (db->Start()) {
            pid = db->Pid();
            port = db->Port();
            folder = db->Dir();
        }
    } else if (kind == QLatin1String("http") && args.size() == 3) {
        port = args[1].toInt();
        if (http.Start({QStringLiteral("-m"), QStringLiteral("http.server"), args[1], QStringLiteral("--bind"),
                        QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), args[2]},
                       port))
            pid = http.Pid();
    } else if (kind == QLatin1String("release") && args.size() == 2) {
        if (watchdog.Watch(args[1].toLongLong())) {
            watchdog.Release();
            pid = args[1].toLongLong();
        }
    } else {
        std::fprintf(stderr, "usage: server_starter db FIRST_PORT | http PORT DIR | release PID\n");
        return 2;
    }
    if (pid == 0) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("started %lld %d %s\n", pid, port, qPrintable(folder));
    std::fflush(stdout);
    for (int c; (c = std::getchar()) != EOF;) {
    }
    return 0;
}

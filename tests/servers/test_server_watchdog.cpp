// A private server that a test started ends when that test is killed: the
// test is stood for by a starter program (server_starter.cpp), killed with
// SIGKILL once its server runs. A watch that the test released leaves its
// process alone. Stopping a server succeeds only once its process has ended.

#include "tests/support/private_server.h"
#include "tests/support/test_servers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

struct Started {
    qint64 pid = 0;   // 0: nothing started
    int port = 0;
    QString folder;   // its data, for a MariaDB server
};

// Starts the starter with `args`; what it reports.
Started StartStarter(QProcess& starter, const QStringList& args)
{
    starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    starter.start(QStringLiteral(SERVER_STARTER), args);
    if (!starter.waitForStarted(10000))
        return {};
    QElapsedTimer t;
    t.start();
    while (!starter.canReadLine() && starter.state() == QProcess::Running && t.elapsed() < 120000)
        starter.waitForReadyRead(1000);
    const QList<QByteArray> words = starter.readLine().trimmed().split(' ');
    if (words.size() != 4 || words[0] != "started")
        return {};
    return {words[1].toLongLong(), words[2].toInt(), words[3] == "-" ? QString() : QFile::decodeName(words[3])};
}

void KillHard(QProcess& p)
{
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
}

bool Running(qint64 pid) { return !TestServers::ProcessStart(pid).isEmpty(); }

// Whether a watcher of process `pid` still runs: server_watchdog.sh given
// that process (a watch runs the script by the time it has been made), or a
// process carrying the command line "... release PID" (the starter, gone
// when this is asked, or a child of it).
bool WatcherOf(qint64 pid)
{
    const QByteArray watched = QByteArray::number(pid);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        for (qsizetype i = 0; i + 1 < args.size(); ++i)
            if ((args[i].endsWith("/server_watchdog.sh") || args[i] == "release") && args[i + 1] == watched)
                return true;
    }
    return false;
}

// The first port of the private servers of the tests (test_link,
// test_late_login, test_lost_answers and test_sql_modes take it and the
// ones up to about 5 after it).
int SparePort()
{
    const int spare = qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT");
    return spare > 0 ? spare : qEnvironmentVariableIntValue("ORVANTA_DB_PORT") + 10;
}

}

class TestServerWatchdog : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    void serverEndsWithItsTest_data()
    {
        QTest::addColumn<QStringList>("args");
        // Away from the ports of the other tests' servers (the purchasing
        // tests take the first of the network ports).
        const int spare = SparePort();
        const int httpPort = TestServers::FreePort(TestServers::BasePort() + 3);
        QTest::newRow("MariaDB") << QStringList{"db", QString::number(spare + 8)};
        QTest::newRow("HTTP") << QStringList{"http", QString::number(httpPort), tmp.path()};
    }
    void serverEndsWithItsTest()
    {
        QFETCH(QStringList, args);
        QProcess starter;
        const Started server = StartStarter(starter, args);
        QVERIFY2(server.pid > 0, "the server did not start");
        QVERIFY(Running(server.pid));
        QVERIFY(TestServers::Listening(server.port));
        const bool hasFolder = args[0] == "db";
        QCOMPARE(!server.folder.isEmpty() && QFileInfo::exists(server.folder), hasFolder);

        KillHard(starter);
        QElapsedTimer t;
        t.start();
        QTRY_VERIFY_WITH_TIMEOUT(!Running(server.pid), 10000);
        QVERIFY(!TestServers::Listening(server.port));
        qInfo("server %lld gone %lld ms after its test", server.pid, t.elapsed());
        // The data of a MariaDB server goes with it.
        if (hasFolder)
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(server.folder), 5000);
    }

    void releasedProcessIsLeftAlone()
    {
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(sleeper.waitForStarted());
        QProcess starter;
        QCOMPARE(StartStarter(starter, {"release", QString::number(sleeper.processId())}).pid, sleeper.processId());
        KillHard(starter);
        // A watcher that was not told ends the process before it ends itself.
        QTRY_VERIFY_WITH_TIMEOUT(!WatcherOf(sleeper.processId()), 10000);
        QVERIFY(Running(sleeper.processId()));
        sleeper.kill();
        sleeper.waitForFinished();
    }

    // A server that does not answer a ping (its socket gone) and does not
    // end (stopped by SIGSTOP, so that it acts on no signal but SIGKILL) is
    // not reported as stopped, by the script nor by the test's handle, and
    // its watch is not released: when the handle goes, the watchdog ends it
    // and removes its folder.
    void stopFailsWhileTheServerRuns()
    {
        qint64 pid = 0;
        QString folder;
        qputenv("ORVANTA_DBSERVER_STOP_WAIT", "4");
        {
            PrivateServer server(SparePort() + 20);
            QVERIFY(server.IsValid());
            QVERIFY(server.Start());
            pid = server.Pid();
            QVERIFY(pid > 0);
            folder = server.Dir();
            const QString socket = folder + QStringLiteral("/mysqld.sock");
            QVERIFY(QFile::rename(socket, socket + QStringLiteral(".away")));
            ::kill(pid_t(pid), SIGSTOP);

            QProcess script;
            script.start(QStringLiteral("bash"),
                         {QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/dbserver.sh"), QStringLiteral("stop"), folder});
            QVERIFY(script.waitForFinished(60000));
            QVERIFY(script.exitCode() != 0);
            QVERIFY(!server.Stop());
            QVERIFY(Running(pid));
            QVERIFY(QFileInfo::exists(folder));
        }
        qunsetenv("ORVANTA_DBSERVER_STOP_WAIT");
        QTRY_VERIFY_WITH_TIMEOUT(!Running(pid), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 10000);
    }
};

QTEST_MAIN(TestServerWatchdog)
#include "test_server_watchdog.moc"

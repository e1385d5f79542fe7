// A private server that a test started ends when that test is killed: the
// test is stood for by a starter program (server_starter.cpp), killed with
// SIGKILL once its server runs. A watch that the test released leaves its
// process alone.

#include "tests/support/test_servers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Starts the starter with `args`; the process id it reports, 0 on failure.
qint64 StartStarter(QProcess& starter, const QStringList& args)
{
    starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    starter.start(QStringLiteral(SERVER_STARTER), args);
    if (!starter.waitForStarted(10000))
        return 0;
    QElapsedTimer t;
    t.start();
    while (!starter.canReadLine() && starter.state() == QProcess::Running && t.elapsed() < 120000)
        starter.waitForReadyRead(1000);
    const QByteArray line = starter.readLine().trimmed();
    return line.startsWith("started ") ? line.mid(8).toLongLong() : 0;
}

void KillHard(QProcess& p)
{
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
}

bool Running(qint64 pid) { return !TestServers::ProcessStart(pid).isEmpty(); }

}

class TestServerWatchdog : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    void serverEndsWithItsTest_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("port");
        // Beside the ports of test_link (the spare port) and the purchasing tests.
        const int spare = qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT") > 0
                              ? qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT")
                              : qEnvironmentVariableIntValue("ORVANTA_DB_PORT") + 10;
        const int dbPort = TestServers::Listening(spare + 1) ? 0 : spare + 1;
        const int httpPort = TestServers::FreePort(TestServers::BasePort() + 3);
        QTest::newRow("MariaDB") << QStringList{"db", tmp.path() + "/db", QString::number(dbPort)} << dbPort;
        QTest::newRow("HTTP") << QStringList{"http", QString::number(httpPort), tmp.path()} << httpPort;
    }
    void serverEndsWithItsTest()
    {
        QFETCH(QStringList, args);
        QFETCH(int, port);
        QVERIFY2(port > 0, "no free port");
        QProcess starter;
        const qint64 server = StartStarter(starter, args);
        QVERIFY2(server > 0, "the server did not start");
        QVERIFY(Running(server));
        QVERIFY(TestServers::Listening(port));

        KillHard(starter);
        QElapsedTimer t;
        t.start();
        QTRY_VERIFY_WITH_TIMEOUT(!Running(server), 10000);
        QVERIFY(!TestServers::Listening(port));
        qInfo("server %lld gone %lld ms after its test", server, t.elapsed());
    }

    void releasedProcessIsLeftAlone()
    {
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(sleeper.waitForStarted());
        QProcess starter;
        QCOMPARE(StartStarter(starter, {"release", QString::number(sleeper.processId())}), sleeper.processId());
        KillHard(starter);
        // A watcher that was not told would end it at once.
        QTest::qWait(1500);
        QVERIFY(Running(sleeper.processId()));
        sleeper.kill();
        sleeper.waitForFinished();
    }
};

QTEST_MAIN(TestServerWatchdog)
#include "test_server_watchdog.moc"

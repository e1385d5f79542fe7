#include "tests/support/private_server.h"

#include "common/db/settings.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

QString script() { return QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/dbserver.sh"); }

bool runScript(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), QStringList{script()} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}

PrivateDbServer::PrivateDbServer(int port, const QStringList& options) : m_port(port), m_options(options) {}

PrivateDbServer::~PrivateDbServer() { Stop(); }

int PrivateDbServer::SparePort(int offset)
{
    const int spare = qEnvironmentVariableIsSet("ORVANTA_TEST_SPARE_PORT")
                          ? qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT")
                          : Settings::IntValue(QStringLiteral("db/port"), 23306) + 10;
    return spare + offset;
}

bool PrivateDbServer::Start(const QString& database)
{
    if (!m_dir.isValid())
        return false;
    const QString dir = m_dir.path() + QStringLiteral("/server");
    // Stops the server once this process is gone, whatever way it ended (a
    // server still starting at that moment included), and removes its folder;
    // a folder already removed (the test ended in order) has nothing left.
    QProcess::startDetached(
        QStringLiteral("setsid"),
        {QStringLiteral("bash"), QStringLiteral("-c"),
         QStringLiteral("while kill -0 \"$0\" 2>/dev/null; do sleep 1; done; "
                        "for i in $(seq 1 60); do [ -d \"$3\" ] || exit 0; "
                        "[ -S \"$2/mysqld.sock\" ] && bash \"$1\" stop \"$2\"; sleep 1; done; rm -rf \"$3\""),
         QString::number(QCoreApplication::applicationPid()), script(), dir, m_dir.path()});
    if (!runScript(QStringList{QStringLiteral("start"), dir, QString::number(m_port)} + m_options))
        return false;
    m_started = true;
    const QString source = QStringLiteral(ORVANTA_SOURCE_DIR);
    return runScript({QStringLiteral("setup"), dir, database})
           && runScript({QStringLiteral("load"), dir, database, source + QStringLiteral("/db/schema.sql"),
                         source + QStringLiteral("/db/reference.sql")});
}

void PrivateDbServer::Stop()
{
    if (!m_started)
        return;
    runScript({QStringLiteral("stop"), m_dir.path() + QStringLiteral("/server")});
    m_started = false;
}

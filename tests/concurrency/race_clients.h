#pragma once
// Several race clients (race_client.cpp), each a process with its own
// connection to the test database. A round hands each client its save,
// waits until every one has prepared it, then releases them all at once.
// A client that ends badly (a crash, a status other than 0, a report of the
// sanitizers on its standard error) fails the test that ran it, with what
// the client wrote there: a fault inside a client must not hide behind the
// answers it gave before.

#include "common/db/settings.h"

#include <QElapsedTimer>
#include <QTest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct RaceOutcome {
    bool closed = false;      // the dialog would close: the save went through
    QStringList messages;     // what the user was told
};

class RaceClients {
public:
    ~RaceClients()
    {
        const QString trouble = Stop();
        if (trouble.isEmpty())
            return;
        // After an earlier failure of the test the clients' trouble is its
        // likely cause: shown, not counted twice.
        if (QTest::currentTestFailed())
            qWarning("%s", qPrintable(trouble));
        else
            QTest::qFail(qPrintable(trouble), __FILE__, __LINE__);
    }

    // Starts n clients on the test database; false when one cannot connect.
    bool Start(int n)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTA_DB_DATABASE"), Settings::Value(QStringLiteral("db/database")));
        env.insert(QStringLiteral("ORVANTA_DB_PORT"), Settings::Value(QStringLiteral("db/port")));
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QStringLiteral(RACE_CLIENT), QStringList{});
            m_clients.push_back(std::move(p));
        }
        for (auto& p : m_clients) {
            const QString first = line(*p);
            if (first != QLatin1String("connected")) {
                m_error = first + QLatin1Char('\n') + QString::fromUtf8(p->readAllStandardError());
                return false;
            }
        }
        return true;
    }

    int Count() const { return int(m_clients.size()); }
    QString Error() const { return m_error; }

    // One save command per client (the fields of race_client's "save" after
    // the word itself, tab-separated). All clients prepare, then all go at
    // once; the outcomes come back in client order. Empty on a broken client.
    // `atGate` (when given) runs the moment the clients are released, for
    // work of the test itself that is to meet their saves.
    QList<RaceOutcome> Round(const QStringList& saves, const std::function<void()>& atGate = {})
    {
        return RoundOf(QStringLiteral("save"), saves, atGate);
    }
    // The same with another of race_client's commands ("rank").
    QList<RaceOutcome> RoundOf(const QString& command, const QStringList& arguments,
                               const std::function<void()>& atGate = {})
    {
        QList<RaceOutcome> out;
        for (int i = 0; i < Count(); ++i)
            send(*m_clients[i], command + QLatin1Char('\t') + arguments.value(i));
        for (auto& p : m_clients)
            if (line(*p) != QLatin1String("ready"))
                return {};
        // The gate: every client now waits on its input.
        QElapsedTimer t;
        t.start();
        for (auto& p : m_clients)
            p->write("go\n");
        for (auto& p : m_clients)
            p->waitForBytesWritten(5000);
        if (atGate)
            atGate();
        for (auto& p : m_clients) {
            const QStringList f = line(*p).split(QLatin1Char('\t'));
            if (f.value(0) != QLatin1String("done"))
                return {};
            out << RaceOutcome{f.value(1) == QLatin1String("1"),
                               f.value(2).isEmpty() ? QStringList{} : f.value(2).split(QLatin1Char('|'))};
        }
        m_lastRoundMs = t.nsecsElapsed() / 1e6;
        return out;
    }
    // Wall time of the last round, from the gate to the last answer.
    double LastRoundMs() const { return m_lastRoundMs; }

    // Sends client `i` one command line that has no answer ("fault").
    void Tell(int i, const QString& command) { send(*m_clients[i], command); }
    // Sends client `i` one command line that it answers at once, without
    // the gate ("rankloop", "stop"), and returns the answer's line.
    QString Ask(int i, const QString& command)
    {
        send(*m_clients[i], command);
        return line(*m_clients[i]);
    }

    // Ends every client; "" when each ended well, else what went wrong with
    // each client that did not, with its standard error.
    QString Stop()
    {
        QStringList trouble;
        for (int i = 0; i < Count(); ++i) {
            QProcess& p = *m_clients[i];
            bool ended = true;
            if (p.state() != QProcess::NotRunning) {
                send(p, QStringLiteral("quit"));
                p.closeWriteChannel();
                // A sanitized client checks for leaks at its exit, which
                // takes a while.
                if (!p.waitForFinished(60000)) {
                    ended = false;
                    p.kill();
                    p.waitForFinished(5000);
                }
            }
            const QString said = ClientTrouble(ended, p.exitStatus(), p.exitCode(),
                                               QString::fromUtf8(p.readAllStandardError()));
            if (!said.isEmpty())
                trouble << QStringLiteral("race client %1 of %2: ").arg(i + 1).arg(Count()) + said;
        }
        m_clients.clear();
        return trouble.join(QLatin1Char('\n'));
    }

    // What is wrong with a client that ended so ("" when nothing is): one
    // that had to be killed, crashed, exited with a status other than 0, or
    // whose standard error holds a sanitizer's report (a report whose
    // sanitizer was told to go on leaves the status 0). The report follows.
    static QString ClientTrouble(bool ended, QProcess::ExitStatus status, int code, const QString& stderrText)
    {
        QString what;
        if (!ended)
            what = QStringLiteral("did not end when told to quit");
        else if (status != QProcess::NormalExit)
            what = QStringLiteral("crashed");
        else if (code != 0)
            what = QStringLiteral("exited with status %1").arg(code);
        else if (stderrText.contains(QLatin1String("Sanitizer"))
                 || stderrText.contains(QLatin1String("runtime error:")))
            what = QStringLiteral("wrote a sanitizer's report");
        if (what.isEmpty())
            return QString();
        return what + QStringLiteral("; its standard error:\n")
               + (stderrText.isEmpty() ? QStringLiteral("(nothing)") : stderrText);
    }

private:
    static void send(QProcess& p, const QString& text)
    {
        p.write((text + QLatin1Char('\n')).toUtf8());
        p.waitForBytesWritten(5000);
    }
    static QString line(QProcess& p)
    {
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(60000))
                return QStringLiteral("no answer: ") + p.errorString();
        }
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    std::vector<std::unique_ptr<QProcess>> m_clients;
    QString m_error;
    double m_lastRoundMs = 0;
};

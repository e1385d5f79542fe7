#pragma once
// Several race clients (race_client.cpp), each a process with its own
// connection to the test database. A round hands each client its save,
// waits until every one has prepared it, then releases them all at once.

#include "common/db/settings.h"

#include <QElapsedTimer>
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
    ~RaceClients() { Stop(); }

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
                m_error = first + QString::fromUtf8(p->readAllStandardError());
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

    void Stop()
    {
        for (auto& p : m_clients) {
            if (p->state() == QProcess::NotRunning)
                continue;
            send(*p, QStringLiteral("quit"));
            p->closeWriteChannel();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        m_clients.clear();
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

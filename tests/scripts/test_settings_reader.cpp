// The scripts' settings reader (scripts/settings.sh, which run.sh and
// scripts/dbserver.sh use for the port, the account and its password) reads
// every settings file as the program does: for each file the values of
// [db] port, user and password from `setting` equal the program's own
// (Settings::Value, Qt's settings reader), with each awk the system has.

#include "common/db/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_awks;   // folders that hold one awk as "awk"
    int m_files = 0;

    // What the script reads for [db] KEY with the settings file `path`.
    QByteArray scriptValue(const QString& awkDir, const QString& path, const QString& key)
    {
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTA_CONFIG"), path);
        env.insert(QStringLiteral("PATH"), awkDir + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        for (const char* name : {"ORVANTA_DB_PORT", "ORVANTA_DB_USER", "ORVANTA_DB_PASSWORD"})
            if (!qEnvironmentVariableIsSet(name))
                env.remove(QString::fromLatin1(name));
        bash.setProcessEnvironment(env);
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"), QStringLiteral("source \"$0\"; setting db \"$1\""),
                    QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/settings.sh"), key});
        if (!bash.waitForFinished(20000) || bash.exitCode() != 0) {
            qWarning() << bash.readAllStandardError();
            return "(the script failed)";
        }
        return bash.readAllStandardOutput();
    }

    // The program's settings file from now on, holding `ini`; its path
    // (empty when it could not be written). A file of its own for every
    // case: Qt keeps a file it read until its size or time changes.
    QString useSettings(const QByteArray& ini)
    {
        const QString path = m_dir.filePath(QStringLiteral("case%1.ini").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            return QString();
        file.close();
        qputenv("ORVANTA_CONFIG", QFile::encodeName(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The program's reading is compared alone, not the variables of the
        // test run (test.sh sets ORVANTA_DB_PORT).
        for (const char* name : {"ORVANTA_DB_PORT", "ORVANTA_DB_USER", "ORVANTA_DB_PASSWORD"})
            qunsetenv(name);
        for (const char* awk : {"/usr/bin/mawk", "/usr/bin/gawk"}) {
            if (!QFile::exists(QString::fromLatin1(awk)))
                continue;
            const QString dir = m_dir.filePath(QFileInfo(QString::fromLatin1(awk)).fileName());
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(QFile::link(QString::fromLatin1(awk), dir + QStringLiteral("/awk")));
            m_awks << dir;
        }
        QVERIFY2(!m_awks.isEmpty(), "no awk found");
    }

    void readsAsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("port");   // the program's, as a check of the case itself
        QTest::newRow("blanks around names and =")
            << QByteArray("[db]\nport = 3307\nuser = kvn404 \npassword =  pw  word\t \n") << QByteArray("3307");
        QTest::newRow("blanks around the section name and tabs")
            << QByteArray("[ db ]\n\tport\t=\t3307\t\n") << QByteArray("3307");
        QTest::newRow("ports of other sections around it")
            << QByteArray("[web]\nport=1\n[db]\nhost=x\nport=3307\n[ftp]\nport=21\n") << QByteArray("3307");
        QTest::newRow("comments")
            << QByteArray("; port=1\n[db] ; the server\nport=3307 ; the local one\npassword=\"a;b\" ; quoted\n"
                          "user=x;y\n# a line without equals sign\n;port=2\n")
            << QByteArray("3307");
        QTest::newRow("Windows line ends") << QByteArray("[db]\r\nport=3307\r\npassword=pw\r\n") << QByteArray("3307");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[db]\nport=3307\n") << QByteArray("3307");
        QTest::newRow("case counts")
            << QByteArray("[DB]\nport=1\n[db]\nPort=2\nport=3307\nPASSWORD=x\n") << QByteArray("3307");
        QTest::newRow("given again, also in a second section")
            << QByteArray("[db]\nport=1\nport=2\n[web]\nsite=x\n[db]\nport=3307\n") << QByteArray("3307");
        QTest::newRow("a key line without =") << QByteArray("[db]\nport\nport=3307\n") << QByteArray("3307");
        QTest::newRow("no port") << QByteArray("[db]\nhost=x\n[ftp]\nport=21\n") << QByteArray("");
        QTest::newRow("empty port") << QByteArray("[db]\nport=\nuser=\"\"\n") << QByteArray("");
        QTest::newRow("lists")
            << QByteArray("[db]\nport=3307,3308\npassword=a, b\nuser=\"a,b\"\n") << QByteArray("");
        QTest::newRow("quotes")
            << QByteArray("[db]\nport=\"3307\"\npassword=\" pw \"\nuser= \"u\"  x \n") << QByteArray("3307");
        QTest::newRow("escapes")
            << QByteArray("[db]\npassword=\\x41\\102\\t\\\"q\\\"\\\\\\?\\'\\z \nport=\\x33\\063\\x30\\x37\n"
                          "user=ab  \\")
            << QByteArray("3307");
        QTest::newRow("escaped line break and a quoted one")
            << QByteArray("[db]\npassword=ab\\\ncd\nuser=\"u\nv\"\nport=3307\n") << QByteArray("3307");
        QTest::newRow("not ASCII")
            << QByteArray("[db]\npassword=密码\\xe9\\x5bc6\nuser=\\351\nport=3307\n") << QByteArray("3307");
        QTest::newRow("[General] and escaped names")
            << QByteArray("[General]\ndb\\port=1\ndb%2Fuser=u\n[d%62]\np%61ssword=pw\nport=3307\n")
            << QByteArray("3307");
        QTest::newRow("before any section") << QByteArray("db\\port=1\n[web]\nport=1\n") << QByteArray("");
        QTest::newRow("marks of texts that begin with @")
            << QByteArray("[db]\nuser=@@at\npassword=@String(pw)\nport=@Invalid()\n") << QByteArray("");
        QTest::newRow("a number with letters") << QByteArray("[db]\nport=33o7\n") << QByteArray("33o7");

        // As Qt's settings writer writes it: quoted and escaped where needed.
        const QString written = m_dir.filePath(QStringLiteral("written.ini"));
        {
            QSettings out(written, QSettings::IniFormat);
            out.setValue(QStringLiteral("db/port"), 3307);
            out.setValue(QStringLiteral("db/user"), QStringLiteral(" kvn404 "));
            out.setValue(QStringLiteral("db/password"), QStringLiteral("a;b \"c\"\\d, e=f\t密"));
            out.setValue(QStringLiteral("web/port"), 1);
        }
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow("written by Qt") << file.readAll() << QByteArray("3307");
    }
    void readsAsTheProgram()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, port);
        const QString path = useSettings(ini);
        QVERIFY(!path.isEmpty());
        QCOMPARE(Settings::Value(QStringLiteral("db/port")).toUtf8(), port);
        for (const QString& awkDir : std::as_const(m_awks))
            for (const QString key : {QStringLiteral("port"), QStringLiteral("user"), QStringLiteral("password")}) {
                const QByteArray program = Settings::Value(QStringLiteral("db/") + key).toUtf8();
                const QByteArray script = scriptValue(awkDir, path, key);
                if (script != program)
                    QFAIL(qPrintable(QStringLiteral("%1, [db] %2: the script reads \"%3\", the program \"%4\"")
                                         .arg(QDir(awkDir).dirName(), key, QString::fromUtf8(script.toPercentEncoding(" ;\"")),
                                              QString::fromUtf8(program.toPercentEncoding(" ;\"")))));
            }
    }

    // A variable wins over the file, also when it is set empty.
    void variableWins_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("a port") << QByteArray("4000");
        QTest::newRow("empty") << QByteArray("");
    }
    void variableWins()
    {
        QFETCH(QByteArray, value);
        const QString path = useSettings("[db]\nport=3307\n");
        QVERIFY(!path.isEmpty());
        qputenv("ORVANTA_DB_PORT", value);
        const auto unset = qScopeGuard([] { qunsetenv("ORVANTA_DB_PORT"); });
        QCOMPARE(Settings::Value(QStringLiteral("db/port")).toUtf8(), value);
        QCOMPARE(scriptValue(m_awks.first(), path, QStringLiteral("port")), value);
    }
};

QTEST_MAIN(TestSettingsReader)
#include "test_settings_reader.moc"

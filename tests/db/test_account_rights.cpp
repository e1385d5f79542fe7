// The program's database account holds only the rights its statements need,
// on the association's database: every client carries its password, so
// nothing beyond that may be reachable with it. The tests run with that
// account, as the setup script grants it.

#include "common/db/session.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kProgramRights = QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
}

class TestAccountRights : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestDb::Create(QStringLiteral("rights")));
        // A database whose name a grant's unescaped _ would match.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "CREATE DATABASE IF NOT EXISTS orvantaXtXrights; CREATE TABLE IF NOT EXISTS orvantaXtXrights.t (a int);")));
    }
    void cleanupTestCase()
    {
        TestDb::RunScript(QStringLiteral("DROP DATABASE IF EXISTS orvantaXtXrights;"));
        TestDb::Close();
    }

    // Nothing on the server as a whole; the program's rights on databases,
    // this test's among them, and no right to pass them on.
    void grantsAreLimitedToTheDatabase()
    {
        const QStringList grants = TestDb::RowsOn(Session::DbConnection, QStringLiteral("show grants"));
        QVERIFY(!grants.isEmpty());
        const QString all = grants.join(QLatin1Char('\n'));

        static const QRegularExpression grant(QStringLiteral("^GRANT (.+) ON (\\S+) TO \\S+(.*)$"));
        QStringList global, databases;
        for (const QString& line : grants) {
            const QRegularExpressionMatch m = grant.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(all));
            QVERIFY2(!m.captured(3).contains(QStringLiteral("GRANT OPTION")), qPrintable(all));
            if (m.captured(2) == QLatin1String("*.*")) {
                global << m.captured(1);
            } else {
                QCOMPARE(m.captured(1), kProgramRights);
                databases << m.captured(2);
            }
        }
        QCOMPARE(global, QStringList{QStringLiteral("USAGE")});
        // The name is escaped in the grant: orvanta_t_rights itself, not a pattern.
        QVERIFY2(databases.contains(QStringLiteral("`orvanta\\_t\\_rights`.*")), qPrintable(all));
    }

    // A file of the machine that the server can read: its administrator
    // reads it, the program's account gets nothing.
    void filesOfTheServerAreNotReadable()
    {
        const QString path = m_dir.filePath(QStringLiteral("secret.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not for clients");
        f.close();
        const QString read = QStringLiteral("select ifnull(load_file('%1'),'<none>')").arg(path);
        DbConn* admin = TestDb::AdminConnect();
        QVERIFY(admin);
        QCOMPARE(TestDb::ScalarOn(admin, read), QStringLiteral("not for clients"));
        DbDisconnect(admin);
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, read), QStringLiteral("<none>"));
    }

    void statementsBeyondTheProgramsRightsAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("accounts of the server") << "select count(*) from mysql.user";
        QTest::newRow("account rights of the server") << "select count(*) from mysql.global_priv";
        QTest::newRow("writing a file") << "select 'x' into outfile '" + m_dir.filePath("out.txt") + "'";
        QTest::newRow("server setting") << "set global max_connections = 1000";
        QTest::newRow("new database") << "create database orvanta_t_rights_more";
        QTest::newRow("new table") << "create table wlh_more (a int)";
        QTest::newRow("temporary table") << "create temporary table wlh_pending (a int)";
        QTest::newRow("dropping a table") << "drop table wlh_xxb";
        QTest::newRow("emptying a table") << "truncate table wlh_xxb";
        QTest::newRow("changing a table") << "alter table wlh_xxb add column more int";
        QTest::newRow("locking a table") << "lock tables wlh_xxb write";
        QTest::newRow("new account") << "create user 'more'@'%'";
        QTest::newRow("a database like this one's name") << "select count(*) from orvantaXtXrights.t";
    }
    void statementsBeyondTheProgramsRightsAreRefused()
    {
        QFETCH(QString, sql);
        QVERIFY(!DbExecute(Session::DbConnection, sql));
        QVERIFY2(DbLastError(Session::DbConnection).contains(QStringLiteral("denied")),
                 qPrintable(DbLastError(Session::DbConnection)));
    }
};

QTEST_MAIN(TestAccountRights)
#include "test_account_rights.moc"

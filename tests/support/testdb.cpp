/*
 * Makes and reaches the test executable's own database. Create connects as root over the server's
 * unix socket, recreates the database, has the setup script grant the program's account, loads
 * schema, reference data and fixtures through runMulti, and only then points the settings and
 * Session::DbConnection at it. Later calls depend on Create: RunScript and AdminConnect use the
 * name it stored in g_name, while Connect, Scalar and Rows use the settings it overrode. The query
 * helpers flatten each result row into one "a|b|c" text.
 */
#include "tests/support/testdb.h"
#include "common/db/db_sql_text.h"

#include "common/db/session.h"
#include "common/db/settings.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <mysql.h>

namespace TestDb {
namespace {
// The full database name Create sets ("orvanta_t_" plus the test's name); until then it is empty,
// and admin connections then choose no database.
QString g_name;

QString serverDir() { return qEnvironmentVariable("ORVANTA_TEST_DB_DIR"); }

// The server's administrator, who makes the databases and changes their
// tables: root over the server's unix socket, which the server admits for the
// system's root user only. The program's account has no such rights. The
// connection can run several statements in one call.
MYSQL* adminConnect(const QString& database)
{
    if (serverDir().isEmpty()) {
        qWarning("ORVANTA_TEST_DB_DIR does not name the test server's folder (./test.sh sets it)");
        return nullptr;
    }
    MYSQL* my = mysql_init(nullptr);
    mysql_options(my, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // An empty name connects without choosing a database, which Create needs before its database
    // exists.
    const QByteArray d = database.toUtf8();
    const QByteArray s = QFile::encodeName(AdminSocket());
    // Port 0 with a socket path: the connection goes over the unix socket, not TCP.
    if (!mysql_real_connect(my, "localhost", "root", nullptr, d.isEmpty() ? nullptr : d.constData(), 0,
                            s.constData(), CLIENT_MULTI_STATEMENTS)) {
        qWarning("test database server unreachable for its administrator: %s", mysql_error(my));
        mysql_close(my);
        return nullptr;
    }
    return my;
}

// The program's rights on the database, granted as the setup script grants
// them on the association's database.
bool grantProgramAccount(const QString& database)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/dbserver.sh"),
                                     QStringLiteral("grant"), serverDir(), database});
    // A 60-second time-out, a crash or a non-zero exit code all count as failure.
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        qWarning("granting the program's account its rights on %s failed", qPrintable(database));
    return ok;
}

bool runMulti(MYSQL* my, const QString& sql, const QString& what)
{
    const QByteArray bytes = sql.toUtf8();
    if (mysql_real_query(my, bytes.constData(), bytes.size()) != 0) {
        qWarning("%s: %s", qPrintable(what), mysql_error(my));
        return false;
    }
    int status = 0;
    // Every result of the batch is fetched and freed in turn (null for statements without rows).
    // mysql_next_result gives 0 while more follow, -1 at the end and above 0 for a failed
    // statement, which ends the batch.
    do {
        if (MYSQL_RES* r = mysql_store_result(my))
            mysql_free_result(r);
        status = mysql_next_result(my);
        if (status > 0) {
            qWarning("%s: %s", qPrintable(what), mysql_error(my));
            return false;
        }
    } while (status == 0);
    return true;
}
}

QString SourceFile(const QString& relativePath)
{
    QFile f(QStringLiteral(ORVANTA_SOURCE_DIR) + QLatin1Char('/') + relativePath);
    // A file that cannot be opened gives an empty text.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool Create(const QString& name, const QStringList& fixtureSql)
{
    // Closes the session connection of an earlier Create before the database under it is dropped.
    Close();
    g_name = QStringLiteral("orvanta_t_") + name;
    MYSQL* my = adminConnect(QString());
    if (!my)
        return false;
    // The USE points the later schema and fixture texts, sent on this same connection, at the new
    // database; && stops at the first failing step.
    bool ok = runMulti(my, QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET gbk COLLATE gbk_chinese_ci; USE `%1`;").arg(g_name), "create")
              && grantProgramAccount(g_name)
              && runMulti(my, SourceFile("db/schema.sql"), "schema")
              && runMulti(my, SourceFile("db/reference.sql"), "reference");
    for (const QString& sql : fixtureSql)
        ok = ok && (sql.trimmed().isEmpty() || runMulti(my, sql, "fixture"));
    mysql_close(my);
    if (!ok)
        return false;
    // Only reached when everything loaded: on failure the settings keep naming the previous
    // database.
    Settings::SetOverride("db/database", g_name);
    Session::DbConnection = DbConnectFromSettings();
    return Session::DbConnection != nullptr;
}

bool RunScript(const QString& sql)
{
    MYSQL* my = adminConnect(g_name);
    if (!my)
        return false;
    const bool ok = runMulti(my, sql, "script");
    mysql_close(my);
    return ok;
}

DbConn* Connect() { return DbConnectFromSettings(); }

QString AdminSocket() { return serverDir() + QStringLiteral("/mysqld.sock"); }

DbConn* AdminConnect()
{
    // Empty password and port 0 with the socket path, as in adminConnect.
    return DbConnect(QStringLiteral("localhost"), QStringLiteral("root"), QString(), g_name, 0, AdminSocket());
}

QString Scalar(const QString& sql)
{
    const QStringList rows = Rows(sql);
    // Only the first row; with several columns it comes back joined by '|'.
    return rows.isEmpty() ? QString() : rows.first();
}

QStringList Rows(const QString& sql)
{
    DbConn* c = Connect();
    // Each call opens and closes a connection of its own with the program's account, so it does
    // not see the session's uncommitted work.
    const QStringList out = RowsOn(c, sql);
    DbDisconnect(c);
    return out;
}

bool ExecuteText(DbConn* conn, const QString& sql) { return DbExecuteSql(conn, sql); }

QString ScalarOn(DbConn* conn, const QString& sql)
{
    const QStringList rows = RowsOn(conn, sql);
    return rows.isEmpty() ? QString() : rows.first();
}

QStringList RowsOn(DbConn* conn, const QString& sql)
{
    QStringList out;
    // A failed query (null result) gives the same empty list as zero rows.
    if (DbRes* r = DbQuerySql(conn, sql)) {
        for (qint64 i = 0; i < DbRowCount(r); ++i) {
            DbSeekRow(r, i);
            QStringList cells;
            // This `i` counts columns and hides the row index, which DbSeekRow has already used.
            for (int i = 0; i < DbColumnCount(r); ++i)
                cells << DbTextAt(r, i);
            out << cells.join(QLatin1Char('|'));
        }
        DbFreeResult(r);
    }
    return out;
}

void Close()
{
    DbDisconnect(Session::DbConnection);
}

}

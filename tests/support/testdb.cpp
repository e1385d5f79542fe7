#include "tests/support/testdb.h"

#include "common/db/session.h"
#include "common/db/settings.h"

#include <QFile>
#include <QTest>
#include <mysql.h>

namespace TestDb {
namespace {
QString g_name;

// A connection that can run several statements in one call.
MYSQL* adminConnect(const QString& database)
{
    MYSQL* my = mysql_init(nullptr);
    mysql_options(my, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray h = Settings::Value("db/host", "127.0.0.1").toUtf8();
    const QByteArray u = Settings::Value("db/user", "kvn404").toUtf8();
    const QByteArray p = Settings::Value("db/password").toUtf8();
    const QByteArray d = database.toUtf8();
    const QByteArray s = Settings::Value("db/socket").toUtf8();
    if (!mysql_real_connect(my, h.constData(), u.constData(), p.constData(),
                            d.isEmpty() ? nullptr : d.constData(),
                            unsigned(Settings::IntValue("db/port", 3306)),
                            s.isEmpty() ? nullptr : s.constData(), CLIENT_MULTI_STATEMENTS)) {
        qWarning("test database server unreachable: %s", mysql_error(my));
        mysql_close(my);
        return nullptr;
    }
    return my;
}

bool runMulti(MYSQL* my, const QString& sql, const QString& what)
{
    const QByteArray bytes = sql.toUtf8();
    if (mysql_real_query(my, bytes.constData(), bytes.size()) != 0) {
        qWarning("%s: %s", qPrintable(what), mysql_error(my));
        return false;
    }
    int status = 0;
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
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool Create(const QString& name, const QStringList& fixtureSql)
{
    Close();
    g_name = QStringLiteral("orvanta_t_") + name;
    MYSQL* my = adminConnect(QString());
    if (!my)
        return false;
    bool ok = runMulti(my, QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET gbk COLLATE gbk_chinese_ci; USE `%1`;").arg(g_name), "create")
              && runMulti(my, SourceFile("db/schema.sql"), "schema")
              && runMulti(my, SourceFile("db/reference.sql"), "reference");
    for (const QString& sql : fixtureSql)
        ok = ok && (sql.trimmed().isEmpty() || runMulti(my, sql, "fixture"));
    mysql_close(my);
    if (!ok)
        return false;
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

QString Scalar(const QString& sql)
{
    const QStringList rows = Rows(sql);
    return rows.isEmpty() ? QString() : rows.first();
}

QStringList Rows(const QString& sql)
{
    QStringList out;
    DbConn* c = Connect();
    if (DbRes* r = DbQuery(c, sql)) {
        for (qint64 i = 0; i < DbRowCount(r); ++i) {
            DbSeekRow(r, i);
            QStringList cells;
            for (int i = 0; i < DbColumnCount(r); ++i)
                cells << DbTextAt(r, i);
            out << cells.join(QLatin1Char('|'));
        }
        DbFreeResult(r);
    }
    DbDisconnect(c);
    return out;
}

void Close()
{
    DbDisconnect(Session::DbConnection);
}

}

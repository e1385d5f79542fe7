#include "common/db/db.h"

#include "common/db/settings.h"

#include <QByteArray>
#include <cstring>
#include <limits>
#include <QLocale>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVector>
#include <mysql.h>

struct DbConn {
    MYSQL* my = nullptr;
    QRecursiveMutex lock;
    MYSQL_RES* pending = nullptr;   // result of the last statement, not yet fetched
};

struct DbRes {
    MYSQL_RES* res = nullptr;
    QVector<QByteArray> names;      // lower-case column names
    qint64 rows = 0;
    qint64 current = -1;
    MYSQL_ROW row = nullptr;
    unsigned long* lengths = nullptr;
};

namespace {
std::atomic<std::uint64_t> g_statements{0};
std::atomic<qint64> g_openResults{0};

// GBK keeps the 128 ASCII codes as single bytes. Most of what goes to and
// comes from the server (statements' keywords, numbers, codes, column names)
// is ASCII only; it is copied byte for byte instead of passing the converter.
bool isAscii(QStringView s)
{
    for (QChar ch : s)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const char* data, unsigned long len)
{
    for (unsigned long i = 0; i < len; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

QByteArray toGbk(const QString& s)
{
    if (isAscii(s))
        return s.toLatin1();
    thread_local QStringEncoder enc("GBK");
    return enc.encode(s);
}

QString fromGbk(const char* data, unsigned long len)
{
    if (isAscii(data, len))
        return QString::fromLatin1(data, qsizetype(len));
    thread_local QStringDecoder dec("GBK");
    return dec.decode(QByteArrayView(data, qsizetype(len)));
}

void dropPending(DbConn* c)
{
    if (c->pending) {
        mysql_free_result(c->pending);
        c->pending = nullptr;
    }
}

// Index of a column by the name the query spells ("count(*)" included).
int columnIndex(const DbRes* r, const QString& name)
{
    const QByteArray want = toGbk(name).toLower();
    for (int i = 0; i < r->names.size(); ++i)
        if (r->names[i] == want)
            return i;
    return -1;
}

// The raw bytes of a column of the current row; false for NULL or no row.
bool rawField(const DbRes* r, const QString& name, const char** data, unsigned long* len)
{
    if (!r || !r->row)
        return false;
    const int i = columnIndex(r, name);
    if (i < 0 || !r->row[i])
        return false;
    *data = r->row[i];
    *len = r->lengths ? r->lengths[i] : unsigned(strlen(r->row[i]));
    return true;
}

QString escapeChars(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case 0: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case 0x1a: out += QLatin1String("\\Z"); break;
        default: out += ch;
        }
    }
    return out;
}
}

DbConn* DbConnect(const QString& host, const QString& user, const QString& password,
                  const QString& database, int port, const QString& socket)
{
    MYSQL* my = mysql_init(nullptr);
    if (!my)
        return nullptr;
    unsigned int timeout = 5;
    mysql_options(my, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(my, MYSQL_SET_CHARSET_NAME, "gbk");
    const QByteArray h = host.toUtf8(), u = user.toUtf8(), p = password.toUtf8(),
                     d = database.toUtf8(), s = socket.toUtf8();
    if (!mysql_real_connect(my, h.isEmpty() ? nullptr : h.constData(), u.constData(),
                            p.constData(), d.isEmpty() ? nullptr : d.constData(),
                            unsigned(port), s.isEmpty() ? nullptr : s.constData(), 0)) {
        mysql_close(my);
        return nullptr;
    }
    // The escaping routine must know that second bytes of GBK characters may be '\'.
    mysql_set_character_set(my, "gbk");
    // Several statements use DISTINCT with ORDER BY on other columns.
    mysql_query(my, "SET SESSION sql_mode=REPLACE(@@sql_mode,'ONLY_FULL_GROUP_BY','')");
    auto* c = new DbConn;
    c->my = my;
    return c;
}

DbConn* DbConnectFromSettings()
{
    return DbConnect(Settings::Value(QStringLiteral("db/host"), QStringLiteral("127.0.0.1")),
                     Settings::Value(QStringLiteral("db/user"), QStringLiteral("kvn404")),
                     Settings::Value(QStringLiteral("db/password")),
                     Settings::Value(QStringLiteral("db/database"), QStringLiteral("kvn404")),
                     Settings::IntValue(QStringLiteral("db/port"), 3306),
                     Settings::Value(QStringLiteral("db/socket")));
}

void DbDisconnect(DbConn*& conn)
{
    if (!conn)
        return;
    {
        QMutexLocker lock(&conn->lock);
        dropPending(conn);
        mysql_close(conn->my);
    }
    delete conn;
    conn = nullptr;
}

bool DbExecute(DbConn* conn, const QString& sql)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    dropPending(conn);
    const QByteArray bytes = toGbk(sql);
    ++g_statements;
    if (mysql_real_query(conn->my, bytes.constData(), bytes.size()) != 0)
        return false;
    if (mysql_field_count(conn->my) > 0) {
        conn->pending = mysql_store_result(conn->my);
        if (!conn->pending)
            return false;
    }
    return true;
}

DbRes* DbFetchResult(DbConn* conn)
{
    if (!conn)
        return nullptr;
    QMutexLocker lock(&conn->lock);
    if (!conn->pending)
        return nullptr;
    auto* r = new DbRes;
    ++g_openResults;
    r->res = conn->pending;
    conn->pending = nullptr;
    r->rows = qint64(mysql_num_rows(r->res));
    const unsigned n = mysql_num_fields(r->res);
    MYSQL_FIELD* fields = mysql_fetch_fields(r->res);
    r->names.reserve(int(n));
    for (unsigned i = 0; i < n; ++i)
        r->names.append(QByteArray(fields[i].name, int(fields[i].name_length)).toLower());
    // A one-row query (a count, a sum, "select now()") is read without seeking.
    DbSeekRow(r, 0);
    return r;
}

DbRes* DbQuery(DbConn* conn, const QString& sql)
{
    if (!conn)
        return nullptr;
    QMutexLocker lock(&conn->lock);
    if (!DbExecute(conn, sql))
        return nullptr;
    return DbFetchResult(conn);
}

QString DbLastError(DbConn* conn)
{
    if (!conn)
        return QStringLiteral("no connection");
    return QString::fromUtf8(mysql_error(conn->my));
}

qint64 DbAffectedRows(DbConn* conn)
{
    if (!conn)
        return 0;
    return qint64(mysql_affected_rows(conn->my));
}

qint64 DbRowCount(const DbRes* res) { return res ? res->rows : 0; }

bool DbSeekRow(DbRes* res, qint64 row)
{
    if (!res || row < 0 || row >= res->rows) {
        if (res) {
            res->row = nullptr;
            res->lengths = nullptr;
        }
        return false;
    }
    // The client library finds a row by walking from the first one; walking
    // a result row after row would cost the square of its length. After a
    // row has been fetched the library stands on the next one already.
    if (!(res->row && row == res->current + 1))
        mysql_data_seek(res->res, my_ulonglong(row));
    res->row = mysql_fetch_row(res->res);
    res->lengths = mysql_fetch_lengths(res->res);
    res->current = row;
    return res->row != nullptr;
}

bool DbNextRow(DbRes* res)
{
    if (!res)
        return false;
    return DbSeekRow(res, res->current + 1);
}

bool DbHasColumn(const DbRes* res, const QString& name)
{
    return res && columnIndex(res, name) >= 0;
}

int DbColumnCount(const DbRes* res) { return res ? int(res->names.size()) : 0; }

QString DbTextAt(DbRes* res, int index)
{
    if (!res || !res->row || index < 0 || index >= res->names.size() || !res->row[index])
        return QString();
    return fromGbk(res->row[index], res->lengths ? res->lengths[index] : unsigned(strlen(res->row[index])));
}

void DbReadField(DbRes* res, const QString& name, QString& value)
{
    const char* d;
    unsigned long n;
    if (rawField(res, name, &d, &n))
        value = fromGbk(d, n);
}

void DbReadField(DbRes* res, const QString& name, qint64& value)
{
    const char* d;
    unsigned long n;
    if (!rawField(res, name, &d, &n))
        return;
    const QByteArray t(d, int(n));
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (ok) {
        value = v;
        return;
    }
    const double f = t.trimmed().toDouble(&ok);
    if (ok)
        value = qint64(f);
}

void DbReadField(DbRes* res, const QString& name, int& value)
{
    qint64 v = value;
    DbReadField(res, name, v);
    value = int(v);
}

void DbReadField(DbRes* res, const QString& name, float& value)
{
    const char* d;
    unsigned long n;
    if (!rawField(res, name, &d, &n))
        return;
    bool ok = false;
    const float v = QByteArray(d, int(n)).trimmed().toFloat(&ok);
    if (ok)
        value = v;
}

void DbReadField(DbRes* res, const QString& name, QDateTime& value)
{
    const char* d;
    unsigned long n;
    if (!rawField(res, name, &d, &n))
        return;
    const QString t = QString::fromLatin1(d, int(n)).trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1String("0000-00-00"))) {
        value = QDateTime();
        return;
    }
    QDateTime v = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!v.isValid())
        v = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (v.isValid())
        value = v;
}

QString DbText(DbRes* res, const QString& name)
{
    QString v;
    DbReadField(res, name, v);
    return v;
}

int DbInt(DbRes* res, const QString& name)
{
    int v = 0;
    DbReadField(res, name, v);
    return v;
}

float DbFloat(DbRes* res, const QString& name)
{
    float v = 0;
    DbReadField(res, name, v);
    return v;
}

QDateTime DbDateTime(DbRes* res, const QString& name)
{
    QDateTime v;
    DbReadField(res, name, v);
    return v;
}

void DbFreeResult(DbRes*& res)
{
    if (!res)
        return;
    mysql_free_result(res->res);
    delete res;
    --g_openResults;
    res = nullptr;
}

bool DbInsertRow(DbConn* conn, const QString& table, const QString& assignments)
{
    return DbExecute(conn, QStringLiteral("insert into ") + table + QStringLiteral(" set ") + assignments);
}

bool DbUpdateRows(DbConn* conn, const QString& table, const QString& assignments,
                  const QString& condition)
{
    return DbExecute(conn, QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments
                               + QStringLiteral(" where ") + condition);
}

bool DbDeleteRows(DbConn* conn, const QString& table, const QString& condition)
{
    return DbExecute(conn, QStringLiteral("delete from ") + table + QStringLiteral(" where ") + condition);
}

DbRes* DbSelectColumn(DbConn* conn, const QString& table, const QString& column,
                      const QString& condition, const QString& order)
{
    QString sql = QStringLiteral("select ") + column + QStringLiteral(" from ") + table
                  + QStringLiteral(" where ") + condition;
    if (!order.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + order;
    return DbQuery(conn, sql);
}

QString DbDateText(const QDateTime& value, int code)
{
    if (!value.isValid())
        return QString();
    if (code == 10)
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DbShowDateTime(const QDateTime& value)
{
    return DbDateText(value, 12);
}

QString DbQuote(const QString& text, DbConn* conn)
{
    // Without a connection the characters are escaped before the text becomes
    // GBK bytes, so a GBK second byte equal to '\\' is never taken for one.
    if (!conn)
        return escapeChars(text);
    const QByteArray in = toGbk(text);
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(conn->my, out.data(), in.constData(),
                                                     (unsigned long)in.size());
    if (n == (unsigned long)-1)
        return escapeChars(text);
    return fromGbk(out.constData(), n);
}

QString DbNumberText(const QString& typed, bool* ok, bool integerOnly)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return QStringLiteral("0");
    }
    bool good = false;
    if (integerOnly) {
        const qint64 v = t.toLongLong(&good);
        if (ok)
            *ok = good;
        return good ? QString::number(v) : QString();
    }
    const double v = t.toDouble(&good);
    // Reals are stored in single precision: a value a float cannot hold is refused.
    good = good && qIsFinite(v) && qAbs(v) <= double(std::numeric_limits<float>::max());
    if (ok)
        *ok = good;
    return good ? DbShowReal(v) : QString();
}

QString DbShowReal(double value)
{
    // Reals are single precision: show what a float holds, without noise and
    // without trailing zeros (85, 85.5).
    QString s = QString::number(double(float(value)), 'g', 7);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(double(float(value)), 'f', 6);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}

bool DbBegin(DbConn* conn) { return DbExecute(conn, QStringLiteral("start transaction")); }
bool DbCommit(DbConn* conn) { return DbExecute(conn, QStringLiteral("commit")); }
void DbRollback(DbConn* conn) { DbExecute(conn, QStringLiteral("rollback")); }

std::uint64_t DbStatementCount() { return g_statements.load(); }

qint64 DbOpenResultCount() { return g_openResults.load(); }

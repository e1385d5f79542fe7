#include "common/db/db_internal.h"

#include "common/db/settings.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <errmsg.h>
#include <fcntl.h>
#include <mysqld_error.h>
#include <poll.h>
#include <sys/socket.h>

using namespace DbInternal;

namespace {
thread_local DbTrouble t_connectTrouble = DbTrouble::None;
thread_local int t_quiet = 0;
// Changes of this thread whose answer the broken link took (DbWriteFate).
thread_local std::uint64_t t_unknownFates = 0;
QMutex g_handlerLock;
std::function<void(DbTrouble)> g_handler;

// After a failed attempt to connect again, the statements of the same user
// action fail at once instead of each waiting for the connect timeout.
constexpr qint64 kReconnectPauseMs = 1000;

DbTrouble connectTroubleOf(unsigned err)
{
    switch (err) {
    case ER_CON_COUNT_ERROR:
    case ER_TOO_MANY_USER_CONNECTIONS:
    case ER_USER_LIMIT_REACHED:
        return DbTrouble::Busy;
    case ER_ACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
    case ER_BAD_DB_ERROR:
    case ER_HOST_NOT_PRIVILEGED:
        return DbTrouble::Refused;
    case CR_SSL_CONNECTION_ERROR:
        return DbTrouble::Tls;
    default:
        return DbTrouble::Unreachable;
    }
}

// Opens a link with the settings. GBK is asked for in the handshake, which
// sets the session's client, connection and result character sets and tells
// the client library the character set its escaping routine works in (GBK
// second bytes may be '\'), all without a statement of its own. The SQL mode
// is not set here: a new link costs round trips every worker pays, so the
// mode travels in front of the link's first statement (setupPending). The link
// takes several statements in one text, for that and for DbQueryBatch; every
// other text is held to one statement before it is sent (DbScanSql).
// nullptr with *trouble set on failure.
MYSQL* openLink(const DbLinkSettings& l, DbTrouble* trouble)
{
    *trouble = DbTrouble::None;
    MYSQL* my = mysql_init(nullptr);
    if (!my) {
        *trouble = DbTrouble::Unreachable;
        return nullptr;
    }
    mysql_options(my, MYSQL_OPT_CONNECT_TIMEOUT, &l.connectTimeout);
    mysql_options(my, MYSQL_OPT_READ_TIMEOUT, &l.readTimeout);
    mysql_options(my, MYSQL_OPT_WRITE_TIMEOUT, &l.writeTimeout);
    mysql_options(my, MYSQL_SET_CHARSET_NAME, "gbk");
    if (!l.sslCa.isEmpty()) {
        // The server must show a certificate signed by this authority, for
        // the host name (or address) the settings name.
        const my_bool verify = 1;
        mysql_options(my, MYSQL_OPT_SSL_CA, l.sslCa.constData());
        mysql_options(my, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
        const my_bool enforce = 1;
        mysql_options(my, MYSQL_OPT_SSL_ENFORCE, &enforce);
    }
    if (!mysql_real_connect(my, l.host.isEmpty() ? nullptr : l.host.constData(), l.user.constData(),
                            l.password.constData(), l.database.isEmpty() ? nullptr : l.database.constData(),
                            l.port, l.socket.isEmpty() ? nullptr : l.socket.constData(),
                            CLIENT_MULTI_STATEMENTS)) {
        *trouble = connectTroubleOf(mysql_errno(my));
        mysql_close(my);
        return nullptr;
    }
    if (!DbServerVersionSupported(QString::fromLatin1(mysql_get_server_info(my)))) {
        *trouble = DbTrouble::OldServer;
        mysql_close(my);
        return nullptr;
    }
    return my;
}

// True when the server has closed the idle link (a restart, its idle
// timeout): the end of the stream or an unasked packet is waiting on the
// socket. Costs no round trip.
bool peerClosed(MYSQL* my)
{
    const my_socket fd = mysql_get_socket(my);
    if (fd < 0)
        return true;
    pollfd p{int(fd), POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    char byte;
    const ssize_t n = recv(int(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || n > 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

// A link that has been quiet for long may have been dropped on the way
// without a word reaching us: a router forgets an idle link silently, and
// the first bytes sent on it then get no answer until the read timeout (a
// minute) has passed. A change whose answer never came has an unknown fate,
// and a query would keep the user waiting that minute. So before any
// statement goes out on a link quiet for longer than the settings' idle
// check, the server is pinged (one round trip), and the ping waits for its
// answer only the short ping timeout: a link that does not answer by then is
// opened again and the statement goes out on the new one.
bool quietTooLong(const DbConn* c) { return nowMs() - c->heardAtMs >= qint64(c->link.idleCheck) * 1000; }

bool answersPing(DbConn* c)
{
    // The client library waits the link's read timeout for any answer; a
    // guard ends the wait sooner by shutting the socket down, which wakes the
    // library's read with an error. The guard shuts it through a descriptor
    // of its own, a copy of the link's: a ping that fails on its own makes
    // the library close the link's descriptor, and by the time the guard's
    // bound runs out that number may be a socket another thread has just
    // opened (a worker's link). The copy keeps the ping's socket, so the
    // guard only ever shuts the socket the ping went out on, whether the
    // library still holds it or has let it go already.
    const int own = ::fcntl(int(mysql_get_socket(c->my)), F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return false;   // no bound for the wait: the link is opened again instead
    ++g_roundTrips;
    const std::chrono::seconds bound(c->link.pingTimeout);
    std::mutex m;
    std::condition_variable answeredNow;
    bool answered = false, cut = false;
    std::thread guard([&, own, bound] {
        std::unique_lock<std::mutex> hold(m);
        if (!answeredNow.wait_for(hold, bound, [&] { return answered; })) {
            ::shutdown(own, SHUT_RDWR);
            cut = true;
            ++g_pingCuts;
        }
    });
    const bool alive = g_pingCall.load()(c->my) == 0;
    {
        const std::lock_guard<std::mutex> hold(m);
        answered = true;
    }
    answeredNow.notify_one();
    guard.join();
    ::close(own);
    c->heardAtMs = nowMs();
    return alive && !cut;
}

// The link the settings name with these server, account and database.
DbLinkSettings linkWith(const QString& host, const QString& user, const QString& password,
                        const QString& database, int port, const QString& socket)
{
    DbLinkSettings l;
    l.host = host.toUtf8();
    l.user = user.toUtf8();
    l.password = password.toUtf8();
    l.database = database.toUtf8();
    l.socket = socket.toUtf8();
    l.port = unsigned(port);
    l.connectTimeout = unsigned(qMax(1, Settings::IntValue(QStringLiteral("db/connect_timeout"), 10)));
    l.readTimeout = unsigned(qMax(1, Settings::IntValue(QStringLiteral("db/read_timeout"), 60)));
    l.writeTimeout = unsigned(qMax(1, Settings::IntValue(QStringLiteral("db/write_timeout"), 60)));
    l.idleCheck = unsigned(qMax(0, Settings::IntValue(QStringLiteral("db/idle_check"), 120)));
    l.pingTimeout = unsigned(qMax(1, Settings::IntValue(QStringLiteral("db/ping_timeout"), 3)));
    l.sslCa = Settings::Value(QStringLiteral("db/ssl_ca")).toUtf8();
    return l;
}

DbLinkSettings linkFromSettings()
{
    return linkWith(Settings::Value(QStringLiteral("db/host"), QStringLiteral("127.0.0.1")),
                    Settings::Value(QStringLiteral("db/user"), QStringLiteral("kvn404")),
                    Settings::Value(QStringLiteral("db/password")),
                    Settings::Value(QStringLiteral("db/database"), QStringLiteral("kvn404")),
                    Settings::IntValue(QStringLiteral("db/port"), 3306), Settings::Value(QStringLiteral("db/socket")));
}

DbConn* connectWith(const DbLinkSettings& l)
{
    DbTrouble trouble;
    MYSQL* my = openLink(l, &trouble);
    t_connectTrouble = trouble;
    if (!my)
        return nullptr;
    auto* c = new DbConn;
    c->my = my;
    c->setupPending = true;
    c->link = l;
    c->heardAtMs = nowMs();
    return c;
}

// A statement that this layer refused unsent has no error number of the
// server's; it counts in DbFailureRecord with this one.
constexpr unsigned kRefusedUnsent = 0xFFFF0002u;
}

namespace DbInternal {
std::atomic<int (*)(MYSQL*)> g_pingCall{&mysql_ping};
std::atomic<int> g_pingCuts{0};

void dropPending(DbConn* c)
{
    if (c->pending) {
        mysql_free_result(c->pending);
        c->pending = nullptr;
    }
}

qint64 nowMs()
{
    static QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
    return clock.elapsed();
}

void report(DbTrouble trouble)
{
    if (trouble == DbTrouble::None || t_quiet > 0)
        return;
    std::function<void(DbTrouble)> h;
    {
        QMutexLocker lock(&g_handlerLock);
        h = g_handler;
    }
    if (h)
        h(trouble);
}

// Errors after which the link is gone (the statement's fate may be unknown).
bool isLinkError(unsigned err)
{
    switch (err) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_SERVER_LOST_EXTENDED:
    case CR_COMMANDS_OUT_OF_SYNC:
    case ER_CONNECTION_KILLED:
    case ER_NET_READ_ERROR:
    case ER_NET_READ_INTERRUPTED:
    case ER_NET_ERROR_ON_WRITE:
    case ER_NET_WRITE_INTERRUPTED:
    case ER_SERVER_SHUTDOWN:
        return true;
    default:
        return false;
    }
}

void closeLink(DbConn* c)
{
    dropPending(c);
    if (c->my) {
        mysql_close(c->my);
        c->my = nullptr;
    }
}

// Makes sure the connection has a live link, opening a new one when needed:
// the server closed it, or it stayed quiet long and does not answer a ping
// (see quietTooLong).
bool ensureLink(DbConn* c)
{
    if (c->my && !peerClosed(c->my) && !(quietTooLong(c) && !answersPing(c)))
        return true;
    closeLink(c);
    if (c->inTransaction) {
        // The server rolled the transaction back when the link went.
        c->transactionLost = c->lostWithLink = true;
    }
    if (nowMs() < c->retryAfterMs) {
        // Still told: the notices show one message per action, and an
        // action right after the failed one must not fail in silence.
        c->trouble = DbTrouble::Unreachable;
        report(DbTrouble::Unreachable);
        return false;
    }
    DbTrouble trouble;
    c->my = openLink(c->link, &trouble);
    c->setupPending = c->my != nullptr;
    c->heardAtMs = nowMs();
    if (!c->my) {
        c->trouble = trouble;
        c->retryAfterMs = nowMs() + kReconnectPauseMs;
        report(trouble);
        return false;
    }
    return true;
}

// The link broke with answers still out. When a change may have been stored
// its fate is unknown (Lost): the user must not be told it failed. Otherwise
// nothing was stored and the link is what failed (Unreachable).
void linkBrokeWithAnswersOut(DbConn* c, bool stored)
{
    c->trouble = stored ? DbTrouble::Lost : DbTrouble::Unreachable;
    if (stored)
        ++t_unknownFates;
    report(c->trouble);
}

// A statement of a transaction the server has ended already (its link broke,
// or it was a deadlock's victim) is refused unsent: it must not run on its
// own as if the earlier changes were still there. After a deadlock the link
// stands and nothing is told: the statement fails quietly as the deadlock
// did, so that a caller sees a lock conflict and may run the transaction
// again from its start.
void refuseInLostTransaction(DbConn* c)
{
    if (c->lostWithLink) {
        c->trouble = DbTrouble::Unreachable;
        report(c->trouble);
    } else {
        c->statementError = ER_LOCK_DEADLOCK;
        c->troubleText = QStringLiteral("the server rolled the transaction back: not sent");
    }
}

// Keeps why the statement (or batch) that has just failed failed, for
// DbRecordedFailures.
void noteFailure(DbConn* c)
{
    c->failures.lastError = c->statementError ? c->statementError : kRefusedUnsent;
    switch (c->trouble) {
    case DbTrouble::None:
    case DbTrouble::NotGbk:
        break;
    default:
        c->failures.linkTrouble = true;
    }
}
}

DbConn* DbConnect(const QString& host, const QString& user, const QString& password,
                  const QString& database, int port, const QString& socket)
{
    return connectWith(linkWith(host, user, password, database, port, socket));
}

DbConn* DbConnectFromSettings() { return connectWith(linkFromSettings()); }

bool DbOpenedWithCurrentSettings(DbConn* conn)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    return conn->link == linkFromSettings();
}

bool DbReusable(DbConn* conn)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    return !conn->inTransaction && !conn->transactionLost;
}

void DbDisconnect(DbConn*& conn)
{
    if (!conn)
        return;
    {
        QMutexLocker lock(&conn->lock);
        closeLink(conn);
    }
    delete conn;
    conn = nullptr;
}

DbTrouble DbConnectTrouble() { return t_connectTrouble; }

DbTrouble DbLastTrouble(DbConn* conn)
{
    if (!conn)
        return DbTrouble::Unreachable;
    QMutexLocker lock(&conn->lock);
    return conn->trouble;
}

QString DbTroubleMessage(DbTrouble trouble)
{
    switch (trouble) {
    case DbTrouble::None:
        return QString();
    case DbTrouble::Unreachable:
        return QStringLiteral("无法连接网站服务器，请检查网络后重试。");
    case DbTrouble::Busy:
        return QStringLiteral("网站服务器正忙（连接数已满），请稍后再试。");
    case DbTrouble::OldServer:
        return QStringLiteral("网站服务器的数据库版本过旧，本程序需要 MariaDB 10.2 或 MySQL 8.0 及以上版本。");
    case DbTrouble::Refused:
        return QStringLiteral("网站服务器拒绝了连接，请检查数据库帐号设置。");
    case DbTrouble::Tls:
        return QStringLiteral("无法与网站服务器建立加密连接，请检查证书设置。");
    case DbTrouble::Lost:
        return QStringLiteral("与网站服务器的连接中断，刚才的修改不能确认已保存，请刷新后查看。");
    case DbTrouble::NotGbk:
        return QStringLiteral("输入的文字中有数据库不能保存的字符（如表情符号、€），未保存。");
    }
    return QString();
}

void DbSetTroubleHandler(std::function<void(DbTrouble)> handler)
{
    QMutexLocker lock(&g_handlerLock);
    g_handler = std::move(handler);
}

DbWriteFate::DbWriteFate() : m_start(t_unknownFates) {}
bool DbWriteFate::unknown() const { return t_unknownFates != m_start; }
void DbFateKnownAfterAll()
{
    if (t_unknownFates > 0)
        --t_unknownFates;
}

void DbReportTrouble(DbTrouble trouble) { report(trouble); }

DbQuietTroubles::DbQuietTroubles() { ++t_quiet; }
DbQuietTroubles::~DbQuietTroubles() { --t_quiet; }

bool DbServerVersionSupported(const QString& serverInfo)
{
    QString info = serverInfo.trimmed();
    // MariaDB 10 reports itself behind a "5.5.5-" prefix to old clients.
    if (info.startsWith(QLatin1String("5.5.5-")))
        info = info.mid(6);
    static const QRegularExpression number(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = number.match(info);
    if (!m.hasMatch())
        return false;
    const int version = m.captured(1).toInt() * 100 + m.captured(2).toInt();
    if (info.contains(QLatin1String("mariadb"), Qt::CaseInsensitive))
        return version >= 1002;
    return version >= 800;
}

void DbForgetFailures(DbConn* conn)
{
    if (!conn)
        return;
    QMutexLocker lock(&conn->lock);
    conn->failures = DbFailureRecord{};
}

DbFailureRecord DbRecordedFailures(DbConn* conn)
{
    if (!conn)
        return DbFailureRecord{kRefusedUnsent, true};
    QMutexLocker lock(&conn->lock);
    return conn->failures;
}

bool DbIsLockConflict(unsigned error) { return error == ER_LOCK_DEADLOCK || error == ER_LOCK_WAIT_TIMEOUT; }

bool DbInTransaction(DbConn* conn)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    return conn->inTransaction;
}

bool DbResetSession(DbConn* conn)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    dropPending(conn);
    if (conn->inTransaction || conn->transactionLost)
        return false;
    if (!conn->my || peerClosed(conn->my)) {
        // The next statement opens a new link, which starts as a new session.
        closeLink(conn);
        return true;
    }
    if (mysql_reset_connection(conn->my) != 0) {
        closeLink(conn);
        return true;
    }
    // The server put the session's settings back to its own defaults: the
    // link's setup goes in front of its next statement, as on a new link.
    conn->setupPending = true;
    conn->heardAtMs = nowMs();
    return true;
}

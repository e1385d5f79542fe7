#include "common/db/db.h"

#include "common/db/settings.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstring>
#include <limits>
#include <QLocale>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVector>
#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <poll.h>
#include <sys/socket.h>

// How a connection was made, kept to make it again after the link broke.
struct DbLinkSettings {
    QByteArray host, user, password, database, socket, sslCa;
    unsigned port = 3306;
    unsigned connectTimeout = 10, readTimeout = 60, writeTimeout = 60;   // seconds
    unsigned idleCheck = 120;       // seconds quiet before a change's link is pinged first
    bool operator==(const DbLinkSettings&) const = default;
};

struct DbConn {
    MYSQL* my = nullptr;            // nullptr while the link is down
    QRecursiveMutex lock;
    MYSQL_RES* pending = nullptr;   // result of the last statement, not yet fetched
    DbLinkSettings link;
    bool setupPending = false;      // the link's SQL mode goes with its first statement
    bool inTransaction = false;     // a "start transaction" not yet ended
    bool transactionLost = false;   // the server ended it early: its changes are gone
    bool lostWithLink = false;      // ... because its link broke (else a deadlock ended it)
    DbTrouble trouble = DbTrouble::None;
    unsigned statementError = 0;    // why the statement running now failed (0: refused unsent)
    DbFailureRecord failures;       // since DbForgetFailures
    qint64 heardAtMs = 0;           // when the link last answered
    QString troubleText;            // error text when the layer itself refused
    qint64 retryAfterMs = 0;        // no new connect attempt before this time
};

struct DbRes {
    MYSQL_RES* res = nullptr;
    QStringList names;              // column names as the query spells them
    QVector<bool> firstOfName;      // no column before it bears its name
    mutable int nextColumn = 0;     // the column after the one found last
    qint64 rows = 0;
    qint64 current = -1;
    MYSQL_ROW row = nullptr;
    unsigned long* lengths = nullptr;
};

namespace {
std::atomic<std::uint64_t> g_statements{0};
std::atomic<std::uint64_t> g_roundTrips{0};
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

// The bytes are a GBK text as the server's gbk character set reads it: ASCII
// single bytes, or a lead byte 0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE.
// (The converter's code page also maps € to the single byte 0x80, which the
// server's GBK does not have.)
bool validGbkBytes(const QByteArray& b)
{
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto lead = static_cast<unsigned char>(b[i]);
        if (lead < 0x80)
            continue;
        if (lead < 0x81 || lead > 0xFE || i + 1 >= b.size())
            return false;
        const auto trail = static_cast<unsigned char>(b[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFE)
            return false;
    }
    return true;
}

// The text in GBK; *fits (when given) says whether every character had a GBK
// code (otherwise the converter put a substitute in its place).
QByteArray toGbk(const QString& s, bool* fits = nullptr)
{
    if (fits)
        *fits = true;
    if (isAscii(s))
        return s.toLatin1();
    thread_local QStringEncoder enc("GBK");
    QByteArray out = enc.encode(s);
    // The converter puts "?" for a character it has no code for (its error
    // flag stays set once raised): the text must come back as it went.
    if (fits) {
        thread_local QStringDecoder dec("GBK");
        *fits = validGbkBytes(out) && QString(dec.decode(out)) == s;
    }
    return out;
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

// Index of a column by the name the query spells ("count(*)" included),
// letters of either case; the first of several columns of that name. Rows
// are read column after column, so the one after the last found is tried
// first.
int columnIndex(const DbRes* r, const QString& name)
{
    const int n = int(r->names.size());
    if (n == 0)
        return -1;
    const int hint = r->nextColumn < n ? r->nextColumn : 0;
    int found = -1;
    if (r->firstOfName[hint] && r->names[hint].compare(name, Qt::CaseInsensitive) == 0)
        found = hint;
    for (int i = 0; i < n && found < 0; ++i)
        if (r->names[i].compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    if (found >= 0)
        r->nextColumn = found + 1;
    return found;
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

// Digits at [at, at + count) of the text as a number; -1 when any is no digit.
int digitsAt(const char* d, int at, int count)
{
    int v = 0;
    for (int i = at; i < at + count; ++i) {
        if (d[i] < '0' || d[i] > '9')
            return -1;
        v = v * 10 + (d[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd" at the start of a date text of the server.
bool serverDate(const char* d, unsigned long n, QDate* date)
{
    if (n < 10 || d[4] != '-' || d[7] != '-')
        return false;
    const int year = digitsAt(d, 0, 4), month = digitsAt(d, 5, 2), day = digitsAt(d, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return false;
    *date = QDate(year, month, day);
    return date->isValid();
}

// " HH:mm:ss" after the date of a date-time text of the server.
bool serverTime(const char* d, unsigned long n, QTime* time)
{
    if (n < 19 || d[10] != ' ' || d[13] != ':' || d[16] != ':')
        return false;
    const int hour = digitsAt(d, 11, 2), minute = digitsAt(d, 14, 2), second = digitsAt(d, 17, 2);
    if (hour < 0 || minute < 0 || second < 0)
        return false;
    *time = QTime(hour, minute, second);
    return time->isValid();
}

// Appends the number with at least `width` digits, zeros in front.
void appendPadded(QString& out, int value, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

// glibc looks at the zone file again (a stat of /etc/localtime) at every
// conversion of local time while TZ is unset, and Qt converts whenever a
// QDateTime of local time is made: reading a date column cost a system call
// per row. TZ naming that very file keeps the zone and lets the library keep
// what it has read. Set before main(), while no other thread reads the
// environment; a TZ the user set is left as it is.
const bool g_zoneFileKept = [] {
    if (!getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 0);
    return true;
}();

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

// The SQL mode of every session, whatever the server's own: strict (a value a
// column cannot hold is refused, not cut), backslash escapes in texts as the
// quoting routine writes them (no NO_BACKSLASH_ESCAPES), double quotes never
// taken for names (no ANSI_QUOTES), and no ONLY_FULL_GROUP_BY (several
// statements use DISTINCT with ORDER BY on other columns). Every mode named
// exists in MariaDB 10.2+ and MySQL 8.0. NAMES repeats what the handshake
// asked for, for a server that ignores the client's character set there
// (skip-character-set-client-handshake); it costs no round trip of its own.
const char kSessionSetup[] =
    "SET NAMES gbk, SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'";

// Opens a link with the settings. GBK is asked for in the handshake, which
// sets the session's client, connection and result character sets and tells
// the client library the character set its escaping routine works in (GBK
// second bytes may be '\'), all without a statement of its own. The SQL mode
// is not set here: a new link costs round trips every worker pays, so the
// mode travels in front of the link's first statement (setupPending). The link
// takes several statements in one text, for that and for DbQueryBatch; every
// other text is held to one statement before it is sent (oneStatementLength).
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

void closeLink(DbConn* c)
{
    dropPending(c);
    if (c->my) {
        mysql_close(c->my);
        c->my = nullptr;
    }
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
// the first bytes sent on it then get no answer. A query is sent again on a
// new link when that happens, but a change whose answer never came has an
// unknown fate. So before a change goes out on a link quiet for longer than
// the settings' idle check, the server is pinged (one round trip); a link
// that does not answer is opened again and the change goes out on the new one.
bool quietTooLong(const DbConn* c) { return nowMs() - c->heardAtMs >= qint64(c->link.idleCheck) * 1000; }

bool answersPing(DbConn* c)
{
    ++g_roundTrips;
    const bool alive = mysql_ping(c->my) == 0;
    c->heardAtMs = nowMs();
    return alive;
}

// Makes sure the connection has a live link, opening a new one when needed.
// `beforeChange`: a change will go out on it, whose fate a dead link would
// leave unknown (see quietTooLong).
bool ensureLink(DbConn* c, bool beforeChange = false)
{
    if (c->my && !peerClosed(c->my) && !(beforeChange && quietTooLong(c) && !answersPing(c)))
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

enum class Kind { Read, Begin, Commit, Rollback, Change };

// Whether a transaction is open after `kinds` ran, from `open` before them.
bool openAfter(const QList<Kind>& kinds, qsizetype count, bool open)
{
    for (qsizetype i = 0; i < count && i < kinds.size(); ++i) {
        if (kinds[i] == Kind::Begin)
            open = true;
        else if (kinds[i] == Kind::Commit || kinds[i] == Kind::Rollback)
            open = false;
    }
    return open;
}

// Whether the statements from `answered` on, sent but left without an answer
// by a broken link, may have stored a change: the commit of an open
// transaction (a begin inside one commits it too), or a change that commits
// by itself. A change inside a transaction whose commit was never sent is
// rolled back by the server when the link goes: nothing of it is stored.
bool mayHaveStored(const QList<Kind>& kinds, qsizetype answered, bool open)
{
    open = openAfter(kinds, answered, open);
    for (qsizetype i = answered; i < kinds.size(); ++i) {
        const Kind k = kinds[i];
        if ((open && (k == Kind::Commit || k == Kind::Begin)) || (!open && k == Kind::Change))
            return true;
        if (k == Kind::Begin)
            open = true;
        else if (k == Kind::Commit || k == Kind::Rollback)
            open = false;
    }
    return false;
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

// What a statement does, by its first word: a query may be sent again on a
// new link, a change may not.
Kind kindOf(const QByteArray& sql)
{
    const QByteArray t = sql.trimmed().left(24).toLower();
    auto starts = [&](const char* w) {
        const qsizetype n = qsizetype(strlen(w));
        return t.startsWith(w) && (t.size() == n || !isalnum(static_cast<unsigned char>(t[n])));
    };
    if (starts("start transaction") || starts("begin"))
        return Kind::Begin;
    if (starts("commit"))
        return Kind::Commit;
    if (starts("rollback"))
        return Kind::Rollback;
    if (starts("select") || starts("show") || starts("set") || starts("desc") || starts("describe")
        || starts("explain") || starts("with") || t.startsWith('('))
        return Kind::Read;
    return Kind::Change;
}

// True when a comment starts at s[i]: "#", "-- " or "/*" (but not an
// executable "/*!" or "/*M!", whose text the server runs). *end is where it ends.
bool commentAt(QStringView s, qsizetype i, qsizetype* end)
{
    const qsizetype n = s.size();
    const QChar ch = s[i];
    const bool dashes = ch == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')
                        && (i + 2 >= n || s[i + 2].unicode() <= ' ');
    if (ch == QLatin1Char('#') || dashes) {
        const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
        *end = nl < 0 ? n : nl + 1;
        return true;
    }
    if (ch == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const QStringView after = s.mid(i + 2);
        if (after.startsWith(QLatin1Char('!')) || after.startsWith(QLatin1String("M!")))
            return false;
        const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
        *end = close < 0 ? n : close + 2;
        return true;
    }
    return false;
}

// The length of the one statement a text holds: up to a ';' after which only
// blanks and comments come (that tail is not sent), the whole text without
// one; -1 when a second statement follows, which the server would run too.
// Quoted texts and names and comments are passed over.
qsizetype oneStatementLength(QStringView s)
{
    const qsizetype n = s.size();
    auto onlyBlanksFrom = [&](qsizetype i) {
        while (i < n) {
            qsizetype end;
            if (s[i].isSpace())
                ++i;
            else if (commentAt(s, i, &end))
                i = end;
            else
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar ch = s[i];
        qsizetype end;
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            for (++i; i < n && s[i] != ch; ++i)
                if (s[i] == QLatin1Char('\\') && ch != QLatin1Char('`'))
                    ++i;
            ++i;
        } else if (commentAt(s, i, &end)) {
            i = end;
        } else if (ch == QLatin1Char(';')) {
            return onlyBlanksFrom(i + 1) ? i : -1;
        } else {
            ++i;
        }
    }
    return n;
}

const QString kSeveralStatements = QStringLiteral("more than one statement in one text: not sent");

// A stored result made ready for reading: column names, row 0 current.
DbRes* makeResult(MYSQL_RES* res)
{
    auto* r = new DbRes;
    ++g_openResults;
    r->res = res;
    r->rows = qint64(mysql_num_rows(res));
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* fields = mysql_fetch_fields(res);
    r->names.reserve(int(n));
    r->firstOfName.reserve(int(n));
    for (unsigned i = 0; i < n; ++i) {
        const QString name = fromGbk(fields[i].name, fields[i].name_length);
        bool first = true;
        for (const QString& earlier : std::as_const(r->names))
            first = first && earlier.compare(name, Qt::CaseInsensitive) != 0;
        r->names.append(name);
        r->firstOfName.append(first);
    }
    // A one-row query (a count, a sum, "select now()") is read without seeking.
    DbSeekRow(r, 0);
    return r;
}

void freeResults(QList<DbRes*>* results)
{
    for (DbRes*& r : *results)
        DbFreeResult(r);
}

// The error number for a link whose session setup the server refused: the
// statement behind it did not run. The link is closed and the statement fails
// as unreachable, as a connect that cannot be set up does.
constexpr unsigned kSetupRefused = 0xFFFF0001u;

// Sends the text, behind the session setup when the link has not had it yet
// (the server runs both in order, in one round trip). Then the result of the
// text's first statement is the current one: mysql_real_query's status for it
// (0 sent and run, non-zero failed), or kSetupRefused in *setupErr.
int sendText(DbConn* c, const QByteArray& bytes, unsigned* setupErr)
{
    *setupErr = 0;
    if (!c->setupPending)
        return mysql_real_query(c->my, bytes.constData(), (unsigned long)bytes.size());
    const QByteArray text = QByteArray(kSessionSetup) + ';' + bytes;
    if (mysql_real_query(c->my, text.constData(), (unsigned long)text.size()) != 0) {
        const unsigned err = mysql_errno(c->my);
        *setupErr = isLinkError(err) || err == 0 ? (err ? err : unsigned(CR_SERVER_LOST)) : kSetupRefused;
        return 1;
    }
    c->setupPending = false;
    const int status = mysql_next_result(c->my);
    return status < 0 ? 1 : status;
}

// Sends the queries of a batch as one text and stores the result of each
// into `results` (in order); the server's error number of the first that
// fails (the server runs none after it), 0 when all ran.
// When `affected` is given, it receives each statement's affected rows and
// `ran` how many statements the server ran.
unsigned sendBatch(DbConn* c, const QByteArray& bytes, QList<DbRes*>* results,
                   QList<qint64>* affected = nullptr, qsizetype* ran = nullptr)
{
    g_statements += results->size();
    ++g_roundTrips;
    unsigned setupErr;
    int status = sendText(c, bytes, &setupErr);
    c->heardAtMs = nowMs();
    if (setupErr)
        return setupErr;
    for (qsizetype i = 0;; ++i) {
        if (status > 0 || (i == 0 && status != 0))
            return mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST);
        if (status < 0)
            return 0;
        if (mysql_field_count(c->my) > 0) {
            MYSQL_RES* res = mysql_store_result(c->my);
            if (!res)
                return mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST);
            if (i < results->size())
                (*results)[i] = makeResult(res);
            else
                mysql_free_result(res);
        }
        if (affected && i < affected->size())
            (*affected)[i] = qint64(mysql_affected_rows(c->my));
        if (ran)
            *ran = i + 1;
        status = mysql_next_result(c->my);
    }
}

// The texts of a batch joined into the bytes sent, with each text's kind
// when `kinds` is given. False, with the reason on the connection, when a
// text holds no statement or more than one, when `queriesOnly` and one is no
// query, or when a text holds characters GBK cannot store (NotGbk).
bool joinBatch(DbConn* conn, const QStringList& texts, bool queriesOnly, QByteArray* bytes, QList<Kind>* kinds)
{
    QString joined;
    for (const QString& text : texts) {
        const qsizetype length = oneStatementLength(text);
        const QString one = length < 0 ? QString() : text.left(length);
        const QByteArray head = one.trimmed().left(24).toLatin1().toLower();
        const Kind kind = kindOf(head);
        if (length < 0 || one.trimmed().isEmpty()
            || (queriesOnly && (kind != Kind::Read || head.startsWith("set")))) {
            conn->troubleText = queriesOnly ? QStringLiteral("a batch holds queries only, one in each text: not sent")
                                            : QStringLiteral("a batch holds one statement in each text: not sent");
            return false;
        }
        if (kinds)
            *kinds << kind;
        if (!joined.isEmpty())
            joined += QLatin1Char(';');
        joined += one;
    }
    bool fits = true;
    *bytes = toGbk(joined, &fits);
    if (!fits) {
        conn->trouble = DbTrouble::NotGbk;
        conn->troubleText = DbTroubleMessage(DbTrouble::NotGbk);
        report(DbTrouble::NotGbk);
        return false;
    }
    return true;
}

// Sends the statement and stores its result; the server's error number on failure.
unsigned sendOnce(DbConn* c, const QByteArray& bytes)
{
    ++g_statements;
    ++g_roundTrips;
    unsigned setupErr;
    const int status = sendText(c, bytes, &setupErr);
    c->heardAtMs = nowMs();
    if (status != 0)
        return setupErr ? setupErr : (mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST));
    if (mysql_field_count(c->my) > 0) {
        c->pending = mysql_store_result(c->my);
        if (!c->pending)
            return mysql_errno(c->my) ? mysql_errno(c->my) : unsigned(CR_SERVER_LOST);
    }
    return 0;
}

// A link that refused its setup is closed; the statement fails as unreachable.
bool setupRefused(DbConn* c, unsigned err)
{
    if (err != kSetupRefused)
        return false;
    closeLink(c);
    c->trouble = DbTrouble::Unreachable;
    report(c->trouble);
    return true;
}
}

namespace {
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

namespace {

// A statement that this layer refused unsent has no error number of the
// server's; it counts in DbFailureRecord with this one.
constexpr unsigned kRefusedUnsent = 0xFFFF0002u;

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

// The statement's state before it runs.
void startStatement(DbConn* c)
{
    dropPending(c);
    c->trouble = DbTrouble::None;
    c->troubleText.clear();
    c->statementError = 0;
}

// The failure of a server error: a deadlock ends the whole transaction on
// the server, a lock wait timeout only the statement.
void serverRefused(DbConn* c, unsigned err)
{
    c->statementError = err;
    if (err == ER_LOCK_DEADLOCK && c->inTransaction) {
        c->transactionLost = true;
        c->lostWithLink = false;
    }
}

bool execute(DbConn* conn, const QString& sql)
{
    startStatement(conn);
    const qsizetype length = oneStatementLength(sql);
    if (length < 0) {
        conn->troubleText = kSeveralStatements;
        return false;
    }
    bool fits = true;
    const QByteArray bytes = toGbk(length < sql.size() ? sql.left(length) : sql, &fits);
    if (!fits) {
        conn->trouble = DbTrouble::NotGbk;
        conn->troubleText = DbTroubleMessage(DbTrouble::NotGbk);
        report(DbTrouble::NotGbk);
        return false;
    }
    const Kind kind = kindOf(bytes);
    // The server has rolled back a transaction it ended: nothing to send.
    if (conn->transactionLost && kind == Kind::Rollback) {
        conn->inTransaction = conn->transactionLost = false;
        return true;
    }
    // A transaction the server has ended is refused without opening a link
    // for it. Before a change, a link quiet for long is checked first.
    const bool linkUp = conn->transactionLost || ensureLink(conn, kind == Kind::Change || kind == Kind::Commit);
    if (conn->transactionLost) {
        // The transaction's earlier changes are gone: nothing more of it may
        // run on its own, and its commit fails (nothing of it is stored).
        if (kind == Kind::Commit)
            conn->inTransaction = conn->transactionLost = false;
        refuseInLostTransaction(conn);
        return false;
    }
    if (!linkUp)
        return false;

    QElapsedTimer took;
    took.start();
    unsigned err = sendOnce(conn, bytes);
    if (setupRefused(conn, err))
        return false;
    if (err != 0 && isLinkError(err)) {
        const bool wasInTransaction = conn->inTransaction;
        closeLink(conn);
        conn->inTransaction = false;
        // A query that waited out the read timeout is not sent again: the
        // user would wait twice as long for the same answer.
        const bool timedOut = took.elapsed() >= qint64(conn->link.readTimeout) * 900;
        const bool resend = !wasInTransaction && !timedOut && (kind == Kind::Read || kind == Kind::Begin);
        if (resend && ensureLink(conn)) {
            err = sendOnce(conn, bytes);
            if (setupRefused(conn, err))
                return false;
            if (err != 0 && isLinkError(err))
                closeLink(conn);
        }
        if (err != 0 && isLinkError(err)) {
            if (kind == Kind::Rollback)
                return true;   // the server rolls back what a broken link leaves
            if (wasInTransaction && kind != Kind::Commit)
                conn->inTransaction = conn->transactionLost = conn->lostWithLink = true;
            conn->statementError = err;
            linkBrokeWithAnswersOut(conn, mayHaveStored({kind}, 0, wasInTransaction));
            return false;
        }
    }
    if (err != 0) {
        serverRefused(conn, err);
        return false;
    }
    if (kind == Kind::Begin)
        conn->inTransaction = true;
    else if (kind == Kind::Commit || kind == Kind::Rollback)
        conn->inTransaction = false;
    return true;
}

QList<DbRes*> queryBatch(DbConn* conn, const QStringList& queries)
{
    QList<DbRes*> results(queries.size(), nullptr);
    startStatement(conn);
    // Queries only, one per text: the batch may then be sent again on a new
    // link, and the server's answers line up with the texts.
    QByteArray bytes;
    if (!joinBatch(conn, queries, true, &bytes, nullptr))
        return results;
    // A transaction the server has ended is refused without opening a link for it.
    const bool linkUp = conn->transactionLost || ensureLink(conn);
    if (conn->transactionLost) {
        refuseInLostTransaction(conn);
        return results;
    }
    if (!linkUp)
        return results;

    QElapsedTimer took;
    took.start();
    unsigned err = sendBatch(conn, bytes, &results);
    if (setupRefused(conn, err))
        return results;
    if (err != 0 && isLinkError(err)) {
        // As a single query: sent once more on a new link, with every result
        // made again, unless it ran inside a transaction or waited out the
        // read timeout.
        freeResults(&results);
        const bool wasInTransaction = conn->inTransaction;
        closeLink(conn);
        conn->inTransaction = false;
        const bool timedOut = took.elapsed() >= qint64(conn->link.readTimeout) * 900;
        if (!wasInTransaction && !timedOut && ensureLink(conn)) {
            err = sendBatch(conn, bytes, &results);
            if (setupRefused(conn, err))
                return results;
            if (err != 0 && isLinkError(err)) {
                closeLink(conn);
                freeResults(&results);
            }
        }
        if (err != 0 && isLinkError(err)) {
            if (wasInTransaction)
                conn->inTransaction = conn->transactionLost = conn->lostWithLink = true;
            conn->statementError = err;
            conn->trouble = DbTrouble::Unreachable;
            report(conn->trouble);
            return results;
        }
    }
    if (err != 0)
        serverRefused(conn, err);
    return results;
}

int executeBatch(DbConn* conn, const QStringList& statements, QList<DbRes*>* results, QList<qint64>* affected)
{
    startStatement(conn);
    QByteArray bytes;
    QList<Kind> kinds;
    if (!joinBatch(conn, statements, false, &bytes, &kinds))
        return 0;
    // A transaction the server has ended is refused without opening a link
    // for it. A batch is never sent again: a link that may have died while
    // quiet is checked first, as before a change.
    const bool linkUp = conn->transactionLost || ensureLink(conn, true);
    if (conn->transactionLost) {
        refuseInLostTransaction(conn);
        return 0;
    }
    if (!linkUp)
        return 0;

    const bool wasInTransaction = conn->inTransaction;
    qsizetype ran = 0;
    const unsigned err = sendBatch(conn, bytes, results, affected, &ran);
    if (setupRefused(conn, err))
        return 0;
    // The transaction statements that ran move the state as they would alone.
    for (qsizetype i = 0; i < ran; ++i) {
        if (kinds[i] == Kind::Begin)
            conn->inTransaction = true;
        else if (kinds[i] == Kind::Commit || kinds[i] == Kind::Rollback)
            conn->inTransaction = false;
    }
    if (err != 0 && isLinkError(err)) {
        // Never sent again: the server may have run more than it answered.
        // A transaction open when the link broke, or maybe begun after, is
        // gone with the link, and only its rollback may follow.
        closeLink(conn);
        for (qsizetype i = ran; i < results->size(); ++i)
            DbFreeResult((*results)[i]);
        const bool beginsLater = std::any_of(kinds.begin() + ran, kinds.end(), [](Kind k) { return k == Kind::Begin; });
        conn->inTransaction = conn->transactionLost = openAfter(kinds, ran, wasInTransaction) || beginsLater;
        conn->lostWithLink = true;
        conn->statementError = err;
        linkBrokeWithAnswersOut(conn, mayHaveStored(kinds, ran, wasInTransaction));
        return int(ran);
    }
    if (err != 0)
        serverRefused(conn, err);
    return int(ran);
}

}

bool DbExecute(DbConn* conn, const QString& sql)
{
    if (!conn)
        return false;
    QMutexLocker lock(&conn->lock);
    const bool ok = execute(conn, sql);
    if (!ok)
        noteFailure(conn);
    return ok;
}

DbRes* DbFetchResult(DbConn* conn)
{
    if (!conn)
        return nullptr;
    QMutexLocker lock(&conn->lock);
    if (!conn->pending)
        return nullptr;
    DbRes* r = makeResult(conn->pending);
    conn->pending = nullptr;
    return r;
}

QList<DbRes*> DbQueryBatch(DbConn* conn, const QStringList& queries)
{
    if (!conn || queries.isEmpty())
        return QList<DbRes*>(queries.size(), nullptr);
    QMutexLocker lock(&conn->lock);
    QList<DbRes*> results = queryBatch(conn, queries);
    if (results.contains(nullptr))
        noteFailure(conn);
    return results;
}

int DbExecuteBatch(DbConn* conn, const QStringList& statements, QList<DbRes*>* results,
                   QList<qint64>* affected)
{
    results->fill(nullptr, statements.size());
    affected->fill(-1, statements.size());
    if (!conn || statements.isEmpty())
        return 0;
    QMutexLocker lock(&conn->lock);
    const int ran = executeBatch(conn, statements, results, affected);
    if (ran < statements.size())
        noteFailure(conn);
    return ran;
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
    QMutexLocker lock(&conn->lock);
    if (conn->trouble != DbTrouble::None)
        return conn->troubleText.isEmpty() ? DbTroubleMessage(conn->trouble) : conn->troubleText;
    if (!conn->troubleText.isEmpty())
        return conn->troubleText;   // refused by this layer, never sent
    if (!conn->my)
        return DbTroubleMessage(DbTrouble::Unreachable);
    return QString::fromUtf8(mysql_error(conn->my));
}

qint64 DbAffectedRows(DbConn* conn)
{
    if (!conn)
        return 0;
    QMutexLocker lock(&conn->lock);
    if (!conn->my)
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

int DbColumnIndex(const DbRes* res, const QString& name)
{
    return res ? columnIndex(res, name) : -1;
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

namespace {

// A whole number from a column's text: a fraction is cut off; the variable
// keeps its value when the text is no number.
void readWholeNumber(const char* d, unsigned long n, qint64& value)
{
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

}

void DbReadField(DbRes* res, const QString& name, qint64& value)
{
    const char* d;
    unsigned long n;
    if (rawField(res, name, &d, &n))
        readWholeNumber(d, n, value);
}

int DbIntAt(DbRes* res, int index)
{
    qint64 v = 0;
    if (res && res->row && index >= 0 && index < res->names.size() && res->row[index])
        readWholeNumber(res->row[index], res->lengths ? res->lengths[index] : unsigned(strlen(res->row[index])), v);
    return int(v);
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
    while (n > 0 && isspace(static_cast<unsigned char>(*d))) {
        ++d;
        --n;
    }
    while (n > 0 && isspace(static_cast<unsigned char>(d[n - 1])))
        --n;
    if (n == 0 || (n >= 10 && memcmp(d, "0000-00-00", 10) == 0)) {
        value = QDateTime();
        return;
    }
    // The server sends "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (maybe with a
    // fraction): a date and time that is no such text reads as its date at
    // midnight, a text without a valid date leaves the variable as it was.
    QDate date;
    QTime time;
    if (!serverDate(d, n, &date))
        return;
    if (!serverTime(d, n, &time))
        time = QTime(0, 0);
    QDateTime v(date, time);
    if (!v.isValid())
        v = QDateTime(date, QTime(0, 0));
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
    const QDate d = value.date();
    if (d.year() < 1 || d.year() > 9999)
        return code == 10 ? d.toString(QStringLiteral("yyyy-MM-dd"))
                          : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Put together by hand: the list fills show thousands of these.
    QString out;
    out.reserve(19);
    appendPadded(out, d.year(), 4);
    out += QLatin1Char('-');
    appendPadded(out, d.month(), 2);
    out += QLatin1Char('-');
    appendPadded(out, d.day(), 2);
    if (code == 10)
        return out;
    const QTime t = value.time();
    out += QLatin1Char(' ');
    appendPadded(out, t.hour(), 2);
    out += QLatin1Char(':');
    appendPadded(out, t.minute(), 2);
    out += QLatin1Char(':');
    appendPadded(out, t.second(), 2);
    return out;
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
    bool fits = true;
    const QByteArray in = toGbk(text, &fits);
    // A text GBK cannot hold keeps its characters, so the statement that
    // carries it is refused instead of storing "?" in their place.
    if (!fits)
        return escapeChars(text);
    QMutexLocker lock(&conn->lock);
    // Before its setup has run, a new link is still in the server's own SQL
    // mode (maybe NO_BACKSLASH_ESCAPES), which the library would escape for;
    // the statement will run in the program's mode, behind the setup.
    if (!conn->my || conn->setupPending)
        return escapeChars(text);
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(conn->my, out.data(), in.constData(),
                                                     (unsigned long)in.size());
    if (n == (unsigned long)-1)
        return escapeChars(text);
    return fromGbk(out.constData(), n);
}

bool DbFitsGbk(const QString& text)
{
    bool fits = true;
    toGbk(text, &fits);
    return fits;
}

QString DbFieldNotFittingGbk(const QList<QPair<QString, QString>>& namedTexts)
{
    for (const auto& field : namedTexts)
        if (!DbFitsGbk(field.second))
            return field.first;
    return QString();
}

QString DbNotGbkMessage(const QString& fieldName)
{
    return QStringLiteral("“%1”中有数据库不能保存的字符（如表情符号、€），请修改后再保存。").arg(fieldName);
}

QString DbNumberText(const QString& typed, bool* ok, bool integerOnly)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return QStringLiteral("0");
    }
    // The whole text must be the number: a NUL or another control character
    // would otherwise end the reading early ("7", NUL, "1" read as 7).
    for (QChar ch : t)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
            if (ok)
                *ok = false;
            return QString();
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
void DbRollback(DbConn* conn)
{
    if (!conn)
        return;
    QMutexLocker lock(&conn->lock);
    // Nothing open, or a transaction the server has ended already (a commit
    // whose link broke, a lost link, a deadlock): nothing to send, and no
    // link to open again for it.
    if (!conn->inTransaction || conn->transactionLost) {
        conn->inTransaction = conn->transactionLost = false;
        return;
    }
    DbExecute(conn, QStringLiteral("rollback"));
}

std::uint64_t DbStatementCount() { return g_statements.load(); }

std::uint64_t DbRoundTripCount() { return g_roundTrips.load(); }

qint64 DbOpenResultCount() { return g_openResults.load(); }

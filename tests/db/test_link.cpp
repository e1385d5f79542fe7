// The link to the database server: a server restarted in the middle of a
// session, connections cut while a statement runs, a server that never
// answers, a busy server, TLS, and texts the GBK database cannot hold.
// The restart and TLS cases run on a private server of their own (the first
// free port from ORVANTA_TEST_SPARE_PORT, else from the test server's port + 10).

#include "common/db/db_internal.h"
#include "common/db/db_sql_text.h"
#include "common/db/db.h"
#include "common/db/db_batch.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/ui/connection_notices.h"
#include "registration/team_record.h"
#include "scoring/score_entry_page.h"
#include "session/login_window.h"
#include "scoring/score_upload.h"
#include "tests/support/link_cutter.h"
#include "tests/support/private_server.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool runOpenssl(const QStringList& args, const QString& dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        qWarning("openssl %s: %s", qPrintable(args.join(' ')), p.readAll().constData());
    return ok;
}

// A certificate authority and a server certificate for 127.0.0.1 signed by it.
bool makeCertificates(const QString& dir, const QString& ca)
{
    return runOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=Orvanta test " + ca, "-keyout", ca + "-key.pem", "-out", ca + ".pem"},
                      dir);
}

bool makeServerCertificate(const QString& dir)
{
    QFile ext(dir + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    ext.close();
    return runOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                       "server-key.pem", "-out", "server.csr"},
                      dir)
           && runOpenssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem",
                          "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.pem"},
                         dir);
}

// A socket that takes connections (the kernel completes them) and never says a word.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t n = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 8) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
};

// A server that greets as MySQL 5.5 and accepts any login: what the client
// does with a server older than it supports.
class OldServer : public QThread {
public:
    OldServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 4) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
    }
    ~OldServer() override
    {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        wait();
    }
    void run() override
    {
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0;)
            greet(c);
    }
    void greet(int c)
    {
        QByteArray hello;
        hello += char(10);                              // protocol 10
        hello += QByteArray("5.5.62") + char(0);
        hello += QByteArray("\x01\0\0\0", 4);         // connection id
        hello += QByteArray("abcdefgh") + char(0);      // scramble, first part
        hello += QByteArray("\x0d\xa2", 2);             // capabilities: protocol 4.1, secure connection
        hello += char(28);                              // gbk_chinese_ci
        hello += QByteArray("\x02\0", 2);               // status
        hello += QByteArray("\x08\0", 2);               // capabilities: plugin auth
        hello += char(21);
        hello += QByteArray(10, '\0');
        hello += QByteArray("ijklmnopqrst") + char(0);  // scramble, second part
        hello += QByteArray("mysql_native_password") + char(0);
        QByteArray packet;
        packet += char(hello.size() & 0xff);
        packet += char((hello.size() >> 8) & 0xff);
        packet += char(0);
        packet += char(0);   // sequence 0
        packet += hello;
        ::send(c, packet.constData(), size_t(packet.size()), MSG_NOSIGNAL);
        char buffer[1024];
        if (::recv(c, buffer, sizeof buffer, 0) > 0) {
            static const char ok[] = {7, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};
            ::send(c, ok, sizeof ok, MSG_NOSIGNAL);
        }
        while (::recv(c, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(c);
    }
    int fd = -1;
    int port = 0;
};

int connectionId(DbConn* c)
{
    DbRes* r = DbQuerySql(c, QStringLiteral("select connection_id() as id"));
    const int id = DbInt(r, QStringLiteral("id"));
    DbFreeResult(r);
    return id;
}

// True once the server lists connection `id` no more (asked on `watcher`):
// it has closed that connection's link.
bool linkGone(DbConn* watcher, int id)
{
    const DbRows r = DbSelect(watcher, DbStatement("select count(*) as n from information_schema.processlist where id=?")
                                           .integer(id));
    return r.ok() && r.toInt("n") == 0;
}

// The entries of the upload's athletes in its event: the upload stores
// scores for entered athletes only.
DbStatement entriesOf(const ScoreUploadInput& in)
{
    DbStatement st = "insert ignore into wlh_xsbm (yhm,sfzh,lbdm,mxxm) values " + DbValueGroups(4, int(in.rows.size()));
    for (const ScoreUploadRow& row : in.rows)
        st.text(row.account).text(row.sfzh).text(in.categoryCode).text(in.eventCode);
    return st;
}

// A ping that fails on its own just before its bound runs out, while another
// socket is opened in between (as a worker opens its link on another
// thread). Armed for one ping: the server ends the pinged link, the ping
// fails on it at once and the client library closes the link's descriptor;
// a socket of the test then takes the freed number, and the ping returns
// only once its guard has cut it at its bound.
namespace FailingPing {
DbConn* killer = nullptr;      // ends the pinged link from the server's side
int victim = 0;                // the pinged link's connection id
int boundMs = 0;               // the ping's bound
std::atomic<bool> armed{false};
int linkFd = -1;               // the pinged link's descriptor
int taken = -1;                // the test's socket under the freed number
int peer = -1;                 // the other end of that socket
bool cut = false;              // the guard cut the ping at its bound

int ping(MYSQL* my)
{
    if (!armed.exchange(false))
        return mysql_ping(my);
    QElapsedTimer out;
    out.start();
    const int cutsBefore = DbInternal::g_pingCuts.load();
    linkFd = int(mysql_get_socket(my));
    TestDb::ExecuteText(killer, QStringLiteral("kill connection %1").arg(victim));
    pollfd p{linkFd, POLLIN, 0};
    ::poll(&p, 1, 5000);
    const int answer = mysql_ping(my);
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
        if (ends[1] == linkFd)
            std::swap(ends[0], ends[1]);
        taken = ends[0];
        peer = ends[1];
        // Else the lowest free number from the link's own: the link's number
        // itself once the library has let it go.
        if (taken != linkFd) {
            taken = ::fcntl(ends[0], F_DUPFD_CLOEXEC, linkFd);
            ::close(ends[0]);
        }
    }
    // The ping stays out until its guard has cut it at the bound (a few
    // seconds more at the most).
    while (DbInternal::g_pingCuts.load() == cutsBefore && out.elapsed() < boundMs + 5000)
        QThread::msleep(5);
    cut = DbInternal::g_pingCuts.load() > cutsBefore;
    return answer;
}

// True when the test's socket still carries bytes both ways.
bool socketWorks()
{
    char c = 0;
    return ::send(peer, "a", 1, MSG_NOSIGNAL) == 1 && ::recv(taken, &c, 1, MSG_DONTWAIT) == 1 && c == 'a'
           && ::send(taken, "b", 1, MSG_NOSIGNAL) == 1 && ::recv(peer, &c, 1, MSG_DONTWAIT) == 1 && c == 'b';
}
}

QString one(DbConn* c, const QString& sql)
{
    DbRes* r = DbQuerySql(c, sql);
    const QString v = r && DbRowCount(r) > 0 ? DbTextAt(r, 0) : QStringLiteral("<none>");
    DbFreeResult(r);
    return v;
}

}

class TestLink : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString certDir;
    QString mainPort, sparePort;
    QStringList tlsOptions;
    DbConn* admin = nullptr;   // a second connection to the private server
    std::unique_ptr<PrivateServer> server;

    void usePrivateServer(const QString& sslCa = QString())
    {
        Settings::SetOverride("db/port", sparePort);
        Settings::SetOverride("db/database", "linktest");
        Settings::SetOverride("db/ssl_ca", sslCa);
    }
    void useMainServer()
    {
        Settings::SetOverride("db/port", mainPort);
        Settings::SetOverride("db/database", "orvanta_t_link");
        Settings::SetOverride("db/ssl_ca", QString());
    }
    bool stopServer() { return !server || server->Stop(); }
    // A statement of the private server's administrator (root on its socket).
    bool rootSql(const QString& sql) { return server->RootSql(sql); }
    bool startServer() { return server->Start(tlsOptions); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QVERIFY(TestDb::Create(QStringLiteral("link")));
        mainPort = Settings::Value("db/port");
        const int spare = qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT");
        server = std::make_unique<PrivateServer>(spare > 0 ? spare : mainPort.toInt() + 10);
        QVERIFY(server->IsValid());
        sparePort = QString::number(server->Port());
        certDir = tmp.path() + "/certs";
        QVERIFY(QDir().mkpath(certDir));
        QVERIFY(makeCertificates(certDir, "ca") && makeCertificates(certDir, "other-ca"));
        QVERIFY(makeServerCertificate(certDir));
        tlsOptions = QStringList{"--ssl-ca=" + certDir + "/ca.pem", "--ssl-cert=" + certDir + "/server.pem",
                                 "--ssl-key=" + certDir + "/server-key.pem"};
        QVERIFY(startServer());
        QVERIFY(server->Setup("linktest"));
        QVERIFY(server->Load("linktest", {"db/schema.sql"}));
        usePrivateServer();
        admin = DbConnectFromSettings();
        QVERIFY(admin);
        // The program's account may not make tables: the server's administrator does.
        QVERIFY(rootSql("create table linktest.t (id int auto_increment primary key, v varchar(20)) "
                        "engine=InnoDB default charset=gbk"));
    }

    void cleanupTestCase()
    {
        DbDisconnect(admin);
        stopServer();
        useMainServer();
        TestDb::Close();
    }

    void init() { usePrivateServer(); }

    // The server restarts while the program runs: the next fill and the next
    // save work on a new link with the same setup; nothing is sent twice.
    void serverRestartInTheMiddleOfASession()
    {
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from t"));
        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('张三')"));
        const int firstLink = connectionId(c);

        QVERIFY(stopServer());
        QVERIFY(startServer());

        const auto before = DbStatementCount();
        QCOMPARE(one(c, "select group_concat(v) from t"), QStringLiteral("张三"));
        QCOMPARE(DbStatementCount() - before, 1u);
        QVERIFY(connectionId(c) != firstLink);
        // The same session setup: GBK, and the SQL mode without ONLY_FULL_GROUP_BY.
        QCOMPARE(one(c, "select @@character_set_client"), QStringLiteral("gbk"));
        QVERIFY(!one(c, "select @@sql_mode").contains("ONLY_FULL_GROUP_BY"));
        QVERIFY(one(c, "select @@sql_mode").contains("STRICT_TRANS_TABLES"));

        // A save after another restart is sent once and stored once.
        QVERIFY(stopServer());
        QVERIFY(startServer());
        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('李四')"));
        QCOMPARE(one(c, "select count(*) from t where v='李四'"), QStringLiteral("1"));
        DbDisconnect(c);
        DbDisconnect(admin);
        admin = DbConnectFromSettings();
        QVERIFY(admin);
    }

    // The server closes a link left idle longer than its wait_timeout: the
    // next statement goes on a new link, sent once.
    void idleTimeoutOfTheServer()
    {
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "set session wait_timeout=1"));
        const int first = connectionId(c);
        QTRY_VERIFY_WITH_TIMEOUT(linkGone(admin, first), 15000);
        const auto before = DbStatementCount();
        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('idle')"));
        QCOMPARE(DbStatementCount() - before, 1u);
        QVERIFY(connectionId(c) != first);
        QCOMPARE(one(c, "select count(*) from t where v='idle'"), QStringLiteral("1"));
        DbDisconnect(c);
    }

    // The ping before a statement on a quiet link fails on its own just before
    // its bound runs out, and the freed descriptor number is another socket's
    // by then: that socket is left alone, and the statement goes on a new link.
    void pingFailingJustBeforeItsBound()
    {
        Settings::SetOverride("db/idle_check", "0");
        Settings::SetOverride("db/ping_timeout", "1");
        DbConn* c = DbConnectFromSettings();
        Settings::SetOverride("db/idle_check", QString());
        Settings::SetOverride("db/ping_timeout", QString());
        QVERIFY(c);
        const int first = connectionId(c);
        FailingPing::killer = admin;
        FailingPing::victim = first;
        FailingPing::boundMs = 1000;
        FailingPing::linkFd = FailingPing::taken = FailingPing::peer = -1;
        FailingPing::cut = false;
        FailingPing::armed = true;
        DbInternal::g_pingCall = &FailingPing::ping;
        const auto restore = qScopeGuard([] {
            DbInternal::g_pingCall = &mysql_ping;
            FailingPing::armed = false;
            for (int fd : {FailingPing::taken, FailingPing::peer})
                if (fd >= 0)
                    ::close(fd);
        });

        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('ping')"));
        QVERIFY(!FailingPing::armed);
        QVERIFY(FailingPing::cut);
        // The race took place: the library had let the link's number go.
        QVERIFY(FailingPing::linkFd >= 0);
        QCOMPARE(FailingPing::taken, FailingPing::linkFd);
        QVERIFY(FailingPing::socketWorks());
        QVERIFY(connectionId(c) != first);
        QCOMPARE(one(c, "select count(*) from t where v='ping'"), QStringLiteral("1"));
        DbDisconnect(c);
    }

    // A page of the running program across a restart: its next fill shows
    // what the server holds now.
    void pageFillAfterARestart()
    {
        QVERIFY(DbExecuteSql(admin, "delete from wlh_mxlb"));
        QVERIFY(DbExecuteSql(admin, "insert into wlh_mxlb (lbdm,lbmc,sfqy,scrq) values ('K1','航空模型','Y','2026-01-01')"));
        DbConn* session = Session::DbConnection;
        Session::DbConnection = DbConnectFromSettings();
        QVERIFY(Session::DbConnection);
        {
            ScoreEntryPage page;
            auto* categories = page.findChild<QTreeWidget*>(QStringLiteral("模型类别_成绩录入_超级列表框2"));
            QVERIFY(categories);
            page.Enter();
            QCOMPARE(categories->topLevelItemCount(), 1);
            QVERIFY(stopServer());
            QVERIFY(startServer());
            QVERIFY(DbExecuteSql(admin, "insert into wlh_mxlb (lbdm,lbmc,sfqy,scrq) values ('K2','车辆模型','Y','2026-01-02')"));
            page.Enter();
            QCOMPARE(categories->topLevelItemCount(), 2);
            QCOMPARE(categories->topLevelItem(1)->text(1), QStringLiteral("车辆模型"));
        }
        DbDisconnect(Session::DbConnection);
        Session::DbConnection = session;
    }

    // The link is cut while a statement runs. A change is not sent again and
    // says its fate is unknown; a query is sent once more and answers.
    void linkCutWhileAStatementRuns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isQuery");
        QTest::newRow("change") << "insert into t (v) select 'cut' from dual where sleep(2)=0" << false;
        QTest::newRow("query") << "select count(*), sleep(1) from t" << true;
    }
    void linkCutWhileAStatementRuns()
    {
        QFETCH(QString, sql);
        QFETCH(bool, isQuery);
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from t where v='cut'"));
        LinkCutter cutter(admin, LinkCutter::Connection(connectionId(c)));
        const auto before = DbStatementCount();
        cutter.start();
        const bool ok = DbExecuteSql(c, sql);
        cutter.wait();
        QVERIFY(cutter.ok());
        const auto sent = DbStatementCount() - before - cutter.statements;
        if (isQuery) {
            QVERIFY(ok);
            QCOMPARE(sent, 2u);
            QCOMPARE(DbLastTrouble(c), DbTrouble::None);
        } else {
            QVERIFY(!ok);
            QCOMPARE(sent, 1u);
            QCOMPARE(DbLastTrouble(c), DbTrouble::Lost);
            QVERIFY(DbLastError(c).contains(QStringLiteral("不能确认已保存")));
        }
        // The next action goes on, and the change was not made twice.
        QVERIFY(one(c, "select count(*) from t where v='cut'").toInt() <= 1);
        QCOMPARE(DbLastTrouble(c), DbTrouble::None);
        DbDisconnect(c);
    }

    // A batch of queries whose link is cut while it runs is sent once more,
    // whole, on a new link, and every query answers; inside a transaction
    // that lost its link it is not sent at all.
    void batchOverACutLink()
    {
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from t"));
        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('甲'),('乙')"));
        LinkCutter cutter(admin, LinkCutter::Connection(connectionId(c)));
        const auto statements = DbStatementCount();
        const auto trips = DbRoundTripCount();
        cutter.start();
        std::vector<DbRows> r = DbSelectBatch(c, {DbStatement("select count(*) as n from t"),
                                                  DbStatement("select sleep(1) as s"),
                                                  DbStatement("select group_concat(v order by id) as g from t")});
        cutter.wait();
        QVERIFY(cutter.ok());
        QCOMPARE(DbStatementCount() - statements - cutter.statements, 6u);
        QCOMPARE(DbRoundTripCount() - trips - cutter.statements, 2u);
        QVERIFY(r[0].ok() && r[1].ok() && r[2].ok());
        QCOMPARE(r[0].toInt("n"), 2);
        QCOMPARE(r[2].text("g"), QStringLiteral("甲,乙"));
        QCOMPARE(DbLastTrouble(c), DbTrouble::None);

        QVERIFY(DbBegin(c));
        const int inTransaction = connectionId(c);
        QVERIFY(DbExecuteSql(admin, "kill connection " + QString::number(inTransaction)));
        QTRY_VERIFY_WITH_TIMEOUT(linkGone(admin, inTransaction), 10000);
        const auto before = DbRoundTripCount();
        r = DbSelectBatch(c, {DbStatement("select count(*) as n from t")});
        QVERIFY(!r[0].ok());
        QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
        QCOMPARE(DbRoundTripCount(), before);
        DbRollback(c);
        r = DbSelectBatch(c, {DbStatement("select count(*) as n from t")});
        QCOMPARE(r[0].toInt("n"), 2);
        DbDisconnect(c);
    }

    // A batch of changes whose link is cut while it runs is never sent
    // again. Its fate is unknown (Lost) when a change outside a transaction
    // or a commit was among the statements left without an answer; a
    // transaction whose commit was not among them is a plain failure
    // (Unreachable): the server rolls it back. A change that ran before the
    // cut outside a transaction is stored once; a transaction the batch
    // began is gone with the link, and nothing of it runs until its rollback.
    void changeBatchOverACutLink_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<bool>("withCommit");
        QTest::addColumn<QString>("stored");
        QTest::newRow("autocommitted change before the cut") << false << false << "1";
        QTest::newRow("transaction begun in the batch, its commit after the cut") << true << true << "0";
        QTest::newRow("transaction begun in the batch, no commit") << true << false << "0";
    }
    void changeBatchOverACutLink()
    {
        QFETCH(bool, inTransaction);
        QFETCH(bool, withCommit);
        QFETCH(QString, stored);
        const bool fateUnknown = !inTransaction || withCommit;
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from t where v='batch'"));
        QList<DbStatement> batch{DbStatement("insert into t (v) values (?)").text("batch"),
                                 DbStatement("select sleep(2) as s"), DbStatement("insert into t (v) values ('after')")};
        if (inTransaction)
            batch.prepend(DbStatement("start transaction"));
        if (withCommit)
            batch << DbStatement("commit");
        LinkCutter cutter(admin, LinkCutter::Connection(connectionId(c)));
        const auto statements = DbStatementCount();
        const DbWriteFate fate;
        cutter.start();
        const DbBatch b = DbRunBatch(c, batch);
        cutter.wait();
        QVERIFY(cutter.ok());
        QCOMPARE(DbStatementCount() - statements - cutter.statements, quint64(batch.size()));
        QVERIFY(b.lost());
        QVERIFY(!b.allRan());
        QCOMPARE(fate.unknown(), fateUnknown);
        QCOMPARE(DbLastTrouble(c), fateUnknown ? DbTrouble::Lost : DbTrouble::Unreachable);
        if (inTransaction) {
            QVERIFY(!DbExecuteSql(c, "insert into t (v) values ('alone')"));
            QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
            DbRollback(c);
        }
        QCOMPARE(one(c, "select count(*) from t where v='batch'"), stored);
        QCOMPARE(one(c, "select count(*) from t where v in ('after','alone')"), QStringLiteral("0"));
        QCOMPARE(DbLastTrouble(c), DbTrouble::None);
        DbDisconnect(c);
    }

    // A transaction whose link is cut loses its changes on the server: the
    // statements after the cut must not run on their own, and its commit
    // fails, a plain failure (nothing of it is stored).
    void transactionCutOffIsNotHalfDone()
    {
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from t"));
        QVERIFY(DbBegin(c));
        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('first')"));
        const int cut = connectionId(c);
        QVERIFY(DbExecuteSql(admin, "kill connection " + QString::number(cut)));
        QTRY_VERIFY_WITH_TIMEOUT(linkGone(admin, cut), 10000);
        const DbWriteFate fate;
        QVERIFY(!DbExecuteSql(c, "insert into t (v) values ('second')"));
        QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
        QVERIFY(!DbCommit(c));
        QVERIFY(!fate.unknown());
        QCOMPARE(one(c, "select count(*) from t"), QStringLiteral("0"));
        // After the failed transaction, the connection works as before.
        QVERIFY(DbBegin(c));
        QVERIFY(DbExecuteSql(c, "insert into t (v) values ('again')"));
        QVERIFY(DbCommit(c));
        QCOMPARE(one(admin, "select group_concat(v) from t"), QStringLiteral("again"));
        DbDisconnect(c);
    }

    // An upload while the server is down stores nothing and says so; once it
    // is back the same upload stores every row once.
    void uploadWhileTheServerIsDown()
    {
        QVERIFY(DbExecuteSql(admin, "delete from wlh_cjb"));
        ScoreUploadInput in;
        in.scoreCount = 2;
        in.categoryCode = "C1";
        in.eventCode = "E1";
        in.userName = "u1";
        in.serverNow = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
        for (int i = 1; i <= 30; ++i)
            in.rows << ScoreUploadRow{i, "u1", "选手" + QString::number(i), "男", QString::number(1000 + i), "小学",
                                      {QString::number(i), "2.5"}};
        QVERIFY(DbExecuteSql(admin, "delete from wlh_xsbm"));
        QVERIFY(DbRun(admin, entriesOf(in)));
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QVERIFY(stopServer());
        ScoreUploadResult r = UploadScoresWorker(c, in);
        QVERIFY(r.interrupted);
        QCOMPARE(r.stored, 0);
        QCOMPARE(ScoreUploadMessages(r), QStringList{"与网站服务器的连接中断，成绩未上传，请重新上传。"});
        QVERIFY(startServer());
        // Within the pause after the failed attempt to connect again an
        // upload fails at once and sends nothing; the first one after it
        // goes on a new link.
        QVERIFY(QTest::qWaitFor([&] { return !(r = UploadScoresWorker(c, in)).interrupted; }, 10000));
        QCOMPARE(r.stored, 30);
        QCOMPARE(one(c, "select count(*) from wlh_cjb"), QStringLiteral("30"));
        QCOMPARE(one(c, "select count(distinct sfzh) from wlh_cjb"), QStringLiteral("30"));
        DbDisconnect(c);
        DbDisconnect(admin);
        admin = DbConnectFromSettings();
        QVERIFY(admin);
    }

    // With the server down every statement fails at once with "unreachable";
    // the first statement after it is back works.
    void serverDownThenBack()
    {
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        QList<DbTrouble> reported;
        DbSetTroubleHandler([&reported](DbTrouble t) { reported << t; });
        // A failed check returns early: the handler must not outlive `reported`.
        const auto unhook = qScopeGuard([] { DbSetTroubleHandler(nullptr); });
        QVERIFY(stopServer());
        QVERIFY(!DbQuerySql(c, "select 1"));
        QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
        QVERIFY(DbConnectFromSettings() == nullptr);
        QCOMPARE(DbConnectTrouble(), DbTrouble::Unreachable);
        QVERIFY(startServer());
        // Within the pause after the failed attempt to connect again a
        // statement fails at once and is not sent; the first one sent after
        // it answers.
        const auto sent = DbStatementCount();
        QString answer;
        QVERIFY(QTest::qWaitFor([&] { return (answer = one(c, "select 1+1")) != QLatin1String("<none>"); }, 10000));
        QCOMPARE(answer, QStringLiteral("2"));
        QCOMPARE(DbStatementCount() - sent, 1u);
        QVERIFY(reported.contains(DbTrouble::Unreachable));
        DbDisconnect(c);
        DbDisconnect(admin);
        admin = DbConnectFromSettings();
        QVERIFY(admin);
    }

    // A server that takes the connection and never answers: the connect
    // timeout of the settings ends the wait.
    void serverThatNeverAnswers()
    {
        SilentServer silent;
        QVERIFY(silent.port > 0);
        Settings::SetOverride("db/connect_timeout", "1");
        Settings::SetOverride("db/read_timeout", "1");
        Settings::SetOverride("db/port", QString::number(silent.port));
        QElapsedTimer t;
        t.start();
        DbConn* c = DbConnectFromSettings();
        const qint64 took = t.elapsed();
        Settings::SetOverride("db/connect_timeout", QString());
        Settings::SetOverride("db/read_timeout", QString());
        QVERIFY(!c);
        QCOMPARE(DbConnectTrouble(), DbTrouble::Unreachable);
        QVERIFY2(took < 8000, qPrintable(QString::number(took)));
    }

    // A query the server does not answer within the read timeout is sent
    // once more on a new link (a link that died silently looks the same),
    // fails after that second wait, and the next statement works on a new link.
    void readTimeout()
    {
        Settings::SetOverride("db/read_timeout", "1");
        DbConn* c = DbConnectFromSettings();
        Settings::SetOverride("db/read_timeout", QString());
        QVERIFY(c);
        QElapsedTimer t;
        t.start();
        const auto before = DbStatementCount();
        QVERIFY(!DbQuerySql(c, "select sleep(6)"));
        const qint64 took = t.elapsed();
        QVERIFY2(took >= 1800 && took < 5000, qPrintable(QString::number(took)));
        QCOMPARE(DbStatementCount() - before, 2u);
        QCOMPARE(DbLastTrouble(c), DbTrouble::Unreachable);
        QCOMPARE(one(c, "select 3"), QStringLiteral("3"));
        DbDisconnect(c);
    }

    // Too many connections: a busy server, not a wrong password.
    void busyServer()
    {
        QVERIFY(rootSql("ALTER USER 'kvn404'@'127.0.0.1', 'kvn404'@'localhost' WITH MAX_USER_CONNECTIONS 1"));
        DbDisconnect(admin);
        DbConn* first = DbConnectFromSettings();
        DbConn* second = DbConnectFromSettings();
        const DbTrouble why = DbConnectTrouble();
        QVERIFY(rootSql("ALTER USER 'kvn404'@'127.0.0.1', 'kvn404'@'localhost' WITH MAX_USER_CONNECTIONS 0"));
        QVERIFY(first);
        QVERIFY(!second);
        QCOMPARE(why, DbTrouble::Busy);
        QVERIFY(DbTroubleMessage(why).contains(QStringLiteral("忙")));

        // The login window of a second program meanwhile: busy, not a wrong password.
        QVERIFY(rootSql("ALTER USER 'kvn404'@'127.0.0.1', 'kvn404'@'localhost' WITH MAX_USER_CONNECTIONS 1"));
        {
            ScopedResponder answers;
            DbConn* session = Session::DbConnection;
            Session::DbConnection = nullptr;
            {
                LoginWindow login;
                QVERIFY(!Session::DbConnection);
                login.findChild<QLineEdit*>(QStringLiteral("登录_编辑框1"))->setText("yz01");
                login.findChild<QLineEdit*>(QStringLiteral("密码_编辑框2"))->setText("demo2026");
                login.LoginCheck();
                QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Busy)});
                QVERIFY(login.result() != QDialog::Accepted);
            }
            DbDisconnect(Session::DbConnection);
            Session::DbConnection = session;
        }
        QVERIFY(rootSql("ALTER USER 'kvn404'@'127.0.0.1', 'kvn404'@'localhost' WITH MAX_USER_CONNECTIONS 0"));
        DbDisconnect(first);
        admin = DbConnectFromSettings();
        QVERIFY(admin);
    }

    // The whole server full (max_connections, 10 at the least) while the
    // program's account has no administrator's right to the one connection
    // the server keeps in reserve: the next program is told the server is
    // busy, at the login too.
    void serverFullOfConnections()
    {
        const QString user = Settings::Value("db/user"), password = Settings::Value("db/password");
        QVERIFY(rootSql("CREATE USER IF NOT EXISTS 'orvanta_unit'@'127.0.0.1' IDENTIFIED BY 'unit-pw';"
                        "GRANT SELECT, INSERT, UPDATE, DELETE ON linktest.* "
                        "TO 'orvanta_unit'@'127.0.0.1';"
                        "SET GLOBAL max_connections = 10;"));
        Settings::SetOverride("db/user", "orvanta_unit");
        Settings::SetOverride("db/password", "unit-pw");
        QList<DbConn*> held;
        DbTrouble why = DbTrouble::None;
        for (int i = 0; i < 12 && why == DbTrouble::None; ++i) {
            if (DbConn* c = DbConnectFromSettings())
                held << c;
            else
                why = DbConnectTrouble();
        }
        QString loginMessages;
        bool loggedIn = true;
        if (why == DbTrouble::Busy) {
            ScopedResponder answers;
            DbConn* session = Session::DbConnection;
            Session::DbConnection = nullptr;
            {
                LoginWindow login;
                login.findChild<QLineEdit*>(QStringLiteral("登录_编辑框1"))->setText("yz01");
                login.findChild<QLineEdit*>(QStringLiteral("密码_编辑框2"))->setText("demo2026");
                login.LoginCheck();
                loginMessages = answers->messages().join('|');
                loggedIn = login.result() == QDialog::Accepted;
            }
            DbDisconnect(Session::DbConnection);
            Session::DbConnection = session;
        }
        for (DbConn*& c : held)
            DbDisconnect(c);
        Settings::SetOverride("db/user", user);
        Settings::SetOverride("db/password", password);
        QVERIFY(rootSql("SET GLOBAL max_connections = 151; DROP USER 'orvanta_unit'@'127.0.0.1';"));

        // The program's other links to this server count against the limit too.
        QVERIFY2(!held.isEmpty() && held.size() <= 10, qPrintable(QString::number(held.size())));
        QCOMPARE(why, DbTrouble::Busy);
        QCOMPARE(loginMessages, DbTroubleMessage(DbTrouble::Busy));
        QVERIFY(!loggedIn);
        // Once connections are free again the account gets one.
        DbConn* again = DbConnectFromSettings();
        QVERIFY(again);
        DbDisconnect(again);
    }

    // TLS to the server when the settings name a certificate authority: the
    // server's own authority succeeds, another one fails.
    void tlsWithTheSettingsAuthority()
    {
        usePrivateServer(certDir + "/ca.pem");
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        DbRes* r = DbQuerySql(c, "show session status like 'Ssl_cipher'");
        QVERIFY(r);
        QVERIFY(!DbTextAt(r, 1).isEmpty());
        DbFreeResult(r);
        QCOMPARE(one(c, "select 'linked'"), QStringLiteral("linked"));
        // The encrypted link stays the same link from statement to statement.
        const int id = connectionId(c);
        QCOMPARE(one(c, "select 'again'"), QStringLiteral("again"));
        QCOMPARE(connectionId(c), id);
        DbDisconnect(c);

        usePrivateServer(certDir + "/other-ca.pem");
        c = DbConnectFromSettings();
        QVERIFY(!c);
        QCOMPARE(DbConnectTrouble(), DbTrouble::Tls);
        usePrivateServer();
    }

    // 1,000 scores with one that is not a number, one entry stored already by
    // another user, one entry twice in the rows and one row the server
    // refuses: every good row is stored once, each of the others named.
    void uploadOfAThousandScores()
    {
        useMainServer();
        DbConn* c = TestDb::Connect();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from wlh_cjb"));
        QVERIFY(DbExecuteSql(c, "insert into wlh_cjb (yhm,lbdm,sfzh,mxxm,cj1,cj2,sfyx) "
                             "values ('u7','C1','S0700','E1',9,9,'Y')"));
        ScoreUploadInput in;
        in.scoreCount = 2;
        in.categoryCode = "C1";
        in.eventCode = "E1";
        in.userName = "judge";
        in.serverNow = QDateTime(QDate(2026, 5, 1), QTime(9, 30));
        for (int i = 1; i <= 1000; ++i) {
            const QString unit = "u" + QString::number(i / 100);
            in.rows << ScoreUploadRow{i, unit, "选手" + QString::number(i), i % 2 ? "男" : "女",
                                      QString("S%1").arg(i, 4, 10, QLatin1Char('0')), "初中",
                                      {QString::number(i), QString::number(i % 7) + ".5"}};
        }
        in.rows[99].scores[1] = "12a";                     // row 100: not a number
        // row 700 (S0700 of u7) has a score row already
        QVERIFY(DbExecuteSql(c, "delete from wlh_xsbm"));
        QVERIFY(DbRun(c, entriesOf(in)));
        in.rows[400].name = QString(60, QChar(u'长'));   // row 401: longer than the column
        in.rows << in.rows[599];                           // row 600 once more
        in.rows.last().athleteNumber = 1001;

        const auto before = DbStatementCount();
        const ScoreUploadResult r = UploadScoresWorker(c, in);
        const auto statements = DbStatementCount() - before;
        QCOMPARE(r.stored, 997);
        QCOMPARE(r.notNumbers, QStringList{"第100行（S0100 选手100）"});
        QCOMPARE(r.alreadyStored, QStringList({"第700行（S0700 选手700）", "第1001行（S0600 选手600）"}));
        QCOMPARE(r.failed.size(), 1);
        QVERIFY(r.failed.first().startsWith("第401行（S0401 "));
        // The refused row costs its statement's rows one statement each; the
        // rest go in a few statements.
        QVERIFY2(statements <= 4 + 250 + 4, qPrintable(QString::number(statements)));
        QCOMPARE(one(c, "select count(*) from wlh_cjb"), QStringLiteral("998"));
        QCOMPARE(one(c, "select count(*) from (select yhm,sfzh from wlh_cjb group by yhm,sfzh having count(*)>1) d"),
                 QStringLiteral("0"));
        QCOMPARE(one(c, "select concat(xsxm,'|',xb,'|',zb,'|',cj1,'|',cj2,'|',scyh,'|',scrq,'|',sfyx) from wlh_cjb "
                        "where sfzh='S0599'"),
                 QStringLiteral("选手599|男|2|599|4.5|judge|2026-05-01 09:30:00|Y"));
        QCOMPARE(one(c, "select cj1 from wlh_cjb where sfzh='S0700'"), QStringLiteral("9"));
        QCOMPARE(one(c, "select count(*) from wlh_cjb where sfzh in ('S0100','S0401')"), QStringLiteral("0"));

        // Without a refused row the 1,000 rows cost a handful of round trips.
        QVERIFY(DbExecuteSql(c, "delete from wlh_cjb"));
        ScoreUploadInput clean = in;
        clean.rows = in.rows.mid(0, 1000);
        clean.rows[99].scores[1] = "1";
        clean.rows[400].name = "选手401";
        const auto start = DbStatementCount();
        QCOMPARE(UploadScoresWorker(c, clean).stored, 1000);
        QVERIFY2(DbStatementCount() - start <= 7, qPrintable(QString::number(DbStatementCount() - start)));
        QCOMPARE(one(c, "select count(*) from wlh_cjb"), QStringLiteral("1000"));
        DbDisconnect(c);
        usePrivateServer();
    }

    // The 1,000 scores go in one insert; the link breaks while that insert
    // waits (another session is writing one of its entries): nothing is
    // stored and the user is told to upload again; then every row is stored.
    void uploadCutDuringItsInsert()
    {
        useMainServer();
        DbConn* c = TestDb::Connect();
        QVERIFY(c);
        QVERIFY(DbExecuteSql(c, "delete from wlh_cjb"));
        ScoreUploadInput in;
        in.scoreCount = 1;
        in.categoryCode = "C1";
        in.eventCode = "E1";
        in.userName = "judge";
        in.serverNow = QDateTime(QDate(2026, 5, 1), QTime(9, 30));
        for (int i = 1; i <= 1000; ++i)
            in.rows << ScoreUploadRow{i, "u1", "选手" + QString::number(i), "男",
                                      QString("T%1").arg(i, 4, 10, QLatin1Char('0')), "初中", {QString::number(i)}};
        QVERIFY(DbExecuteSql(c, "delete from wlh_xsbm"));
        QVERIFY(DbRun(c, entriesOf(in)));
        const auto trips = DbRoundTripCount();
        QCOMPARE(UploadScoresWorker(c, in).stored, 1000);
        // Start with the entries' locking read and the query of the entries
        // stored already, the insert, commit.
        QCOMPARE(DbRoundTripCount() - trips, 3u);
        QVERIFY(DbExecuteSql(c, "delete from wlh_cjb"));

        DbConn* other = TestDb::Connect();
        DbConn* watcher = TestDb::AdminConnect();
        QVERIFY(other && watcher);
        QVERIFY(DbBegin(other));
        QVERIFY(DbExecuteSql(other, "insert into wlh_cjb (yhm,lbdm,sfzh,mxxm,cj1,sfyx) values ('u1','C1','T0500','E1',1,'Y')"));
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value("db/database"), "insert into wlh_cjb",
                                                         LinkCutter::IdOf(other)));
        cutter.start();
        ScoreUploadResult r = UploadScoresWorker(c, in);
        cutter.wait();
        DbRollback(other);
        QVERIFY(cutter.ok());
        QVERIFY(r.interrupted);
        QCOMPARE(r.stored, 0);
        QCOMPARE(ScoreUploadMessages(r), QStringList{"与网站服务器的连接中断，成绩未上传，请重新上传。"});
        QCOMPARE(one(other, "select count(*) from wlh_cjb"), QStringLiteral("0"));

        r = UploadScoresWorker(c, in);
        QCOMPARE(r.stored, 1000);
        QCOMPARE(one(c, "select count(*) from wlh_cjb"), QStringLiteral("1000"));
        DbDisconnect(other);
        DbDisconnect(watcher);
        DbDisconnect(c);
        usePrivateServer();
    }

    // A server older than the client supports: the login says so plainly.
    void olderServerAtLogin()
    {
        OldServer old;
        QVERIFY(old.port > 0);
        old.start();
        Settings::SetOverride("db/port", QString::number(old.port));
        ScopedResponder answers;
        DbConn* session = Session::DbConnection;
        Session::DbConnection = nullptr;
        QVERIFY(!DbConnectFromSettings());
        QCOMPARE(DbConnectTrouble(), DbTrouble::OldServer);
        {
            LoginWindow login;
            QVERIFY(!Session::DbConnection);
            login.findChild<QLineEdit*>(QStringLiteral("登录_编辑框1"))->setText("yz01");
            login.findChild<QLineEdit*>(QStringLiteral("密码_编辑框2"))->setText("demo2026");
            login.LoginCheck();
            QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::OldServer)});
        }
        Session::DbConnection = session;
        usePrivateServer();
        QVERIFY(DbTroubleMessage(DbTrouble::OldServer).contains(QStringLiteral("MariaDB 10.2 或 MySQL 8.0")));
    }

    void supportedServerVersions_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("supported");
        QTest::newRow("MariaDB 10.11") << "10.11.6-MariaDB-0+deb12u1" << true;
        QTest::newRow("MariaDB 10.2") << "10.2.44-MariaDB" << true;
        QTest::newRow("MariaDB 10.1 behind the old prefix") << "5.5.5-10.1.48-MariaDB" << false;
        QTest::newRow("MariaDB 11 behind the old prefix") << "5.5.5-11.4.2-MariaDB" << true;
        QTest::newRow("MySQL 8.0") << "8.0.36" << true;
        QTest::newRow("MySQL 5.7") << "5.7.44-log" << false;
        QTest::newRow("MySQL 5.5") << "5.5.62" << false;
        QTest::newRow("no number") << "unknown" << false;
    }
    void supportedServerVersions()
    {
        QFETCH(QString, info);
        QFETCH(bool, supported);
        QCOMPARE(DbServerVersionSupported(info), supported);
    }

    void textsGbkCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ascii") << "abc 123" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("Chinese") << QStringLiteral("张三 第一中学") << true;
        QTest::newRow("second byte is a backslash") << QStringLiteral("乗圽") << true;
        QTest::newRow("full-width") << QStringLiteral("（１２３）、") << true;
        QTest::newRow("emoji") << QStringLiteral("张三😀") << false;
        QTest::newRow("euro") << QStringLiteral("100€") << false;
        QTest::newRow("Korean") << QStringLiteral("한국") << false;
    }
    void textsGbkCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(DbFitsGbk(text), fits);
        // What fits comes back from the server unchanged; what does not is
        // refused unsent, with nothing written.
        useMainServer();
        DbConn* c = TestDb::Connect();
        QVERIFY(DbExecuteSql(c, "delete from wlh_yhb where yhm='gbk'"));
        const bool stored = DbExecuteSql(c, "insert into wlh_yhb (yhm,mm,yhlx,xm) values ('gbk','-','1','"
                                             + DbQuote(text, c) + "')");
        QCOMPARE(stored, fits);
        if (fits) {
            QCOMPARE(one(c, "select xm from wlh_yhb where yhm='gbk'"), text);
        } else {
            QCOMPARE(DbLastTrouble(c), DbTrouble::NotGbk);
            QCOMPARE(one(c, "select count(*) from wlh_yhb where yhm='gbk'"), QStringLiteral("0"));
        }
        DbDisconnect(c);
    }

    // The program tells the user of a trouble once the action has ended, on
    // the user-interface thread, once for the statements of one action.
    void troublesAreShownOncePerAction()
    {
        ScopedResponder answers;
        InstallConnectionNotices();
        useMainServer();
        DbConn* c = TestDb::Connect();
        QVERIFY(!DbExecuteSql(c, QStringLiteral("update wlh_yhb set xm='😀' where yhm='nobody'")));
        QVERIFY(!DbExecuteSql(c, QStringLiteral("update wlh_yhb set xm='€' where yhm='nobody'")));
        QVERIFY(answers->messages().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::NotGbk)});
        // A routine that tells the user itself keeps the program quiet.
        answers->clear();
        InstallConnectionNotices();
        {
            DbQuietTroubles quiet;
            QVERIFY(!DbExecuteSql(c, QStringLiteral("update wlh_yhb set xm='😀' where yhm='nobody'")));
        }
        QCoreApplication::processEvents();
        QVERIFY(answers->messages().isEmpty());
        RemoveConnectionNotices();
        DbDisconnect(c);
        usePrivateServer();
    }

    // The team form's save with 😀 in a field: refused before SQL, nothing
    // written; the same form without it is stored.
    void teamFormWithATextGbkCannotHold()
    {
        useMainServer();
        DbConn* session = Session::DbConnection;
        Session::DbConnection = TestDb::Connect();
        QVERIFY(Session::DbConnection);
        QVERIFY(DbExecuteSql(Session::DbConnection, "delete from wlh_bmxxb where yhm='gbk'"));
        TeamRecordForm form;
        form.Unit = QStringLiteral("第一中学");
        form.Leader = QStringLiteral("王老师😀");
        for (QString& n : form.Lodging)
            n = QStringLiteral("0");
        const auto before = DbStatementCount();
        QVERIFY(!InsertTeamRecord("gbk", "C1", 2, form, "3"));
        QCOMPARE(DbStatementCount(), before);
        QCOMPARE(DbLastTrouble(Session::DbConnection), DbTrouble::NotGbk);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_bmxxb where yhm='gbk'"), QStringLiteral("0"));
        form.Leader = QStringLiteral("王老师");
        QVERIFY2(InsertTeamRecord("gbk", "C1", 2, form, "3"), qPrintable(DbLastError(Session::DbConnection)));
        QCOMPARE(TestDb::Scalar("select concat(xx,'|',ldxm) from wlh_bmxxb where yhm='gbk'"),
                 QStringLiteral("第一中学|王老师"));
        DbDisconnect(Session::DbConnection);
        Session::DbConnection = session;
        usePrivateServer();
    }

    void fieldNamedForATextGbkCannotHold()
    {
        const QList<QPair<QString, QString>> fields{
            {QStringLiteral("学校"), QStringLiteral("第一中学")},
            {QStringLiteral("领队"), QStringLiteral("王老师😀")},
            {QStringLiteral("电话"), QStringLiteral("€5")}};
        QCOMPARE(DbFieldNotFittingGbk(fields), QStringLiteral("领队"));
        QCOMPARE(DbFieldNotFittingGbk(fields.mid(0, 1)), QString());
        QVERIFY(DbNotGbkMessage(QStringLiteral("领队")).contains(QStringLiteral("“领队”")));
    }
};

QTEST_MAIN(TestLink)
#include "test_link.moc"

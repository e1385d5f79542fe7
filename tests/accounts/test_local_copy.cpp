// The local database copy: a SQLCipher file keyed with the configured
// password, holding the accounts and the enabled categories' data.

#include "common/db/passwords.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "session/local_copy.h"
#include "session/login_queries.h"
#include "session/permissions_page.h"
#include "tests/accounts/account_support.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {
// An account still holding its password in clear, applied for at a time that
// shows the date form, and a school whose name holds an apostrophe.
const char* const kFixture =
    "INSERT INTO wlh_yhb (yhm, mm, yhlx, xm, gzdw, sfsh, sqrq) VALUES"
    " ('clr1', 'clear-pw1', '1', '冯''一', 'O''Neil学校', 'Y', '2009-03-05 08:00:00');"
    "INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, yjcsrs, csrs) VALUES ('clr1', 'O''Neil学校', 'HK', 2, 1, 0);";

// Rows of a query on the copy opened with `key`, cells joined by "|";
// `ok` false when the file does not open with that key.
QStringList localRows(const QString& path, const QString& key, const QString& sql, bool* ok)
{
    QStringList out;
    *ok = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    const QByteArray k = key.toUtf8();
    sqlite3_key(db, k.constData(), k.size());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << cells.join('|');
        }
        *ok = rc == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

QString localScalar(const QString& path, const QString& sql)
{
    bool ok = false;
    const QStringList rows = localRows(path, Settings::Value("localcopy/password"), sql, &ok);
    return ok && !rows.isEmpty() ? rows.first() : QStringLiteral("<failed>");
}

const char* const kTables[] = {"bd_yhb", "bd_mxlb", "bd_mxxm", "bd_bmxxb", "bd_xsbm"};
}

class TestLocalCopy : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The export clicked on `page` with `file` chosen; waits for its worker.
    QString exportWith(PermissionsPage& page, const QString& file, Dialogs::ScriptedResponder& answers)
    {
        const QString path = m_dir.filePath(file);
        answers.fileAnswers = {path};
        page.ExportLocalDatabase();
        page.LocalCopyJob().Wait();
        return path;
    }
    QString exportTo(const QString& file, Dialogs::ScriptedResponder& answers)
    {
        PermissionsPage page;
        return exportWith(page, file, answers);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!Settings::Value("localcopy/password").isEmpty());
        QVERIFY(TestDb::Create(QStringLiteral("accounts_local_copy"),
                               {TestDb::SourceFile("db/demo.sql"), QString::fromUtf8(kFixture)}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void cancelWritesNothing()
    {
        ScopedResponder answers;
        PermissionsPage page;
        page.ExportLocalDatabase();
        QCOMPARE(answers->calls.size(), 1);
        QCOMPARE(answers->calls.first().kind, QStringLiteral("save"));
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
    }

    void demoDataIsCopiedAndCounted()
    {
        ScopedResponder answers;
        const QString path = exportTo(QStringLiteral("copy.db"), answers.responder);
        int total = 0;
        QStringList counts;
        for (const char* t : kTables) {
            const QString n = localScalar(path, QStringLiteral("select count(*) from ") + QLatin1String(t));
            counts << n;
            total += n.toInt();
        }
        // What the enabled categories hold on the server, table by table.
        QCOMPARE(counts, (QStringList{
                             TestDb::Scalar("select count(*) from wlh_yhb where yhm<>'admin'"),
                             TestDb::Scalar("select count(*) from wlh_mxlb where sfqy='Y'"),
                             TestDb::Scalar("select count(*) from wlh_mxxm m join wlh_mxlb l on l.lbdm=m.lbdm where sfqy='Y'"),
                             TestDb::Scalar("select count(*) from wlh_bmxxb b join wlh_mxlb l on l.lbdm=b.mxlb where sfqy='Y'"),
                             TestDb::Scalar("select count(*) from wlh_xsbm x join wlh_mxlb l on l.lbdm=x.lbdm where sfqy='Y'")}));
        QVERIFY(counts[4].toInt() > 0);
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("导出") + QString::number(total) + QStringLiteral("记录成功！")});

        QCOMPARE(localScalar(path, "select count(*) from bd_yhb where yhm='admin'"), QStringLiteral("0"));
        // No password in clear: the clear one went over as a hash of itself.
        QCOMPARE(localScalar(path, "select count(*) from bd_yhb where mm not like '$argon2id$%'"), QStringLiteral("0"));
        const QString copied = localScalar(path, "select mm from bd_yhb where yhm='clr1'");
        QVERIFY(PasswordMatches(QStringLiteral("clear-pw1"), copied));
        QCOMPARE(localScalar(path, "select mm from bd_yhb where yhm='yz01'"),
                 TestDb::Scalar("select mm from wlh_yhb where yhm='yz01'"));
        // Apostrophes survive, dates take the short form, numbers stay numbers.
        QCOMPARE(localScalar(path, "select xm||'|'||gzdw||'|'||sqrq from bd_yhb where yhm='clr1'"),
                 QStringLiteral("冯'一|O'Neil学校|2009-3-5 8:0:0"));
        QCOMPARE(localScalar(path, "select xx||'|'||typeof(zb)||zb from bd_bmxxb where yhm='clr1'"),
                 QStringLiteral("O'Neil学校|integer2"));
        QCOMPARE(localScalar(path, "select count(*) from bd_mxlb where lbdm='JQ'"), QStringLiteral("0"));
        QCOMPARE(localScalar(path, "select count(*) from bd_yhb where dlrq is not null"), QStringLiteral("0"));
    }

    void theCopyOpensOnlyWithTheConfiguredKey()
    {
        ScopedResponder answers;
        const QString path = exportTo(QStringLiteral("keyed.db"), answers.responder);
        bool ok = false;
        localRows(path, Settings::Value("localcopy/password"), "select count(*) from bd_yhb", &ok);
        QVERIFY(ok);
        localRows(path, QStringLiteral("wrong"), "select count(*) from bd_yhb", &ok);
        QVERIFY(!ok);
        localRows(path, QString(), "select count(*) from bd_yhb", &ok);
        QVERIFY(!ok);
        // No account text is readable in the file itself.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("argon2id"));
        QVERIFY(!bytes.contains("yz01"));
    }

    void anExistingFileIsReplaced()
    {
        ScopedResponder answers;
        const QString path = m_dir.filePath(QStringLiteral("again.db"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database at all");
        }
        exportTo(QStringLiteral("again.db"), answers.responder);
        exportTo(QStringLiteral("again.db"), answers.responder);
        QCOMPARE(answers->messages().size(), 2);
        QCOMPARE(answers->messages()[0], answers->messages()[1]);
        QCOMPARE(localScalar(path, "select count(*) from bd_yhb"),
                 TestDb::Scalar("select count(*) from wlh_yhb where yhm<>'admin'"));
    }

    // The copy holds every account's password hash: other users of the
    // machine may not read it, whatever the process's umask lets through and
    // whatever mode a file it replaces had.
    void theCopyIsReadableByItsOwnerOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("existingMode");   // -1: no file there yet
        QTest::newRow("new file") << "mode-new.db" << -1;
        QTest::newRow("replaces a file every user may read and write") << "mode-old.db" << 0666;
    }
    void theCopyIsReadableByItsOwnerOnly()
    {
        QFETCH(QString, file);
        QFETCH(int, existingMode);
        const QString path = m_dir.filePath(file);
        const QByteArray name = QFile::encodeName(path);
        const mode_t umaskBefore = ::umask(022);
        if (existingMode >= 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an earlier copy");
            f.close();
            QCOMPARE(::chmod(name.constData(), mode_t(existingMode)), 0);
        }
        ScopedResponder answers;
        exportTo(file, answers.responder);
        ::umask(umaskBefore);
        struct stat st {};
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(localScalar(path, "select count(*) from bd_yhb"),
                 TestDb::Scalar("select count(*) from wlh_yhb where yhm<>'admin'"));
    }

    void withoutAnEnabledCategoryOnlyTheAccountsAreCopied()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_mxlb set sfqy='N'")));
        ScopedResponder answers;
        const QString path = exportTo(QStringLiteral("accounts-only.db"), answers.responder);
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("导出记录失败！")});
        QCOMPARE(localScalar(path, "select count(*) from bd_yhb"),
                 TestDb::Scalar("select count(*) from wlh_yhb where yhm<>'admin'"));
        QCOMPARE(localScalar(path, "select count(*) from bd_mxlb"), QStringLiteral("0"));
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_mxlb set sfqy='Y' where lbdm<>'JQ'")));
    }

    // Passwords still kept in clear are hashed once: the copy and the server
    // get the same hash, and the next copy has none to make.
    void clearPasswordsAreStoredAsHashes()
    {
        QVERIFY(TestDb::RunScript("update wlh_yhb set mm='clear-pw1' where yhm='clr1';"
                                  "update wlh_yhb set mm='clear-pw2' where yhm='sx01'"));
        const QString others = "select yhm,mm from wlh_yhb where yhm not in ('clr1','sx01') order by yhm";
        const QStringList before = TestDb::Rows(others);
        ScopedResponder answers;
        PermissionsPage page;
        QSignalSpy counted(&page.LocalCopyJob(), &JobSlot::Counted);
        const QString path = exportWith(page, QStringLiteral("hashed.db"), answers.responder);
        QCOMPARE(answers->messages().size(), 1);
        QVERIFY(answers->messages().first().endsWith(QStringLiteral("记录成功！")));

        const QString stored = TestDb::Scalar("select mm from wlh_yhb where yhm='clr1'");
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QStringLiteral("clear-pw1"), stored));
        QVERIFY(PasswordMatches(QStringLiteral("clear-pw2"), TestDb::Scalar("select mm from wlh_yhb where yhm='sx01'")));
        QCOMPARE(localScalar(path, "select mm from bd_yhb where yhm='clr1'"), stored);
        QCOMPARE(TestDb::Rows(others), before);
        // The progress counted the two hashes up to two of two.
        QVERIFY(!counted.isEmpty());
        QCOMPARE(counted.first(), (QList<QVariant>{0, 2}));
        QVERIFY(counted.contains(QList<QVariant>{2, 2}));

        counted.clear();
        exportWith(page, QStringLiteral("hashed-again.db"), answers.responder);
        QCOMPARE(TestDb::Scalar("select mm from wlh_yhb where yhm='clr1'"), stored);
        for (const QList<QVariant>& c : counted)
            QCOMPARE(c.at(1).toInt(), 0);
    }

    // Only a row that still holds the very clear password gets its hash; one
    // changed meanwhile, or of another user type, stays as it is. Several
    // hundred rows go in several statements.
    void aPasswordChangedMeanwhileStays()
    {
        QVERIFY(TestDb::RunScript("update wlh_yhb set mm='old-1' where yhm='clr1';"
                                  "update wlh_yhb set mm='now-2' where yhm='sx01'"));
        const QString sx01Type = TestDb::Scalar("select yhlx from wlh_yhb where yhm='sx01'");
        QList<ClearPasswordHash> rows;
        for (int i = 0; i < 260; ++i)
            rows << ClearPasswordHash{QStringLiteral("nobody%1").arg(i), QStringLiteral("1"), QStringLiteral("x"),
                                      QStringLiteral("h")};
        rows << ClearPasswordHash{QStringLiteral("sx01"), sx01Type, QStringLiteral("old-2"), QStringLiteral("H2")}
             << ClearPasswordHash{QStringLiteral("clr1"), QStringLiteral("3"), QStringLiteral("old-1"), QStringLiteral("H3")}
             << ClearPasswordHash{QStringLiteral("clr1"), QStringLiteral("1"), QStringLiteral("old-1"), QStringLiteral("H1")};
        QCOMPARE(ReplaceClearPasswords(Session::DbConnection, rows), 1);
        QCOMPARE(TestDb::Scalar("select mm from wlh_yhb where yhm='clr1'"), QStringLiteral("H1"));
        QCOMPARE(TestDb::Scalar("select mm from wlh_yhb where yhm='sx01'"), QStringLiteral("now-2"));
        QVERIFY(TestDb::RunScript("update wlh_yhb set mm='clear-pw1' where yhm='clr1'"));
    }

    // The hashes are made on several threads, each for its own password, and
    // their count is told on the calling thread as they come.
    void passwordsHashedTogether()
    {
        QStringList plains;
        for (int i = 0; i < 6; ++i)
            plains << QStringLiteral("密码-%1").arg(i);
        QList<int> told;
        const QStringList hashes = PasswordHashes(plains, [&told](int done) {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            told << done;
        });
        QCOMPARE(hashes.size(), plains.size());
        for (int i = 0; i < plains.size(); ++i) {
            QVERIFY(PasswordMatches(plains[i], hashes[i]));
            QVERIFY(!PasswordMatches(plains[(i + 1) % plains.size()], hashes[i]));
        }
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QCOMPARE(told.last(), 6);
        QVERIFY(PasswordHashes({}).isEmpty());
    }

    // Each hash maps 64 MiB of its own while it is made (the mapping asks
    // for large pages) and gives it back when done: hashes made one after
    // another leave the process no larger, and each comes out right.
    void hashMemoryGivenBack()
    {
        // The process's address space in KiB (VmSize), which a mapping
        // that is never unmapped keeps.
        const auto mappedKiB = [] {
            QFile status(QStringLiteral("/proc/self/status"));
            if (!status.open(QIODevice::ReadOnly))
                return qint64(-1);
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    return line.simplified().split(' ').value(1).toLongLong();
            return qint64(-1);
        };
        const qint64 before = mappedKiB();
        QVERIFY(before > 0);
        QStringList plains, hashes;
        for (int i = 0; i < 4; ++i) {
            plains << QStringLiteral("密码-%1").arg(i);
            hashes << PasswordHash(plains.last());
        }
        const qint64 grown = mappedKiB() - before;
        // A single hash's memory kept would be 65536 KiB.
        QVERIFY2(grown < 65536, qPrintable(QStringLiteral("%1 KiB more").arg(grown)));
        for (int i = 0; i < plains.size(); ++i) {
            QVERIFY(PasswordMatches(plains[i], hashes[i]));
            QVERIFY(!PasswordMatches(plains[(i + 1) % plains.size()], hashes[i]));
        }
    }

    // Hashes are libsodium's own at the interactive cost: libsodium reads
    // their cost as its own (nothing to rehash), each has its own salt, and
    // one libsodium made is checked the same way.
    void hashesInLibsodiumsForm()
    {
        const QString first = PasswordHash(QStringLiteral("密码-1"));
        const QString second = PasswordHash(QStringLiteral("密码-1"));
        QVERIFY(first.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")));
        QVERIFY(first != second);
        for (const QString& hash : {first, second}) {
            const QByteArray h = hash.toLatin1();
            QCOMPARE(crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                    crypto_pwhash_MEMLIMIT_INTERACTIVE),
                     0);
            QVERIFY(PasswordMatches(QStringLiteral("密码-1"), hash));
            QVERIFY(!PasswordMatches(QStringLiteral("密码-2"), hash));
        }
        char made[crypto_pwhash_STRBYTES];
        QCOMPARE(crypto_pwhash_str(made, "x", 1, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_MEMLIMIT_INTERACTIVE),
                 0);
        QVERIFY(PasswordMatches(QStringLiteral("x"), QString::fromLatin1(made)));
    }

    void withoutAKeyNothingIsWritten()
    {
        const QString path = m_dir.filePath(QStringLiteral("nokey.db"));
        const LocalCopyResult r = WriteLocalCopy(Session::DbConnection, path, QString());
        QVERIFY(!r.Written);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestLocalCopy)
#include "test_local_copy.moc"

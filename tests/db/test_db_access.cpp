// The self-freeing result, the transaction guard, placeholder statements and
// rows inserted in batches.
#include "common/db/db_sql_text.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "tests/support/testdb.h"

#include <QTest>
#include <functional>
#include <stdexcept>

// Each private slot runs against one test database set up in initTestCase, and init runs before
// every test function. The table wlh_mxlb keeps its three seeded rows unless a test changes them;
// wlh_qyb rows named with the 测试 prefix are cleared each time.
class TestDbAccess : public QObject {
    Q_OBJECT
    DbConn* c() const { return Session::DbConnection; }

    static qint64 regions()
    {
        // Counts only the wlh_qyb rows whose qymc starts with 测试, which are the rows these tests
        // insert. A test can therefore compare against exact numbers no matter what other rows the
        // table holds.
        return TestDb::Scalar("select count(*) from wlh_qyb where qymc like '测试%'").toLongLong();
    }

private slots:
    void initTestCase()
    {
        // Seeds three rows. B2 has NULL qsrq and zdxzxm, so the typed readers get tested on NULL.
        // The zdxzxm values 3 and 7 give the sum of 10 checked later.
        QVERIFY(TestDb::Create(QStringLiteral("db_access"), {QStringLiteral(
            "INSERT INTO wlh_mxlb (lbdm,lbmc,qsrq,zdxzxm) VALUES "
            "('A1','航空模型','2026-01-01',3),('B2','车辆模型',NULL,NULL),('C3','舰船模型','2026-03-05',7);")}));
    }
    void cleanupTestCase() { TestDb::Close(); }
    // Failing here stops the test function. Clearing before every test lets
    // placeholderTextsRoundTrip expect exactly one 测试 row and guardRollsBackUnlessCommitted expect
    // zero after a rollback.
    void init() { QVERIFY(DbExecuteSql(c(), "delete from wlh_qyb where qymc like '测试%'")); }

    void resultFreedOnEveryPath_data()
    {
        // Each row gives a callable that ends a result's life in a different way. The test
        // function then checks that the open-result count is back where it started, so none of
        // these paths may leak a result.
        QTest::addColumn<std::function<void(DbConn*)>>("use");
        QTest::newRow("walked to the end") << std::function<void(DbConn*)>([](DbConn* c) {
            DbRows rows = DbSelect(c, "select lbdm from wlh_mxlb");
            while (rows.next()) {
            }
        });
        // Returns while the cursor still sits on B2, mid-walk. The DbRows destructor must free the
        // result even though next() never returned false.
        QTest::newRow("left in the middle of the walk") << std::function<void(DbConn*)>([](DbConn* c) {
            DbRows rows = DbSelect(c, "select lbdm from wlh_mxlb order by lbdm");
            while (rows.next())
                if (rows.text("lbdm") == QLatin1String("B2"))
                    return;
        });
        // The throw comes after one next(). Stack unwinding destroys rows before the catch block
        // runs, so the result must be freed by the destructor alone.
        QTest::newRow("exception while reading") << std::function<void(DbConn*)>([](DbConn* c) {
            try {
                DbRows rows = DbSelect(c, "select lbdm from wlh_mxlb");
                rows.next();
                throw std::runtime_error("step failed");
            } catch (const std::runtime_error&) {
            }
        });
        // b's first result must be freed when b is assigned a new one. Moving a into b must leave
        // a owning nothing, or the same handle would be freed twice. The count check at the end
        // needs both results released exactly once.
        QTest::newRow("moved out and replaced") << std::function<void(DbConn*)>([](DbConn* c) {
            DbRows a = DbSelect(c, "select lbdm from wlh_mxlb");
            DbRows b = std::move(a);
            b = DbSelect(c, "select count(*) from wlh_mxlb");
            a = std::move(b);
        });
        // An unknown column makes the query fail. rows must report not ok and give no row, and the
        // failed call must not leave a counted result behind.
        QTest::newRow("failed query") << std::function<void(DbConn*)>([](DbConn* c) {
            DbRows rows = DbSelect(c, "select nosuchcolumn from wlh_mxlb");
            if (rows.ok() || rows.next())
                throw std::logic_error("a failed query gave rows");
        });
        QTest::newRow("refused statement") << std::function<void(DbConn*)>([](DbConn* c) {
            // number("3x") refuses the statement before any SQL exists, as
            // nonNumberRefusedBeforeSql shows. DbSelect on a refused statement must not give rows.
            DbRows rows = DbSelect(c, DbStatement("select lbdm from wlh_mxlb where zdxzxm=?").number("3x"));
            if (rows.ok())
                throw std::logic_error("a refused statement gave rows");
        });
        QTest::newRow("handle released and freed by hand") << std::function<void(DbConn*)>([](DbConn* c) {
            DbRows rows = DbSelect(c, "select lbdm from wlh_mxlb");
            // release() hands the handle out, so the DbRows destructor must not free it too. The
            // DbFreeResult call is then its only free, and the count still balances.
            DbRes* r = rows.release();
            DbFreeResult(r);
        });
    }
    void resultFreedOnEveryPath()
    {
        QFETCH(std::function<void(DbConn*)>, use);
        // Taken per row rather than assumed zero, so any results the session holds elsewhere do
        // not affect the comparison.
        const qint64 before = DbOpenResultCount();
        use(c());
        QCOMPARE(DbOpenResultCount(), before);
        // A handle taken by hand and not freed is seen, so the count can fail.
        DbRes* kept = DbQuerySql(c(), "select 1");
        QCOMPARE(DbOpenResultCount(), before + 1);
        // Freed so that the next data row starts from the same count.
        DbFreeResult(kept);
    }

    void rowsWalkedAndReadByType()
    {
        // The computed column half is zdxzxm/2, giving 1.5 for A1 and 3.5 for C3. For B2, NULL/2
        // stays NULL, and the expected list shows it read as 0.
        DbRows rows = DbSelect(c(), "select lbdm,lbmc,qsrq,zdxzxm,zdxzxm/2 half from wlh_mxlb order by lbdm");
        QVERIFY(rows.ok());
        // The row count is known before any next(), straight after the select.
        QCOMPARE(rows.count(), 3);
        QStringList seen;
        while (rows.next()) {
            seen << rows.text("lbdm") + QLatin1Char(':') + rows.text("lbmc") + QLatin1Char(':')
                        + QString::number(rows.toInt("zdxzxm")) + QLatin1Char(':')
                        + QString::number(rows.toDouble("half")) + QLatin1Char(':')
                        + QString::number(rows.toFloat("half")) + QLatin1Char(':')
                        + rows.toDateTime("qsrq").toString("yyyy-MM-dd");
        }
        // NULL reads as 0 and the empty date.
        QCOMPARE(seen, QStringList({"A1:航空模型:3:1.5:1.5:2026-01-01", "B2:车辆模型:0:0:0:",
                                    "C3:舰船模型:7:3.5:3.5:2026-03-05"}));
        // Once the last row has been read, next() keeps returning false.
        QVERIFY(!rows.next());
        // seek(1) puts the cursor on the second row (counting from zero) itself, not before it:
        // text reads B2 at once, and the following next() moves on to C3.
        QVERIFY(rows.seek(1));
        QCOMPARE(rows.text("lbdm"), QStringLiteral("B2"));
        QVERIFY(rows.next());
        QCOMPARE(rows.text("lbdm"), QStringLiteral("C3"));

        // A one-row query is read without walking; the computed name is the key.
        DbRows one = DbSelect(c(), "select count(*),sum(zdxzxm) from wlh_mxlb");
        // The columns have no alias, so the key is the expression text as written, count(*).
        QCOMPARE(one.toInt64("count(*)"), 3);
        QCOMPARE(one.toInt("sum(zdxzxm)"), 10);
        // An unknown column name reads as a null QString rather than failing.
        QCOMPARE(one.text("no such column"), QString());

        // A query that succeeds with no rows is still ok(). Only isEmpty() and next() tell it
        // apart, and reading a column from it gives an empty string.
        DbRows none = DbSelect(c(), "select lbdm from wlh_mxlb where lbdm='none'");
        QVERIFY(none.ok());
        QVERIFY(none.isEmpty());
        QVERIFY(!none.next());
        QCOMPARE(none.text("lbdm"), QString());
    }

    void guardRollsBackUnlessCommitted_data()
    {
        QTest::addColumn<int>("failAtStep");   // 0: no step fails
        QTest::addColumn<bool>("commit");
        QTest::addColumn<qint64>("rowsAfter");
        // With failAtStep 2, step 1 inserts 测试1 and step 2 tries 测试1 again and fails. run returns
        // false, the guard is destroyed without commit, and step 1's row is rolled back, leaving
        // 0.
        QTest::newRow("second of three steps fails") << 2 << true << qint64(0);
        QTest::newRow("last step fails") << 3 << true << qint64(0);
        // All three inserts succeed, but commit is skipped. run still returns true, and the
        // guard's destructor rolls back all three rows.
        QTest::newRow("every step runs, no commit") << 0 << false << qint64(0);
        QTest::newRow("every step runs and commits") << 0 << true << qint64(3);
    }
    void guardRollsBackUnlessCommitted()
    {
        QFETCH(int, failAtStep);
        QFETCH(bool, commit);
        QFETCH(qint64, rowsAfter);
        // run is a lambda so that tx is destroyed on every return, which is where rollback happens
        // when commit() was not reached.
        const auto run = [&]() {
            DbTransaction tx(c());
            if (!tx.begun())
                return false;
            for (int step = 1; step <= 3; ++step) {
                // A failing step repeats the first key.
                const QString name = step == failAtStep ? QStringLiteral("测试1") : QStringLiteral("测试%1").arg(step);
                if (!DbRun(c(), DbStatement("insert into wlh_qyb set qymc=?").text(name)))
                    return false;
            }
            // When commit is true, run's result is whatever commit() reports.
            return commit ? tx.commit() : true;
        };
        // run returns true exactly when no step fails, whether or not it committed.
        QCOMPARE(run(), failAtStep == 0);
        QCOMPARE(regions(), rowsAfter);
        // The connection is out of the transaction: a later statement stands alone.
        QVERIFY(DbRun(c(), DbStatement("insert into wlh_qyb set qymc=?").text("测试单独")));
        QCOMPARE(regions(), rowsAfter + 1);
    }

    void guardWithoutConnection()
    {
        // With no connection, the guard must report that it did not begin, refuse to commit, and
        // do nothing on destruction.
        DbTransaction tx(nullptr);
        QVERIFY(!tx.begun());
        QVERIFY(!tx.commit());
    }

    void placeholderTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("测试O'Brien");
        // A trailing backslash must not escape the closing quote the statement adds after the
        // value.
        QTest::newRow("backslash at the end") << QStringLiteral("测试a\\");
        // In GBK some characters have a backslash as their second byte. Escaping that does not
        // follow the connection's character set would split them and break the quoting.
        QTest::newRow("GBK second byte is a backslash") << QStringLiteral("测试乗圽");
        // The quote must stay part of the value, so the text after it is stored rather than run as
        // a condition.
        QTest::newRow("quote after a GBK char") << QStringLiteral("测试圽' or '1'='1");
        // A question mark inside a bound value must not be taken as another placeholder.
        QTest::newRow("question mark in the value") << QStringLiteral("测试? and ?");
    }
    void placeholderTextsRoundTrip()
    {
        QFETCH(QString, text);
        QVERIFY(DbRun(c(), DbStatement("insert into wlh_qyb (qymc) values (?)").text(text)));
        // The same text is bound twice. Once it is echoed back as a column, and once it picks the
        // row in the where clause, so both the write and the comparison must keep every character.
        DbRows rows = DbSelect(c(), DbStatement("select qymc,? echo from wlh_qyb where qymc=?").text(text).text(text));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text("qymc"), text);
        QCOMPARE(rows.text("echo"), text);
        // Exactly one row also shows that the where clause matched only the row just inserted.
        QCOMPARE(regions(), 1);
    }

    void valuesWrittenByTheirType()
    {
        const QDateTime t(QDate(2009, 3, 1), QTime(14, 5, 0));
        // The quoted '?' is not a placeholder. There are six in the select list and two in the
        // where, which is eight values, matching the eight calls below.
        DbStatement st("select ? a, ? b, ? c, ? d, ? e, ? f, '?' g from dual where ?=?");
        // number(" 7 ", true) trims the blanks to 7. The width 10 writes only the date and 12
        // writes date and time, as the expected text shows.
        st.text("x").integer(-12).real(85.5).number(" 7 ", true).date(t, 10).date(t, 12).text("a").text("a");
        QVERIFY(st.ok());
        QCOMPARE(st.sql(c()), QStringLiteral("select 'x' a, -12 b, 85.5 c, 7 d, '2009-03-01' e, "
                                             "'2009-03-01 14:05:00' f, '?' g from dual where 'a'='a'"));
        DbRows rows = DbSelect(c(), st);
        QCOMPARE(rows.text("g"), QStringLiteral("?"));
        QCOMPARE(rows.toInt("b"), -12);
        // Reading f back as a date and time gives t to the second.
        QCOMPARE(rows.toDateTime("f"), t);
        // An empty count box is written as 0.
        QCOMPARE(DbStatement("set @n=?").number("").sql(c()), QStringLiteral("set @n=0"));
    }

    void nonNumberRefusedBeforeSql_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("integerOnly");
        QTest::newRow("letters after digits") << QStringLiteral("12a") << false;
        // The comma would append a second assignment to the update; with integerOnly set it must
        // be refused.
        QTest::newRow("a second assignment") << QStringLiteral("1,sfqy='N'") << true;
        QTest::newRow("a condition") << QStringLiteral("1 or 1=1") << false;
        // integerOnly refuses a fraction that would pass as a real.
        QTest::newRow("a fraction for a whole number") << QStringLiteral("1.5") << true;
        // 1e40 is beyond the largest single-precision value, about 3.4e38, so it is refused even
        // when fractions are allowed.
        QTest::newRow("beyond single precision") << QStringLiteral("1e40") << false;
    }
    void nonNumberRefusedBeforeSql()
    {
        QFETCH(QString, typed);
        QFETCH(bool, integerOnly);
        DbStatement st("update wlh_mxlb set zdxzxm=? where lbdm=?");
        st.number(typed, integerOnly).text("A1");
        // The refusal is kept in the statement, the error names the typed text, and sql() gives an
        // empty string.
        QVERIFY(!st.ok());
        QVERIFY(st.error().contains(typed));
        QCOMPARE(st.sql(c()), QString());
        const auto sent = DbStatementCount();
        // Refused before sending: the statement counter does not move, and A1 keeps its zdxzxm of
        // 3.
        QVERIFY(!DbRun(c(), st));
        QCOMPARE(DbStatementCount(), sent);
        QCOMPARE(TestDb::Scalar("select zdxzxm from wlh_mxlb where lbdm='A1'"), QStringLiteral("3"));
    }

    void placeholderGroups()
    {
        // Three values per group and two groups: the six integers fill "(1,2,3),(4,5,6)", shown
        // without a connection.
        QCOMPARE(DbValueGroups(3, 2).integer(1).integer(2).integer(3).integer(4).integer(5).integer(6).shown(),
                 QStringLiteral("(1,2,3),(4,5,6)"));
        QCOMPARE(DbValueGroups(1, 1).integer(7).shown(), QStringLiteral("(7)"));
    }

    // 600 rows in statements of 250; a row the server refuses (a repeated
    // key, a text longer than its column) fails its statement, whose rows
    // then go one by one: the rows before it are kept, and after it the
    // import stops or goes on.
    void rowsInBatches_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("repeatedKeyAt");   // -1: none
        QTest::addColumn<int>("tooLongAt");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<int>("statements");
        QTest::newRow("every row taken") << true << -1 << -1 << 600 << QList<int>{} << 3;
        // Statement 1 stores rows 0-249. Statement 2 fails on row 399, whose id 1 repeats row 0's.
        // Rows 250-399 then go one by one, 150 statements, the last refused. That gives 152
        // statements and 250+149 = 399 rows.
        QTest::newRow("stop at a refused row of the second statement")
            << true << 399 << -1 << 399 << QList<int>{399} << 2 + 150;
        // Rows 399 (repeated key) and 449 (text too long) both fall in statement 2. Its 250 rows
        // go one by one, and statement 3 still runs, giving 253 statements and 600-2 = 598 rows.
        QTest::newRow("leave refused rows out and go on")
            << false << 399 << 449 << 598 << QList<int>{399, 449} << 3 + 250;
    }
    void rowsInBatches()
    {
        QFETCH(bool, stop);
        QFETCH(int, repeatedKeyAt);
        QFETCH(int, tooLongAt);
        QFETCH(int, stored);
        QFETCH(QList<int>, refused);
        QFETCH(int, statements);
        // The table is rebuilt for each data row, so counts and ids start fresh. varchar(5) makes
        // a six-character text too long.
        QVERIFY(TestDb::RunScript("drop table if exists batch_t; "
                                  "create table batch_t (id int primary key, v varchar(5)) engine=InnoDB default charset=gbk;"));
        // The 2 matches the two values the filler binds for each row. Row i gets id i+1, or id 1
        // at repeatedKeyAt; row 5 gets O'李5, read back through id 6 below.
        DbInsertRows rows{"insert into batch_t (id,v) values ", 2, 600, [&](DbStatement& st, int i) {
                              st.integer(i == repeatedKeyAt ? 1 : i + 1)
                                  .text(i == tooLongAt ? QStringLiteral("太长的文字") + "x" : QStringLiteral("O'李%1").arg(i % 10));
                          }};
        // The whole import runs in one transaction. The refused statements inside it do not stop
        // the commit, and the rows stored before and after them survive it.
        DbTransaction tx(c());
        QVERIFY(tx.begun());
        const auto before = DbStatementCount();
        const DbInsertOutcome out = DbInsertInBatches(c(), rows, stop ? DbRefusedRow::Stop : DbRefusedRow::Skip);
        QCOMPARE(int(DbStatementCount() - before), statements);
        QVERIFY(!out.linkBroken);
        QCOMPARE(out.stored, stored);
        QCOMPARE(out.refused, refused);
        QVERIFY(tx.commit());
        QCOMPARE(TestDb::Scalar("select count(*) from batch_t"), QString::number(stored));
        QCOMPARE(TestDb::Scalar("select v from batch_t where id=6"), QStringLiteral("O'李5"));
        // When stopped, the last stored row is the one before the refused row. With ids i+1, that
        // row's id equals the refused index.
        if (stop && !refused.isEmpty())
            QCOMPARE(TestDb::Scalar("select max(id) from batch_t"), QString::number(refused.first()));
    }

    // All rows in one statement, a refused statement's rows sent again in
    // halves: the same rows are stored and refused as one by one, in order,
    // and a few refused rows among many cost a few statements each (one by
    // one, the 600 rows would cost 601).
    void rowsInHalves_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QList<int>>("refusedAt");
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<int>("atMostStatements");
        // All 600 rows in one statement that succeeds: one statement.
        QTest::newRow("every row taken") << 600 << true << QList<int>{} << QList<int>{} << 1;
        QTest::newRow("stop at the first refused row") << 600 << true << QList<int>{399, 449} << QList<int>{399} << 21;
        QTest::newRow("leave refused rows out and go on")
            << 600 << false << QList<int>{0, 399, 449, 599} << QList<int>{0, 399, 449, 599} << 4 * 21;
        // Halving seven rows down to single rows forms a tree with six split statements and seven
        // one-row statements. All of them fail, giving 2*7-1 = 13.
        QTest::newRow("every row refused") << 7 << false << QList<int>{0, 1, 2, 3, 4, 5, 6}
                                           << QList<int>{0, 1, 2, 3, 4, 5, 6} << 2 * 7 - 1;
    }
    void rowsInHalves()
    {
        QFETCH(int, rowCount);
        QFETCH(bool, stop);
        QFETCH(QList<int>, refusedAt);
        QFETCH(QList<int>, refused);
        QFETCH(int, atMostStatements);
        QVERIFY(TestDb::RunScript("drop table if exists batch_t; "
                                  "create table batch_t (id int primary key, v varchar(5)) engine=InnoDB default charset=gbk;"));
        DbInsertRows rows{"insert into batch_t (id,v) values ", 2, rowCount, [&](DbStatement& st, int i) {
                              st.integer(i + 1).text(refusedAt.contains(i) ? QStringLiteral("太长的文字x")
                                                                           : QStringLiteral("O'李%1").arg(i % 10));
                          }};
        // One statement for every row; a refused one is split in halves rather than sent row by
        // row.
        rows.rowsPerStatement = rowCount;
        rows.resendInHalves = true;
        DbTransaction tx(c());
        QVERIFY(tx.begun());
        const auto before = DbStatementCount();
        const DbInsertOutcome out = DbInsertInBatches(c(), rows, stop ? DbRefusedRow::Stop : DbRefusedRow::Skip);
        const int statements = int(DbStatementCount() - before);
        QVERIFY(!out.linkBroken);
        QVERIFY(tx.commit());
        QCOMPARE(out.refused, refused);
        QVERIFY2(statements <= atMostStatements, qPrintable(QString::number(statements)));
        // Stopped: the rows before the refused one; otherwise all but the refused.
        const int stored = stop && !refused.isEmpty() ? refused.first() : rowCount - int(refused.size());
        QCOMPARE(out.stored, stored);
        QCOMPARE(TestDb::Scalar("select count(*) from batch_t"), QString::number(stored));
        for (const int i : refused)
            QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from batch_t where id=%1").arg(i + 1)),
                     QStringLiteral("0"));
        if (stop && !refused.isEmpty())
            QCOMPARE(TestDb::Scalar("select max(id) from batch_t"), QString::number(refused.first()));
    }

    // Rows another session stored meanwhile refuse their statement on the
    // key: the caller's read finds them, they are left out and the others go
    // again together. Only rows refused for a reason of their own are looked
    // for one by one.
    void rowsStoredMeanwhile_data()
    {
        QTest::addColumn<QList<int>>("storedBefore");   // rows whose id another session stored
        QTest::addColumn<int>("tooLongAt");
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<int>("statements");
        // Rows 3, 260 and 599 fall in different statements. Each statement fails, the read finds
        // its row, and the rest go again: 3 statements each, 9 in all.
        QTest::newRow("one in each statement") << QList<int>{3, 260, 599} << -1 << QList<int>{} << 3 * 3;
        QList<int> first;
        for (int i = 0; i < 250; ++i)
            first << i;
        // The first statement fails, the read finds all 250 rows present, and nothing is sent
        // again. Statements 2 and 3 succeed: 4 in all.
        QTest::newRow("a whole statement's rows") << first << -1 << QList<int>{} << 2 + 1 + 1;
        // The statement's other rows go together first; refused again with
        // nothing more stored, they go one by one.
        QTest::newRow("and a text too long") << QList<int>{3} << 100 << QList<int>{100} << 4 + 249 + 1 + 1;
    }
    void rowsStoredMeanwhile()
    {
        QFETCH(QList<int>, storedBefore);
        QFETCH(int, tooLongAt);
        QFETCH(QList<int>, refused);
        QFETCH(int, statements);
        QStringList others;
        for (const int i : storedBefore)
            others << QStringLiteral("(%1,'别人')").arg(i + 1);
        QVERIFY(TestDb::RunScript("drop table if exists batch_t; "
                                  "create table batch_t (id int primary key, v varchar(5)) engine=InnoDB default charset=gbk;"
                                  "insert into batch_t values " + others.join(',') + ";"));
        // The ids are i+1, so a row stored beforehand with id i+1 collides with row i's key.
        DbInsertRows rows{"insert into batch_t (id,v) values ", 2, 600, [&](DbStatement& st, int i) {
                              st.integer(i + 1).text(i == tooLongAt ? QStringLiteral("太长的文字x")
                                                                    : QStringLiteral("O'李%1").arg(i % 10));
                          }};
        // Given row indexes, the callback appends the ones whose ids already exist to present. Its
        // return tells whether the read itself worked.
        rows.presentNow = [&](const QList<int>& which, QList<int>* present) {
            // DbMarks gives one mark per index, and the loop binds each id as index+1. The read
            // takes shared locks on the rows it finds.
            DbStatement st = "select id from batch_t where id in (" + DbMarks(int(which.size())) + ") lock in share mode";
            for (const int i : which)
                st.integer(i + 1);
            DbRows r = DbSelect(c(), st);
            while (r.next())
                *present << r.textAt(0).toInt() - 1;
            return r.ok();
        };
        DbTransaction tx(c());
        QVERIFY(tx.begun());
        const auto before = DbStatementCount();
        const DbInsertOutcome out = DbInsertInBatches(c(), rows, DbRefusedRow::Skip);
        QCOMPARE(int(DbStatementCount() - before), statements);
        QVERIFY(!out.linkBroken);
        QVERIFY(tx.commit());
        // Rows found present are listed apart from refused ones, in row order.
        QCOMPARE(out.present, storedBefore);
        QCOMPARE(out.refused, refused);
        QCOMPARE(out.stored, 600 - int(storedBefore.size() + refused.size()));
        // Every row except the refused ones is in the table. The other session's rows keep the
        // text 别人, so present rows were left out rather than overwritten.
        QCOMPARE(TestDb::Scalar("select concat(count(*),'/',sum(v='别人')) from batch_t"),
                 QStringLiteral("%1/%2").arg(600 - refused.size()).arg(storedBefore.size()));
    }

    void valueCountMustMatchPlaceholders()
    {
        const auto sent = DbStatementCount();
        // One value for two placeholders and two values for one are both refused before sending.
        // The counter stays put and the table keeps its three rows.
        QVERIFY(!DbRun(c(), DbStatement("delete from wlh_mxlb where lbdm=? or lbmc=?").text("A1")));
        QVERIFY(!DbRun(c(), DbStatement("delete from wlh_mxlb where lbdm=?").text("A1").text("B2")));
        QCOMPARE(DbStatementCount(), sent);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_mxlb"), QStringLiteral("3"));
    }

    // A condition made elsewhere joins a statement with its values in their
    // places, between the statement's own values before and after it.
    void piecesKeepTheirValuesInPlace()
    {
        // The piece carries its own bound value wherever it is appended.
        const DbStatement unit = DbStatement(" and xx=?").text("O'Hara");
        DbStatement st("select ? a");
        st.text("x");
        // Appending the piece puts O'Hara after x in both the text and the values. The two
        // placeholders added next are bound after both.
        st += " from dual where 1=1" + unit;
        st += " and ?=?";
        st.integer(3).integer(3);
        QCOMPARE(st.sql(c()), QStringLiteral("select 'x' a from dual where 1=1 and xx='O\\'Hara' and 3=3"));
        // DbJoin places the separator between pieces, and each piece's values stay with its text.
        QCOMPARE(DbJoin({DbStatement("a=?").integer(1), DbStatement("b"), DbStatement("c=?").text("z")}, " and ").shown(),
                 QStringLiteral("a=1 and b and c='z'"));
        // Equality compares the bound values as well as the text.
        QVERIFY(DbStatement("a=?").text("v") == DbStatement("a=?").text("v"));
        QVERIFY(!(DbStatement("a=?").text("v") == DbStatement("a=?").text("w")));

        // A piece with values after a placeholder still waiting for its own:
        // the values would change places, so the statement is refused.
        DbStatement early("update wlh_mxlb set lbmc=? where ");
        // early still waits for its lbmc value, but the appended piece already holds A1. Binding
        // 新名 afterwards would put it after A1, against the order of the marks.
        early += DbStatement("lbdm=?").text("A1");
        early.text("新名");
        QVERIFY(!early.ok());
        const auto sent = DbStatementCount();
        QVERIFY(!DbRun(c(), early));
        QCOMPARE(DbStatementCount(), sent);
    }

    // Only the `?` outside quotes and comments are placeholders: an
    // administrator's statement may hold one in a text. One in a comment
    // refuses the statement (empty `shown`): a value bound there could end
    // the comment.
    void placeholdersOutsideQuotesAndComments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quoted text") << "select '?', ?" << "select '?', 'v'";
        // The backslash-escaped quote does not end the text, so the ? after it is still quoted.
        QTest::newRow("escaped quote in text") << "select 'a\\'?', ?" << "select 'a\\'?', 'v'";
        QTest::newRow("quoted name") << "select 1 as `?`, ?" << "select 1 as `?`, 'v'";
        QTest::newRow("line comment") << "select ? -- why?\n" << "";
        QTest::newRow("hash comment") << "select ? # why?" << "";
        QTest::newRow("block comment") << "select /* ? */ ?" << "";
        QTest::newRow("comments without ?") << "select ? -- why\n # not\n /* so */" << "select 'v' -- why\n # not\n /* so */";
        // Two dashes not followed by a blank do not start a comment in MySQL, so the ? after them
        // is a placeholder.
        QTest::newRow("two dashes without a blank") << "select 1--?" << "select 1--'v'";
    }
    void placeholdersOutsideQuotesAndComments()
    {
        QFETCH(QString, sql);
        QFETCH(QString, shown);
        const DbStatement st = DbStatement(DbAdminSql(sql)).text("v");
        // The statement is ok exactly when the row expects a shown text. A refused statement shows
        // an empty string.
        QCOMPARE(st.ok(), !shown.isEmpty());
        QCOMPARE(st.shown(), shown);
    }
};

// Builds main to run every private slot. Including the moc output is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDbAccess)
#include "test_db_access.moc"

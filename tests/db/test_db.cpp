/*
 * Runs the database layer against a test server through one shared session connection,
 * Session::DbConnection. It covers reading fields by name, walking rows, dates, numbers, amounts,
 * refusals of typed text, statements with bound values and single and batched round trips.
 * TestDb::Scalar gives a second view of what was committed. Qt Test runs the private slots in
 * declaration order, and several slots rely on what earlier ones left: the fixture's counts, a
 * wlh_qyb that a previous slot emptied, and the A1 dates that nullsBound puts back.
 * DbRoundTripCount and DbOpenResultCount show whether anything was sent and whether results were
 * freed.
 */
#include "common/db/db_sql_text.h"
#include "common/db/db_batch.h"
#include "common/db/db_scan.h"
#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/db/typed_text.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <cmath>
#include <cstring>

// Lets a QTest data column hold a DbStatement, so QTest::addColumn<DbStatement> and QFETCH can
// pass whole statements to changeBatchRefusedUnsent.
Q_DECLARE_METATYPE(DbStatement)

class TestDbLayer : public QObject {
    Q_OBJECT
private slots:
    // The fixture holds one category A1, two team records u1 and u2 with csrs 3 and 4 and user6 5
    // and 6, and two athletes of u1 whose user3 values are 1 and 2. The sums, counts and row
    // orders checked later rest on these rows.
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("db"), {QStringLiteral(
            "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz,scrq) VALUES "
            "('A1','航空模型','Y','2026-01-01','2026-12-31',3,'N','2026-01-05');"
            "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,csrs,user6) VALUES ('u1','A1','一中',3,5),('u2','A1','二中',4,6);"
            "INSERT INTO wlh_xsbm (yhm,lbdm,sfzh,mxxm,xsxm,user3) VALUES ('u1','A1','001','X1','张三',1),"
            "('u1','A1','002','X1','李四',2);")}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    // The names of computed columns are the expression texts the server returns, so "count(*)" and
    // "sum(csrs)" are looked up as written in the select. With the fixture, the sums are 3+4=7 and
    // 5+6=11.
    void computedColumnsReadByName()
    {
        DbConn* c = Session::DbConnection;
        QVERIFY(DbExecuteSql(c, "select count(*),sum(csrs),sum(user6) from wlh_bmxxb where mxlb='A1'"));
        DbRes* r = DbFetchResult(c);
        QVERIFY(r);
        int count = 0, csrs = 0, user6 = 0;
        DbReadField(r, "count(*)", count);
        DbReadField(r, "sum(csrs)", csrs);
        DbReadField(r, "sum(user6)", user6);
        QCOMPARE(count, 2);
        QCOMPARE(csrs, 7);
        QCOMPARE(user6, 11);
        DbFreeResult(r);
        // DbFreeResult takes the caller's pointer by reference and sets it to null as it frees the
        // result.
        QVERIFY(r == nullptr);

        // The highest user3 of u1 in A1 is 2, so the expression's column reads 3.
        r = DbQuerySql(c, "select max(user3)+1 from wlh_xsbm where yhm='u1' and lbdm='A1'");
        QCOMPARE(DbInt(r, "max(user3)+1"), 3);
        DbFreeResult(r);
    }

    // Columns are found by name in any order and either case; of two with
    // one name, the first.
    void columnsFoundByName()
    {
        DbRows r = DbSelect(Session::DbConnection, "select 1 as a, 2 as B, 3 as A, 4 as `中文`");
        QCOMPARE(r.toInt("a"), 1);
        QCOMPARE(r.toInt("b"), 2);
        // "A" matches the first column named a in any case, so it reads 1 and never the third
        // column's 3.
        QCOMPARE(r.toInt("A"), 1);
        QCOMPARE(r.toInt("中文"), 4);
        // Asking for the names again in another order gives the same columns, so a lookup does not
        // depend on the lookups made before it.
        QCOMPARE(r.toInt("B"), 2);
        QCOMPARE(r.toInt("a"), 1);
        QVERIFY(!r.hasColumn("c"));
        QCOMPARE(r.toInt("中文"), 4);
    }

    void missingRowAndNullKeepEmptyValue()
    {
        DbConn* c = Session::DbConnection;
        // The sum of no rows is NULL: the variable keeps its empty value.
        DbRes* r = DbQuerySql(c, "select count(*),sum(csrs) from wlh_bmxxb where mxlb='none'");
        // count starts at -1 so that reading 0 proves the field was written. sum starts at 0 and
        // must stay 0, because the NULL of an empty sum writes nothing.
        int count = -1, sum = 0;
        QString text;
        DbReadField(r, "count(*)", count);
        DbReadField(r, "sum(csrs)", sum);
        DbReadField(r, "sum(csrs)", text);
        QCOMPARE(count, 0);
        QCOMPARE(sum, 0);
        QVERIFY(text.isEmpty());
        DbFreeResult(r);

        // This query has no row at all, unlike the NULL above. Reads from an empty result leave
        // the string empty and the date-time invalid.
        r = DbQuerySql(c, "select dwmc from wlh_dddw where user2='nobody|x'");
        QVERIFY(r);
        QCOMPARE(DbRowCount(r), 0);
        QString unit;
        QDateTime when;
        DbReadField(r, "dwmc", unit);
        DbReadField(r, "dwmc", when);
        QVERIFY(unit.isEmpty());
        QVERIFY(!when.isValid());
        DbFreeResult(r);
    }

    void rowsWalkedBySeekAndNext()
    {
        // Ordering by user3 puts 001 (张三) first and 002 (李四) second. Row indexes start at 0.
        DbRes* r = DbQuerySql(Session::DbConnection, "select sfzh,xsxm from wlh_xsbm order by user3");
        QCOMPARE(DbRowCount(r), 2);
        QVERIFY(DbSeekRow(r, 1));
        QCOMPARE(DbText(r, "xsxm"), QStringLiteral("李四"));
        QVERIFY(DbSeekRow(r, 0));
        QCOMPARE(DbText(r, "sfzh"), QStringLiteral("001"));
        QVERIFY(DbNextRow(r));
        QCOMPARE(DbText(r, "sfzh"), QStringLiteral("002"));
        // Stepping past the last of the two rows fails and reports false.
        QVERIFY(!DbNextRow(r));
        // A fresh result starts on its first row.
        DbFreeResult(r);
        r = DbQuerySql(Session::DbConnection, "select sfzh from wlh_xsbm order by user3");
        QCOMPARE(DbText(r, "sfzh"), QStringLiteral("001"));
        // Seeking to index 5 of a two-row result is refused.
        QVERIFY(!DbSeekRow(r, 5));
        DbFreeResult(r);
    }

    void longResultWalkedInAnyOrder()
    {
        // Row i holds i + 1 and a Chinese text naming it, so a row read from
        // the wrong place shows at once.
        DbRes* r = DbQuerySql(Session::DbConnection,
                           "with recursive s(n) as (select 1 union all select n+1 from s where n<300) "
                           "select n,concat('第',n,'行') t from s order by n");
        // The recursive CTE yields n from 1 to 300, so row index i holds n = i+1 and the text
        // 第(i+1)行.
        QCOMPARE(DbRowCount(r), 300);
        // at() seeks, then checks both columns, so a seek that lands on a neighbouring row fails
        // on either value.
        const auto at = [&](qint64 row) {
            return DbSeekRow(r, row) && DbInt(r, "n") == row + 1
                   && DbText(r, "t") == QStringLiteral("第%1行").arg(row + 1);
        };
        for (qint64 i = 0; i < 300; ++i)
            QVERIFY2(at(i), qPrintable(QString::number(i)));
        // The backward walk makes every seek step back one row, after the forward walk stepped
        // ahead one at a time.
        for (qint64 i = 299; i >= 0; --i)
            QVERIFY2(at(i), qPrintable(QString::number(i)));
        // Jumps, steps forward from a jump, the same row twice, and rows after
        // a step past either end.
        const qint64 jumps[] = {250, 251, 3, 4, 4, 5, 299, 0, 1, 150, 149, 150};
        for (qint64 j : jumps)
            QVERIFY2(at(j), qPrintable(QString::number(j)));
        // Row 299 is the last one: next() from it fails, and seeking to 300, one past the end, is
        // refused.
        QVERIFY(at(299));
        QVERIFY(!DbNextRow(r));
        QVERIFY(!DbSeekRow(r, 300));
        QVERIFY(at(0));
        QVERIFY(!DbSeekRow(r, -1));
        // After a refused seek to -1, seeking to 1 works, and next() from it moves to index 2,
        // which holds n = 3.
        QVERIFY(at(1));
        QVERIFY(DbNextRow(r));
        QCOMPARE(DbInt(r, "n"), 3);
        DbFreeResult(r);
    }

    void dateTexts()
    {
        const QDateTime t(QDate(2009, 3, 1), QTime(14, 5, 0));
        // Width 10 gives the date alone and width 12 the date with its time. An invalid date-time
        // gives an empty text at either width.
        QCOMPARE(DbDateText(t, 10), QStringLiteral("2009-03-01"));
        QCOMPARE(DbDateText(t, 12), QStringLiteral("2009-03-01 14:05:00"));
        QCOMPARE(DbDateText(QDateTime(), 12), QString());
        // Dates come back as date-times at midnight.
        DbRes* r = DbQuerySql(Session::DbConnection, "select qsrq,scrq from wlh_mxlb where lbdm='A1'");
        // qsrq is a date column holding 2026-01-01 in the fixture, and it comes back at 00:00.
        QCOMPARE(DbDateTime(r, "qsrq"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        DbFreeResult(r);
    }

    // A date column is read from the server's text without the general
    // parser: the same values as before, and the same texts back.
    void dateColumnsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");   // invalid: the variable keeps its value
        const QDateTime keep;
        // Valid texts give their date and time, with fractions of a second cut off rather than
        // rounded (58.750 gives 58) and blanks around trimmed. An hour out of range keeps the date
        // at midnight, while an impossible day or a text that is no date leaves the variable as it
        // was.
        QTest::newRow("date and time") << "2009-03-05 08:00:00" << QDateTime(QDate(2009, 3, 5), QTime(8, 0));
        QTest::newRow("date alone") << "2009-03-05" << QDateTime(QDate(2009, 3, 5), QTime(0, 0));
        QTest::newRow("fraction") << "2009-03-05 23:59:58.750" << QDateTime(QDate(2009, 3, 5), QTime(23, 59, 58));
        QTest::newRow("blanks around") << " 2009-03-05 08:00:01 " << QDateTime(QDate(2009, 3, 5), QTime(8, 0, 1));
        QTest::newRow("leap day") << "2024-02-29 12:00:00" << QDateTime(QDate(2024, 2, 29), QTime(12, 0));
        QTest::newRow("hour out of range") << "2009-03-05 25:00:00" << QDateTime(QDate(2009, 3, 5), QTime(0, 0));
        QTest::newRow("no such day") << "2009-02-30 08:00:00" << keep;
        QTest::newRow("no date") << "abc" << keep;
        QTest::newRow("letters in the year") << "20a9-03-05" << keep;
    }
    void dateColumnsRead()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        DbRows r = DbSelect(Session::DbConnection, DbStatement("select ? as d").text(text));
        // 1999-09-09 09:09 marks the variable's earlier value. Where the row expects no result,
        // the value must still equal it afterward.
        const QDateTime before(QDate(1999, 9, 9), QTime(9, 9));
        QDateTime value = before;
        DbReadField(r.handle(), "d", value);
        QCOMPARE(value, expected.isValid() ? expected : before);
        // A parsed value is local time, as QDateTime::fromString gives in
        // dateTimesAgreeWithQtsParser.
        if (expected.isValid())
            QCOMPARE(value.timeSpec(), Qt::LocalTime);
    }
    void zeroAndEmptyDatesReadEmpty()
    {
        // The zero date and the empty text both clear the variable to an invalid date-time, while
        // NULL leaves it alone.
        DbRows r = DbSelect(Session::DbConnection, "select '0000-00-00 00:00:00' as z, '' as e, null as n");
        QDateTime z(QDate(1999, 9, 9), QTime(9, 9)), e = z, n = z;
        DbReadField(r.handle(), "z", z);
        DbReadField(r.handle(), "e", e);
        DbReadField(r.handle(), "n", n);
        QVERIFY(!z.isValid());
        QVERIFY(!e.isValid());
        QCOMPARE(n, QDateTime(QDate(1999, 9, 9), QTime(9, 9)));   // NULL keeps the value
    }

    // Two thousand date-times of the server, minutes and years apart, read as
    // Qt's own parser reads their texts, and written back as the server sent them.
    void dateTimesAgreeWithQtsParser()
    {
        // seq_0_to_1999 is a table of MariaDB's sequence engine with 2000 rows. A step of 8311
        // minutes is not a whole number of hours (8311 mod 60 = 31), so minutes, hours, days and
        // years all change. The last value lies about 31.6 years after the start.
        DbRows r = DbSelect(Session::DbConnection,
                            "select cast('1998-12-31 23:59:59' + interval seq * 8311 minute as datetime) as d "
                            "from seq_0_to_1999");
        QCOMPARE(r.count(), 2000);
        while (r.next()) {
            const QString text = r.text("d");
            const QDateTime expected = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QVERIFY2(expected.isValid(), qPrintable(text));
            QCOMPARE(r.toDateTime("d"), expected);
            // Writing the value back at width 12 must give exactly the server's text, and width 10
            // its first ten characters.
            QCOMPARE(DbDateText(r.toDateTime("d"), 12), text);
            QCOMPARE(DbDateText(r.toDateTime("d"), 10), text.left(10));
        }
    }
    void dateTextsOfEarlyYears()
    {
        // In year 5, width 10 must match Qt's own yyyy-MM-dd text, and width 12 pads the year to
        // four digits.
        const QDateTime t(QDate(5, 1, 2), QTime(3, 4, 5));
        QCOMPARE(DbDateText(t, 10), t.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(DbDateText(t, 12), QStringLiteral("0005-01-02 03:04:05"));
    }

    void failedStatementIsHarmless()
    {
        DbConn* c = Session::DbConnection;
        // A query that fails leaves no result to fetch, and an insert into a missing table reports
        // failure.
        QVERIFY(!DbExecuteSql(c, "select nosuchcolumn from wlh_mxlb"));
        QVERIFY(DbFetchResult(c) == nullptr);
        QVERIFY(!DbInsertRow(c, "wlh_nosuchtable", DbAssignments().text("a", "1")));
        // The connection still works afterwards.
        DbRes* r = DbQuerySql(c, "select count(*) from wlh_mxlb");
        // The fixture's single wlh_mxlb row is still counted, so the failures left the session
        // usable.
        QCOMPARE(DbInt(r, "count(*)"), 1);
        DbFreeResult(r);
    }

    // The table-row routines: the names the code picks, every value bound. A
    // name that is no plain identifier refuses the statement unsent.
    void statementRoutines()
    {
        DbConn* c = Session::DbConnection;
        // The quote in 测试'区 is a bound value, so it is stored as typed, and the update finds the
        // row by that same text.
        QVERIFY(DbInsertRow(c, "wlh_qyb", DbAssignments().text("qymc", "测试'区")));
        QVERIFY(DbUpdateRows(c, "wlh_qyb", DbAssignments().text("qymc", "测试二区"),
                             DbStatement("qymc=?").text("测试'区")));
        DbRows r = DbSelectColumn(c, "wlh_qyb", "qymc", DbStatement("qymc like ?").text("测试%"), "qymc asc");
        QCOMPARE(r.count(), 1);
        QCOMPARE(r.text("qymc"), QStringLiteral("测试二区"));

        // Each of the three calls puts SQL pieces into a name through DbIdentifier. All three must
        // be refused before sending, so the round-trip counter cannot move.
        const auto trips = DbRoundTripCount();
        QVERIFY(!DbDeleteRows(c, DbIdentifier("wlh_qyb where 1=1 or qymc"), DbStatement("qymc=?").text("x")));
        QVERIFY(!DbSelectColumn(c, "wlh_qyb", DbIdentifier("qymc from wlh_yhb -- "), DbStatement("1=1")).ok());
        QVERIFY(!DbUpdateRows(c, "wlh_qyb", DbAssignments().text(DbIdentifier("qymc=qymc,qymc"), "x"),
                              DbStatement("1=1")));
        QCOMPARE(DbRoundTripCount(), trips);

        // Removes the row, so the count of 测试% rows goes back to 0 for the slots after this one.
        QVERIFY(DbDeleteRows(c, "wlh_qyb", DbStatement("qymc=?").text("测试二区")));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb where qymc like '测试%'"), QStringLiteral("0"));
        // shown() writes an integer bare, null() as NULL, an expression verbatim and a text
        // quoted. Values are separated by commas with no blanks.
        QCOMPARE(DbUpdateRowsStatement("t", DbAssignments().integer("a", 1).null("b").expression("c", "c+1"),
                                       DbStatement("d=?").text("x"))
                     .shown(),
                 QStringLiteral("update t set a=1,b=NULL,c=c+1 where d='x'"));
    }

    void gbkTextsRoundTrip_data()
    {
        // Each text goes into two columns and is looked up by itself as a bound value, so a quote,
        // a backslash or a line break that broke the escaping would fail to match or would add
        // rows.
        QTest::addColumn<QString>("text");
        QTest::newRow("second byte is a backslash") << QStringLiteral("乗圽表");
        QTest::newRow("quote and backslash") << QStringLiteral("O'Brien \\ 一中'");
        QTest::newRow("quote after a GBK char") << QStringLiteral("圽' or '1'='1");
        QTest::newRow("newline and double quote") << QStringLiteral("甲\n乙\"丙");
        QTest::newRow("plain letters and digits") << QStringLiteral("Unit 42-b");
        QTest::newRow("pinyin letter") << QStringLiteral("lü é");
        QTest::newRow("Chinese after plain letters") << QStringLiteral("abc一中");
    }
    void gbkTextsRoundTrip()
    {
        QFETCH(QString, text);
        DbConn* c = Session::DbConnection;
        // Emptying wlh_dddw first means a count of exactly 1 shows that the single insert made a
        // single row.
        QVERIFY(DbExecuteSql(c, "delete from wlh_dddw"));
        QVERIFY(DbRun(c, DbStatement("insert into wlh_dddw set dwmc=?,user2=?").text(text).text(text)));
        const DbRows r = DbSelect(c, DbStatement("select dwmc,user2 from wlh_dddw where dwmc=?").text(text));
        QCOMPARE(r.count(), 1);
        QCOMPARE(r.text("dwmc"), text);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_dddw"), QStringLiteral("1"));
    }

    void statementShownWithoutConnection()
    {
        // A statement only shown (no connection) still writes its values
        // escaped, as every session reads them.
        QCOMPARE(DbStatement("?").text(QStringLiteral("a'b\\c")).shown(), QStringLiteral("'a\\'b\\\\c'"));
    }

    void numbersCheckedBeforeSql()
    {
        bool ok = false;
        // With the third argument true, an empty text gives 0 and blanks are trimmed, but a
        // decimal such as 1.5 is refused. Without it, decimals are accepted and written in short
        // form (85.50 becomes 85.5).
        QCOMPARE(DbNumberText("", &ok, true), QStringLiteral("0"));
        QVERIFY(ok);
        QCOMPARE(DbNumberText(" 12 ", &ok, true), QStringLiteral("12"));
        QVERIFY(ok);
        DbNumberText("1,sfyx='N'", &ok);
        QVERIFY(!ok);
        DbNumberText("1.5", &ok, true);
        QVERIFY(!ok);
        // 1e40 is beyond float's largest value of about 3.4e38, and nan is no number, so both are
        // refused.
        DbNumberText("1e40", &ok);   // beyond single precision
        QVERIFY(!ok);
        DbNumberText("nan", &ok);
        QVERIFY(!ok);
        QCOMPARE(DbNumberText("85.50", &ok), QStringLiteral("85.5"));
        // The whole text is the number: "7", NUL, "1" is no 7.
        DbNumberText(QStringLiteral("7") + QChar(0) + QStringLiteral("1"), &ok, true);
        QVERIFY(!ok);
        DbNumberText(QStringLiteral("8.5") + QChar(0) + QStringLiteral("1"), &ok);
        QVERIFY(!ok);
        // Whole reals are shown without a point or an exponent, even when they have eight digits.
        QCOMPARE(DbShowReal(85.0f), QStringLiteral("85"));
        QCOMPARE(DbShowReal(12345678.0), QStringLiteral("12345678"));
    }

    // Reals are shown as Qt's 'g' format with seven digits writes them (then
    // without an exponent): scores of two decimals, halves at the eighth
    // digit, the edges of the exponent form, and random bit patterns.
    void realsShownAsQtWritesThem()
    {
        // qtText uses seven-digit 'g'. When that gives an exponent it uses six-decimal 'f' and
        // strips trailing zeros and a bare point. For example, 1e-5 gives "1e-05" under 'g', then
        // "0.000010", then "0.00001"; 12345678 gives "12345678".
        const auto qtText = [](float f) {
            QString s = QString::number(double(f), 'g', 7);
            if (s.contains(QLatin1Char('e'))) {
                s = QString::number(double(f), 'f', 6);
                if (s.contains(QLatin1Char('.'))) {
                    while (s.endsWith(QLatin1Char('0')))
                        s.chop(1);
                    if (s.endsWith(QLatin1Char('.')))
                        s.chop(1);
                }
            }
            return s;
        };
        // Hand-picked edges: signed zeros, values around 1e-4 and 1e7 where 'g' switches to an
        // exponent, float's largest and smallest values, and scores near a rounding boundary.
        QList<float> values{0.0f, -0.0f, 1e-4f, 9.99999e-5f, 1e-5f, 0.00012345f, 999999.9f, 9999999.0f,
                            1e7f, 12345678.0f, 1e8f, 3.4e38f, -3.4e38f, 1e-38f, 1e-45f, 85.0f, 85.5f, 9.95f,
                            9.950001f};
        // Every hundredth from -3000.00 to 3000.00, which covers scores of two decimals: 600001
        // values.
        for (int k = -300000; k <= 300000; ++k)
            values << float(k) / 100.0f;
        // Floats near 1e6 are spaced 0.0625 apart, so k + 0.5 is exact. The half then sits at the
        // eighth digit, where seven-digit rounding decides.
        for (int k = 1000000; k < 1100000; ++k)
            values << float(k) + 0.5f;
        quint32 state = 12345;
        // A linear congruential generator with the multiplier 1664525 and increment 1013904223
        // gives 300000 bit patterns, copied into floats with memcpy. Infinities and NaNs are
        // skipped.
        for (int k = 0; k < 300000; ++k) {
            state = state * 1664525u + 1013904223u;
            float f;
            std::memcpy(&f, &state, sizeof f);
            if (std::isfinite(f))
                values << f;
        }
        int differ = 0;
        // Every difference is counted, but only the first five are printed so that a broad failure
        // does not flood the log.
        for (float f : values)
            if (DbShowReal(f) != qtText(f) && ++differ <= 5)
                qWarning() << f << DbShowReal(f) << qtText(f);
        QCOMPARE(differ, 0);
    }

    void amountsAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");   // "" when refused
        // Going by the rows, an amount is accepted with at most six digits in all and at most two
        // after the point. A leading + is allowed. A minus passes only on zero, which is written
        // as 0, and any unit, extra point or NUL refuses the whole text.
        QTest::newRow("empty is 0") << "" << "0";
        QTest::newRow("whole") << " 80 " << "80";
        QTest::newRow("two decimals") << "12.34" << "12.34";
        QTest::newRow("zeros that hold nothing") << "0012.500" << "12.5";
        QTest::newRow("six digits with two decimals") << "9999.99" << "9999.99";
        QTest::newRow("six whole digits") << "999999" << "999999";
        QTest::newRow("point first") << ".5" << "0.5";
        QTest::newRow("negative") << "-3.5" << "";
        QTest::newRow("a negative fen") << "-0.01" << "";
        QTest::newRow("minus zero is zero") << "-0.00" << "0";
        QTest::newRow("plus sign") << "+7" << "7";
        QTest::newRow("seven digits") << "1234567" << "";
        QTest::newRow("seven digits with decimals") << "12345.67" << "";
        QTest::newRow("18 digits") << "110101000000000000" << "";
        QTest::newRow("three decimals") << "0.125" << "";
        QTest::newRow("powers of ten") << "1e17" << "";
        QTest::newRow("with its unit") << "12元" << "";
        QTest::newRow("a point alone") << "." << "";
        QTest::newRow("two points") << "1.2.3" << "";
        QTest::newRow("7, NUL, 1") << QStringLiteral("7") + QChar(0) + QStringLiteral("1") << "";
    }
    void amountsAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        bool ok = false;
        // The helper's text and its ok flag must agree: an empty written column means refused.
        QCOMPARE(DbAmountText(typed, &ok), written);
        QCOMPARE(ok, !written.isEmpty());
        // The where 1=0 clause would change no row even if the statement ran. Only whether
        // amount() accepts the typed text is checked here.
        DbStatement st("update wlh_hyxmsf set sfje=? where 1=0");
        QCOMPARE(st.amount(typed).ok(), !written.isEmpty());
        // What is accepted comes back from a real column exactly as written.
        if (!written.isEmpty()) {
            DbConn* c = Session::DbConnection;
            // A float column shows whether an accepted amount keeps its written form after
            // storage: the server's text and DbShowReal of the value read back must both equal it.
            QVERIFY(TestDb::RunScript(QStringLiteral("create table if not exists amount_kept (v float);")));
            QVERIFY(DbExecuteSql(c, QStringLiteral("delete from amount_kept")));
            DbStatement insert("insert into amount_kept (v) values (?)");
            QVERIFY(DbRun(c, insert.amount(typed)));
            DbRows rows = DbSelect(c, "select v from amount_kept");
            QVERIFY(rows.ok() && rows.next());
            QCOMPARE(rows.text(QStringLiteral("v")), written);
            QCOMPARE(DbShowReal(rows.toFloat(QStringLiteral("v"))), written);
        }
    }

    // Widths come from the server: varchar counts characters, text bytes.
    void columnWidthsFromTheServer()
    {
        DbConn* c = Session::DbConnection;
        // lxdh is a varchar(50) counted in characters, so Bytes is false. Table and column names
        // are found in either case: WLH_XXB.NR reads the text column, whose limit is 65535 bytes.
        const DbColumnWidth phone = DbColumnWidthOf(c, QStringLiteral("wlh_yhb.lxdh"));
        QCOMPARE(phone.Max, 50);
        QVERIFY(!phone.Bytes);
        const DbColumnWidth body = DbColumnWidthOf(c, QStringLiteral("WLH_XXB.NR"));
        QCOMPARE(body.Max, 65535);
        QVERIFY(body.Bytes);
        // A numeric column and a column that does not exist both report a Max of 0.
        QCOMPARE(DbColumnWidthOf(c, QStringLiteral("wlh_bmxxb.csrs")).Max, 0);
        QCOMPARE(DbColumnWidthOf(c, QStringLiteral("wlh_yhb.nothing")).Max, 0);
    }

    void typedTextRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("message");   // "" when accepted
        // A one-line column refuses every control character, CR and LF included, as well as DEL. A
        // multi-line column takes CR, LF and tab but refuses other control characters. Each
        // message names the label 电话 given in the test, whatever the column.
        const QString line = QStringLiteral("“电话”中有换行或其他不能保存的控制字符，请删除后再保存。");
        const QString lines = QStringLiteral("“电话”中有不能保存的控制字符，请删除后再保存。");
        QTest::newRow("ordinary") << "0571-1" << "wlh_yhb.lxdh" << false << "";
        QTest::newRow("NUL") << QStringLiteral("1") + QChar(0) << "wlh_yhb.lxdh" << false << line;
        QTest::newRow("line break in one line") << "1\r\n2" << "wlh_yhb.lxdh" << false << line;
        QTest::newRow("DEL") << "1\x7f" << "wlh_yhb.lxdh" << false << line;
        QTest::newRow("line breaks and tabs in several lines") << "1\r\n\t2" << "wlh_yhb.bz" << true << "";
        QTest::newRow("NUL in several lines") << QStringLiteral("1\n") + QChar(0) << "wlh_yhb.bz" << true << lines;
        QTest::newRow("bell in several lines") << "1\a" << "wlh_yhb.bz" << true << lines;
        QTest::newRow("not GBK") << "1😀" << "wlh_yhb.lxdh" << false << DbNotGbkMessage("电话");
        // varchar limits count characters, so 50 Chinese characters fit 50.
        QTest::newRow("50 Chinese characters fit a varchar(50)") << QString(50, QChar(0x7535)) << "wlh_yhb.lxdh"
                                                                 << false << "";
        QTest::newRow("51 characters") << QString(51, QLatin1Char('1')) << "wlh_yhb.lxdh" << false
                                       << "“电话”最多只能填写50个字符，请删减后再保存。";
        // text limits count bytes at two per Chinese character: 32767×2+1 = 65535 fits, and
        // 32768×2 = 65536 is refused.
        QTest::newRow("65,535 bytes fit a text") << QString(32767, QChar(0x7535)) + "1" << "wlh_xxb.nr" << true << "";
        QTest::newRow("65,536 bytes") << QString(32768, QChar(0x7535)) << "wlh_xxb.nr" << true
                                      << "“电话”最多只能填写65535个字节（一个汉字占2个字节），请删减后再保存。";
        // With no column named, no width applies, so 300 characters pass.
        QTest::newRow("no column: no width") << QString(300, QLatin1Char('1')) << "" << false << "";
    }
    void typedTextRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, column);
        QFETCH(bool, multiLine);
        QFETCH(QString, message);
        QCOMPARE(TypedTextRefusal(Session::DbConnection, {{QStringLiteral("电话"), text, column, multiLine}}), message);
    }

    void firstRefusedTextIsNamed()
    {
        // The second text is 101 characters against a limit of 100, and the third has a line break
        // in a one-line column. The message names only the second, the first refusal in list
        // order.
        const QList<TypedText> texts{{QStringLiteral("姓名"), QStringLiteral("张三"), QStringLiteral("wlh_yhb.xm")},
                                     {QStringLiteral("单位"), QString(101, QLatin1Char('x')), QStringLiteral("wlh_yhb.gzdw")},
                                     {QStringLiteral("地址"), QStringLiteral("a\nb"), QStringLiteral("wlh_yhb.dwdz")}};
        QCOMPARE(TypedTextRefusal(Session::DbConnection, texts),
                 QStringLiteral("“单位”最多只能填写100个字符，请删减后再保存。"));
    }

    void unreachableServer()
    {
        // With no connection made, every later call gets a null connection.
        DbConn* c = DbConnect("127.0.0.1", "kvn404", "x", "kvn404", 1);
        QVERIFY(c == nullptr);
        // A null connection fails to execute and gives no result. Row count and field reads on
        // that null result give 0 and leave the variable as it was.
        QVERIFY(!DbExecuteSql(c, "select 1"));
        QVERIFY(DbFetchResult(c) == nullptr);
        DbRes* r = DbFetchResult(c);
        QCOMPARE(DbRowCount(r), 0);
        int count = 0;
        DbReadField(r, "count(*)", count);
        QCOMPARE(count, 0);
    }

    void statementsAreCounted()
    {
        // Each statement sent is counted, a setting included, so the two calls raise the count by
        // exactly 2.
        const auto before = DbStatementCount();
        DbExecuteSql(Session::DbConnection, "set names 'GBK' ");
        DbExecuteSql(Session::DbConnection, "select 1");
        QCOMPARE(DbStatementCount() - before, 2u);
    }

    // The queries of a batch travel in one round trip, each with its own
    // rows; values stay values, a ';' or a quote in them included.
    void batchAnswersEachQuery()
    {
        // tricky holds a semicolon, a quote, a comment opener, a backslash and Chinese text. Bound
        // as a value, none of these may split the batch or end its text.
        const QString tricky = QStringLiteral("a;b'c -- \\ 一中");
        const auto statements = DbStatementCount();
        const auto trips = DbRoundTripCount();
        std::vector<DbRows> r = DbSelectBatch(
            Session::DbConnection,
            {DbStatement("select count(*) as n from wlh_bmxxb where mxlb=?").text("A1"),
             DbStatement("select xsxm from wlh_xsbm where yhm=? order by user3").text("u1"),
             DbStatement("select ? as v, ? as w").text(tricky).integer(7)});
        // Three statements go in a single round trip. Each query's rows are kept apart: 2 team
        // records of A1, u1's two athletes in user3 order, and the two bound values.
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(DbStatementCount() - statements, 3u);
        QCOMPARE(r.size(), size_t(3));
        QCOMPARE(r[0].toInt("n"), 2);
        QStringList names;
        while (r[1].next())
            names << r[1].text("xsxm");
        QCOMPARE(names, (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
        QCOMPARE(r[2].text("v"), tricky);
        QCOMPARE(r[2].toInt("w"), 7);
    }

    // The server stops at the first query that fails: it and the ones after
    // it have no rows, the ones before keep theirs, and the link goes on.
    void batchStopsAtAFailure()
    {
        // Results are counted before the batch and compared after its rows leave scope, which
        // shows that destroying the DbRows frees every result the batch opened.
        const qint64 open = DbOpenResultCount();
        {
            std::vector<DbRows> r = DbSelectBatch(
                Session::DbConnection,
                {DbStatement("select count(*) as n from wlh_mxlb"), DbStatement("select nosuchcolumn from wlh_mxlb"),
                 DbStatement("select 1 as one")});
            QVERIFY(r[0].ok());
            QCOMPARE(r[0].toInt("n"), 1);
            QVERIFY(!r[1].ok());
            QVERIFY(!r[2].ok());
        }
        QCOMPARE(DbOpenResultCount(), open);
        // The next statement on the link works, and the fixture's two team records are still
        // counted.
        DbRows after = DbSelect(Session::DbConnection, "select count(*) as n from wlh_bmxxb");
        QCOMPARE(after.toInt("n"), 2);
    }

    // A batch is for queries only, one per text: anything else keeps the
    // whole batch unsent.
    void batchRefusedUnsent_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("a change") << "delete from wlh_qyb";
        QTest::newRow("two statements in one text") << "select 1; delete from wlh_qyb";
        QTest::newRow("a transaction") << "start transaction";
        QTest::newRow("a setting") << "set names 'GBK'";
        QTest::newRow("empty") << " ";
    }
    void batchRefusedUnsent()
    {
        QFETCH(QString, sql);
        // The marker row 批量区 proves the rejected "delete from wlh_qyb" never ran: it must still be
        // there at the end.
        QVERIFY(DbExecuteSql(Session::DbConnection, "insert into wlh_qyb (qymc) values ('批量区')"));
        const auto trips = DbRoundTripCount();
        // DbAdminSql lets the test text in as statement text, so only the batch's own check can
        // keep it unsent. The round-trip count staying put, both results failing and an error
        // being recorded show it did.
        std::vector<DbRows> r = DbSelectBatch(Session::DbConnection, {DbStatement("select 1 as one"), DbStatement(DbAdminSql(sql))});
        QCOMPARE(DbRoundTripCount(), trips);
        QVERIFY(!r[0].ok() && !r[1].ok());
        QVERIFY(!DbLastError(Session::DbConnection).isEmpty());
        // A value that is no number keeps the batch unsent too.
        r = DbSelectBatch(Session::DbConnection, {DbStatement("select 1 as one"), DbStatement("select ?").number("x")});
        QCOMPARE(DbRoundTripCount(), trips);
        QVERIFY(!r[0].ok());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb where qymc='批量区'"), QStringLiteral("1"));
        QVERIFY(DbExecuteSql(Session::DbConnection, "delete from wlh_qyb where qymc='批量区'"));
    }

    // Changes, transaction statements and queries of one action travel in one
    // round trip; each statement's rows and affected rows are its own, and
    // values stay values.
    void changeBatchRunsInOneRoundTrip()
    {
        DbConn* c = Session::DbConnection;
        // wlh_qyb is emptied so that the later counts of 2 and 1 show only this batch's rows.
        QVERIFY(DbExecuteSql(c, "delete from wlh_qyb"));
        const QString tricky = QStringLiteral("区;'x -- \\");
        const auto trips = DbRoundTripCount();
        DbBatch b = DbRunBatch(c, {DbStatement("start transaction"),
                                   DbStatement("insert into wlh_qyb (qymc) values (?),(?)").text(tricky).text("乙区"),
                                   DbStatement("update wlh_qyb set qymc=concat(qymc,'!') where qymc=?").text("乙区"),
                                   DbStatement("select count(*) as n from wlh_qyb where qymc in (?,?)")
                                       .text(tricky).text("乙区!"),
                                   DbStatement("commit")});
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QVERIFY(b.allRan());
        QVERIFY(!b.lost());
        // Index 1 is the insert of two rows and index 2 the update of the single 乙区 row. The
        // insert gives no rows, and the select at index 3 counts the renamed row and the tricky
        // one: 2.
        QCOMPARE(b.affected(1), 2);
        QCOMPARE(b.affected(2), 1);
        QVERIFY(!b.rows(1).ok());
        QCOMPARE(b.rows(3).toInt("n"), 2);
        // Committed: a rollback now undoes nothing, and another connection sees it.
        DbRollback(c);
        // TestDb::Scalar reads through another connection, so seeing 2 rows after the rollback
        // shows that the batch's commit took effect.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb"), QStringLiteral("2"));
        QCOMPARE(DbSelect(c, DbStatement("select count(*) as n from wlh_qyb where qymc=?").text(tricky)).toInt("n"), 1);
        QVERIFY(DbExecuteSql(c, "delete from wlh_qyb"));
    }

    // Work given to a batch runs while the server runs the batch, not after
    // it: a batch that keeps the server busy 0.4 s and work of 0.3 s end
    // together in about 0.4 s. A statement sent from that work is refused
    // unsent and the batch's own answers arrive intact.
    void workDoneWhileTheServerRunsABatch()
    {
        DbConn* c = Session::DbConnection;
        // The timings below rest on overlap. Run one after the other, 0.4 s of server work and 0.3
        // s of client work would take at least 0.7 s, while the accepted range is 400 to 650 ms.
        QVERIFY(DbExecuteSql(c, "delete from wlh_qyb"));
        const auto trips = DbRoundTripCount();
        QElapsedTimer clock;
        qint64 workStartedMs = -1;
        bool nestedRan = true;
        QString nestedError;
        clock.start();
        DbBatch b = DbRunBatch(c,
                               {DbStatement("start transaction"), DbStatement("do sleep(0.4)"),
                                DbStatement("insert into wlh_qyb (qymc) values (?)").text("同时"),
                                DbStatement("select qymc from wlh_qyb"), DbStatement("commit")},
                               {.sent = [&] {
                                   workStartedMs = clock.elapsed();
                                   DbRows nested = DbSelect(c, DbStatement("select 1 as one"));
                                   nestedRan = nested.ok();
                                   nestedError = DbLastError(c);
                                   QThread::msleep(300);
                               }});
        const qint64 totalMs = clock.elapsed();
        QVERIFY(b.allRan());
        QCOMPARE(b.rows(3).text("qymc"), QStringLiteral("同时"));
        // Work must start within 200 ms, so before the server's sleep ends, and the whole call
        // lasts at least the 400 ms sleep.
        QVERIFY2(workStartedMs >= 0 && workStartedMs < 200, qPrintable(QString::number(workStartedMs)));
        QVERIFY2(totalMs >= 400 && totalMs < 650, qPrintable(QString::number(totalMs)));
        QVERIFY(!nestedRan);
        QVERIFY2(nestedError.contains(QStringLiteral("owes")), qPrintable(nestedError));
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(TestDb::Scalar("select qymc from wlh_qyb"), QStringLiteral("同时"));
        // The link serves the next statement as before.
        QCOMPARE(DbSelect(c, DbStatement("select 2 as two")).toInt("two"), 2);
        QVERIFY(DbExecuteSql(c, "delete from wlh_qyb"));
    }

    // A query's rows are handed over as they arrive, while the statements
    // after it still run; the batch shows them again from the first row.
    void rowsHandedOverWhileTheRestRuns()
    {
        DbConn* c = Session::DbConnection;
        QElapsedTimer clock;
        QList<std::pair<int, qint64>> answers;
        QString firstSeen;
        clock.start();
        // answered is called for each statement that returns rows, here index 0 and index 2, but
        // not the do sleep in between.
        DbBatch b = DbRunBatch(c,
                               {DbStatement("select '甲' as v union all select '乙'"), DbStatement("do sleep(0.3)"),
                                DbStatement("select 2 as two")},
                               {.answered = [&](int i, std::vector<DbRows>& soFar) {
                                   answers << std::pair{i, clock.elapsed()};
                                   if (i == 0 && soFar[0].next())
                                       firstSeen = soFar[0].text(QStringLiteral("v"));
                                   if (i == 0)
                                       soFar[0].next();   // walked on: the batch starts again
                               }});
        QVERIFY(b.allRan());
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0].first, 0);
        QCOMPARE(answers[1].first, 2);
        // The first query's rows arrive before 200 ms, and the last after the 300 ms sleep, which
        // shows the rows were handed over while the sleep still ran.
        QVERIFY2(answers[0].second < 200 && answers[1].second >= 300,
                 qPrintable(QStringLiteral("%1 %2").arg(answers[0].second).arg(answers[1].second)));
        QCOMPARE(firstSeen, QStringLiteral("甲"));
        // The callback stepped rows 0 twice, yet the batch's own copy starts again at its first
        // row, 甲.
        QVERIFY(b.rows(0).next());
        QCOMPARE(b.rows(0).text(QStringLiteral("v")), QStringLiteral("甲"));
        QCOMPARE(b.rows(2).toInt(QStringLiteral("two")), 2);

        // With the rows of every query answered so far, each from its first
        // row however far an earlier call walked it; none for a statement
        // without rows.
        QStringList seen;
        const qint64 open = DbOpenResultCount();
        DbBatch all = DbRunBatch(
            c, {DbStatement("select '甲' as v union all select '乙'"), DbStatement("do 0"), DbStatement("select 2 as two")},
            {.answered = [&](int i, std::vector<DbRows>& soFar) {
                // Each line records the index answered, how many results soFar holds and the first
                // v seen. Index 2 adds 1 when the do 0 result has no row, then the value of two.
                // Expected: 0:1甲 at the first call, 2:3甲12 at the second, so soFar includes the
                // row-less statement's slot.
                QString line = QString::number(i) + ":" + QString::number(soFar.size());
                if (soFar[0].next())
                    line += soFar[0].text(QStringLiteral("v"));
                soFar[0].next();
                if (i == 2)
                    line += QString::number(!soFar[1].next()) + (soFar[2].next() ? soFar[2].text(QStringLiteral("two")) : QString());
                seen << line;
            }});
        QVERIFY(all.allRan());
        QCOMPARE(seen, (QStringList{QStringLiteral("0:1甲"), QStringLiteral("2:3甲12")}));
        QVERIFY(all.rows(0).next());
        QCOMPARE(all.rows(0).text(QStringLiteral("v")), QStringLiteral("甲"));
        // The first batch's results were already open when open was read, so the 2 added are the
        // two queries of all.
        QCOMPARE(DbOpenResultCount(), open + 2);   // the batch's own, freed with it
    }

    // The server stops at the first statement that fails: the ones before it
    // ran, it and the ones after did not; the transaction the batch began is
    // still open and its rollback leaves nothing. DbRunTransaction does that
    // itself.
    void changeBatchStopsAtAFailure()
    {
        DbConn* c = Session::DbConnection;
        // wlh_qyb is emptied so that the rollback can be checked by a count of 0.
        QVERIFY(DbExecuteSql(c, "delete from wlh_qyb"));
        const qint64 open = DbOpenResultCount();
        {
            DbBatch b = DbRunBatch(c, {DbStatement("start transaction"),
                                       DbStatement("insert into wlh_qyb (qymc) values ('半途')"),
                                       DbStatement("insert into nosuchtable values (1)"),
                                       DbStatement("select 1 as one"), DbStatement("commit")});
            // start transaction and the first insert ran, and the insert into nosuchtable failed.
            // ran() is therefore 2, and for index 3, which never ran, affected is -1 with no rows.
            QCOMPARE(b.ran(), 2);
            QVERIFY(!b.allRan() && !b.lost());
            QVERIFY(b.hasRun(1) && !b.hasRun(2));
            QCOMPARE(b.affected(1), 1);
            QCOMPARE(b.affected(3), -1);
            QVERIFY(!b.rows(3).ok());
            // The batch left the transaction open. Rolling back removes 半途 before the block ends
            // and frees its results.
            DbRollback(c);
        }
        QCOMPARE(DbOpenResultCount(), open);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb"), QStringLiteral("0"));

        // DbRunTransaction runs the same failing pair but rolls back itself, so the count stays 0
        // with no DbRollback called here.
        QVERIFY(!DbRunTransaction(c, {DbStatement("insert into wlh_qyb (qymc) values ('半途')"),
                                      DbStatement("insert into nosuchtable values (1)")}));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb"), QStringLiteral("0"));
        // The connection is out of the transaction: this insert stays.
        QVERIFY(DbExecuteSql(c, "insert into wlh_qyb (qymc) values ('其后')"));
        QCOMPARE(TestDb::Scalar("select group_concat(qymc) from wlh_qyb"), QStringLiteral("其后"));
        // A transaction that succeeds commits, so the delete of 其后 leaves the table empty.
        QVERIFY(DbRunTransaction(c, {DbStatement("delete from wlh_qyb where qymc=?").text("其后")}));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb"), QStringLiteral("0"));
    }

    // A statement that refuses its value, or a text holding two statements,
    // keeps the whole batch unsent.
    void changeBatchRefusedUnsent_data()
    {
        QTest::addColumn<DbStatement>("statement");
        // Each row is one statement that must refuse the batch it is in. Only the first takes a
        // value.
        QTest::newRow("a typed number that is none") << DbStatement("update wlh_qyb set qymc=?").number("x");
        QTest::newRow("two statements in one text") << DbStatement("select 1; delete from wlh_qyb");
        QTest::newRow("empty") << DbStatement(" ");
    }
    void changeBatchRefusedUnsent()
    {
        QFETCH(DbStatement, statement);
        const auto trips = DbRoundTripCount();
        DbBatch b = DbRunBatch(Session::DbConnection,
                               {DbStatement("insert into wlh_qyb (qymc) values ('未发')"), statement});
        QCOMPARE(DbRoundTripCount(), trips);
        QCOMPARE(b.ran(), 0);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb"), QStringLiteral("0"));
    }

    // The link takes several statements in one text (for the batches): a
    // single statement is held to one, as the server would without that.
    void oneStatementPerText_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("runs");
        QTest::newRow("second statement") << "select 1; delete from wlh_qyb" << false;
        QTest::newRow("second after a comment") << "select 1 /* c */; delete from wlh_qyb" << false;
        QTest::newRow("inside an executable comment") << "select 1 /*!; delete from wlh_qyb */" << false;
        QTest::newRow("trailing semicolon") << "select 1;" << true;
        QTest::newRow("semicolon, blanks and comments") << "select 1 ;  -- done\n # more\n /* end */" << true;
        QTest::newRow("semicolon in a text") << "select ';delete from wlh_qyb' as t" << true;
        // The backslash keeps the quote open, so the semicolon belongs to the text 'it\';s'.
        QTest::newRow("escaped quote before it") << "select 'it\\';s' as t" << true;
        QTest::newRow("semicolon in a name") << "select 1 as `a;b`" << true;
        QTest::newRow("semicolon in a comment") << "select 1 -- ; delete from wlh_qyb\n" << true;
    }
    void oneStatementPerText()
    {
        QFETCH(QString, sql);
        QFETCH(bool, runs);
        // The marker row 单句区 must still be counted after every case, which shows that no delete
        // from wlh_qyb ran. A refused text costs no round trip.
        QVERIFY(DbExecuteSql(Session::DbConnection, "insert into wlh_qyb (qymc) values ('单句区')"));
        const auto trips = DbRoundTripCount();
        QCOMPARE(DbExecuteSql(Session::DbConnection, sql), runs);
        QCOMPARE(DbRoundTripCount() - trips, runs ? 1u : 0u);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_qyb where qymc='单句区'"), QStringLiteral("1"));
        // A value can never make a second statement of its text.
        DbRows r = DbSelect(Session::DbConnection,
                            DbStatement("select ? as v").text("x'; delete from wlh_qyb; -- "));
        QCOMPARE(r.text("v"), QStringLiteral("x'; delete from wlh_qyb; -- "));
        QVERIFY(DbExecuteSql(Session::DbConnection, "delete from wlh_qyb where qymc='单句区'"));
    }

    // One reading of statement text serves the binding of values, the hold
    // to one statement per text and the read/change decision (a batch of
    // queries takes reads only; a read is sent again after a broken link, a
    // change never).
    // An administrator's text ends its own line wherever it is joined into a
    // statement: a trailing line comment swallows none of what follows.
    void administratorTextEndsItsLine_data()
    {
        // The admin text is joined before ",v limit ?" bound to 1. If a comment in it swallowed
        // that tail, the limit would be lost and two rows would come back. "v desc" puts v = 2
        // first, so one row holding 2 shows the tail was kept.
        QTest::addColumn<QString>("text");
        QTest::newRow("no comment") << "v desc";
        QTest::newRow("-- comment") << "v desc -- 总分优先";
        QTest::newRow("# comment") << "v desc # x";
        QTest::newRow("bare --") << "v desc --";
        QTest::newRow("block comment") << "v desc /* x */";
        QTest::newRow("comment with its line break") << "v desc -- x\n";
        QTest::newRow("-- and DEL") << "v desc --\x7f";
        QTest::newRow("-- and a control character") << "v desc --\x01x";
        QTest::newRow("-- and a tab") << "v desc --\tx";
    }
    void administratorTextEndsItsLine()
    {
        QFETCH(QString, text);
        const DbStatement st = "select v from (select 1 as v union all select 2) t order by "
                               + DbStatement(DbAdminSql(text)) + DbStatement(",v limit ?").integer(1);
        QVERIFY2(st.ok(), qPrintable(st.error()));
        DbRows r = DbSelect(Session::DbConnection, st);
        QVERIFY(r.ok());
        QCOMPARE(r.count(), 1);
        QVERIFY(r.next());
        QCOMPARE(r.textAt(0), QStringLiteral("2"));
    }

    // Whether an ORDER BY text names a column position, read as the server
    // reads it: the server orders by the text as by its plain form (what it
    // runs of it), and the text names a position where that form does.
    void orderPositionsReadAsTheServerReadsThem_data()
    {
        // ordered() sorts the four rows (1,1), (1,3), (2,2) and (2,0) by the text, then v and w.
        // "2 desc" and "w desc" both give 1:3, 2:2, 1:1, 2:0, so a position shows as the same
        // order as its plain form.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("position");
        QTest::newRow("position") << "2 desc" << "w desc" << true;
        QTest::newRow("name") << "w desc" << "w desc" << false;
        QTest::newRow("position in parentheses") << "v,(2) desc" << "v,w desc" << true;
        QTest::newRow("version comment without a version") << "v,/*!2 desc*/" << "v,w desc" << true;
        QTest::newRow("MariaDB comment") << "v,/*M!2 desc*/" << "v,w desc" << true;
        QTest::newRow("five-digit version") << "v,/*!10000 2 desc*/" << "v,w desc" << true;
        QTest::newRow("six-digit version, then a position") << "v,/*!1000002 desc*/" << "v,w desc" << true;
        QTest::newRow("version comment of a name") << "v,/*!40000 w*/ desc" << "v,w desc" << false;
        QTest::newRow("position in a block comment") << "v,w desc /* ,2 */" << "v,w desc" << false;
        QTest::newRow("position after -- and DEL") << "v,w desc --\x7f,2" << "v,w desc" << false;
        QTest::newRow("position after -- and a control character") << "v,w desc --\x1b,2" << "v,w desc" << false;
        // -- with no blank after it is no comment, so w --2 reads as w minus minus 2, the plain
        // form w+2.
        QTest::newRow("-- before a digit") << "v,w --2 desc" << "v,w+2 desc" << false;
        // A quoted '2' and a decimal 2.0 are constant expressions, not positions, so the order
        // falls to v and then the appended v,w.
        QTest::newRow("text") << "v,'2' desc" << "v" << false;
        QTest::newRow("decimal") << "v,2.0 desc" << "v" << false;
    }
    void orderPositionsReadAsTheServerReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QFETCH(bool, position);
        auto ordered = [](const QString& order) {
            DbRows r = DbSelect(Session::DbConnection,
                                "select v,w from (select 1 as v,1 as w union all select 1,3 union all select 2,2 "
                                "union all select 2,0) t order by "
                                    + DbStatement(DbAdminSql(order)) + ",v,w");
            QStringList rows;
            while (r.next())
                rows << r.textAt(0) + QLatin1Char(':') + r.textAt(1);
            return rows;
        };
        const QStringList byPlain = ordered(plain);
        QCOMPARE(byPlain.size(), 4);
        QCOMPARE(ordered(text), byPlain);
        QCOMPARE(DbOrderNamesColumnPosition(text), position);
    }

    void statementTextRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("placeholders");
        QTest::addColumn<bool>("oneStatement");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("inComment");
        const int read = int(DbSqlKind::Read), change = int(DbSqlKind::Change);
        // placeholders counts the ? outside texts and quoted names. A ? inside any comment, or
        // inside an executable comment, sets inComment instead of being counted. kind follows the
        // first verb, looking past comments and past a WITH clause to the statement it introduces.
        QTest::newRow("plain query") << "select ? as v" << 1 << true << read << false;
        QTest::newRow("? in a text") << "select '?' as v, ? as w" << 1 << true << read << false;
        QTest::newRow("? and ; after an escaped quote") << "select 'it\\'s ?;' as v" << 0 << true << read << false;
        QTest::newRow("? in a quoted name") << "select 1 as `a?b`, ? as w" << 1 << true << read << false;
        QTest::newRow("comments without ?") << "select 1 /* a */ # b\n, ? as w -- c\n" << 1 << true << read << false;
        QTest::newRow("? in a block comment") << "select 1 /* ? */, ? as w" << 1 << true << read << true;
        QTest::newRow("? in a # comment") << "select 1 # ?\n, ? as w" << 1 << true << read << true;
        QTest::newRow("? in a -- comment") << "select ? as w -- ?\n" << 1 << true << read << true;
        QTest::newRow("? in an unclosed comment") << "select ? as w /* ?" << 1 << true << read << true;
        QTest::newRow("? in a text in an executable comment") << "select 1 /*!50100 , '?' */ as v" << 0 << true << read
                                                              << false;
        QTest::newRow("? in an executable comment") << "select 1 /*!50100 , ? */ as v" << 0 << true << read << true;
        QTest::newRow("? in a version comment the server skips") << "select /*!99999 ? */ 1" << 0 << true << read
                                                                 << true;
        QTest::newRow("? in a MariaDB comment") << "select 1 /*M!100200 , ? */ as v" << 0 << true << read << true;
        QTest::newRow("; in an executable comment") << "select 1 /*!; delete from wlh_qyb */" << 0 << false << read
                                                    << false;
        QTest::newRow("executable comment first") << "/*! delete from wlh_qyb where qymc=? */" << 0 << true << change
                                                  << true;
        QTest::newRow("comment before a change") << "/* select */ -- select\n update wlh_qyb set qymc=?" << 1 << true
                                                   << change << false;
        QTest::newRow("with before a select") << "with x as (select ? as v) select v from x" << 1 << true << read << false;
        QTest::newRow("with before an update")
            << "with x as (select 1 as v) update wlh_qyb set qymc=? where 1=(select v from x)" << 1 << true << change << false;
        QTest::newRow("recursive with before a delete")
            << "with recursive x (v) as (select 1 union select v+1 from x where v<3) delete from wlh_qyb" << 0 << true
            << change << false;
        QTest::newRow("insert of a select behind with") << "insert into wlh_qyb (qymc) with x as (select ? as v) select v from x"
                                                       << 1 << true << change << false;
        QTest::newRow("query in parentheses") << "(select ? as v) union (select 2)" << 1 << true << read << false;
        QTest::newRow("trailing ; and comments") << "select ? as v;  -- done\n /* end */" << 1 << true << read << false;
        QTest::newRow("second statement") << "select ? as v; delete from wlh_qyb" << 1 << false << read << false;
        // A setting reads as Read. The batch check at statementTextRead also tests the keyword, so
        // a setting is kept out of a batch of queries.
        QTest::newRow("setting") << "set names 'GBK' " << 0 << true << read << false;
        QTest::newRow("begin") << "start transaction" << 0 << true << int(DbSqlKind::Begin) << false;
        // An unknown first word counts as a change, so it is never sent again after a broken link.
        QTest::newRow("unknown word") << "call something(?)" << 1 << true << change << false;
    }
    void statementTextRead()
    {
        QFETCH(QString, sql);
        QFETCH(int, placeholders);
        QFETCH(bool, oneStatement);
        QFETCH(int, kind);
        QFETCH(bool, inComment);
        const DbSqlScan scan = DbScanSql(sql);
        QCOMPARE(int(scan.placeholders.size()), placeholders);
        QCOMPARE(!scan.more, oneStatement);
        QCOMPARE(int(scan.kind), kind);
        QCOMPARE(scan.placeholderInComment, inComment);

        // Binding: exactly as many values as the scanner found places; a
        // text with a `?` in a comment takes none, and nothing of it is sent.
        DbStatement bound{DbAdminSql(sql)};
        DbStatement tooMany = bound;
        for (int i = 0; i < placeholders; ++i)
            bound.integer(1);
        if (inComment) {
            QVERIFY(!bound.ok());
            QVERIFY(bound.shown().isEmpty());
            // A value that tries to close the comment and add its own query is refused too.
            // Neither statement may cost a round trip, by DbSelect or by DbRun.
            DbStatement withValue = DbStatement(DbAdminSql(sql)).text("*/ 2 union select count(*) from wlh_yhb -- ");
            QVERIFY(!withValue.ok());
            const auto trips = DbRoundTripCount();
            QVERIFY(!DbSelect(Session::DbConnection, withValue).ok());
            QVERIFY(!DbRun(Session::DbConnection, bound));
            QCOMPARE(DbRoundTripCount() - trips, 0u);
            return;
        }
        QVERIFY(bound.ok());
        tooMany.integer(1);
        for (int i = 0; i < placeholders; ++i)
            tooMany.integer(1);
        QVERIFY(!tooMany.ok());

        // A batch of queries sends the text only as a single read, a batch of
        // changes only as a single statement; neither sends anything else.
        const auto trips = DbRoundTripCount();
        std::vector<DbRows> queries = DbSelectBatch(Session::DbConnection, {DbStatement("select 1 as one"), bound});
        // A batch of queries sends the statement only when it is a single read that is not a
        // setting. Otherwise nothing at all is sent, and the leading select 1 fails with it.
        const bool query = oneStatement && scan.kind == DbSqlKind::Read && scan.keyword != "set";
        QCOMPARE(DbRoundTripCount() - trips, query ? 1u : 0u);
        QCOMPARE(queries[0].ok(), query);
        // A text holding two statements is refused by DbRun and by a batch of changes alike, again
        // with no round trip.
        if (!oneStatement) {
            QVERIFY(!DbRun(Session::DbConnection, bound));
            QCOMPARE(DbRoundTripCount() - trips, 0u);
            QCOMPARE(DbRunBatch(Session::DbConnection, {bound}).ran(), 0);
        }
    }

    // A statement grown from pieces is read as one text when its values go
    // in: a quote one piece opens and the next closes keeps its `?` a text.
    void piecesReadAsOneText()
    {
        // The quote opened in the first piece closes in the second, so the first ? is text and the
        // only place is the one in "? as v". Binding x makes the shown statement 'x' there, and a
        // second value is refused.
        const DbStatement st = (DbStatement("select '") + "?'" + " as q, ? as v").text("x");
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(st.shown(), QStringLiteral("select '?' as q, 'x' as v"));
        const DbRows r = DbSelect(Session::DbConnection, st);
        QCOMPARE(r.text("q") + r.text("v"), QStringLiteral("?x"));
        QVERIFY(!(DbStatement("select '") + "?'" + " as q, ? as v").text("x").text("y").ok());
    }

    // A NULL can be bound, and an empty date-time binds one: a date column
    // of the strict session takes it where it refuses ''.
    void nullsBound()
    {
        DbConn* c = Session::DbConnection;
        // null() and an empty date-time at width 12 both bind NULL, so isnull is 1 for both
        // columns and the concat reads 11.
        QVERIFY(DbRun(c, DbStatement("update wlh_mxlb set qsrq=?, scrq=? where lbdm=?")
                                 .null()
                                 .date(QDateTime(), 12)
                                 .text("A1")));
        QCOMPARE(TestDb::Scalar("select concat(isnull(qsrq),isnull(scrq)) from wlh_mxlb where lbdm='A1'"),
                 QStringLiteral("11"));
        // Binds A1's dates back to the fixture's values: 2026-01-01 for qsrq and 2026-01-05 for
        // scrq.
        QVERIFY(DbRun(c, DbStatement("update wlh_mxlb set qsrq=?, scrq=? where lbdm=?")
                                 .date(QDateTime(QDate(2026, 1, 1), QTime(0, 0)))
                                 .date(QDateTime(QDate(2026, 1, 5), QTime(0, 0)))
                                 .text("A1")));
        QCOMPARE(TestDb::Scalar("select concat(qsrq,' ',scrq) from wlh_mxlb where lbdm='A1'"),
                 QStringLiteral("2026-01-01 2026-01-05"));
        // A NULL compares as no value: "=" finds no row with it.
        QCOMPARE(DbSelect(c, DbStatement("select count(*) as n from wlh_mxlb where lbdm=?").null()).toInt("n"), 0);
    }

    void onlyFullGroupByRemoved()
    {
        // The session's sql_mode keeps STRICT_TRANS_TABLES, which makes a date column refuse '' as
        // nullsBound relies on. ONLY_FULL_GROUP_BY is off, so grouped queries may select columns
        // outside the group.
        DbRes* r = DbQuerySql(Session::DbConnection, "select @@sql_mode as m");
        const QString m = DbText(r, "m");
        QVERIFY(!m.contains("ONLY_FULL_GROUP_BY"));
        QVERIFY(m.contains("STRICT_TRANS_TABLES"));
        DbFreeResult(r);
    }
};

QTEST_MAIN(TestDbLayer)
#include "test_db.moc"

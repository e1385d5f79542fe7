// Composite scores and event ranking on a small fixture whose places and
// awards were worked out by hand (scheme C bounds for n rows: R((n-1)/6),
// R((n-1)/2), n-1; B: 1, 4, 8; A: the percentages).
#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/shown_scores.h"
#include "tests/support/held_write.h"
#include "tests/support/link_cutter.h"
#include "tests/support/testdb.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// Category K, event E1: one raw score, composite = raw score, 10/30/60.
// Units u1 (一中, 甲), u2 (二中, 甲), u3 (三中, 乙) are registered; u4 is not.
// c1's score row is not valid (sfyx N) but still takes part.
const char* const Fixture = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('K','空模','Y','2026-01-01'),('R','车模','Y','2026-01-02');
INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES
 ('K','E1','手掷','1','成绩|总分','cj1','cj11 desc',1,1,10,30,60),
 ('K','E2','弹射','2','一,二|和,差','cj1+cj2|cj11-cj2*2','cj11 desc,cj12 desc',1,2,10,30,60),
 ('K','EA','大场','1','成绩|总分','cj1','cj11 desc',1,2,10,30,60),
 ('K','EB','中场','1','成绩|总分','cj1','cj11 desc',1,2,10,30,60),
 ('K','EN','空值','1','成绩|总分','cj1','cj11 desc',1,2,10,30,60),
 ('K','EP','精度','1','成绩|总分','cj1','cj11 desc',1,2,10,30,60),
 ('K','EC','两轮','2','一,二|和','cj1+cj2','cj11 desc',1,2,10,30,60),
 ('R','R1','四驱','1','成绩|总分','cj1','cj11 asc',1,2,10,30,60);
INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES
 ('u1','K','一中','甲',1),('u2','K','二中','甲',1),('u3','K','三中','乙',1);
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj11,sfyx) VALUES
 ('u1','K','E1','a1','甲一','男',1,90,90,'Y'),('u1','K','E1','a2','甲二','女',1,85,85,'Y'),
 ('u1','K','E1','a3','甲三','男',2,80,80,'Y'),
 ('u2','K','E1','b1','乙一','男',1,95,95,'Y'),('u2','K','E1','b2','乙二','男',1,90,90,'Y'),
 ('u2','K','E1','b3','乙三','女',1,70,70,'Y'),
 ('u3','K','E1','c1','丙一','男',1,60,60,'N'),('u3','K','E1','c2','丙二','女',2,88,88,'Y'),
 ('u3','K','E1','c3','丙三','男',2,80,80,'Y'),
 ('u4','K','E1','d1','丁一','男',1,99,99,'Y'),('u4','K','E1','d2','丁二','女',1,75,75,'Y');
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,cj13,sfyx) VALUES
 ('u1','K','E2','k1','甲一','男',1,50,40,7,'Y'),('u1','K','E2','k2','甲二','男',1,60,30,7,'Y'),
 ('u2','K','E2','k3','乙一','男',1,45,45,7,'Y'),('u2','K','E2','k4','乙二','男',1,20,10,7,'Y');
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,sfyx) VALUES
 ('u1','R','R1','r1','男',1,10.5,'Y'),('u1','R','R1','r2','男',1,11.25,'Y'),
 ('u1','R','R1','r3','男',1,12,'Y'),('u1','R','R1','r4','男',1,13,'Y');
)SQL";

// Every E1 row back to unranked; d1, d2 carry an old result that must stay
// where their unit has no team registration.
const char* const ResetE1 =
    "UPDATE wlh_cjb SET pm=0,jjh=0,jjm='' WHERE mxxm='E1';"
    "UPDATE wlh_cjb SET pm=77,jjh=3,jjm='三等奖' WHERE mxxm='E1' AND sfzh IN ('d1','d2');";

QString e1Places()
{
    return TestDb::Rows("select concat(sfzh,':',pm,':',jjh,':',jjm) from wlh_cjb where mxxm='E1' order by sfzh")
        .join(QLatin1Char(' '));
}

// The places handed to a ranking's work, and those stored, as
// "account/number:place:award" in number order.
QStringList handedOut(const EntryPlaces& handed)
{
    QStringList given;
    for (auto it = handed.cbegin(); it != handed.cend(); ++it)
        given << it.key().first + "/" + it.key().second + ":" + QString::number(it->place) + ":" + it->award;
    given.sort();
    return given;
}

// Work reads that read what they read whatever the ranking's condition.
std::function<QList<DbStatement>(const DbStatement&)> readsOf(const DbStatement& read)
{
    return [read](const DbStatement&) { return QList<DbStatement>{read}; };
}

// Work that builds a grid while the places are written: it keeps the places
// handed to it.
RankingWork keepingPlaces(EntryPlaces* handed)
{
    RankingWork work;
    work.reads = readsOf(DbStatement("select 1 as one"));
    work.whileWriting = [handed](std::vector<DbRows>&, const EntryPlaces& places) { *handed = places; };
    return work;
}

// The rows the server has sent to the session's connection so far.
qint64 rowsSent()
{
    return TestDb::ScalarOn(Session::DbConnection, "select variable_value from information_schema.session_status "
                                                   "where variable_name='ROWS_SENT'")
        .toLongLong();
}

QStringList storedE1()
{
    return TestDb::Rows("select concat(yhm,'/',sfzh,':',pm,':',jjm) from wlh_cjb where mxxm='E1' order by sfzh");
}

// "sfzh:place:award" for the eleven E1 rows in sfzh order.
QString expect(const QStringList& cells)
{
    QStringList out;
    for (const QString& c : cells) {
        const QStringList p = c.split(QLatin1Char(':'));
        const int award = p[2].toInt();
        out << p[0] + QLatin1Char(':') + p[1] + QLatin1Char(':') + p[2] + QLatin1Char(':') + AwardName(award);
    }
    return out.join(QLatin1Char(' '));
}

}

class TestEventRanking : public QObject {
    Q_OBJECT
public:
    // The rankings of these tests run by the order they name (RankEventEntries),
    // or with `asDefined` by the event's definition holding that order, read
    // as the page reads it (RankEventAsDefined): the server then works out
    // the places itself, in the round trip that reads the rows.
    explicit TestEventRanking(bool asDefined) : m_asDefined(asDefined) {}

private:
    EventRankingResult rankBy(const char* cat, const char* event, const QString& orderBy, int scope, int partition,
                              FollowingReads* after = nullptr, RankingWork* work = nullptr)
    {
        if (!m_asDefined)
            return RankEventEntries(cat, event, orderBy, scope, partition, after, work);
        DbConn* c = Session::DbConnection;
        if (!DbRun(c, DbStatement("update wlh_mxxm set pmfs=?,pmfs1=?,pmfs2=? where lbdm=? and mxxm=?")
                          .text(orderBy)
                          .integer(scope)
                          .integer(partition)
                          .text(cat)
                          .text(event)))
            QTest::qFail("the definition was not stored", __FILE__, __LINE__);
        const EventDefinition held = ReadEventDefinition(c, cat, event);
        const std::uint64_t trips = DbRoundTripCount();
        const EventRankingResult r = RankEventAsDefined(cat, event, held, after, work);
        // Ranked in one round trip, the grid (when there is one) built with it.
        if (r.ok && r.updated > 0 && (!work || work->wroteAhead) && DbRoundTripCount() - trips != 1)
            QTest::qFail(qPrintable(QStringLiteral("%1 round trips").arg(DbRoundTripCount() - trips)), __FILE__,
                         __LINE__);
        return r;
    }

    const bool m_asDefined;

private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("event_ranking"), {QString::fromUtf8(Fixture)})); }
    void cleanupTestCase() { TestDb::Close(); }

    void compositeFormulasSeeEarlierComposites()
    {
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET cj14=5 WHERE mxxm='E2';"));
        QString error;
        const auto trips = DbRoundTripCount();
        QVERIFY(ComputeEventCompositeScores("K", "E2", &error));
        // The formulas read; the update in its transaction, with the commit.
        QCOMPARE(DbRoundTripCount() - trips, 2u);
        // cj11 = cj1 + cj2; cj12 = the new cj11 - 2 x cj2; cj13, cj14 untouched.
        QCOMPARE(TestDb::Rows("select concat(sfzh,' ',cj11,' ',cj12,' ',cj13,' ',cj14) from wlh_cjb "
                              "where mxxm='E2' order by sfzh"),
                 (QStringList{"k1 90 10 7 5", "k2 90 30 7 5", "k3 90 0 7 5", "k4 30 10 7 5"}));
        // Other events keep their composite values.
        QCOMPARE(TestDb::Scalar("select cj11 from wlh_cjb where sfzh='b1'"), QStringLiteral("95"));
        // A second run gives the same values.
        QVERIFY(ComputeEventCompositeScores("K", "E2", &error));
        QCOMPARE(TestDb::Scalar("select group_concat(cj12 order by sfzh) from wlh_cjb where mxxm='E2'"),
                 QStringLiteral("10,30,0,10"));
    }

    void faultyFormulaChangesNothing()
    {
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='cj1*2|nosuchcolumn' WHERE mxxm='E1';"));
        QString error;
        QVERIFY(!ComputeEventCompositeScores("K", "E1", &error));
        QVERIFY(error.contains("nosuchcolumn"));
        QCOMPARE(TestDb::Scalar("select sum(cj11) from wlh_cjb where mxxm='E1'"), QStringLiteral("912"));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='cj1' WHERE mxxm='E1';"));
    }

    // The formulas the caller read with the event go with the update: one
    // round trip while they still hold; the event's present formulas in one
    // more when they changed (also when the held ones were faulty), and a
    // faulty formula the event still holds changes nothing.
    void heldFormulas_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("done");
        QTest::addColumn<uint>("trips");
        QTest::addColumn<QString>("sums");   // cj11 of k1..k4
        QTest::newRow("still held") << "cj1+cj2" << "cj1+cj2" << true << 1u << "90,90,90,30";
        QTest::newRow("changed since") << "cj1+cj2" << "cj1-cj2" << true << 2u << "10,30,0,10";
        QTest::newRow("a case apart") << "CJ1+cj2" << "cj1+CJ2" << true << 2u << "90,90,90,30";
        // A refused update leaves its transaction to roll back: one round trip more.
        QTest::newRow("faulty, mended since") << "nosuchcolumn" << "cj2" << true << 3u << "40,30,45,10";
        QTest::newRow("faulty, still held") << "nosuchcolumn" << "nosuchcolumn" << false << 2u << "0,0,0,0";
        // The held formulas must not run once the event holds others: the
        // failure of the new ones leaves the scores as they were.
        QTest::newRow("made faulty since") << "cj1+cj2" << "nosuchcolumn" << false << 3u << "0,0,0,0";
    }
    void heldFormulas()
    {
        QFETCH(QString, held);
        QFETCH(QString, stored);
        QFETCH(bool, done);
        QFETCH(uint, trips);
        QFETCH(QString, sums);
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET cj11=0 WHERE mxxm='E2';"
                                  "UPDATE wlh_mxxm SET cjgs='" + held + "' WHERE mxxm='E2';"));
        const auto restore =
            qScopeGuard([] { TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='cj1+cj2|cj11-cj2*2' WHERE mxxm='E2';"); });
        const EventDefinition read = ReadEventDefinition(Session::DbConnection, "K", "E2");
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='" + stored + "' WHERE mxxm='E2';"));
        const auto before = DbRoundTripCount();
        QString error;
        QCOMPARE(ComputeEventCompositeScores("K", "E2", &error, nullptr, &read), done);
        QCOMPARE(DbRoundTripCount() - before, trips);
        QCOMPARE(TestDb::Scalar("select group_concat(cj11 order by sfzh) from wlh_cjb where mxxm='E2'"), sums);
        if (!done)
            QVERIFY(error.contains("nosuchcolumn"));
    }

    void scopesAndPartitions_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("partition");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        // Whole event, group then sex: 1男 d1 99,b1 95,a1=b2 90,c1 60 (n=5);
        // 1女 a2,d2,b3 (n=3); 2男 a3=c3 80 (n=2); 2女 c2 (n=1).
        QTest::newRow("all, group>sex") << 1 << 1 << 11 << QStringList{
            "a1:3:3", "a2:1:2", "a3:1:2", "b1:2:2", "b2:3:3", "b3:3:0", "c1:5:0", "c2:1:0", "c3:1:2",
            "d1:1:1", "d2:2:3"};
        // Group 1: d1,b1,a1=b2,a2,d2,b3,c1 (n=8, c1 not valid but counted);
        // group 2: c2 88, a3=c3 80 (n=3).
        QTest::newRow("all, group") << 1 << 2 << 11 << QStringList{
            "a1:3:2", "a2:5:3", "a3:2:3", "b1:2:2", "b2:3:2", "b3:7:3", "c1:8:0", "c2:1:2", "c3:2:3",
            "d1:1:1", "d2:6:3"};
        // Men d1,b1,a1=b2,a3=c3,c1 (n=7); women c2,a2,d2,b3 (n=4).
        QTest::newRow("all, sex") << 1 << 3 << 11 << QStringList{
            "a1:3:2", "a2:2:2", "a3:5:3", "b1:2:2", "b2:3:2", "b3:4:0", "c1:7:0", "c2:1:1", "c3:5:3",
            "d1:1:1", "d2:3:3"};
        // Per designated unit; u4 has no registration and keeps 77.
        // 甲: 1男 b1,a1=b2 (n=3); 1女 a2,b3; 2男 a3. 乙: c1; c2; c3.
        QTest::newRow("unit, group>sex") << 2 << 1 << 9 << QStringList{
            "a1:2:3", "a2:1:2", "a3:1:0", "b1:1:2", "b2:2:3", "b3:2:0", "c1:1:0", "c2:1:0", "c3:1:0",
            "d1:77:3", "d2:77:3"};
        // 甲 1: b1,a1=b2,a2,b3 (n=5); 甲 2: a3. 乙 1: c1; 乙 2: c2,c3.
        QTest::newRow("unit, group") << 2 << 2 << 9 << QStringList{
            "a1:2:2", "a2:4:3", "a3:1:0", "b1:1:1", "b2:2:2", "b3:5:0", "c1:1:0", "c2:1:2", "c3:2:0",
            "d1:77:3", "d2:77:3"};
        // 甲 men b1,a1=b2,a3 (n=4); 甲 women a2,b3; 乙 men c3,c1; 乙 women c2.
        QTest::newRow("unit, sex") << 2 << 3 << 9 << QStringList{
            "a1:2:2", "a2:1:2", "a3:4:0", "b1:1:1", "b2:2:2", "b3:2:0", "c1:2:0", "c2:1:0", "c3:1:2",
            "d1:77:3", "d2:77:3"};
        // Per school: 二中 1男 b1,b2; every other partition holds one row.
        QTest::newRow("school, group>sex") << 3 << 1 << 9 << QStringList{
            "a1:1:0", "a2:1:0", "a3:1:0", "b1:1:2", "b2:2:0", "b3:1:0", "c1:1:0", "c2:1:0", "c3:1:0",
            "d1:77:3", "d2:77:3"};
        // 一中 1: a1,a2; 一中 2: a3; 二中 1: b1,b2,b3 (n=3); 三中 1: c1; 三中 2: c2,c3.
        QTest::newRow("school, group") << 3 << 2 << 9 << QStringList{
            "a1:1:2", "a2:2:0", "a3:1:0", "b1:1:2", "b2:2:3", "b3:3:0", "c1:1:0", "c2:1:2", "c3:2:0",
            "d1:77:3", "d2:77:3"};
        // 一中 men a1,a3; 二中 men b1,b2; 三中 men c3,c1; each woman alone.
        QTest::newRow("school, sex") << 3 << 3 << 9 << QStringList{
            "a1:1:2", "a2:1:0", "a3:2:0", "b1:1:2", "b2:2:0", "b3:1:0", "c1:2:0", "c2:1:0", "c3:1:2",
            "d1:77:3", "d2:77:3"};
        // Numbers outside 1..3 rank nothing.
        QTest::newRow("scope 4") << 4 << 1 << 0 << QStringList{
            "a1:0:0", "a2:0:0", "a3:0:0", "b1:0:0", "b2:0:0", "b3:0:0", "c1:0:0", "c2:0:0", "c3:0:0",
            "d1:77:3", "d2:77:3"};
        QTest::newRow("partition 0") << 1 << 0 << 0 << QStringList{
            "a1:0:0", "a2:0:0", "a3:0:0", "b1:0:0", "b2:0:0", "b3:0:0", "c1:0:0", "c2:0:0", "c3:0:0",
            "d1:77:3", "d2:77:3"};
    }
    void scopesAndPartitions()
    {
        QFETCH(int, scope);
        QFETCH(int, partition);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        QVERIFY(TestDb::RunScript(ResetE1));
        const EventRankingResult r = rankBy("K", "E1", "cj11 desc", scope, partition);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, count);
        QCOMPARE(e1Places(), expect(expected));
    }

    void tiesNeedEveryTieColumn()
    {
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET cj11=90,cj12=10 WHERE sfzh IN ('k1','k3');"
                                  "UPDATE wlh_cjb SET cj11=90,cj12=30 WHERE sfzh='k2';"
                                  "UPDATE wlh_cjb SET cj11=30,cj12=10 WHERE sfzh='k4';"));
        // k2 90/30, then k1 and k3 equal in both (90/10), then k4 30/10.
        EventRankingResult r = rankBy("K", "E2", "cj11 desc,cj12 desc", 1, 2);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 4);
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm,':',jjh) from wlh_cjb where mxxm='E2' order by sfzh"),
                 (QStringList{"k1:2:2", "k2:1:1", "k3:2:2", "k4:4:0"}));
        // With one sort item only cj11 decides ties: k1, k2, k3 share place 1.
        r = rankBy("K", "E2", "cj11 desc", 1, 2);
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm,':',jjh) from wlh_cjb where mxxm='E2' order by sfzh"),
                 (QStringList{"k1:1:1", "k2:1:1", "k3:1:1", "k4:4:0"}));
    }

    void tiedRowsAcrossABoundShareTheAward()
    {
        // Twenty rows, scheme A 10/30/60: R(2) = 2, R(6) = 6, R(12) = 12.
        // Rows 2 and 3 tie at place 2 and both get the first award; rows
        // 12 and 13 tie at place 12 and both get the third award.
        QString sql = "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,sfyx) VALUES ";
        const int scores[20] = {100, 95, 95, 90, 89, 88, 87, 86, 85, 84, 83, 80, 80, 70, 69, 68, 67, 66, 65, 64};
        for (int i = 0; i < 20; ++i)
            sql += QStringLiteral("%1('u1','K','EA','A%2','男',1,%3,'Y')").arg(i ? "," : "").arg(i + 1, 2, 10, QChar('0')).arg(scores[i]);
        QVERIFY(TestDb::RunScript(sql + ";"));
        const EventRankingResult r = rankBy("K", "EA", "cj11 desc", 1, 2);
        QCOMPARE(r.updated, 20);
        QCOMPARE(TestDb::Scalar("select group_concat(concat(pm,'/',jjh) order by sfzh separator ' ') from wlh_cjb where mxxm='EA'"),
                 QStringLiteral("1/1 2/1 2/1 4/2 5/2 6/2 7/3 8/3 9/3 10/3 11/3 12/3 12/3 14/0 15/0 16/0 17/0 18/0 19/0 20/0"));
    }

    void largeFieldTakesSchemeB()
    {
        // Nine rows, 60%: R(5.4) = 5 < 8: 1 / 2-4 / 5-8 / none.
        QString sql = "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,sfyx) VALUES ";
        for (int i = 0; i < 9; ++i)
            sql += QStringLiteral("%1('u2','K','EB','B%2','女',4,%3,'Y')").arg(i ? "," : "").arg(i + 1).arg(50 - i);
        QVERIFY(TestDb::RunScript(sql + ";"));
        QVERIFY(rankBy("K", "EB", "cj11 desc", 1, 2).ok);
        QCOMPARE(TestDb::Scalar("select group_concat(concat(pm,'/',jjm) order by pm separator ' ') from wlh_cjb where mxxm='EB'"),
                 QStringLiteral("1/一等奖 2/二等奖 3/二等奖 4/二等奖 5/三等奖 6/三等奖 7/三等奖 8/三等奖 9/"));
    }

    void categoryOfTheListTakesPercentages()
    {
        // Category R, four rows, best = smallest: R(0.4) = 0, R(1.2) = 1,
        // R(2.4) = 2, although R(4 x 60%) is below 8.
        const EventRankingResult r = rankBy("R", "R1", "cj11 asc", 1, 2);
        QCOMPARE(r.updated, 4);
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm,':',jjm) from wlh_cjb where mxxm='R1' order by sfzh"),
                 (QStringList{"r1:1:二等奖", "r2:2:三等奖", "r3:3:", "r4:4:"}));
    }

    void rowsWithoutACompositeScore_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QStringList>("expected");
        // n2 and n3 have no composite score at all: unplaced, no award, not
        // counted. The other three form a partition of three (scheme C:
        // R(2/6) = 0, R(1) = 1, 2): n1 90/5, n5 90/none, n4 80/none. A row
        // without a second value ties only with another row without one; the
        // server sorts it last in desc.
        QTest::newRow("desc") << "cj11 desc"
                              << QStringList{"n1:1:2", "n2:0:0", "n3:0:0", "n4:3:0", "n5:1:2"};
        QTest::newRow("desc, second column decides")
            << "cj11 desc,cj12 desc" << QStringList{"n1:1:2", "n2:0:0", "n3:0:0", "n4:3:0", "n5:2:3"};
        QTest::newRow("asc") << "cj11 asc" << QStringList{"n1:2:3", "n2:0:0", "n3:0:0", "n4:1:2", "n5:2:3"};
    }
    void rowsWithoutACompositeScore()
    {
        QFETCH(QString, orderBy);
        QFETCH(QStringList, expected);
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_cjb WHERE mxxm='EN';"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,cj12,sfyx,pm,jjh,jjm) VALUES "
            " ('u1','K','EN','n1','男',1,90,5,'Y',0,0,''),('u1','K','EN','n2','男',1,NULL,NULL,'Y',1,1,'一等奖'),"
            " ('u2','K','EN','n3','男',1,NULL,NULL,'Y',0,0,''),('u2','K','EN','n4','男',1,80,NULL,'Y',0,0,''),"
            " ('u3','K','EN','n5','男',1,90,NULL,'Y',0,0,'');"));
        const EventRankingResult r = rankBy("K", "EN", orderBy, 1, 2);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 3);
        QCOMPARE(r.withoutComposite, 2);
        // n2's place and award of an earlier ranking do not stay.
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm,':',jjh,':',jjm) from wlh_cjb where mxxm='EN' order by sfzh")
                     .join(QLatin1Char(' ')),
                 expect(expected));
    }

    // Scores uploaded between 统计综合成绩 and 成绩排名 have no composite
    // score yet: they are left unplaced, the others are placed as they would
    // be without them, and the message says how many and what to do.
    void scoresStoredAfterTheCompositeStep()
    {
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
            " ('K','EU','迟传','1','成绩|总分','cj1*2','cj11 desc',1,3,10,30,60);"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,sfyx) VALUES "
            " ('u1','K','EU','e1','男',1,40,'Y'),('u2','K','EU','e2','男',1,30,'Y'),"
            " ('u3','K','EU','e3','男',1,20,'Y'),('u1','K','EU','e4','女',1,10,'Y');"));
        QVERIFY(ComputeEventCompositeScores("K", "EU"));
        const QString placed = "select concat(sfzh,':',pm,':',jjh) from wlh_cjb where mxxm='EU' and sfzh like 'e%' "
                               "order by sfzh";
        EventRankingResult r = rankBy("K", "EU", "cj11 desc", 1, 3);
        QCOMPARE(r.updated, 4);
        QCOMPARE(EventRankingMessage(r), QStringLiteral("4"));
        const QStringList before = TestDb::Rows(placed);
        QCOMPARE(before, (QStringList{"e1:1:2", "e2:2:3", "e3:3:0", "e4:1:0"}));

        // Three uploads arrive, better than everyone; one carries an old result.
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,sfyx,pm,jjh,jjm) VALUES "
            " ('u2','K','EU','late1','男',1,99,'Y',0,0,''),('u3','K','EU','late2','男',1,98,'Y',0,0,''),"
            " ('u2','K','EU','late3','女',1,97,'Y',1,1,'一等奖');"));
        r = rankBy("K", "EU", "cj11 desc", 1, 3);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 4);
        QCOMPARE(r.withoutComposite, 3);
        QCOMPARE(TestDb::Rows(placed), before);
        QCOMPARE(TestDb::Scalar("select group_concat(concat(pm,jjh,jjm) separator ',') from wlh_cjb "
                                "where mxxm='EU' and sfzh like 'late%'"),
                 QStringLiteral("00,00,00"));
        const QString message = EventRankingMessage(r);
        QVERIFY(message.startsWith(QStringLiteral("4\n")));
        QVERIFY(message.contains(QStringLiteral("3条")));
        QVERIFY(message.contains(QStringLiteral("统计综合成绩")));

        // After the composite step again every row is placed.
        QVERIFY(ComputeEventCompositeScores("K", "EU"));
        r = rankBy("K", "EU", "cj11 desc", 1, 3);
        QCOMPARE(r.updated, 7);
        QCOMPARE(r.withoutComposite, 0);
        QCOMPARE(EventRankingMessage(r), QStringLiteral("7"));
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm) from wlh_cjb where mxxm='EU' order by sfzh"),
                 (QStringList{"e1:3", "e2:4", "e3:5", "e4:2", "late1:1", "late2:2", "late3:1"}));
    }

    // Ties and order follow the values as shown (the server's text of each
    // FLOAT, which the grid, the prints and the exports show): 9.950001 and
    // 9.95 both show as "9.95" and tie.
    void tiesCompareTheShownValues_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("rows");       // "cj11/cj12" per row, p1, p2, ... in that order
        QTest::addColumn<QString>("expected");   // "place/award" per row, in sfzh order
        // Five rows, scheme C: R(4/6) = 1, R(2) = 2, 4.
        QTest::newRow("9.950001 ties with 9.95") << "cj11 desc" << "10 10 9.950001 9.95 9.95"
                                                 << "1/1 1/1 3/3 3/3 3/3";
        // Six rows: R(5/6) = 1, R(2.5) = 3, 5. Both show as 10000.2 (six
        // digits): they share place 3 and the second award.
        QTest::newRow("10000.25 shows as 10000.24 does") << "cj11 desc" << "10003 10002 10000.25 10000.24 9999 1"
                                                         << "1/1 2/2 3/2 3/2 5/3 6/0";
        QTest::newRow("10000.35 above 10000.25") << "cj11 desc" << "10003 10002 10000.35 10000.25 9999 1"
                                                 << "1/1 2/2 3/2 4/3 5/3 6/0";
        QTest::newRow("ascending") << "cj11 asc" << "9.95 9.950001 9.95 10" << "1/1 1/1 1/1 4/0";
        QTest::newRow("true ties") << "cj11 desc" << "9.95 9.9500000001 0.1 0.10 0.3"
                                   << "1/1 1/1 4/3 4/3 3/3";
        QTest::newRow("second column as shown")
            << "cj11 desc,cj12 desc" << "8/9.950001 8/9.95 8/9.95 7/1" << "1/1 1/1 1/1 4/0";
        // 21.900001 is stored one FLOAT step above 21.9 and shows as 21.9:
        // the second item orders the two. Three rows: R(2/6) = 0, R(1) = 1, 2.
        QTest::newRow("first item shows equal, the second orders")
            << "cj11 desc,cj12 desc" << "21.9/6 21.900001/5 7/1" << "1/2 2/3 3/0";
        // Two empty values tie; an empty one and a value do not.
        QTest::newRow("empty second columns") << "cj11 desc,cj12 desc" << "8 8 8/1 7" << "2/2 2/2 1/1 4/0";
    }
    void tiesCompareTheShownValues()
    {
        QFETCH(QString, orderBy);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        QStringList values;
        const QStringList scores = rows.split(QLatin1Char(' '));
        for (int i = 0; i < scores.size(); ++i) {
            const QStringList v = scores[i].split(QLatin1Char('/'));
            values << QStringLiteral("('u1','K','EP','p%1','男',1,%2,%3,'Y')")
                          .arg(i + 1)
                          .arg(v[0], v.value(1, QStringLiteral("NULL")));
        }
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_cjb WHERE mxxm='EP';"
                                  "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,cj12,sfyx) VALUES "
                                  + values.join(QLatin1Char(',')) + ";"));
        const EventRankingResult r = rankBy("K", "EP", orderBy, 1, 2);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, int(scores.size()));
        QCOMPARE(TestDb::Scalar("select group_concat(concat(pm,'/',jjh) order by sfzh separator ' ') "
                                "from wlh_cjb where mxxm='EP'"),
                 expected);
    }

    // The awards the server works out for a ranking as defined are those the
    // program works out for the same order chosen, for every field size from
    // 1 to 40 (group g holds g rows, pairs tied, every fifth group one row
    // without a composite score), across the share sets and the schemes.
    // Shares the server holds with more digits than it shows cannot be
    // matched by the one-round-trip ranking: it falls back to ranking by
    // the definition read (three round trips), with the same result.
    void serverAwardsAsTheProgramWorksThemOut_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<bool>("distinct");   // every total of a group differs (else pairs tie)
        QTest::addColumn<int>("trips");
        QTest::newRow("10/30/60") << "K" << "10,30,60" << false << 1;
        // Bounds ending in .5 on places no tie or empty row shares: 15 rows
        // at 30% (4.5) and 25 rows at 10% and 30% (2.5, 7.5) round up.
        QTest::newRow("10/30/60, distinct totals") << "K" << "10,30,60" << true << 1;
        QTest::newRow("halves at multiples of 4") << "K" << "12.5,37.5,62.5" << false << 1;
        QTest::newRow("halves at multiples of 4, distinct totals") << "K" << "12.5,37.5,62.5" << true << 1;
        QTest::newRow("thirds") << "K" << "33.3,50,66.7" << false << 1;
        QTest::newRow("none") << "K" << "0,0,0" << false << 1;
        QTest::newRow("all") << "K" << "100,100,100" << false << 1;
        QTest::newRow("category always by percentages") << "R" << "10,30,60" << false << 1;
        QTest::newRow("more digits than shown") << "K" << "33.33333,50,80" << false << 3;
    }
    void serverAwardsAsTheProgramWorksThemOut()
    {
        QFETCH(QString, category);
        QFETCH(QString, shares);
        QFETCH(bool, distinct);
        QFETCH(int, trips);
        const QStringList share = shares.split(QLatin1Char(','));
        QStringList rows;
        for (int g = 1; g <= 40; ++g)
            for (int j = 1; j <= g; ++j)
                rows << QStringLiteral("('u1','%1','EZ','z%2_%3','男',%2,%4,'Y')")
                            .arg(category)
                            .arg(g)
                            .arg(j)
                            .arg(!distinct && g % 5 == 0 && j == g ? QStringLiteral("NULL")
                                                                   : QString::number(distinct ? j : j / 2));
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_cjb WHERE mxxm='EZ';DELETE FROM wlh_mxxm WHERE mxxm='EZ';"
                                                 "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,"
                                                 "jjbl1,jjbl2,jjbl3) VALUES ('%1','EZ','各组','1','成绩|总分','cj1',"
                                                 "'cj11 asc',1,2,%2,%3,%4);")
                                      .arg(category, share[0], share[1], share[2])
                                  + "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,sfyx) VALUES "
                                  + rows.join(QLatin1Char(',')) + ";"));
        const QString cat = category;
        auto stored = [] {
            return TestDb::Scalar("select group_concat(concat(sfzh,':',pm,':',jjh,':',jjm) order by sfzh) "
                                  "from wlh_cjb where mxxm='EZ'");
        };
        const EventRankingResult chosen = RankEventEntries(cat, "EZ", "cj11 asc", 1, 2);
        QVERIFY(chosen.ok);
        const QString byProgram = stored();
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET pm=0,jjh=0,jjm='' WHERE mxxm='EZ';"));

        const EventDefinition held = ReadEventDefinition(Session::DbConnection, cat, "EZ");
        const std::uint64_t before = DbRoundTripCount();
        const EventRankingResult defined = RankEventAsDefined(cat, "EZ", held);
        QCOMPARE(int(DbRoundTripCount() - before), trips);
        QVERIFY(defined.ok);
        QCOMPARE(defined.updated, chosen.updated);
        QCOMPARE(defined.withoutComposite, distinct ? 0 : 8);
        QCOMPARE(stored(), byProgram);
        if (distinct && shares == QLatin1String("10,30,60")) {
            // Worked out by hand: 15 rows, R(1.5) = 2, R(4.5) = 5, R(9) = 9;
            // 25 rows, R(2.5) = 3, R(7.5) = 8, R(15) = 15.
            auto awards = [](int g) {
                return TestDb::Scalar(QStringLiteral("select group_concat(jjh order by pm separator '') from wlh_cjb "
                                                     "where mxxm='EZ' and zb=%1").arg(g));
            };
            QCOMPARE(awards(15), QStringLiteral("112223333000000"));
            QCOMPARE(awards(25), QStringLiteral("1112222233333330000000000"));
        }
    }

    // The page read an order the event no longer holds, and the one it holds
    // now fails: nothing is written, not even by the order the page read.
    void definitionChangedSinceWritesNothing()
    {
        if (!m_asDefined)
            QSKIP("the ranking by the definition read only");
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',pmfs1=1,pmfs2=2 WHERE mxxm='E1';"));
        const EventDefinition held = ReadEventDefinition(Session::DbConnection, "K", "E1");
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='nosuchcolumn desc' WHERE mxxm='E1';"));
        const QString before = e1Places();
        QVERIFY(!RankEventAsDefined("K", "E1", held).ok);
        QCOMPARE(e1Places(), before);
    }

    // A score another session is changing while the ranking reads: the
    // rows are read locking, so the ranking waits for the change and the
    // server places by the rows the program places by (the grid built ahead
    // shows what is stored).
    void scoreChangedMeanwhilePlacedAsShown()
    {
        if (!m_asDefined)
            QSKIP("the ranking by the definition read only");
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',pmfs1=1,pmfs2=2 WHERE mxxm='E1';"));
        const auto restore = qScopeGuard([] { TestDb::RunScript("UPDATE wlh_cjb SET cj11=90 WHERE sfzh='a1';"); });
        const EventDefinition held = ReadEventDefinition(Session::DbConnection, "K", "E1");
        EntryPlaces handed;
        RankingWork work = keepingPlaces(&handed);
        EventRankingResult r;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {QStringLiteral("update wlh_cjb set cj11=100 where mxxm='E1' and sfzh='a1'")},
            [&] { r = RankEventAsDefined("K", "E1", held, nullptr, &work); });
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QVERIFY(r.ok);
        QVERIFY(work.wroteAhead);
        QCOMPARE(handedOut(handed), storedE1());
        // a1 at 100 heads group 1 ahead of d1's 99.
        QCOMPARE(TestDb::Scalar("select pm from wlh_cjb where sfzh='a1'"), QStringLiteral("1"));
    }

    // A server that refuses the computation of the places (here a trigger
    // refusing the first row written in the session) still gets the ranking:
    // by the definition read, the places written by the program.
    void computationRefusedRanksByTheProgram()
    {
        if (!m_asDefined)
            QSKIP("the ranking by the definition read computes on the server");
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',pmfs1=1,pmfs2=2 WHERE mxxm='E1';"
                                  "CREATE TRIGGER refuse_first_write BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
                                  "SET NEW.pm=IF((@refusals:=@refusals-1)>=0,(SELECT 1 UNION ALL SELECT 2),NEW.pm);"));
        DbConn* c = Session::DbConnection;
        const auto drop = qScopeGuard([c] {
            TestDb::RunScript("DROP TRIGGER refuse_first_write;");
            DbRun(c, DbStatement("set @refusals=null"));
        });
        QVERIFY(DbRun(c, DbStatement("set @refusals=1")));
        const EventDefinition held = ReadEventDefinition(c, "K", "E1");
        const std::uint64_t before = DbRoundTripCount();
        const EventRankingResult r = RankEventAsDefined("K", "E1", held);
        // The refused batch, its rollback, the ranking by the program.
        QCOMPARE(int(DbRoundTripCount() - before), 4);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 11);
        QCOMPARE(TestDb::Scalar("select @refusals"), QString());   // the test's own link knows none
        QCOMPARE(e1Places(), expect({"a1:3:2", "a2:5:3", "a3:2:3", "b1:2:2", "b2:3:2", "b3:7:3", "c1:8:0", "c2:1:2",
                                     "c3:2:3", "d1:1:1", "d2:6:3"}));
    }

    // Rows the ranking cannot place are told apart by why their composite
    // score is empty: a raw score not yet entered (computing again does not
    // help until it is), or scores stored after the composite step.
    void unplacedRowsByCause_data()
    {
        QTest::addColumn<QString>("afterComposite");   // run between the composite step and the ranking
        QTest::addColumn<int>("placed");
        QTest::addColumn<QString>("message");
        const QString incomplete = "另有%1条成绩的原始成绩不全（%2），没有综合成绩，未排名、未评奖。"
                                   "请补全各轮成绩后重新点击“统计综合成绩”，再点击“成绩排名”。";
        const QString late = "另有%1条成绩还没有综合成绩（在统计综合成绩之后上传），未排名、未评奖。"
                             "请重新点击“统计综合成绩”，再点击“成绩排名”。";
        // g2 and g3 have their first round only; names come in number order.
        QTest::newRow("a round missing") << "" << 1 << "1\n" + incomplete.arg(2).arg("乙二（g2）、乙三（g3）");
        QTest::newRow("stored afterwards")
            << "UPDATE wlh_cjb SET cj2=1 WHERE mxxm='EC';"
               "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx) VALUES "
               " ('u2','K','EC','g4','乙四','男',1,5,5,'Y');"
            << 1 << "1\n" + late.arg(3);
        QTest::newRow("both causes")
            << "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx) VALUES "
               " ('u2','K','EC','g4','乙四','男',1,5,5,'Y'),('u2','K','EC','g5','乙五','男',1,5,NULL,'N');"
            << 1 << "1\n" + incomplete.arg(3).arg("乙二（g2）、乙三（g3）、乙五（g5）") + "\n" + late.arg(1);
        // A long list names five and says there are more.
        QTest::newRow("many rounds missing")
            << "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,sfyx) VALUES "
               " ('u2','K','EC','h1','丙一','男',1,1,'N'),('u2','K','EC','h2','丙二','男',1,1,'N'),"
               " ('u2','K','EC','h3','丙三','男',1,1,'N'),('u2','K','EC','h4','丙四','男',1,1,'N');"
            << 1 << "1\n" + incomplete.arg(6).arg("乙二（g2）、乙三（g3）、丙一（h1）、丙二（h2）、丙三（h3）等");
    }
    void unplacedRowsByCause()
    {
        QFETCH(QString, afterComposite);
        QFETCH(int, placed);
        QFETCH(QString, message);
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_cjb WHERE mxxm='EC';"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx) VALUES "
            " ('u1','K','EC','g1','乙一','男',1,8,9,'Y'),('u1','K','EC','g2','乙二','男',1,7,NULL,'N'),"
            " ('u1','K','EC','g3','乙三','男',1,6,NULL,'N');"));
        QVERIFY(ComputeEventCompositeScores("K", "EC"));
        if (!afterComposite.isEmpty())
            QVERIFY(TestDb::RunScript(afterComposite));
        const EventRankingResult r = rankBy("K", "EC", "cj11 desc", 1, 2);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, placed);
        QCOMPARE(EventRankingMessage(r), message);
    }

    // Every order text ranks by the button as by the order chosen: comments
    // of every kind (the text ends its own line in every statement it is
    // joined into), column positions (a position in the ranking's read,
    // which the program ranks by), expressions, an order whose item is not
    // a tie column. The button ranks in one round trip wherever the server
    // can follow the text, and its grid built ahead shows what is stored.
    void orderTexts_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("plain");   // the same order without comments or positions
        QTest::addColumn<int>("trips");       // of the button's ranking
        QTest::newRow("line comment") << "cj11 desc -- 总分优先" << "cj11 desc" << 1;
        QTest::newRow("# comment") << "cj11 desc # x" << "cj11 desc" << 1;
        QTest::newRow("bare -- at the end") << "cj11 desc --" << "cj11 desc" << 1;
        QTest::newRow("block comment") << "/* 先总分 */ cj11 desc,cj12 desc /* 再次分 */"
                                       << "cj11 desc,cj12 desc" << 1;
        QTest::newRow("comment between items") << "cj11 desc -- 总分\n,cj12 desc" << "cj11 desc,cj12 desc" << 1;
        QTest::newRow("cases of ASC and DESC") << "cj11 DESC,cj12 Asc" << "cj11 desc,cj12 asc" << 1;
        QTest::newRow("column position") << "3 desc" << "cj11 desc" << 2;
        QTest::newRow("positions with a comment") << "3 desc,4 asc -- 位置" << "cj11 desc,cj12 asc" << 2;
        QTest::newRow("position in parentheses") << "(3) desc" << "cj11 desc" << 2;
        // An executable comment's text is statement text after a version of
        // exactly five or six digits, so these are positions too.
        QTest::newRow("position in a version comment") << "cj11 desc,/*!4 asc*/" << "cj11 desc,cj12 asc" << 2;
        QTest::newRow("position in a MariaDB comment") << "cj11 desc,/*M!4 asc*/" << "cj11 desc,cj12 asc" << 2;
        QTest::newRow("version comment first") << "/*!3 asc*/,cj12 desc" << "cj11 asc,cj12 desc" << 2;
        QTest::newRow("six-digit version, then a position") << "cj11 desc,/*!1000004 asc*/" << "cj11 desc,cj12 asc"
                                                            << 2;
        QTest::newRow("-- and DEL") << "cj11 desc --\x7f" << "cj11 desc" << 1;
        QTest::newRow("expression") << "cj11+cj12 desc,cj12" << "cj11+cj12 desc,cj12" << 1;
        QTest::newRow("function") << "abs(cj11-9) asc" << "abs(cj11-9) asc" << 1;
        // Rows level in the order but not in their tie column (cj11) come
        // by account and number in both rankings.
        QTest::newRow("order item not the tie column") << "cj12 desc" << "cj12 desc" << 1;
        QTest::newRow("constant") << "'3' desc" << "'3' desc" << 1;
    }
    void orderTexts()
    {
        QFETCH(QString, orderBy);
        QFETCH(QString, plain);
        QFETCH(int, trips);
        // Thirty rows in two groups: cj11 in few values, some shown alike
        // (9.950001 and 9.95), cj12 in fewer still, so that ties and level
        // rows abound; accounts and numbers not in the order of the rows.
        QStringList values;
        const char* const cj11[] = {"9.95", "9.950001", "8", "7.5", "10", "9.95", "8"};
        for (int i = 0; i < 30; ++i)
            values << QStringLiteral("('u%1','K','EO','o%2','男',%3,%4,%5,'Y')")
                          .arg(3 - i % 3)
                          .arg((i * 7) % 30, 2, 10, QLatin1Char('0'))
                          .arg(1 + i % 2)
                          .arg(QString::fromLatin1(cj11[i % 7]))
                          .arg(i % 4);
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_cjb WHERE mxxm='EO';DELETE FROM wlh_mxxm WHERE mxxm='EO';"
                                  "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,"
                                  "jjbl3) VALUES ('K','EO','排序','1','成绩|总分','cj1','cj11 desc',1,2,10,30,60);"
                                  "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj11,cj12,sfyx) VALUES "
                                  + values.join(QLatin1Char(',')) + ";"));
        auto stored = [] {
            return TestDb::Rows("select concat(yhm,'/',sfzh,':',pm,':',jjm) from wlh_cjb where mxxm='EO' order by sfzh");
        };
        auto reset = [] { return TestDb::RunScript("UPDATE wlh_cjb SET pm=0,jjh=0,jjm='' WHERE mxxm='EO';"); };

        QVERIFY(RankEventEntries("K", "EO", plain, 1, 2).ok);
        const QStringList byPlain = stored();
        QVERIFY(reset());
        const EventRankingResult chosen = RankEventEntries("K", "EO", orderBy, 1, 2);
        QVERIFY2(chosen.ok, qPrintable(chosen.error));
        QCOMPARE(chosen.updated, 30);
        QCOMPARE(stored(), byPlain);

        QVERIFY(reset());
        DbConn* c = Session::DbConnection;
        QVERIFY(DbRun(c, DbStatement("update wlh_mxxm set pmfs=? where lbdm='K' and mxxm='EO'").text(orderBy)));
        const EventDefinition held = ReadEventDefinition(c, "K", "EO");
        EntryPlaces handed;
        RankingWork work = keepingPlaces(&handed);
        const std::uint64_t before = DbRoundTripCount();
        const EventRankingResult defined = RankEventAsDefined("K", "EO", held, nullptr, &work);
        const int took = int(DbRoundTripCount() - before);
        QVERIFY2(defined.ok, qPrintable(defined.error));
        QCOMPARE(defined.updated, 30);
        QCOMPARE(stored(), byPlain);
        QVERIFY(work.wroteAhead);
        QStringList storedSorted = stored();
        storedSorted.sort();
        QCOMPARE(handedOut(handed), storedSorted);
        QCOMPARE(took, trips);
    }

    // Another user changed the event's order after the page read it: the
    // first round trip finds the new definition and writes nothing, the
    // second ranks by it on the server. Where the server cannot follow the
    // new order (a column position), the program ranks by it.
    void definitionChangedSinceRanksByTheNewOne_data()
    {
        QTest::addColumn<QString>("changedTo");
        QTest::addColumn<int>("trips");
        QTest::newRow("another order") << "cj11 asc" << 2;
        QTest::newRow("other shares") << "cj11 desc" << 2;
        QTest::newRow("a column position") << "3 asc" << 3;
    }
    void definitionChangedSinceRanksByTheNewOne()
    {
        if (!m_asDefined)
            QSKIP("the ranking by the definition read only");
        QFETCH(QString, changedTo);
        QFETCH(int, trips);
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',pmfs1=1,pmfs2=2 WHERE mxxm='E1';"));
        const auto restore =
            qScopeGuard([] { TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',jjbl1=10 WHERE mxxm='E1';"); });
        const EventDefinition held = ReadEventDefinition(Session::DbConnection, "K", "E1");
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='" + changedTo + "',jjbl1=30 WHERE mxxm='E1';"));
        // What the order chosen gives with the new shares.
        QVERIFY(RankEventEntries("K", "E1", changedTo, 1, 2).ok);
        const QStringList expected = storedE1();
        QVERIFY(TestDb::RunScript(ResetE1));

        // The caller reads the event's rows too, under the ranking's
        // condition, as the page's grid does.
        EntryPlaces handed;
        RankingWork work = keepingPlaces(&handed);
        work.reads = [](const DbStatement& onlyWhile) {
            DbStatement read("select sfzh from wlh_cjb where mxxm='E1'");
            if (!onlyWhile.isEmpty())
                read += " and " + onlyWhile;
            return QList<DbStatement>{read};
        };
        const qint64 sentBefore = rowsSent();
        const std::uint64_t before = DbRoundTripCount();
        const EventRankingResult r = RankEventAsDefined("K", "E1", held, nullptr, &work);
        QCOMPARE(int(DbRoundTripCount() - before), trips);
        const qint64 sentByStale = rowsSent() - sentBefore;
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 11);
        QCOMPARE(storedE1(), expected);
        QVERIFY(work.wroteAhead);
        QCOMPARE(handedOut(handed), storedE1());

        // The round trip that found the event redefined read none of its
        // rows, the ranking's or the caller's: beside a press by the
        // definition as it stands, it sent the definition and its check.
        QVERIFY(TestDb::RunScript(ResetE1));
        const EventDefinition current = ReadEventDefinition(Session::DbConnection, "K", "E1");
        const qint64 sentBeforeCurrent = rowsSent();
        QVERIFY(RankEventAsDefined("K", "E1", current, nullptr, &work).ok);
        const qint64 sentByCurrent = rowsSent() - sentBeforeCurrent;
        QVERIFY2(sentByStale - sentByCurrent == 2,
                 qPrintable(QStringLiteral("%1 rows against %2").arg(sentByStale).arg(sentByCurrent)));
    }

    // An administrator's change of the order, not yet committed while the
    // button ranks: the ranking waits for it on the definition's locking
    // read and ranks by what is committed; the grid built ahead and the
    // message never show places it did not store.
    void definitionChangedUncommittedWhileRanking()
    {
        if (!m_asDefined)
            QSKIP("the ranking by the definition read only");
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',pmfs1=1,pmfs2=2,jjbl1=10 WHERE mxxm='E1';"));
        const auto restore =
            qScopeGuard([] { TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',jjbl1=10 WHERE mxxm='E1';"); });
        QVERIFY(RankEventEntries("K", "E1", "cj11 asc", 1, 2).ok);
        const QStringList byNewOrder = storedE1();
        QVERIFY(TestDb::RunScript(ResetE1));

        const EventDefinition held = ReadEventDefinition(Session::DbConnection, "K", "E1");
        EntryPlaces handed;
        RankingWork work = keepingPlaces(&handed);
        EventRankingResult r;
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {QStringLiteral("update wlh_mxxm set pmfs='cj11 asc' where lbdm='K' and mxxm='E1'")},
            [&] { r = RankEventAsDefined("K", "E1", held, nullptr, &work); });
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QVERIFY(r.ok);
        QCOMPARE(storedE1(), byNewOrder);
        QVERIFY(work.wroteAhead);
        QCOMPARE(handedOut(handed), storedE1());
    }

    // The event was redefined since the page read it and the link breaks
    // while the first round trip is answered: in the caller's reads, with
    // the commit's answer still out, or in the reads behind the commit. That
    // round trip wrote nothing (its update was guarded by the definition
    // read, which it found changed), so its lost answer is nothing to tell:
    // the ranking goes on by the stored definition on a new link, reports
    // no broken link and leaves no unknown fate, and the user gets one box,
    // the count. It never reports places it did not work out.
    void linkBrokenInTheRoundTripOfAStaleDefinition_data()
    {
        QTest::addColumn<bool>("beforeTheCommit");
        QTest::newRow("the commit's answer lost") << true;
        QTest::newRow("behind the commit") << false;
    }
    void linkBrokenInTheRoundTripOfAStaleDefinition()
    {
        if (!m_asDefined)
            QSKIP("the ranking by the definition read only");
        QFETCH(bool, beforeTheCommit);
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',pmfs1=1,pmfs2=2 WHERE mxxm='E1';"));
        const auto restore = qScopeGuard([] { TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc' WHERE mxxm='E1';"); });
        QVERIFY(RankEventEntries("K", "E1", "cj11 asc", 1, 2).ok);
        const QStringList byNewOrder = storedE1();
        QVERIFY(TestDb::RunScript(ResetE1));
        const EventDefinition held = ReadEventDefinition(Session::DbConnection, "K", "E1");
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 asc' WHERE mxxm='E1';"));

        // A read sleeps before the commit (the caller's, whatever the
        // definition) or behind it (the refill); the link is cut once the
        // batch has run for half a second, in the sleep.
        DbConn* watcher = TestDb::AdminConnect();
        const auto close = qScopeGuard([&watcher] { DbDisconnect(watcher); });
        LinkCutter cutter(watcher, LinkCutter::Connection(LinkCutter::IdOf(Session::DbConnection)) + " and time_ms>500");
        const DbStatement sleep("select sleep(2) as s");
        const DbStatement placed("select count(*) as n from wlh_cjb where mxxm='E1' and pm>0");
        FollowingReads refill{{placed}, {}};
        if (!beforeTheCommit)
            refill.statements.prepend(sleep);
        EntryPlaces handed;
        RankingWork work = keepingPlaces(&handed);
        work.reads = readsOf(sleep);
        QList<DbTrouble> told;
        DbSetTroubleHandler([&told](DbTrouble t) { told << t; });
        const auto unhook = qScopeGuard([] { DbSetTroubleHandler(nullptr); });
        const DbWriteFate fate;
        cutter.start();
        const EventRankingResult r = RankEventAsDefined("K", "E1", held, &refill, beforeTheCommit ? &work : nullptr);
        cutter.wait();
        QVERIFY(cutter.ok());
        QVERIFY(told.isEmpty());
        QVERIFY(!fate.unknown());
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 11);
        QCOMPARE(storedE1(), byNewOrder);
        if (beforeTheCommit) {
            QVERIFY(work.wroteAhead);
            QCOMPARE(handedOut(handed), storedE1());
        } else {
            QVERIFY(refill.received());
            QCOMPARE(refill.rows.back().toInt(QStringLiteral("n")), 11);
        }
    }

    // The shown rows a ranking reads stand for the score table: every
    // column of wlh_cjb is there, so an order text may name any of them.
    void shownRowsHoldEveryColumn()
    {
        const QStringList columns =
            TestDb::Rows("select column_name from information_schema.columns where table_schema=database() and "
                         "table_name='wlh_cjb' order by ordinal_position");
        DbRows rows = DbSelect(Session::DbConnection, "select * from " + ShownScoreRows("K", "E1") + " limit 0");
        QVERIFY(rows.ok());
        QVERIFY(columns.size() >= 40);
        QCOMPARE(rows.columnCount(), int(columns.size()));
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(rows.indexOf(columns[i]), i);
    }

    void failureLeavesPreviousResults()
    {
        QVERIFY(TestDb::RunScript(ResetE1));
        QVERIFY(rankBy("K", "E1", "cj11 desc", 1, 2).ok);
        const QString before = e1Places();
        // A faulty ORDER BY text.
        EventRankingResult r = rankBy("K", "E1", "nosuchcolumn desc", 1, 1);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("nosuchcolumn"));
        QCOMPARE(e1Places(), before);
        // The server refusing the write of one row: no row changes.
        QVERIFY(TestDb::RunScript(
            "CREATE TRIGGER refuse_place BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
            "IF NEW.sfzh='c3' AND NEW.pm<>OLD.pm THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF;"));
        r = rankBy("K", "E1", "cj11 desc", 1, 3);
        QVERIFY(!r.ok);
        QCOMPARE(r.updated, 0);
        QCOMPARE(e1Places(), before);
        QVERIFY(TestDb::RunScript("DROP TRIGGER refuse_place;"));
        // An empty ORDER BY text has no tie columns: nothing is ranked.
        r = rankBy("K", "E1", "", 1, 1);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 0);
        QCOMPARE(e1Places(), before);
    }

    // Reads given to go behind the commit, without work of the caller's, see
    // the places written.
    void readsBehindTheCommit()
    {
        QVERIFY(TestDb::RunScript(ResetE1));
        FollowingReads refill{{DbStatement("select count(*) as n from wlh_cjb where mxxm='E1' and pm>0")}, {}};
        const EventRankingResult r = rankBy("K", "E1", "cj11 desc", 1, 2, &refill);
        QVERIFY(r.ok);
        QVERIFY(refill.received());
        QCOMPARE(refill.rows.at(0).toInt(QStringLiteral("n")), 11);
    }

    // The caller's work during a ranking: its reads see the rows before the
    // ranking, and the places handed over while they are written are the
    // ones stored (each row by its key). Reads that
    // fail leave the ranking alone: the refill then goes behind the commit.
    void workDoneDuringTheRanking()
    {
        QVERIFY(TestDb::RunScript(ResetE1));
        int reading = 0, writing = 0;
        QString seenBefore;
        EntryPlaces handed;
        RankingWork work;
        work.whileReading = [&] { ++reading; };
        work.reads = readsOf(DbStatement("select group_concat(pm order by sfzh) as p from wlh_cjb where mxxm='E1'"));
        work.whileWriting = [&](std::vector<DbRows>& rows, const EntryPlaces& places) {
            ++writing;
            seenBefore = rows.at(0).text(QStringLiteral("p"));
            handed = places;
        };
        FollowingReads refill{{DbStatement("select count(*) as n from wlh_cjb")}, {}};
        EventRankingResult r = rankBy("K", "E1", "cj11 desc", 1, 2, &refill, &work);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 11);
        QCOMPARE(reading, 1);
        QCOMPARE(writing, 1);
        QVERIFY(work.wroteAhead);
        QVERIFY(!refill.received());
        QCOMPARE(seenBefore, QStringLiteral("0,0,0,0,0,0,0,0,0,77,77"));
        QCOMPARE(handed.size(), 11);
        QCOMPARE(handedOut(handed), storedE1());

        QVERIFY(TestDb::RunScript(ResetE1));
        work.reads = readsOf(DbStatement("select nosuchcolumn from wlh_cjb"));
        writing = 0;
        r = rankBy("K", "E1", "cj11 desc", 1, 2, &refill, &work);
        QVERIFY(r.ok);
        QCOMPARE(r.updated, 11);
        QCOMPARE(writing, 0);
        QVERIFY(!work.wroteAhead);
        QVERIFY(refill.received());
        QCOMPARE(refill.rows.at(0).toInt(QStringLiteral("n")), TestDb::Scalar("select count(*) from wlh_cjb").toInt());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='E1' and pm>0"), QStringLiteral("11"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestEventRanking byChosenOrder(false), asDefined(true);
    return QTest::qExec(&byChosenOrder, argc, argv) | QTest::qExec(&asDefined, argc, argv);
}
#include "test_event_ranking.moc"

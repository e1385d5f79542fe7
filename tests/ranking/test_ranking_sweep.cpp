// Places as a judge reads them, over many judged totals: the composite
// scores are computed by the server from single-precision raw scores (so
// equal totals reached different ways land a FLOAT step apart while showing
// the same text), then ranked by the order chosen (the program works out
// the places) and by the event's definition (the server works them out).
// Both must equal a plain model built from the totals as shown: equal shown
// totals share a place and an award, rows follow their shown values.
#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "tests/support/testdb.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace {

// Five units, four of them registered with two designated units and four
// schools; u6 has no team registration and takes part only in scope 1.
const char* const Fixture = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('S','赛','Y','2026-01-01');
INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES
 ('u1','S','一中','甲',1),('u2','S','二中','甲',1),('u3','S','三中','乙',1),('u4','S','四中','乙',1),
 ('u5','S','一中','乙',1);
)SQL";

// A score of the kind a judge gives: one decimal in 7.0..10.0, or two
// decimals in 9.00..10.00 for a round.
QString judged(QRandomGenerator& random, bool twoDecimals)
{
    if (twoDecimals)
        return QString::number((900 + random.bounded(101)) / 100.0, 'f', 2);
    return QString::number((70 + random.bounded(31)) / 10.0, 'f', 1);
}

struct ShownRow {
    QString yhm, sfzh, zb, xb, dddw, xx;
    bool placed = false;          // has a composite score
    QList<double> ties;           // the tie columns as shown
    QString key;                  // the partition it falls in ("" = none)
};

// "yhm/sfzh:pm:jjh:jjm" of every row of the event, sorted.
QStringList stored(const QString& event)
{
    QStringList rows = TestDb::Rows("select concat(yhm,'/',sfzh,':',pm,':',jjh,':',jjm) from wlh_cjb where mxxm='"
                                    + event + "'");
    rows.sort();
    return rows;
}

void resetPlaces(const QString& event)
{
    // A value no ranking writes: rows the ranking leaves alone keep it.
    TestDb::RunScript("UPDATE wlh_cjb SET pm=-1,jjh=-1,jjm='x' WHERE mxxm='" + event + "';");
}

// The places the rows should get, worked out plainly from the totals as the
// server shows them, ordered by the first `k` composite columns descending.
QStringList modelPlaces(const QString& event, int k, int scope, int partition, float jjbl1, float jjbl2, float jjbl3)
{
    const QStringList rows = TestDb::Rows(
        "select s.yhm,s.sfzh,s.zb,s.xb,b.dddw,b.xx,s.cj11,s.cj12,b.yhm is not null from wlh_cjb s left join wlh_bmxxb b on b.yhm=s.yhm and b.mxlb=s.lbdm "
        "where s.mxxm='" + event + "'");
    QList<ShownRow> all;
    for (const QString& line : rows) {
        const QStringList c = line.split(QLatin1Char('|'));
        ShownRow r;
        r.yhm = c[0];
        r.sfzh = c[1];
        r.zb = c[2];
        r.xb = c[3];
        r.placed = !c[6].isEmpty();   // the text of NULL is empty
        for (int t = 0; t < k; ++t)
            r.ties << c[6 + t].toDouble();
        const bool registered = c[8] == QLatin1String("1");
        QStringList key;
        if (scope == 2)
            key << c[4];
        if (scope == 3)
            key << c[5];
        if (partition == 1 || partition == 2)
            key << r.zb;
        if (partition == 1 || partition == 3)
            key << r.xb;
        r.key = scope == 1 || registered ? key.join(QLatin1Char('/')) : QString();
        all << r;
    }
    QStringList out;
    QMap<QString, QList<ShownRow>> parts;
    for (const ShownRow& r : all) {
        if (r.key.isEmpty())
            out << r.yhm + "/" + r.sfzh + ":-1:-1:x";
        else if (!r.placed)
            out << r.yhm + "/" + r.sfzh + ":0:0:";
        else
            parts[r.key] << r;
    }
    const QString category = QStringLiteral("S");
    for (QList<ShownRow>& part : parts) {
        std::sort(part.begin(), part.end(), [](const ShownRow& a, const ShownRow& b) {
            for (int t = 0; t < a.ties.size(); ++t)
                if (a.ties[t] != b.ties[t])
                    return a.ties[t] > b.ties[t];
            return std::pair(a.yhm, a.sfzh) < std::pair(b.yhm, b.sfzh);
        });
        const int n = int(part.size());
        const AwardScheme scheme = ChooseAwardScheme(n, jjbl3, category, scope, partition);
        int place = 0;
        for (int i = 0; i < n; ++i) {
            if (i == 0 || part[i].ties != part[i - 1].ties)
                place = i + 1;
            const int award = AwardNumber(scheme, place, n, jjbl1, jjbl2, jjbl3);
            out << part[i].yhm + "/" + part[i].sfzh + ":" + QString::number(place) + ":" + QString::number(award) + ":"
                       + AwardName(award);
        }
    }
    out.sort();
    return out;
}

}

class TestRankingSweep : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("ranking_sweep"), {QString::fromUtf8(Fixture)})); }
    void cleanupTestCase() { TestDb::Close(); }

    // The examples a judge met: totals that show alike share their place
    // and award although the server stores them a FLOAT step apart.
    void judgesTotalsShownAlikeTie()
    {
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
            " ('S','EX','三裁判','3','一,二,三|总分','cj1+cj2+cj3','cj11 desc',1,2,30,50,70);"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,cj2,cj3,sfyx) VALUES "
            " ('u1','S','EX','x1','男',1,7.3,7.3,7.3,'Y'),('u1','S','EX','x2','男',1,7,7,7.9,'Y'),"
            " ('u2','S','EX','x3','男',1,7,7,7.6,'Y'),('u2','S','EX','x4','男',1,7,7.6,7,'Y'),"
            " ('u3','S','EX','x5','男',1,7.2,7.2,7.2,'Y'),"
            " ('u3','S','EX','x6','男',1,1.1,2.2,0,'Y'),('u4','S','EX','x7','男',1,3.3,0,0,'Y');"));
        QVERIFY(ComputeEventCompositeScores("S", "EX"));
        // The server stores the two 21.9 one step apart, and shows both alike.
        QCOMPARE(TestDb::Scalar("select count(distinct cj11+0e0) from wlh_cjb where mxxm='EX' and sfzh in ('x1','x2')"),
                 QStringLiteral("2"));
        QCOMPARE(TestDb::Rows("select cj11 from wlh_cjb where mxxm='EX' order by sfzh"),
                 (QStringList{"21.9", "21.9", "21.6", "21.6", "21.6", "3.3", "3.3"}));
        // Seven rows, scheme C: R(6/6) = 1, R(3) = 3, 6.
        const QString expected = "x1:1:一等奖 x2:1:一等奖 x3:3:二等奖 x4:3:二等奖 x5:3:二等奖 x6:6:三等奖 x7:6:三等奖";
        auto places = [] {
            return TestDb::Rows("select concat(sfzh,':',pm,':',jjm) from wlh_cjb where mxxm='EX' order by sfzh")
                .join(QLatin1Char(' '));
        };
        QVERIFY(RankEventEntries("S", "EX", "cj11 desc", 1, 2).ok);
        QCOMPARE(places(), expected);
        resetPlaces("EX");
        const EventDefinition held = ReadEventDefinition(Session::DbConnection, "S", "EX");
        QVERIFY(RankEventAsDefined("S", "EX", held).ok);
        QCOMPARE(places(), expected);
    }

    // Judged totals over fields of 1 to 40 rows (group g holds g rows, their
    // units and sexes drawn at random, one row in 23 without its last raw
    // score) and one field of 2,000, through every scope and partition.
    void placesAsShownOverJudgedTotals_data()
    {
        QTest::addColumn<QString>("formulas");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("twoRounds");   // two rounds to two decimals, else three judges to one
        QTest::addColumn<QString>("shares");
        QTest::addColumn<int>("large");        // one field of this many rows instead of fields of 1..40
        QTest::newRow("three judges") << "cj1+cj2+cj3" << "cj11 desc" << false << "30,50,70" << 0;
        QTest::newRow("three judges, two tie columns")
            << "cj1+cj2+cj3|cj3" << "cj11 desc,cj12 desc" << false << "10,30,60" << 0;
        QTest::newRow("two rounds averaged") << "(cj1+cj2)/2" << "cj11 desc" << true << "10,30,60" << 0;
        QTest::newRow("two rounds averaged, two tie columns")
            << "(cj1+cj2)/2|cj1" << "cj11 desc,cj12 desc" << true << "30,50,70" << 0;
        QTest::newRow("three judges, 2000 rows") << "cj1+cj2+cj3" << "cj11 desc" << false << "10,30,60" << 2000;
    }
    void placesAsShownOverJudgedTotals()
    {
        QFETCH(QString, formulas);
        QFETCH(QString, order);
        QFETCH(bool, twoRounds);
        QFETCH(QString, shares);
        QFETCH(int, large);
        const QString event = QStringLiteral("EV");
        const QStringList share = shares.split(QLatin1Char(','));
        QRandomGenerator random(20261214u + quint32(formulas.size()) * 7u + quint32(large));
        QStringList values;
        const QStringList units{"u1", "u2", "u3", "u4", "u5", "u6"};
        int serial = 0;
        auto addRow = [&](int group) {
            ++serial;
            QString last = judged(random, twoRounds);
            if (serial % 23 == 0)
                last = QStringLiteral("NULL");
            const QString third = twoRounds ? QStringLiteral("NULL") : last;
            const QString second = twoRounds ? last : judged(random, false);
            values << QStringLiteral("('%1','S','EV','s%2','%3',%4,%5,%6,%7,'Y')")
                          .arg(units[random.bounded(int(units.size()))])
                          .arg(serial, 4, 10, QLatin1Char('0'))
                          .arg(random.bounded(2) ? QStringLiteral("男") : QStringLiteral("女"))
                          .arg(group)
                          .arg(judged(random, twoRounds), second, third);
        };
        if (large > 0)
            for (int i = 0; i < large; ++i)
                addRow(1);
        else
            for (int g = 1; g <= 40; ++g)
                for (int j = 0; j < g; ++j)
                    addRow(g);
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_cjb WHERE mxxm='EV';DELETE FROM wlh_mxxm WHERE mxxm='EV';"
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
            " ('S','EV','评分','3','一,二,三|总分,次分','" + formulas + "','" + order + "',1,1," + share.join(",")
            + ");INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,cj2,cj3,sfyx) VALUES " + values.join(",") + ";"));
        QVERIFY(ComputeEventCompositeScores("S", event));
        // The text the program reads of each total is the server's text of
        // it, which the ranking's shown values are made from.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='EV' and cj11 is not null"),
                 QString::number(serial - serial / 23));
        const QStringList read = TestDb::Rows("select cj11,cast(cj11 as char) from wlh_cjb where mxxm='EV'");
        for (const QString& r : read)
            QCOMPARE(r.section(QLatin1Char('|'), 0, 0), r.section(QLatin1Char('|'), 1, 1));
        // Totals that show alike but are stored apart: the case at stake.
        QVERIFY(TestDb::Scalar("select count(*) from wlh_cjb a join wlh_cjb b on a.mxxm=b.mxxm and a.sfzh<b.sfzh "
                               "where a.mxxm='EV' and a.cj11+0e0<>b.cj11+0e0 and cast(a.cj11 as char)=cast(b.cj11 as char)")
                    .toInt()
                > 0);

        const int k = int(order.split(QLatin1Char(',')).size());
        for (int scope = 1; scope <= 3; ++scope) {
            for (int partition = 1; partition <= 3; ++partition) {
                const QString where = QStringLiteral("scope %1, partition %2").arg(scope).arg(partition);
                QVERIFY(TestDb::RunScript(QStringLiteral("UPDATE wlh_mxxm SET pmfs1=%1,pmfs2=%2 WHERE mxxm='EV';")
                                              .arg(scope)
                                              .arg(partition)));
                const QStringList model = modelPlaces(event, k, scope, partition, share[0].toFloat(),
                                                      share[1].toFloat(), share[2].toFloat());
                resetPlaces(event);
                const EventRankingResult chosen = RankEventEntries("S", event, order, scope, partition);
                QVERIFY2(chosen.ok, qPrintable(where));
                QVERIFY2(stored(event) == model, qPrintable(where + ": the program's places"));

                resetPlaces(event);
                const EventDefinition held = ReadEventDefinition(Session::DbConnection, "S", event);
                const std::uint64_t before = DbRoundTripCount();
                const EventRankingResult defined = RankEventAsDefined("S", event, held);
                QVERIFY2(defined.ok, qPrintable(where));
                QCOMPARE(DbRoundTripCount() - before, std::uint64_t(1));
                QCOMPARE(defined.updated, chosen.updated);
                QVERIFY2(stored(event) == model, qPrintable(where + ": the server's places"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRankingSweep)
#include "test_ranking_sweep.moc"

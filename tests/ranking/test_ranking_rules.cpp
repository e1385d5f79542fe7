// The arithmetic of places, award schemes and team awards, without a database.
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/results_grid.h"
#include "ranking/team_ranking.h"

#include <QTest>

// Registers AwardScheme with Qt's meta-type system so it can serve as a column type in addColumn
// and QFETCH; the data-driven tests below need this to build.
Q_DECLARE_METATYPE(AwardScheme)

class TestRankingRules : public QObject {
    Q_OBJECT
private slots:
    // RoundHalfUp is expected to send exact halves upward, not to the even neighbour: 2.5 gives 3
    // where rounding to even would give 2, and 5/6 (about 0.833) gives 1.
    void roundsHalvesUp_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<long long>("expected");
        QTest::newRow("0") << 0.0 << 0LL;
        QTest::newRow("0.49") << 0.49 << 0LL;
        QTest::newRow("0.5") << 0.5 << 1LL;
        QTest::newRow("1.5") << 1.5 << 2LL;
        QTest::newRow("2.5") << 2.5 << 3LL;
        QTest::newRow("5.4") << 5.4 << 5LL;
        QTest::newRow("0.833") << 5.0 / 6.0 << 1LL;
    }
    void roundsHalvesUp()
    {
        QFETCH(double, x);
        QFETCH(long long, expected);
        QCOMPARE(RoundHalfUp(x), expected);
    }

    // The first block traces the count rule. More than 8 rows with R(n x jjbl3 / 100) of at least
    // 8 picks ByPercentages: 15 x 50% = 7.5 rounds up to 8. At 49% the result is 7, so the choice
    // falls to LargeField. The 8-row and 1-row cases give SmallField. The second block keeps n at
    // 4, in SmallField's range, so any ByPercentages there comes from the category, scope and
    // partition alone.
    void chooseScheme_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<float>("jjbl3");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("partition");
        QTest::addColumn<AwardScheme>("expected");
        // R(n x jjbl3 / 100) against 8.
        QTest::newRow("20 x 60% = 12") << 20 << 60.0f << "K" << 1 << 1 << AwardScheme::ByPercentages;
        QTest::newRow("16 x 50% = 8") << 16 << 50.0f << "K" << 1 << 1 << AwardScheme::ByPercentages;
        QTest::newRow("15 x 50% = 7.5 -> 8") << 15 << 50.0f << "K" << 1 << 1 << AwardScheme::ByPercentages;
        QTest::newRow("15 x 49% = 7.35 -> 7") << 15 << 49.0f << "K" << 1 << 1 << AwardScheme::LargeField;
        QTest::newRow("9 x 60% = 5.4 -> 5") << 9 << 60.0f << "K" << 1 << 1 << AwardScheme::LargeField;
        QTest::newRow("8 rows") << 8 << 60.0f << "K" << 1 << 1 << AwardScheme::SmallField;
        QTest::newRow("1 row") << 1 << 60.0f << "K" << 1 << 1 << AwardScheme::SmallField;
        // The fixed category lists, by scope and partition.
        QTest::newRow("R whole event") << 4 << 60.0f << "R" << 1 << 3 << AwardScheme::ByPercentages;
        QTest::newRow("U per unit, group") << 4 << 60.0f << "U" << 2 << 2 << AwardScheme::ByPercentages;
        QTest::newRow("R per unit, sex") << 4 << 60.0f << "R" << 2 << 3 << AwardScheme::SmallField;
        QTest::newRow("BB per unit, sex") << 4 << 60.0f << "BB" << 2 << 3 << AwardScheme::ByPercentages;
        QTest::newRow("BB per unit, group and sex") << 4 << 60.0f << "BB" << 2 << 1 << AwardScheme::SmallField;
        QTest::newRow("CC per unit, sex") << 12 << 60.0f << "CC" << 2 << 3 << AwardScheme::ByPercentages;
        QTest::newRow("CT per school, group and sex") << 4 << 60.0f << "CT" << 3 << 1 << AwardScheme::ByPercentages;
        QTest::newRow("CT per school, group") << 4 << 60.0f << "CT" << 3 << 2 << AwardScheme::SmallField;
        QTest::newRow("AI per school, sex") << 4 << 60.0f << "AI" << 3 << 3 << AwardScheme::ByPercentages;
        QTest::newRow("AI per school, group and sex") << 12 << 60.0f << "AI" << 3 << 1 << AwardScheme::LargeField;
        QTest::newRow("BP per school, group") << 4 << 60.0f << "BP" << 3 << 2 << AwardScheme::ByPercentages;
        QTest::newRow("R per school") << 4 << 60.0f << "R" << 3 << 1 << AwardScheme::SmallField;
        QTest::newRow("lower case r is another code") << 4 << 60.0f << "r" << 1 << 1 << AwardScheme::SmallField;
    }
    void chooseScheme()
    {
        QFETCH(int, n);
        QFETCH(float, jjbl3);
        QFETCH(QString, category);
        QFETCH(int, scope);
        QFETCH(int, partition);
        QFETCH(AwardScheme, expected);
        QCOMPARE(ChooseAwardScheme(n, jjbl3, category, scope, partition), expected);
    }

    // Awards by place for a partition of n rows; "places" lists the award of
    // places 1, 2, ... n in turn.
    void awardsByPlace_data()
    {
        QTest::addColumn<AwardScheme>("scheme");
        QTest::addColumn<int>("n");
        QTest::addColumn<float>("p1");
        QTest::addColumn<float>("p2");
        QTest::addColumn<float>("p3");
        QTest::addColumn<QList<int>>("awards");
        // The single letters match the prefixes of the row names. The shares are cumulative
        // percentages of n: award 1 covers places up to the first cut-off, award 2 up to the
        // second, award 3 up to the third.
        const auto C = AwardScheme::SmallField, B = AwardScheme::LargeField, A = AwardScheme::ByPercentages;
        // R(0) = 0 and n - 1 = 0: no award at all.
        QTest::newRow("C n=1") << C << 1 << 10.f << 30.f << 60.f << QList<int>{0};
        // R(1/6) = 0, R(0.5) = 1, 1.
        QTest::newRow("C n=2") << C << 2 << 10.f << 30.f << 60.f << QList<int>{2, 0};
        // SmallField cut-offs are R((n-1)/6), R((n-1)/2) and n-1. Here they are R(2/6) = 0, R(1) =
        // 1 and 2, so place 1 gets award 2 and place 3 gets none.
        QTest::newRow("C n=3") << C << 3 << 10.f << 30.f << 60.f << QList<int>{2, 3, 0};
        // R(0.5) = 1, R(1.5) = 2, 3.
        QTest::newRow("C n=4") << C << 4 << 10.f << 30.f << 60.f << QList<int>{1, 2, 3, 0};
        // R(5/6) = 1, R(2.5) = 3, 5.
        QTest::newRow("C n=6") << C << 6 << 10.f << 30.f << 60.f << QList<int>{1, 2, 2, 3, 3, 0};
        // R(7/6) = 1, R(3.5) = 4, 7.
        QTest::newRow("C n=8") << C << 8 << 10.f << 30.f << 60.f << QList<int>{1, 2, 2, 2, 3, 3, 3, 0};
        // LargeField keeps the cut-offs at 1, 4 and 8 for both 9 and 11 rows, so every place past
        // 8 gets award 0.
        QTest::newRow("B n=9") << B << 9 << 10.f << 30.f << 60.f << QList<int>{1, 2, 2, 2, 3, 3, 3, 3, 0};
        QTest::newRow("B n=11") << B << 11 << 10.f << 30.f << 60.f
                                << QList<int>{1, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0};
        // R(2) = 2, R(6) = 6, R(12) = 12.
        QList<int> a20{1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
        // Places 13 to 20 get no award. The list is padded to n entries because awardsByPlace
        // checks that its size equals n.
        while (a20.size() < 20)
            a20 << 0;
        QTest::newRow("A n=20 10/30/60") << A << 20 << 10.f << 30.f << 60.f << a20;
        // A category of the fixed lists with a small field: R(0.4) = 0,
        // R(1.2) = 1, R(2.4) = 2.
        QTest::newRow("A n=4 10/30/60") << A << 4 << 10.f << 30.f << 60.f << QList<int>{2, 3, 0, 0};
        // Halves go up: R(0.5) = 1, R(1.5) = 2, R(2.5) = 3.
        QTest::newRow("A n=5 10/30/50") << A << 5 << 10.f << 30.f << 50.f << QList<int>{1, 2, 3, 0, 0};
    }
    void awardsByPlace()
    {
        QFETCH(AwardScheme, scheme);
        QFETCH(int, n);
        QFETCH(float, p1);
        QFETCH(float, p2);
        QFETCH(float, p3);
        QFETCH(QList<int>, awards);
        // A table row whose list length differs from n fails here, before awards[place - 1] could
        // be read out of range.
        QCOMPARE(awards.size(), n);
        // Each place from 1 to n is checked separately, and the message names the first place that
        // differs.
        for (int place = 1; place <= n; ++place)
            QVERIFY2(AwardNumber(scheme, place, n, p1, p2, p3) == awards[place - 1],
                     qPrintable(QStringLiteral("place %1").arg(place)));
    }

    // The numbers 1 to 3 map to fixed names, and 0 (no award, as AwardNumber returns) maps to an
    // empty string. A row without an award therefore shows a blank name.
    void awardNames()
    {
        QCOMPARE(AwardName(1), QStringLiteral("一等奖"));
        QCOMPARE(AwardName(2), QStringLiteral("二等奖"));
        QCOMPARE(AwardName(3), QStringLiteral("三等奖"));
        QCOMPARE(AwardName(0), QString());
    }

    // Team cut-offs are R(n/6), R(n/2) and n, so every team gets some award. With 1 or 2 teams
    // R(n/6) is 0, yet these rows expect position 1 to get award 1 all the same.
    void teamAwards_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("awards");
        QTest::newRow("1 team") << 1 << QList<int>{1};
        QTest::newRow("2 teams") << 2 << QList<int>{1, 2};
        // R(0.5) = 1, R(1.5) = 2.
        QTest::newRow("3 teams") << 3 << QList<int>{1, 2, 3};
        // R(0.667) = 1, R(2) = 2.
        QTest::newRow("4 teams") << 4 << QList<int>{1, 2, 3, 3};
        // R(0.833) = 1, R(2.5) = 3.
        QTest::newRow("5 teams") << 5 << QList<int>{1, 2, 2, 3, 3};
        // R(1.5) = 2, R(4.5) = 5.
        QTest::newRow("9 teams") << 9 << QList<int>{1, 1, 2, 2, 2, 3, 3, 3, 3};
    }
    // Unlike awardsByPlace, nothing checks the list length, so each row must list exactly n
    // awards.
    void teamAwards()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, awards);
        for (int i = 1; i <= n; ++i)
            QVERIFY2(TeamAwardNumber(n, i) == awards[i - 1], qPrintable(QStringLiteral("position %1").arg(i)));
    }

    // RankingTieColumns keeps only the column names of an order-by text, dropping asc and desc. Up
    // to six items come back in order, while a seven-item text or an empty text gives an empty
    // list.
    void tieColumns_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one item") << "cj11 desc" << QStringList{"cj11"};
        QTest::newRow("two items") << "cj11 desc,cj12 asc" << QStringList{"cj11", "cj12"};
        QTest::newRow("six items") << "cj11,cj12,cj13,cj14,cj15,cj16"
                                   << QStringList{"cj11", "cj12", "cj13", "cj14", "cj15", "cj16"};
        QTest::newRow("seven items") << "cj11,cj12,cj13,cj14,cj15,cj16,cj11" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void tieColumns()
    {
        QFETCH(QString, orderBy);
        QFETCH(QStringList, expected);
        QCOMPARE(RankingTieColumns(orderBy), expected);
    }

    // Each "|"-separated formula is assigned in turn to cj11, cj12 and so on, up to cj16. A
    // formula may refer to an earlier composite, as cj11/2 does. A trailing bar yields an empty
    // assignment to cj12, and a seventh formula makes the whole list empty.
    void compositeAssignments_data()
    {
        QTest::addColumn<QString>("cjgs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one formula") << "cj1+cj2" << "cj11=cj1+cj2";
        QTest::newRow("two formulas") << "cj1+cj2|cj11/2" << "cj11=cj1+cj2,cj12=cj11/2";
        QTest::newRow("trailing bar") << "cj1|" << "cj11=cj1,cj12=";
        QTest::newRow("six") << "a|b|c|d|e|f" << "cj11=a,cj12=b,cj13=c,cj14=d,cj15=e,cj16=f";
        QTest::newRow("seven") << "a|b|c|d|e|f|g" << "";
    }
    void compositeAssignments()
    {
        QFETCH(QString, cjgs);
        QFETCH(QString, expected);
        QCOMPARE(CompositeAssignmentList(cjgs).shown(), expected);
    }

    // Before "|" come the comma-separated raw titles and after it the composite titles. Text
    // without a bar has no composite titles.
    void scoreTitlesAndColumns()
    {
        ScoreTitles t = SplitScoreTitles(QStringLiteral("第一轮,第二轮|总分"));
        QCOMPARE(t.raw, (QStringList{"第一轮", "第二轮"}));
        QCOMPARE(t.composite, QStringList{"总分"});
        // A text ending in "|" still has one (empty) composite title.
        t = SplitScoreTitles(QStringLiteral("成绩|"));
        QCOMPARE(t.all(), (QStringList{"成绩", ""}));
        t = SplitScoreTitles(QStringLiteral("成绩"));
        QCOMPARE(t.composite.size(), 0);

        // Raw columns run cj1 to cjN, and composite columns always start at cj11. With 10 raw
        // columns the two runs meet without a gap.
        QCOMPARE(ResultsScoreColumnList(2, 1).shown(), QStringLiteral("cj1,cj2,cj11"));
        QCOMPARE(ResultsScoreColumnList(1, 0).shown(), QStringLiteral("cj1"));
        QCOMPARE(ResultsScoreColumnList(10, 6).shown(),
                 QStringLiteral("cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10,cj11,cj12,cj13,cj14,cj15,cj16"));
        // Seven composite columns drop the composite part entirely but keep the raw columns.
        QCOMPARE(ResultsScoreColumnList(3, 7).shown(), QStringLiteral("cj1,cj2,cj3"));
        // A raw count of 0 or of 11 empties the whole list, so these rows accept raw counts from 1
        // to 10.
        QCOMPARE(ResultsScoreColumnList(0, 1).shown(), QString());
        QCOMPARE(ResultsScoreColumnList(11, 1).shown(), QString());
    }
};

// Runs the tests without creating an application object. Every check here is plain arithmetic and
// string handling, with no event loop or database.
QTEST_APPLESS_MAIN(TestRankingRules)
#include "test_ranking_rules.moc"

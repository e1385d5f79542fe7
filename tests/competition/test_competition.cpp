// An event's definition read in one place, and the selection conditions the
// score pages share.
#include "common/competition/code_name_lists.h"
#include "common/competition/event_definition.h"
#include "common/competition/selection_conditions.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "tests/support/selected_rows.h"
#include "tests/support/testdb.h"

#include <QTest>

namespace {
// Registrations and entries that each selection condition cuts differently:
// categories A1/A2, events X1/X2, groups 1/2, designated units 城东/城西/none,
// a school whose name holds a quote and GBK bytes equal to a backslash, and
// both sexes; score rows for four of the entries.
const char* const kSelectionRows =
    "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,dddw) VALUES ('u1','一中','A1',1,'城东'),"
    "('u2','O''Hara 乗圽','A1',2,'城西'),('u3','一中','A2',2,'城东'),('u4','四中','A1',1,'');"
    "INSERT INTO wlh_xsbm (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb) VALUES ('u1','A1','001','X2','张三','男',1),"
    "('u2','A1','002','X2','李四','女',2),('u2','A1','003','X1','王五','女',2),"
    "('u3','A2','004','X2','赵六','女',2),('u4','A1','005','X1','钱七','男',1);"
    "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb) VALUES ('u1','A1','001','X2','张三','男',1),"
    "('u2','A1','002','X2','李四','女',2),('u2','A1','003','X1','王五','女',2),"
    "('u4','A1','005','X1','钱七','男',1);";

// "code/name" of each pair, in the list's order.
QStringList codeNames(const QList<DbCodeName>& list)
{
    QStringList out;
    for (const DbCodeName& c : list)
        out << c.code + QLatin1Char('/') + c.name;
    return out;
}

// Sets one field of `c` by name and returns that field's own condition.
DbStatement setField(SelectionConditions& c, const QString& field, const QString& value)
{
    // Each branch uses the comma operator, so the field is assigned before its own condition is
    // built, and that condition already sees the new value.
    if (field == QLatin1String("category"))
        return (c.categoryCode = value, c.CategoryCondition());
    if (field == QLatin1String("event"))
        return (c.eventCode = value, c.EventCondition());
    if (field == QLatin1String("group"))
        return (c.groupCode = value, c.GroupCondition());
    if (field == QLatin1String("unit"))
        return (c.designatedUnit = value, c.DesignatedUnitCondition());
    if (field == QLatin1String("school"))
        return (c.school = value, c.SchoolCondition());
    if (field == QLatin1String("sex"))
        return (c.sex = value, c.SexCondition());
    // qFatal ends the run, so no value needs returning here. A field name misspelled in a data row
    // stops the test instead of passing silently.
    qFatal("no field %s", qPrintable(field));
}
}

class TestCompetition : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Builds the test database from two scripts. The first defines category A1 and its events.
        // X2 gives every column a distinct value that is not its default, so a field read from the
        // wrong column shows up in definitionReadWithEveryField. X1 holds empty and zero values.
        // The second script adds the selection rows.
        QVERIFY(TestDb::Create(QStringLiteral("competition"), {QStringLiteral(
            "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy) VALUES ('A1','航空模型','Y');"
            "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,cjs,lc,lrfs,cjbt,cjgs,pmfs,pmfs1,pmfs2,"
            "jjbl1,jjbl2,jjbl3,sftt,hhtt,boytt,girltt,ljxzxm,user1,xmpl,plqz,plqzts,tzbz,tzqz,tzqzts) VALUES "
            "('A1','航空模型','X2','牵引滑翔机',6,3,3,2,'第一轮,第二轮,第三轮|总分','cj1+cj2+cj3',"
            "'cj11 DESC',2,3,10,30.5,60,'Y',3,2,1,'Y','Y','Y','N','机号','N','Y','同组队员'),"
            "('A1','航空模型','X1','橡筋动力',1,1,1,1,'成绩','','cj1 ASC',1,1,0,0,0,'N',0,0,0,'N','N',"
            "'','','','','','');"), QString::fromUtf8(kSelectionRows)}));
    }
    // Closes the database that initTestCase opened, once, after the last test function.
    void cleanupTestCase() { TestDb::Close(); }

    void definitionReadWithEveryField()
    {
        // The expected values trace the inserted X2 row column by column. For example, the 6
        // inserted after the event name comes back as groupMask, and 10, 30.5 and 60 come back as
        // the three award shares.
        const EventDefinition d = ReadEventDefinition(Session::DbConnection, "A1", "X2");
        QVERIFY(d.found);
        QCOMPARE(d.categoryName, QStringLiteral("航空模型"));
        QCOMPARE(d.eventName, QStringLiteral("牵引滑翔机"));
        QCOMPARE(d.groupMask, 6);
        QCOMPARE(d.rawScoreCount, 3);
        QCOMPARE(d.roundCount, 3);
        QCOMPARE(d.entryMode, 2);
        QCOMPARE(d.scoreTitles, QStringLiteral("第一轮,第二轮,第三轮|总分"));
        QCOMPARE(d.compositeFormulas, QStringLiteral("cj1+cj2+cj3"));
        QCOMPARE(d.rankingOrder, QStringLiteral("cj11 DESC"));
        QCOMPARE(d.rankingScope, 2);
        QCOMPARE(d.rankingPartition, 3);
        // Float fields are compared through QCOMPARE's fuzzy float comparison. The value 30.5 is
        // also exact in a float.
        QCOMPARE(d.firstAwardShare, 10.0f);
        QCOMPARE(d.secondAwardShare, 30.5f);
        QCOMPARE(d.thirdAwardShare, 60.0f);
        QCOMPARE(d.teamEvent, QStringLiteral("Y"));
        QCOMPARE(d.mixedTeamSize, 3);
        QCOMPARE(d.boysTeamSize, 2);
        QCOMPARE(d.girlsTeamSize, 1);
        QCOMPARE(d.countsTowardsLimit, QStringLiteral("Y"));
        QCOMPARE(d.masksEntryNumber, QStringLiteral("Y"));
        QCOMPARE(d.remarkField, QStringLiteral("Y"));
        QCOMPARE(d.remarkRequired, QStringLiteral("N"));
        QCOMPARE(d.remarkPrompt, QStringLiteral("机号"));
        QCOMPARE(d.sameGroupField, QStringLiteral("N"));
        QCOMPARE(d.sameGroupRequired, QStringLiteral("Y"));
        QCOMPARE(d.sameGroupPrompt, QStringLiteral("同组队员"));
    }

    void missingEventAndCategoryList()
    {
        // The event code holds a quote and an always-true or-clause. found stays false only if the
        // whole string is compared as one value and never becomes part of the query text.
        const EventDefinition none = ReadEventDefinition(Session::DbConnection, "A1", "X9' or '1'='1");
        QVERIFY(!none.found);
        // A definition that is not found keeps its defaults: zero counts and empty strings.
        QCOMPARE(none.rawScoreCount, 0);
        QVERIFY(none.eventName.isEmpty());

        // X2 was inserted before X1, yet X1 comes first. The list follows the event code, not
        // insertion order.
        const QList<EventDefinition> all = ReadCategoryEvents(Session::DbConnection, "A1");
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].eventCode, QStringLiteral("X1"));   // by event code
        QCOMPARE(all[1].eventCode, QStringLiteral("X2"));
        // An unknown category yields an empty list rather than an error.
        QVERIFY(ReadCategoryEvents(Session::DbConnection, "none").isEmpty());

        QCOMPARE(codeNames(ReadCategoryEventCodeNames(Session::DbConnection, "A1")),
                 QStringList({"X1/橡筋动力", "X2/牵引滑翔机"}));
        QVERIFY(ReadCategoryEventCodeNames(Session::DbConnection, "none").isEmpty());
    }

    // The category lists of the pages: each filter (enabled, needs
    // membership) keeps exactly its categories, and the order is the
    // categories' date then code (a category without a date first) or, where
    // a page asks for none, the server's (compared as a set).
    void categoryListsByChoice_data()
    {
        QTest::addColumn<bool>("enabledOnly");
        QTest::addColumn<bool>("membershipOnly");
        QTest::addColumn<bool>("inOrder");
        QTest::addColumn<QStringList>("listed");
        const QString a1 = QStringLiteral("A1/航空模型");
        // A1 has no date and leads. C2 and C4 share the earliest date and fall in code order. C3,
        // C1 and C0 follow by later dates.
        QTest::newRow("every category in order") << false << false << true
                                                 << QStringList{a1, "C2/乙", "C4/丁", "C3/丙", "C1/甲", "C0/戊"};
        // Only rows whose enable column is exactly 'Y' pass. C3's 'N' and C0's empty value are
        // both left out.
        QTest::newRow("enabled in order") << true << false << true << QStringList{a1, "C2/乙", "C4/丁", "C1/甲"};
        // A1 was inserted without a membership value, so it drops out here.
        QTest::newRow("needing membership in order") << false << true << true << QStringList{"C4/丁", "C3/丙", "C1/甲"};
        QTest::newRow("enabled and needing membership in order")
            << true << true << true << QStringList{"C4/丁", "C1/甲"};
        QTest::newRow("enabled, server's order") << true << false << false << QStringList{a1, "C1/甲", "C2/乙", "C4/丁"};
        QTest::newRow("every category, server's order")
            << false << false << false << QStringList{a1, "C0/戊", "C1/甲", "C2/乙", "C3/丙", "C4/丁"};
    }
    void categoryListsByChoice()
    {
        QFETCH(bool, enabledOnly);
        QFETCH(bool, membershipOnly);
        QFETCH(bool, inOrder);
        QFETCH(QStringList, listed);
        // Deleting the C rows first gives each data row the same five categories. The A1 row from
        // initTestCase stays.
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_mxlb WHERE lbdm LIKE 'C%';"
            "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,hyz,scrq) VALUES ('C1','甲','Y','Y','2026-03-01'),"
            "('C2','乙','Y','N','2026-01-01'),('C3','丙','N','Y','2026-02-01'),('C4','丁','Y','Y','2026-01-01'),"
            "('C0','戊','','','2026-04-01');"));
        const CategoryListChoice choice{.enabledOnly = enabledOnly, .membershipOnly = membershipOnly,
                                        .inCategoryOrder = inOrder};
        QStringList got = codeNames(ReadCategoryCodeNames(Session::DbConnection, choice));
        // A list in the server's order has no guaranteed order, so it is sorted here. The expected
        // lists are written already sorted.
        if (!inOrder)
            got.sort();
        QCOMPARE(got, listed);
    }

    // Each condition on its own and all six together let through exactly the
    // entries they name; the score rows' condition narrows by group and sex
    // alone. Values are bound, so a quote or a GBK byte equal to a backslash
    // in a school's name still matches that school.
    void conditionsSelectTheirRows_data()
    {
        QTest::addColumn<QStringList>("set");          // "field=value"
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("scoreRows");
        // Entry 004 has no score row, so it never appears among the score rows.
        const QStringList allScores{"001/X2", "002/X2", "003/X1", "005/X1"};
        QTest::newRow("nothing set") << QStringList{} << QStringList{"001/X2", "002/X2", "003/X1", "004/X2", "005/X1"}
                                     << allScores;
        QTest::newRow("category") << QStringList{"category=A1"} << QStringList{"001/X2", "002/X2", "003/X1", "005/X1"}
                                  << allScores;
        QTest::newRow("event") << QStringList{"event=X2"} << QStringList{"001/X2", "002/X2", "004/X2"} << allScores;
        // Group cuts the score rows too, because the score-row condition uses group and sex.
        QTest::newRow("group") << QStringList{"group=2"} << QStringList{"002/X2", "003/X1", "004/X2"}
                               << QStringList{"002/X2", "003/X1"};
        QTest::newRow("designated unit") << QStringList{"unit=城东"} << QStringList{"001/X2", "004/X2"} << allScores;
        // An empty unit is still a condition. It matches only u4, whose unit is stored as an empty
        // string.
        QTest::newRow("designated unit set to empty: the rows without one")
            << QStringList{"unit="} << QStringList{"005/X1"} << allScores;
        // This row checks that both the quote and the multibyte school name reach the server
        // intact.
        QTest::newRow("school with a quote and GBK backslash bytes")
            << QStringList{"school=O'Hara 乗圽"} << QStringList{"002/X2", "003/X1"} << allScores;
        QTest::newRow("sex") << QStringList{"sex=男"} << QStringList{"001/X2", "005/X1"}
                             << QStringList{"001/X2", "005/X1"};
        QTest::newRow("school and event") << QStringList{"school=O'Hara 乗圽", "event=X2"} << QStringList{"002/X2"}
                                          << allScores;
        QTest::newRow("event and sex") << QStringList{"event=X2", "sex=男"} << QStringList{"001/X2"}
                                       << QStringList{"001/X2", "005/X1"};
        QTest::newRow("event, sex and no designated unit")
            << QStringList{"event=X2", "sex=男", "unit="} << QStringList{} << QStringList{"001/X2", "005/X1"};
        // Every group 1 entry is male, so nothing passes, and the score rows are empty as well.
        QTest::newRow("group and sex") << QStringList{"group=1", "sex=女"} << QStringList{} << QStringList{};
        QTest::newRow("all six") << QStringList{"category=A1", "event=X2", "group=2", "unit=城西",
                                                "school=O'Hara 乗圽", "sex=女"}
                                 << QStringList{"002/X2"} << QStringList{"002/X2", "003/X1"};
    }
    void conditionsSelectTheirRows()
    {
        QFETCH(QStringList, set);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, scoreRows);
        SelectionConditions c;
        for (const QString& s : set) {
            // The string is split at the first '='. "unit=" therefore yields an empty value, and a
            // value that itself contains '=' stays whole.
            const qsizetype eq = s.indexOf(QLatin1Char('='));
            const DbStatement own = setField(c, s.left(eq), s.mid(eq + 1));
            // A field's own condition matches the row's expected entries only when it is the sole
            // field set. With several fields, only the combined Where is compared.
            if (set.size() == 1)
                QCOMPARE(SelectedRows::Entries(own), entries);
        }
        // Where combines every field set so far. ScoreRowWhere narrows only by group and sex, so
        // for example "event=X2" alone still returns all four score rows.
        QCOMPARE(SelectedRows::Entries(c.Where()), entries);
        QCOMPARE(SelectedRows::ScoreRows(c.ScoreRowWhere()), scoreRows);

        // Cleared, every condition lets every row through again.
        c.Clear();
        // After Clear, both conditions pass all five entries and all four score rows. This
        // includes the empty designated unit, which had filtered rows while it was set.
        QCOMPARE(SelectedRows::Entries(c.Where()),
                 (QStringList{"001/X2", "002/X2", "003/X1", "004/X2", "005/X1"}));
        QCOMPARE(SelectedRows::ScoreRows(c.ScoreRowWhere()), (QStringList{"001/X2", "002/X2", "003/X1", "005/X1"}));
    }

    // The registration lists' conditions: a team's check-in state, and one
    // team registration's entries (its account and group) or every entry of
    // its account.
    void teamConditionsNarrowRowsOnTheServer()
    {
        // t1 is stored with 'Y' in the column the check-in condition tests, and O'Hara with an
        // empty value. Entry 102 sits in group 4, while t1's registration is group 2.
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,user5) VALUES ('t1','一中','B1',2,'Y'),('O''Hara','二中','B1',1,'');"
            "INSERT INTO wlh_xsbm (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb) VALUES ('t1','B1','101','X1','甲','男',2),"
            "('t1','B1','102','X1','乙','男',4),('O''Hara','B1','201','X1','丙','女',1);"));
        // The entries of category B1 under one more condition.
        const auto entries = [](const DbStatement& condition) {
            // The extra condition is appended after " and". Limiting to category B1 keeps the A1
            // rows from initTestCase out of every comparison.
            return SelectedRows::Entries(" wlh_bmxxb.mxlb='B1' and" + condition);
        };
        const QStringList all{"101/X1", "102/X1", "201/X1"};
        SelectionConditions c;
        // Before teamCheckedIn is set, the check-in condition passes every row.
        QCOMPARE(entries(c.CheckinCondition()), all);
        c.teamCheckedIn = true;
        QCOMPARE(entries(c.CheckinCondition()), QStringList({"101/X1", "102/X1"}));
        c.teamCheckedIn = false;
        // false selects every team not stored as checked in, including O'Hara's empty value.
        QCOMPARE(entries(c.CheckinCondition()), QStringList({"201/X1"}));

        QCOMPARE(entries(c.TeamRegistrationCondition()), all);
        // The key is account, category and group. The registration condition matches all three, so
        // entry 102 in group 4 falls out.
        c.teamRegistration = TeamRegistrationKey{"t1", "B1", 2};
        QCOMPARE(entries(c.TeamRegistrationCondition()), QStringList({"101/X1"}));   // 102 is in another group
        // The account condition ignores the group, so both of t1's entries pass.
        QCOMPARE(entries(c.TeamAccountCondition()), QStringList({"101/X1", "102/X1"}));
        // An account name with a quote is bound as a value.
        c.teamRegistration = TeamRegistrationKey{"O'Hara", "B1", 1};
        QCOMPARE(entries(c.TeamRegistrationCondition()), QStringList({"201/X1"}));
        QCOMPARE(entries(c.TeamAccountCondition()), QStringList({"201/X1"}));
        c.Clear();
        // After Clear, each of the three team conditions again lets every B1 entry through.
        for (const DbStatement& unset : {c.CheckinCondition(), c.TeamRegistrationCondition(), c.TeamAccountCondition()})
            QCOMPARE(entries(unset), all);
    }
};

// Generates main, which runs each private slot in turn: initTestCase first, cleanupTestCase last,
// and each _data function before its test.
QTEST_MAIN(TestCompetition)
#include "test_competition.moc"

// An event's definition read in one place, and the selection conditions the
// score pages share.
#include "common/competition/event_definition.h"
#include "common/competition/selection_conditions.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "tests/support/testdb.h"

#include <QTest>

namespace {
// The entry numbers (sfzh) of the joined registration and entry rows under a condition.
QStringList EntryNumbers(const DbStatement& condition)
{
    QStringList out;
    DbRows r = DbSelect(Session::DbConnection,
                        "select wlh_xsbm.sfzh from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm "
                        "and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and "
                            + condition + " order by wlh_xsbm.sfzh");
    while (r.next())
        out << r.text("sfzh");
    return out;
}
}

class TestCompetition : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("competition"), {QStringLiteral(
            "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy) VALUES ('A1','航空模型','Y');"
            "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,cjs,lc,lrfs,cjbt,cjgs,pmfs,pmfs1,pmfs2,"
            "jjbl1,jjbl2,jjbl3,sftt,hhtt,boytt,girltt,ljxzxm,user1,xmpl,plqz,plqzts,tzbz,tzqz,tzqzts) VALUES "
            "('A1','航空模型','X2','牵引滑翔机',6,3,3,2,'第一轮,第二轮,第三轮|总分','cj1+cj2+cj3',"
            "'cj11 DESC',2,3,10,30.5,60,'Y',3,2,1,'Y','Y','Y','N','机号','N','Y','同组队员'),"
            "('A1','航空模型','X1','橡筋动力',1,1,1,1,'成绩','','cj1 ASC',1,1,0,0,0,'N',0,0,0,'N','N',"
            "'','','','','','');")}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void definitionReadWithEveryField()
    {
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
        const EventDefinition none = ReadEventDefinition(Session::DbConnection, "A1", "X9' or '1'='1");
        QVERIFY(!none.found);
        QCOMPARE(none.rawScoreCount, 0);
        QVERIFY(none.eventName.isEmpty());

        const QList<EventDefinition> all = ReadCategoryEvents(Session::DbConnection, "A1");
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].eventCode, QStringLiteral("X1"));   // by event code
        QCOMPARE(all[1].eventCode, QStringLiteral("X2"));
        QVERIFY(ReadCategoryEvents(Session::DbConnection, "none").isEmpty());
    }

    void conditionTexts()
    {
        SelectionConditions c;
        const QString all = QStringLiteral(" 1=1 ");
        QCOMPARE(c.Where().shown(), QStringList(6, all).join("and"));
        QCOMPARE(c.ScoreRowWhere().shown(), all + "and" + all);

        c.categoryCode = "A1";
        c.eventCode = "X2";
        c.groupCode = "2";
        c.designatedUnit = "";   // set to empty: only rows without a unit
        c.school = "O'Hara 乗圽";
        c.sex = "女";
        QCOMPARE(c.CategoryCondition().shown(), QStringLiteral(" wlh_bmxxb.mxlb ='A1' "));
        QCOMPARE(c.EventCondition().shown(), QStringLiteral(" wlh_xsbm.mxxm='X2'"));
        QCOMPARE(c.GroupCondition().shown(), QStringLiteral(" wlh_bmxxb.zb='2' "));
        QCOMPARE(c.DesignatedUnitCondition().shown(), QStringLiteral(" wlh_bmxxb.dddw='' "));
        QCOMPARE(c.SchoolCondition().shown(), QStringLiteral(" wlh_bmxxb.xx='O\\'Hara 乗圽' "));
        QCOMPARE(c.SexCondition().shown(), QStringLiteral(" wlh_xsbm.xb='女' "));
        QCOMPARE(c.ScoreRowWhere().shown(), QStringLiteral(" zb='2' and xb='女' "));

        c.Clear();
        QCOMPARE(c.Where().shown(), QStringList(6, all).join("and"));
    }

    void conditionsNarrowRowsOnTheServer()
    {
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,dddw) VALUES ('u1','一中','A1',2,'城东'),('u2','O''Hara 乗圽','A1',2,'城东');"
            "INSERT INTO wlh_xsbm (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb) VALUES ('u1','A1','001','X2','张三','男',2),"
            "('u2','A1','002','X2','李四','女',2),('u2','A1','003','X1','王五','女',2);"));
        const auto numbers = [](const SelectionConditions& c) { return EntryNumbers(c.Where()); };
        SelectionConditions c;
        QCOMPARE(numbers(c), QStringList({"001", "002", "003"}));
        c.school = "O'Hara 乗圽";
        QCOMPARE(numbers(c), QStringList({"002", "003"}));
        c.eventCode = "X2";
        QCOMPARE(numbers(c), QStringList({"002"}));
        c.school.reset();
        c.sex = "男";
        QCOMPARE(numbers(c), QStringList({"001"}));
        c.designatedUnit = "";
        QCOMPARE(numbers(c), QStringList());
    }

    // The registration lists' conditions: a team's check-in state, and one
    // team registration's entries (its account and group) or every entry of
    // its account.
    void teamConditionsNarrowRowsOnTheServer()
    {
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,user5) VALUES ('t1','一中','B1',2,'Y'),('O''Hara','二中','B1',1,'');"
            "INSERT INTO wlh_xsbm (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb) VALUES ('t1','B1','101','X1','甲','男',2),"
            "('t1','B1','102','X1','乙','男',4),('O''Hara','B1','201','X1','丙','女',1);"));
        // The entries of category B1 under one more condition.
        const auto numbers = [](const DbStatement& condition) {
            return EntryNumbers(QStringLiteral(" wlh_bmxxb.mxlb='B1' and") + condition);
        };
        SelectionConditions c;
        QCOMPARE(numbers(c.CheckinCondition()), QStringList({"101", "102", "201"}));
        c.teamCheckedIn = true;
        QCOMPARE(numbers(c.CheckinCondition()), QStringList({"101", "102"}));
        c.teamCheckedIn = false;
        QCOMPARE(numbers(c.CheckinCondition()), QStringList({"201"}));

        QCOMPARE(numbers(c.TeamRegistrationCondition()), QStringList({"101", "102", "201"}));
        c.teamRegistration = TeamRegistrationKey{"t1", "B1", 2};
        QCOMPARE(numbers(c.TeamRegistrationCondition()), QStringList({"101"}));   // 102 is in another group
        QCOMPARE(numbers(c.TeamAccountCondition()), QStringList({"101", "102"}));
        c.teamRegistration = TeamRegistrationKey{"O'Hara", "B1", 1};
        QCOMPARE(c.TeamRegistrationCondition().shown(),
                 QStringLiteral(" wlh_xsbm.yhm='O\\'Hara' and wlh_xsbm.lbdm='B1' and wlh_xsbm.zb=1"));
        QCOMPARE(numbers(c.TeamRegistrationCondition()), QStringList({"201"}));
        c.Clear();
        QCOMPARE((c.CheckinCondition() + c.TeamRegistrationCondition() + c.TeamAccountCondition()).shown(),
                 QStringLiteral(" 1=1  1=1  1=1 "));
    }
};

QTEST_MAIN(TestCompetition)
#include "test_competition.moc"

// The score statistics page as a user drives it: selections, the two grids,
// and the messages of composite scores, ranking and team ranking.
#include "common/db/session.h"
#include "ranking/score_stats_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/find_control.h"
#include "tests/support/held_write.h"
#include "tests/support/pdf_text.h"
#include "tests/support/selected_rows.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

namespace {

const char* const Fixture = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES
 ('A1','航空模型','Y','2026-01-02'),('B1','车辆模型','Y','2026-01-01'),('C0','空类别','Y','2026-01-03');
INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3,user1,sftt,hhtt) VALUES
 ('A1','X1','手掷滑翔机',2,'第一轮,第二轮|总分','cj1+cj2','cj11 desc',1,2,10,30,60,'Y','Y',2),
 ('A1','X2','无人报名',1,'成绩|','cj1','cj11 desc',1,2,10,30,60,'','Y',0),
 ('A1','X3','个人赛',1,'成绩|总分','cj1','cj11 desc',1,2,10,30,60,'','N',0),
 ('B1','Y1','四驱车',1,'成绩|总分','cj1','cj11 desc',1,2,10,30,60,'','Y',2);
INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES
 ('u1','A1','一中','甲',1),('u2','A1','二中','乙',2),('u7','B1','七中','庚',1);
INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb) VALUES
 ('u1','A1','X1','001','张三','男',1),('u1','A1','X1','002','李四','女',1),
 ('u1','A1','X1','003','王五','男',1),
 ('u2','A1','X1','101','赵六','男',2),('u2','A1','X1','102','孙七','女',2),
 ('u7','B1','Y1','701','周八','女',1);
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx) VALUES
 ('u1','A1','X1','001','张三','男',1,8,9,'Y'),('u1','A1','X1','002','李四','女',1,7,7.5,'Y'),
 ('u2','A1','X1','101','赵六','男',2,9,9,'Y'),('u2','A1','X1','102','孙七','女',2,-1,-1,'N');
)SQL";

// Every entry of the fixture, as the grid conditions select them.
const QStringList kEveryEntry{"001/X1", "002/X1", "003/X1", "101/X1", "102/X1", "701/Y1"};

using namespace Widgets;

}

class TestScoreStatsPage : public QObject {
    Q_OBJECT
    ScoreStatsPage* page = nullptr;

    QTreeWidget* tree(const char* name) const { return Find<QTreeWidget>(page, name); }
    QComboBox* combo(const char* name) const { return Find<QComboBox>(page, name); }
    QPushButton* button(const char* name) const { return Find<QPushButton>(page, name); }
    QTabWidget* tabs(const char* name) const { return Find<QTabWidget>(page, name); }
    QRadioButton* radio(const char* name) const { return Find<QRadioButton>(page, name); }
    QLabel* label(const char* name) const { return Find<QLabel>(page, name); }

    void choose(const QString& category, const QString& event)
    {
        page->Enter();
        tree("模型类别_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型类别_成绩统计_超级列表框1"), category));
        if (!event.isEmpty())
            tree("模型项目_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型项目_成绩统计_超级列表框1"), event));
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("score_stats_page"), {QString::fromUtf8(Fixture)}));
        page = new ScoreStatsPage;
    }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    void enteringListsCategoriesAndResets()
    {
        choose("A1", "X1");
        tabs("高级选择夹5")->setCurrentIndex(1);
        page->Enter();
        QCOMPARE(ListTexts(tree("模型类别_成绩统计_超级列表框1")),
                 (QStringList{"B1 车辆模型", "A1 航空模型", "C0 空类别"}));
        QCOMPARE(tree("模型项目_成绩统计_超级列表框1")->topLevelItemCount(), 0);
        QCOMPARE(tree("组别_成绩统计_超级列表框1")->topLevelItemCount(), 0);
        QCOMPARE(combo("学校_成绩统计_组合框1")->count(), 0);
        QCOMPARE(page->ResultsGrid()->rowCount(), 0);
        QCOMPARE(page->TeamGrid()->rowCount(), 0);
        QCOMPARE(tabs("高级选择夹5")->currentIndex(), 0);
        // The grid conditions let every entry through again (A1 / X1 no more).
        QCOMPARE(SelectedRows::Entries(page->Selection().Chosen.Where()), kEveryEntry);
        // The chosen codes stay for the actions.
        QCOMPARE(page->Selection().Printed.eventCode, QStringLiteral("X1"));
    }

    void choosingAnEventFillsTheFiltersAndTheGrid()
    {
        choose("A1", QString());
        QCOMPARE(ListTexts(tree("模型项目_成绩统计_超级列表框1")),
                 (QStringList{"X1 手掷滑翔机", "X2 无人报名", "X3 个人赛"}));
        QCOMPARE(SelectedRows::Entries(page->Selection().Chosen.Where()),
                 (QStringList{"001/X1", "002/X1", "003/X1", "101/X1", "102/X1"}));
        QCOMPARE(page->Selection().Printed.categoryName, QStringLiteral("航空模型"));
        tree("模型项目_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型项目_成绩统计_超级列表框1"), "X1"));

        QStringList groups = ListTexts(tree("组别_成绩统计_超级列表框1"));
        QCOMPARE(groups.takeFirst(), QStringLiteral("0 全部"));
        groups.sort();
        QCOMPARE(groups, (QStringList{"1 小学", "2 初中"}));
        QCOMPARE(ComboTexts(combo("定点单位_成绩统计_组合框1")), (QStringList{"全部", "甲", "乙"}));
        QCOMPARE(ComboTexts(combo("学校_成绩统计_组合框1")), (QStringList{"全部", "二中", "一中"}));
        QVERIFY(radio("成绩统计_单选框6")->isChecked());
        QCOMPARE(page->Selection().Printed.eventLabel, QStringLiteral("X1.手掷滑翔机"));
        QCOMPARE(SelectedRows::Entries(page->Selection().Chosen.EventCondition()),
                 (QStringList{"001/X1", "002/X1", "003/X1", "101/X1", "102/X1"}));

        QTableWidget* g = page->ResultsGrid();
        QCOMPARE(Headings(g), (QStringList{"序号", "参赛编号", "姓名", "性别", "单位", "组别", "第一轮", "第二轮",
                                           "总分", "名次", "奖级", "用户名"}));
        QVERIFY(g->isColumnHidden(11));
        QCOMPARE(page->Selection().ResultsRawScoreCount, 2);
        QCOMPARE(page->Selection().ResultsCompositeCount, 1);
        QCOMPARE(page->Selection().ResultsMaskEntryNumber, QStringLiteral("Y"));
        // Valid score rows only (003 has none, 102 is not valid), unranked,
        // in group, school, sex order.
        QCOMPARE(Column(g, 1), (QStringList{"001", "002", "101"}));
        QCOMPARE(Column(g, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(Column(g, 5), (QStringList{"小学", "小学", "初中"}));
        QCOMPARE(Column(g, 7), (QStringList{"9", "7.5", "9"}));
        QCOMPARE(Column(g, 9), (QStringList{"0", "0", "0"}));
        QCOMPARE(Column(g, 11), (QStringList{"u1", "u1", "u2"}));
        QVERIFY(!(g->item(0, 6)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(g->item(0, 11)->flags() & Qt::ItemIsEditable));
        QCOMPARE(g->item(0, 8)->background().color(), QColor(128, 224, 0));
    }

    void narrowingByGroupSchoolAndSex()
    {
        choose("A1", "X1");
        QTreeWidget* groups = tree("组别_成绩统计_超级列表框1");
        groups->setCurrentItem(FindItem(groups, "2"));
        QCOMPARE(Column(page->ResultsGrid(), 1), QStringList{"101"});
        QCOMPARE(page->Selection().Printed.groupName, QStringLiteral("初中"));
        // The delete of the filtered score rows takes the same group.
        QCOMPARE(SelectedRows::ScoreRows(page->Selection().SharedPageFilter1), (QStringList{"101/X1", "102/X1"}));
        groups->setCurrentItem(groups->topLevelItem(0));
        QCOMPARE(SelectedRows::Entries(page->Selection().Chosen.GroupCondition()), kEveryEntry);
        QCOMPARE(SelectedRows::ScoreRows(page->Selection().SharedPageFilter1),
                 (QStringList{"001/X1", "002/X1", "101/X1", "102/X1"}));
        QVERIFY(page->Selection().Printed.groupName.isEmpty());
        QCOMPARE(page->ResultsGrid()->rowCount(), 3);

        combo("学校_成绩统计_组合框1")->setCurrentIndex(combo("学校_成绩统计_组合框1")->findText("一中"));
        QCOMPARE(Column(page->ResultsGrid(), 1), (QStringList{"001", "002"}));
        radio("成绩统计_单选框4")->click();                      // 女
        QCOMPARE(Column(page->ResultsGrid(), 1), QStringList{"002"});
        QCOMPARE(page->Selection().Printed.sexValue, QStringLiteral("女"));
        QCOMPARE(SelectedRows::ScoreRows(page->Selection().SharedPageFilter2), (QStringList{"002/X1", "102/X1"}));
        combo("定点单位_成绩统计_组合框1")->setCurrentIndex(2); // 乙: no 一中 rows there
        QCOMPARE(page->ResultsGrid()->rowCount(), 0);
        radio("成绩统计_单选框6")->click();
        combo("学校_成绩统计_组合框1")->setCurrentIndex(0);
        QCOMPARE(Column(page->ResultsGrid(), 1), QStringList{"101"});
        QVERIFY(page->Selection().Printed.sexValue.isEmpty());
    }

    void eventWithoutEntries()
    {
        choose("A1", "X2");
        QCOMPARE(ListTexts(tree("组别_成绩统计_超级列表框1")), QStringList{"0 全部"});
        QCOMPARE(ComboTexts(combo("定点单位_成绩统计_组合框1")), QStringList{"全部"});
        QCOMPARE(ComboTexts(combo("学校_成绩统计_组合框1")), QStringList{"全部"});
        // "成绩|": one raw and one empty composite title.
        QCOMPARE(Headings(page->ResultsGrid()),
                 (QStringList{"序号", "参赛编号", "姓名", "性别", "单位", "组别", "成绩", "", "名次", "奖级", "用户名"}));
        QCOMPARE(page->ResultsGrid()->rowCount(), 0);
        choose("C0", QString());
        QCOMPARE(tree("模型项目_成绩统计_超级列表框1")->topLevelItemCount(), 0);
    }

    // The group, designated unit and school lists of an event come from the
    // chosen category's entries alone, each with its own category's team:
    // B1 has an event of the same code X1, entered by u1 (which also has a
    // team in A1) and by u3, whose A1 team has no X1 entries; their groups,
    // units and schools stay out of A1's lists and make up B1's.
    void eventListsStayInTheCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QStringList>("schools");
        QTest::newRow("chosen category") << "A1" << QStringList{"0 全部", "1 小学", "2 初中"}
                                         << QStringList{"全部", "甲", "乙"} << QStringList{"全部", "二中", "一中"};
        QTest::newRow("the other category's event of the same code")
            << "B1" << QStringList{"0 全部", "4 高中"} << QStringList{"全部", "丙", "丁"}
            << QStringList{"全部", "三中", "一中"};
    }
    void eventListsStayInTheCategory()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, units);
        QFETCH(QStringList, schools);
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt) VALUES ('B1','X1','同码项目',1,'成绩|总分');"
            "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ('u1','B1','一中','丁',4),"
            " ('u3','A1','三中','丙',4),('u3','B1','三中','丙',4);"
            "INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb) VALUES ('u1','B1','X1','501','钱八','男',4),"
            " ('u3','B1','X1','601','冯九','女',4);"));
        choose(category, "X1");
        QStringList shownGroups = ListTexts(tree("组别_成绩统计_超级列表框1"));
        const QStringList shownUnits = ComboTexts(combo("定点单位_成绩统计_组合框1"));
        const QStringList shownSchools = ComboTexts(combo("学校_成绩统计_组合框1"));
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_xsbm WHERE lbdm='B1' AND mxxm='X1';"
                                  "DELETE FROM wlh_bmxxb WHERE yhm='u3' OR (yhm='u1' AND mxlb='B1');"
                                  "DELETE FROM wlh_mxxm WHERE lbdm='B1' AND mxxm='X1';"));

        // The server gives the groups in no set order; 全部 stays first.
        if (!shownGroups.isEmpty())
            std::sort(shownGroups.begin() + 1, shownGroups.end());
        QCOMPARE(shownGroups, groups);
        QCOMPARE(shownUnits, units);
        QCOMPARE(shownSchools, schools);
    }

    // A click on an event reads the three lists and the grid (the event's
    // definition and its rows) in one round trip, a refill in one; the rows
    // are read before the event's counts of scores are known, so an event
    // whose raw count the grid cannot show still lists none.
    void eventReadInOneRoundTrip_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("lastScore");   // the first row's last score cell
        QTest::newRow("two raw scores, one composite") << "A1" << "X1" << QStringList{"001", "002", "101"} << "17";
        QTest::newRow("eleven raw scores: headings only") << "B1" << "Y9" << QStringList{} << "";
        QTest::newRow("ten raw scores") << "B1" << "Y8" << QStringList{"801"} << "10";
    }
    void eventReadInOneRoundTrip()
    {
        QFETCH(QString, category);
        QFETCH(QString, event);
        QFETCH(QStringList, numbers);
        QFETCH(QString, lastScore);
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt) VALUES ('B1','Y9','十一项',11,'1,2,3,4,5,6,7,8,9,10,11'),"
            " ('B1','Y8','十项',10,'1,2,3,4,5,6,7,8,9,10');"
            "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ('u8','B1','八中','甲',1);"
            "INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb) VALUES ('u8','B1','Y9','901','周九','男',1),"
            " ('u8','B1','Y8','801','吴八','男',1);"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10,cj11,sfyx) VALUES"
            " ('u8','B1','Y9','901',1,2,3,4,5,6,7,8,9,10,11,'Y'),('u8','B1','Y8','801',1,2,3,4,5,6,7,8,9,10,0,'Y');"
            "UPDATE wlh_cjb SET cj11=cj1+cj2 WHERE lbdm='A1' AND mxxm='X1';"));
        choose(category, QString());
        const auto trips = DbRoundTripCount();
        tree("模型项目_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型项目_成绩统计_超级列表框1"), event));
        const auto eventTrips = DbRoundTripCount() - trips;
        QTableWidget* g = page->ResultsGrid();
        const QStringList shown = Column(g, 1);
        // The last score column stands before 名次, 奖级 and 用户名.
        const QString last = g->rowCount() > 0 ? g->item(0, g->columnCount() - 4)->text() : QString();
        const int groups = tree("组别_成绩统计_超级列表框1")->topLevelItemCount();
        const QStringList units = ComboTexts(combo("定点单位_成绩统计_组合框1"));
        const auto refill = DbRoundTripCount();
        radio("成绩统计_单选框5")->click();
        const auto refillTrips = DbRoundTripCount() - refill;
        radio("成绩统计_单选框6")->click();
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_cjb WHERE yhm='u8'; DELETE FROM wlh_xsbm WHERE yhm='u8';"
                                  "DELETE FROM wlh_bmxxb WHERE yhm='u8'; DELETE FROM wlh_mxxm WHERE mxxm IN ('Y8','Y9');"
                                  "UPDATE wlh_cjb SET cj11=NULL WHERE lbdm='A1' AND mxxm='X1';"));

        QCOMPARE(eventTrips, 1u);
        QCOMPARE(refillTrips, 1u);
        QCOMPARE(shown, numbers);
        QCOMPARE(last, lastScore);
        QVERIFY(groups >= 2);
        QVERIFY(units.contains(QStringLiteral("甲")));
    }

    void compositeScoresAskFirst()
    {
        choose("A1", "X1");
        ScopedResponder answers;
        answers->confirmAnswers = {false};
        button("统计综合成绩_超级按钮5")->click();
        QCOMPARE(answers->calls.value(0).text, QStringLiteral("是否对当前项目：X1、手掷滑翔机，进行排序吗？"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where cj11 is not null"), QStringLiteral("0"));
        QVERIFY(answers->messages().isEmpty());

        button("统计综合成绩_超级按钮5")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("综合成绩统计成功！"));
        QCOMPARE(TestDb::Scalar("select group_concat(cj11 order by sfzh) from wlh_cjb where mxxm='X1'"),
                 QStringLiteral("17,14.5,18,-2"));
        QCOMPARE(Column(page->ResultsGrid(), 8), (QStringList{"17", "14.5", "18"}));

        // A formula the server refuses is reported and changes nothing.
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='cj1+' WHERE mxxm='X1';"));
        button("统计综合成绩_超级按钮5")->click();
        // The box stays in Chinese; the server's own words go to the log.
        QCOMPARE(answers->lastMessage(), QStringLiteral("综合成绩统计失败，原有综合成绩未改变！"));
        QCOMPARE(TestDb::Scalar("select group_concat(cj11 order by sfzh) from wlh_cjb where mxxm='X1'"),
                 QStringLiteral("17,14.5,18,-2"));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='cj1+cj2' WHERE mxxm='X1';"));
    }

    void rankingShowsPlacesAndTheCount()
    {
        choose("A1", "X1");
        ScopedResponder answers;
        answers->confirmAnswers = {false};
        button("成绩排名_超级按钮6")->click();
        QCOMPARE(answers->calls.value(0).text, QStringLiteral("是否要对当前项目：X1、手掷滑翔机，进行排名吗？"));
        QCOMPARE(TestDb::Scalar("select sum(pm) from wlh_cjb"), QStringLiteral("0"));

        // Per group: 001 17 before 002 14.5; 101 18 before 102 -2 (not
        // valid, still ranked). n = 2: place 1 gets the second award.
        button("成绩排名_超级按钮6")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("4"));
        QVERIFY(label("透明标签80")->text().isEmpty());
        QTableWidget* g = page->ResultsGrid();
        QCOMPARE(Column(g, 1), (QStringList{"001", "101", "002"}));
        QCOMPARE(Column(g, 9), (QStringList{"1", "1", "2"}));
        QCOMPARE(Column(g, 10), (QStringList{"二等奖", "二等奖", ""}));

        // A faulty order is reported; the places stay.
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj99 desc' WHERE mxxm='X1';"));
        button("成绩排名_超级按钮6")->click();
        // The box stays in Chinese; the server's own words go to the log.
        QCOMPARE(answers->lastMessage(), QStringLiteral("成绩排名失败，原有名次和奖级未改变！"));
        QCOMPARE(Column(g, 9), (QStringList{"1", "1", "2"}));
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc' WHERE mxxm='X1';"));

        // After re-entering, the action still addresses A1 / X1.
        page->Enter();
        button("成绩排名_超级按钮6")->click();
        QCOMPARE(answers->calls.last().text, QStringLiteral("4"));
        QCOMPARE(answers->calls.value(answers->calls.size() - 2).text, QStringLiteral("是否要对当前项目：、，进行排名吗？"));
    }

    void teamStatisticsAndTeamGrid()
    {
        choose("A1", "X1");
        ScopedResponder answers;
        button("统计团体_超级按钮15")->click();
        QCOMPARE(answers->calls.value(0).text, QStringLiteral("是否要对当前项目：X1、手掷滑翔机，进行团体排名吗？"));
        QCOMPARE(answers->lastMessage(), QStringLiteral("统计团体成功！"));
        button("超级按钮17")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("团体排名成功"));

        // Two-member mixed teams: u1 001+002 (places 1+2), u2 101+102.
        tabs("高级选择夹5")->setCurrentIndex(1);
        QTableWidget* t = page->TeamGrid();
        QCOMPARE(Headings(t), (QStringList{"参赛编号", "姓名", "性别", "单位", "组别", "名次", "名次和", "团体名次",
                                           "团体奖级", "用户名"}));
        QCOMPARE(Column(t, 0), (QStringList{"001", "002", "101", "102"}));
        QCOMPARE(Column(t, 4), (QStringList{"小学", "小学", "初中", "初中"}));
        QCOMPARE(Column(t, 6), (QStringList{"3", "3", "3", "3"}));
        QCOMPARE(Column(t, 7), (QStringList{"1", "1", "1", "1"}));
        QCOMPARE(Column(t, 8), (QStringList{"一等奖", "一等奖", "一等奖", "一等奖"}));
        QCOMPARE(t->item(0, 6)->textAlignment(), int(Qt::AlignCenter));
        // Choosing a group narrows the team grid too.
        tree("组别_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("组别_成绩统计_超级列表框1"), "2"));
        QCOMPARE(tabs("高级选择夹5")->currentIndex(), 0);
        tabs("高级选择夹5")->setCurrentIndex(1);
        QCOMPARE(Column(t, 0), (QStringList{"101", "102"}));
    }

    void teamMessages()
    {
        ScopedResponder answers;
        choose("A1", "X3");
        button("统计团体_超级按钮15")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("当前项目团体成绩无需统计！"));
        choose("A1", "X2");
        button("统计团体_超级按钮15")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("无团体队，统计团体不成功！"));
        button("超级按钮17")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("无团体单位排名！！！"));

        // A team place the server refuses.
        choose("A1", "X1");
        QVERIFY(TestDb::RunScript("CREATE TRIGGER refuse BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
                                  "IF NEW.sfzh='101' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF;"));
        button("超级按钮17")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("团体排名失败"));
        button("统计团体_超级按钮15")->click();
        // The box stays in Chinese; the server's own words go to the log.
        QCOMPARE(answers->lastMessage(), QStringLiteral("统计团体失败，原有团体成绩未改变！"));
        QVERIFY(TestDb::RunScript("DROP TRIGGER refuse;"));
        QCOMPARE(TestDb::Scalar("select group_concat(ttmch order by sfzh) from wlh_cjb where mxxm='X1'"),
                 QStringLiteral("3,3,3,3"));
    }

    // The print buttons print the grids as they stand, with the page's selection.
    void printButtonsPrintTheGrids()
    {
        QTemporaryDir dir;
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        choose("A1", "X1");
        ScopedResponder answers;
        button("成绩排名_超级按钮6")->click();
        button("打印成绩名次_按钮1")->click();
        const QStringList pdfs = QDir(dir.path()).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        const QString text = PdfText::PageText(dir.filePath(pdfs.first()));
        QVERIFY2(text.contains(QStringLiteral("竞赛成绩单")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("航空模型")));
        QVERIFY(text.contains(QStringLiteral("张三")));
        QVERIFY(text.contains(QStringLiteral("X1.手掷滑翔机")));

        // The team grid is empty until team statistics run: refused, nothing printed.
        tabs("高级选择夹5")->setCurrentIndex(1);
        page->TeamGrid()->setRowCount(0);
        button("打印团体获奖_按钮1")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("当前表格中没有可打印的团体成绩！"));
        QCOMPARE(QDir(dir.path()).entryList({"*.pdf"}).size(), 1);
        qunsetenv("ORVANTA_PRINT_PDF");
    }

    void chosenRowNumbers()
    {
        choose("A1", "X1");
        QTableWidget* g = page->ResultsGrid();
        g->setCurrentCell(1, 2);
        QCOMPARE(page->Selection().ResultsGridRow, 2);
        // Refilling the grid keeps the chosen number.
        radio("成绩统计_单选框6")->click();
        QCOMPARE(page->Selection().ResultsGridRow, 2);
        // A double-click chooses the row and opens its correction window.
        g->setCurrentCell(2, 2);
        QString caption;
        bool opened = false;
        WhenModal<QDialog>([&](QDialog* d) { caption = d->windowTitle(); d->reject(); }, &opened);
        emit g->cellDoubleClicked(2, 2);
        QVERIFY(opened);
        QCOMPARE(page->Selection().ResultsGridRow, 3);
        QCOMPARE(caption, g->item(2, 1)->text() + QStringLiteral("的成绩修改"));
    }

    // 王五's scores arrive between 统计综合成绩 and 成绩排名: he is left
    // without place and award, and the box says so with a warning.
    void rankingWithScoresUploadedAfterTheCompositeStep()
    {
        choose("A1", "X1");
        ScopedResponder answers;
        button("统计综合成绩_超级按钮5")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("综合成绩统计成功！"));
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx,pm,jjh,jjm) VALUES "
                                  "('u1','A1','X1','003','王五','男',1,10,10,'Y',1,2,'二等奖');"));
        button("成绩排名_超级按钮6")->click();
        QCOMPARE(answers->calls.last().icon, Dialogs::Icon::Warning);
        QCOMPARE(answers->lastMessage(),
                 QStringLiteral("4\n另有1条成绩还没有综合成绩（在统计综合成绩之后上传），未排名、未评奖。"
                                "请重新点击“统计综合成绩”，再点击“成绩排名”。"));
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm,':',jjh) from wlh_cjb where mxxm='X1' order by sfzh"),
                 (QStringList{"001:1:2", "002:2:0", "003:0:0", "101:1:2", "102:2:0"}));
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_cjb WHERE sfzh='003';"));
    }

    // A console athlete with his first round only has no composite score
    // however often it is computed: the box says his scores are incomplete
    // and names him, every time, instead of calling his row late.
    void rankingNamesRowsWithScoresMissing()
    {
        choose("A1", "X1");
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,sfyx) VALUES "
                                  "('u1','A1','X1','003','王五','男',1,10,'N');"));
        const auto removeRow = qScopeGuard([] { TestDb::RunScript("DELETE FROM wlh_cjb WHERE sfzh='003';"); });
        ScopedResponder answers;
        for (int run = 1; run <= 2; ++run) {
            button("统计综合成绩_超级按钮5")->click();
            QCOMPARE(answers->lastMessage(), QStringLiteral("综合成绩统计成功！"));
            button("成绩排名_超级按钮6")->click();
            QCOMPARE(answers->calls.last().icon, Dialogs::Icon::Warning);
            QCOMPARE(answers->lastMessage(),
                     QStringLiteral("4\n另有1条成绩的原始成绩不全（王五（003）），没有综合成绩，未排名、未评奖。"
                                    "请补全各轮成绩后重新点击“统计综合成绩”，再点击“成绩排名”。"));
        }
        QCOMPARE(TestDb::Scalar("select concat(pm,':',jjh) from wlh_cjb where sfzh='003'"), QStringLiteral("0:0"));
    }

    // 统计综合成绩 and 成绩排名 as a user presses them, the grid's refill
    // included, in few round trips; the ranking follows the event's order as
    // the server holds it, also when it changed after the event was chosen.
    void buttonsInFewRoundTrips_data()
    {
        QTest::addColumn<QString>("formulas");   // cjgs set after the event was chosen ("": kept)
        QTest::addColumn<QStringList>("composites");
        QTest::addColumn<uint>("compositeTrips");
        QTest::addColumn<QString>("order");   // pmfs set after the composite scores
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<uint>("rankingTrips");
        // Per group: 001 17, 002 14.5; 101 18, 102 -2 (not shown). A changed
        // order costs one more round trip (the server ranks by the order the
        // first one found), changed formulas one more run of the computation.
        const QStringList sums{"17", "14.5", "18"};
        QTest::newRow("as read with the event") << "" << sums << 1u << "cj11 desc" << QStringList{"001", "101", "002"}
                                                << QStringList{"1", "1", "2"} << 1u;
        QTest::newRow("order changed since") << "" << sums << 1u << "cj11 asc" << QStringList{"002", "001", "101"}
                                             << QStringList{"1", "2", "2"} << 2u;
        QTest::newRow("formulas changed since") << "cj1" << QStringList{"8", "7", "9"} << 2u << "cj11 desc"
                                                << QStringList{"001", "101", "002"} << QStringList{"1", "1", "2"} << 1u;
    }
    void buttonsInFewRoundTrips()
    {
        QFETCH(QString, formulas);
        QFETCH(QStringList, composites);
        QFETCH(uint, compositeTrips);
        QFETCH(QString, order);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, places);
        QFETCH(uint, rankingTrips);
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET cj11=NULL,pm=0,jjh=0,jjm='' WHERE mxxm='X1';"));
        choose("A1", "X1");
        if (!formulas.isEmpty())
            QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET cjgs='" + formulas + "' WHERE mxxm='X1';"));
        const auto restore = qScopeGuard(
            [] { TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='cj11 desc',cjgs='cj1+cj2' WHERE mxxm='X1';"); });
        ScopedResponder answers;
        auto trips = DbRoundTripCount();
        button("统计综合成绩_超级按钮5")->click();
        const auto compositeTook = DbRoundTripCount() - trips;
        const QStringList shownComposites = Column(page->ResultsGrid(), 8);
        QVERIFY(TestDb::RunScript("UPDATE wlh_mxxm SET pmfs='" + order + "' WHERE mxxm='X1';"));
        trips = DbRoundTripCount();
        button("成绩排名_超级按钮6")->click();
        const auto rankingTook = DbRoundTripCount() - trips;

        QCOMPARE(answers->messages(), (QStringList{"综合成绩统计成功！", "4"}));
        QCOMPARE(compositeTook, compositeTrips);
        QCOMPARE(rankingTook, rankingTrips);
        // The grids show what the server holds after each commit.
        QCOMPARE(shownComposites, composites);
        QCOMPARE(TestDb::Rows("select cj11 from wlh_cjb where mxxm='X1' and sfyx='Y' order by sfzh"), composites);
        QTableWidget* g = page->ResultsGrid();
        QCOMPARE(Column(g, 1), shown);
        QCOMPARE(Column(g, 9), places);
        QCOMPARE(TestDb::Rows("select concat(sfzh,':',pm) from wlh_cjb where mxxm='X1' and sfyx='Y' order by pm,sfzh"),
                 (QStringList{shown[0] + ":" + places[0], shown[1] + ":" + places[1], shown[2] + ":" + places[2]}));
    }

    // The grid after 成绩排名 is built while the places are written, from the
    // rows read with the ranking: it must show what the server reads back
    // after the commit, cell for cell and in the same order. The fixture has
    // schools whose GBK order differs from their code points' (安 before 北
    // before 东), ties, a row without a composite score, a row the ranking
    // leaves alone (no school: per-school ranking skips it, its old place
    // stands) and an entry whose number differs in case from its score row's.
    // When the write then fails, the grid shows the server's rows again.
    void rankedGridAsTheServerReadsIt()
    {
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('D1','建筑模型','Y','2026-01-04');"
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
            " ('D1','Z1','桥梁',1,'成绩|总分','cj1','cj11 desc',3,2,20,40,60);"
            "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ('d1','D1','北京一中','甲',1),"
            " ('d2','D1','安徽二中','甲',1),('d3','D1','东城三中','甲',1),('d4','D1',NULL,'甲',1);"
            "INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb) VALUES "
            " ('d1','D1','Z1','B01','甲一','男',1),('d1','D1','Z1','b02','甲二','女',1),"
            " ('d1','D1','Z1','B03','甲三','男',1),('d2','D1','Z1','A01','乙一','男',1),"
            " ('d2','D1','Z1','A02','乙二','女',1),('d3','D1','Z1','C01','丙一','男',1),"
            " ('d4','D1','Z1','N01','丁一','男',1);"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj11,sfyx,pm,jjm) VALUES "
            " ('d1','D1','Z1','B01','甲一','男',1,9,9,'Y',0,''),('d1','D1','Z1','B02','甲二','女',1,9,9,'Y',0,''),"
            " ('d1','D1','Z1','B03','甲三','男',1,5,NULL,'Y',3,'三等奖'),"
            " ('d2','D1','Z1','A01','乙一','男',1,7,7,'Y',0,''),('d2','D1','Z1','A02','乙二','女',1,8,8,'Y',0,''),"
            " ('d3','D1','Z1','C01','丙一','男',1,6,6,'Y',0,''),('d4','D1','Z1','N01','丁一','男',1,4,4,'Y',2,'二等奖');"));
        const auto cleanUp = qScopeGuard([] {
            TestDb::RunScript("DROP TRIGGER IF EXISTS ranked_grid_refusal;"
                              "DELETE FROM wlh_cjb WHERE lbdm='D1'; DELETE FROM wlh_xsbm WHERE lbdm='D1';"
                              "DELETE FROM wlh_bmxxb WHERE mxlb='D1'; DELETE FROM wlh_mxxm WHERE lbdm='D1';"
                              "DELETE FROM wlh_mxlb WHERE lbdm='D1';");
        });
        const auto cells = [](QTableWidget* g) {
            QStringList all;
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    all << (g->item(r, c) ? g->item(r, c)->text() : QStringLiteral("<none>"));
            return all;
        };
        choose("D1", "Z1");
        ScopedResponder answers;
        button("成绩排名_超级按钮6")->click();
        QCOMPARE(answers->lastMessage().section(QLatin1Char('\n'), 0, 0), QStringLiteral("5"));
        QTableWidget* g = page->ResultsGrid();
        const QStringList ranked = cells(g);
        // Per school: B01 and b02 tie at 9 (B03 has no composite score), A02
        // before A01, C01 alone; N01 keeps its place 2. Within a place the
        // schools go in pinyin order, no school first, then 男 before 女.
        QCOMPARE(Column(g, 1), (QStringList{"B03", "A02", "B01", "b02", "C01", "N01", "A01"}));
        QCOMPARE(Column(g, 8), (QStringList{"0", "1", "1", "1", "1", "2", "2"}));
        QCOMPARE(Column(g, 9).at(5), QStringLiteral("二等奖"));
        QCOMPARE(Column(g, 9).at(0), QString());
        // The same event chosen again reads the grid from the server.
        choose("D1", "Z1");
        QCOMPARE(cells(g), ranked);

        // A write the server refuses after the grid was built ahead: the
        // grid shows the stored places again.
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET pm=0,jjh=0,jjm='' WHERE lbdm='D1' AND sfzh<>'N01';"
                                  "CREATE TRIGGER ranked_grid_refusal BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
                                  "IF NEW.lbdm='D1' AND NEW.pm=1 THEN "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF;"));
        choose("D1", "Z1");
        const QStringList before = cells(g);
        button("成绩排名_超级按钮6")->click();
        QCOMPARE(answers->lastMessage(), QStringLiteral("成绩排名失败，原有名次和奖级未改变！"));
        QCOMPARE(cells(g), before);
        QCOMPARE(Column(g, 8), (QStringList{"0", "0", "0", "0", "0", "0", "2"}));
        QCOMPARE(TestDb::Scalar("select sum(pm) from wlh_cjb where lbdm='D1'"), QStringLiteral("2"));
    }

    // Another client's change of the event's scores, committed while 成绩排名
    // waits for its locks: the grid afterwards shows exactly the rows the
    // ranking placed, with the scores it ranked by and the places it
    // stored (what a fresh read of the event shows), and the box counts the
    // rows placed.
    void rankedGridWhileAnotherClientCommits_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("shown");   // numbers in the grid's order
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("a score row inserted")
            << "insert into wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,cj11,sfyx) values "
               "('u1','A1','X1','003','王五','男',1,9,9.5,18.5,'Y')"
            << QStringList{"003", "101", "001", "102", "002"} << QStringList{"1", "1", "2", "2", "3"}
            << QStringList{"18.5", "18", "17", "-2", "14.5"};
        QTest::newRow("a score row deleted")
            << "delete from wlh_cjb where mxxm='X1' and sfzh='002'" << QStringList{"001", "101", "102"}
            << QStringList{"1", "1", "2"} << QStringList{"17", "18", "-2"};
        QTest::newRow("a score raised")
            << "update wlh_cjb set cj2=13,cj11=20 where mxxm='X1' and sfzh='002'"
            << QStringList{"002", "101", "001", "102"} << QStringList{"1", "1", "2", "2"}
            << QStringList{"20", "18", "17", "-2"};
    }
    void rankedGridWhileAnotherClientCommits()
    {
        QFETCH(QString, other);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, places);
        QFETCH(QStringList, totals);
        // Every row valid, so that every row placed is shown.
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_cjb WHERE mxxm='X1';"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,cj11,sfyx) VALUES "
            " ('u1','A1','X1','001','张三','男',1,8,9,17,'Y'),('u1','A1','X1','002','李四','女',1,7,7.5,14.5,'Y'),"
            " ('u2','A1','X1','101','赵六','男',2,9,9,18,'Y'),('u2','A1','X1','102','孙七','女',2,-1,-1,-2,'Y');"));
        const auto restore = qScopeGuard([] {
            TestDb::RunScript("DELETE FROM wlh_cjb WHERE mxxm='X1';"
                              "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx) VALUES "
                              " ('u1','A1','X1','001','张三','男',1,8,9,'Y'),('u1','A1','X1','002','李四','女',1,7,"
                              "7.5,'Y'),('u2','A1','X1','101','赵六','男',2,9,9,'Y'),('u2','A1','X1','102','孙七',"
                              "'女',2,-1,-1,'N');");
        });
        choose("A1", "X1");
        ScopedResponder answers;
        const HeldWriteRace race =
            RaceHeldWriteCommittedAside({other}, [&] { button("成绩排名_超级按钮6")->click(); });
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QTableWidget* g = page->ResultsGrid();
        const QStringList rankedShown = Column(g, 1), rankedPlaces = Column(g, 9), rankedTotals = Column(g, 8);
        QCOMPARE(rankedShown, shown);
        QCOMPARE(rankedTotals, totals);
        QCOMPARE(rankedPlaces, places);
        const qsizetype placedShown =
            std::count_if(rankedPlaces.begin(), rankedPlaces.end(), [](const QString& p) { return p.toInt() > 0; });
        QCOMPARE(answers->messages(), QStringList{QString::number(placedShown)});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='X1' and pm>0"), QString::number(placedShown));
        // A fresh read of the event shows the same.
        choose("A1", "X1");
        QCOMPARE(Column(g, 1), rankedShown);
        QCOMPARE(Column(g, 8), rankedTotals);
        QCOMPARE(Column(g, 9), rankedPlaces);
    }

    // The link breaks once the server has run an action's write (the commit
    // of a computation, the change of a reset or delete), before its answer
    // comes back: the change is stored, and the one box says it cannot be
    // confirmed, neither the action's failure text nor its success. The grid
    // is read again on a new link.
    void writeWhoseAnswerIsLost_data()
    {
        QTest::addColumn<QString>("before");   // the event's scores beforehand
        QTest::addColumn<QString>("name");     // the button
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("read");     // what it writes, by entry
        QTest::addColumn<QString>("stored");
        const QString places = "pm=case when sfzh in ('001','101') then 1 else 2 end,";
        const auto byEntry = [](const char* column) {
            return QStringLiteral("group_concat(%1 order by sfzh)").arg(QLatin1String(column));
        };
        QTest::newRow("composite scores") << "cj11=0" << "统计综合成绩_超级按钮5" << "commit" << byEntry("cj11")
                                          << "17,14.5,18,-2";
        QTest::newRow("ranking") << "cj11=cj1+cj2,pm=0" << "成绩排名_超级按钮6" << "commit" << byEntry("pm")
                                 << "1,2,1,2";
        QTest::newRow("team statistics") << places + "cj11=cj1+cj2,ttmch=0" << "统计团体_超级按钮15" << "commit"
                                         << byEntry("ttmch") << "3,3,3,3";
        QTest::newRow("team ranking") << places + "ttmch=3,ttmc=0" << "超级按钮17" << "commit" << byEntry("ttmc")
                                      << "1,1,1,1";
        QTest::newRow("composite scores cleared") << "cj11=cj1+cj2" << "删除综合成绩_超级按钮8"
                                                  << "update wlh_cjb" << byEntry("cj11") << "0,0,0,0";
        QTest::newRow("places cleared") << places + "jjh=1" << "删除排名_超级按钮7" << "update wlh_cjb"
                                        << byEntry("pm") << "0,0,0,0";
        QTest::newRow("team results cleared") << "ttmch=3" << "超级按钮16" << "update wlh_cjb" << byEntry("ttmch")
                                              << "0,0,0,0";
        QTest::newRow("score rows deleted") << "cj11=0" << "删除全部成绩_按钮17" << "delete from wlh_cjb"
                                            << "count(*)" << "0";
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(QString, before);
        QFETCH(QString, name);
        QFETCH(QString, cutAt);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        QVERIFY(TestDb::RunScript(
            "DELETE FROM wlh_cjb WHERE mxxm='X1';"
            "INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,sfyx) VALUES "
            " ('u1','A1','X1','001','张三','男',1,8,9,'Y'),('u1','A1','X1','002','李四','女',1,7,7.5,'Y'),"
            " ('u2','A1','X1','101','赵六','男',2,9,9,'Y'),('u2','A1','X1','102','孙七','女',2,-1,-1,'N');"
            "UPDATE wlh_cjb SET " + before + " WHERE mxxm='X1';"));
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        choose("A1", "X1");
        ScopedResponder answers;
        QVERIFY(cutter.CutDuring([&] { button(qPrintable(name))->click(); }, cutAt));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select " + read + " from wlh_cjb where mxxm='X1'"), stored);
    }
};

QTEST_MAIN(TestScoreStatsPage)
#include "test_score_stats_page.moc"

// Hand corrections, resets and deletions on the score statistics page, as an
// administrator does them: the correction windows, the OK/Cancel questions,
// what the database holds afterwards and what the grids show.
#include "common/db/session.h"
#include "ranking/score_corrections.h"
#include "ranking/score_edit_dialog.h"
#include "ranking/score_stats_page.h"
#include "ranking/team_score_edit_dialog.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/find_control.h"
#include "tests/support/pdf_text.h"
#include "tests/support/stoppable_link.h"
#include "tests/support/testdb.h"
#include "tests/support/time_bounds.h"
#include "tests/support/widgets.h"
#include "tests/support/write_obstacles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char* const Base = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES
 ('A1','航空模型','Y','2026-01-01'),('B1','车辆模型','Y','2026-01-02');
INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3,user1,sftt,hhtt) VALUES
 ('A1','X1','手掷滑翔机',2,'第一轮,第二轮|总分','cj1+cj2','cj11 desc',1,2,10,30,60,'','Y',2),
 ('A1','X2','弹射飞机',1,'成绩|总分','cj1','cj11 desc',1,2,10,30,60,'','Y',2),
 ('A1','X3','无人项目',1,'成绩|总分','cj1','cj11 desc',1,2,10,30,60,'','Y',2),
 ('A1','M1','遥控车',1,'成绩|总分','cj1','cj11 desc',1,2,10,30,60,'Y','Y',2),
 ('B1','Y1','四驱车',1,'成绩|总分','cj1','cj11 desc',1,2,10,30,60,'','Y',2);
INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES
 ('u1','A1','一中','甲',1),('u2','A1','二中','乙',2);
)SQL";

// Ranked and team-counted rows of X1: u1 has teams in groups 1 and 2, 102's
// row is not valid (sfyx N). X2 holds a row that no action on X1 may touch.
const char* const Rows = R"SQL(
DELETE FROM wlh_cjb; DELETE FROM wlh_xsbm;
INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb) VALUES
 ('u1','A1','X1','001','张三','男',1),('u1','A1','X1','002','李四','女',1),
 ('u1','A1','X1','004','钱八','男',2),('u2','A1','X1','101','赵六','男',2),
 ('u2','A1','X1','102','孙七','女',2),('u1','A1','X2','001','张三','男',1),
 ('u1','A1','M1','330106201001011234','周九','男',1),('u1','A1','M1','330106201001015678','吴十','女',1);
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,cj11,cj12,pm,jjh,jjm,sfyx,ttpm,ttcj1,ttmch,ttmc,ttjj,ttjjh) VALUES
 ('u1','A1','X1','001','张三','男',1,8,9,17,1,1,1,'一等奖','Y',1,31.5,3,1,'一等奖',1),
 ('u1','A1','X1','002','李四','女',1,7,7.5,14.5,1,2,2,'二等奖','Y',2,31.5,3,1,'一等奖',1),
 ('u1','A1','X1','004','钱八','男',2,6,6,12,1,3,3,'三等奖','Y',1,12,5,2,'二等奖',2),
 ('u2','A1','X1','101','赵六','男',2,9,9,18,1,1,1,'一等奖','Y',1,18,4,1,'一等奖',1),
 ('u2','A1','X1','102','孙七','女',2,-1,-1,-2,1,4,0,'','N',0,0,0,0,'',0),
 ('u1','A1','X2','001','张三','男',1,5,NULL,5,1,1,1,'一等奖','Y',1,5,1,1,'一等奖',1),
 ('u1','A1','M1','330106201001011234','周九','男',1,5,NULL,5,1,1,1,'一等奖','Y',1,9,3,1,'一等奖',1),
 ('u1','A1','M1','330106201001015678','吴十','女',1,4,NULL,4,1,2,2,'二等奖','Y',2,9,3,1,'一等奖',1);
)SQL";

// Every stored value of every score row, in a fixed order.
const char* const Snapshot =
    "select mxxm,sfzh,cj1,cj2,cj11,cj12,pm,jjh,jjm,sfyx,ttpm,ttcj1,ttmch,ttmc,ttjj,ttjjh from wlh_cjb "
    "order by mxxm,yhm,sfzh";
enum SnapshotColumn { kEvent, kNumber, kCj1, kCj2, kCj11, kCj12, kPm, kJjh, kJjm, kSfyx, kTtpm, kTtcj1, kTtmch,
                      kTtmc, kTtjj, kTtjjh };

// The snapshot with some columns of the X1 rows set to the given values.
QStringList WithX1(const QStringList& before, const QMap<int, QString>& values)
{
    QStringList out;
    for (const QString& row : before) {
        QStringList cells = row.split(QLatin1Char('|'));
        if (cells[kEvent] == QLatin1String("X1"))
            for (auto it = values.begin(); it != values.end(); ++it)
                cells[it.key()] = it.value();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList RowTexts(const QTableWidget* grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return out;
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

using namespace Widgets;
using Assignments = QMap<int, QString>;

}

class TestScoreCorrections : public QObject {
    Q_OBJECT
    ScoreStatsPage* page = nullptr;

    QTreeWidget* tree(const char* name) const { return Find<QTreeWidget>(page, name); }
    QPushButton* button(const char* name) const { return Find<QPushButton>(page, name); }

    // Enters the page and chooses the category and event (and a group code).
    void choose(const QString& category, const QString& event, const QString& group = QString())
    {
        page->Enter();
        tree("模型类别_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型类别_成绩统计_超级列表框1"), category));
        tree("模型项目_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型项目_成绩统计_超级列表框1"), event));
        if (!group.isEmpty())
            tree("组别_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("组别_成绩统计_超级列表框1"), group));
    }

    // Chooses the grid row whose participant number is `number`; its 0-based row.
    int chooseRow(const QString& number)
    {
        QTableWidget* g = page->ResultsGrid();
        const int row = int(Column(g, 1).indexOf(number));
        g->setCurrentCell(row, 0);
        return row;
    }

    // Opens 修改选定成绩, lets `edit` type into the window's grid, then clicks 修改.
    void correct(const std::function<void(QTableWidget*)>& edit, QString* caption = nullptr)
    {
        bool opened = false;
        WhenModal<ScoreEditDialog>(
            [&](ScoreEditDialog* d) {
                if (caption)
                    *caption = d->windowTitle();
                edit(Find<QTableWidget>(d, "修改成绩_高级表格1"));
                Find<QPushButton>(d, "按钮1")->click();
                if (d->isVisible())
                    d->reject();
            },
            &opened);
        button("修改成绩_按钮6")->click();
        QVERIFY(opened);
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("score_corrections"), {QString::fromUtf8(Base)}));
        page = new ScoreStatsPage;
    }
    void init() { QVERIFY(TestDb::RunScript(QString::fromUtf8(Rows))); }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    void correctionWindowShowsTheChosenRow()
    {
        choose("A1", "X1");
        chooseRow("001");
        ScopedResponder answers;
        QStringList headings, values;
        QColor placeColour;
        bool schoolEditable = true, scoreEditable = false;
        QString caption;
        correct(
            [&](QTableWidget* g) {
                headings = Headings(g);
                values = RowTexts(g, 0);
                placeColour = g->item(0, 8)->background().color();
                schoolEditable = g->item(0, 4)->flags() & Qt::ItemIsEditable;
                scoreEditable = g->item(0, 6)->flags() & Qt::ItemIsEditable;
            },
            &caption);
        QCOMPARE(caption, QStringLiteral("001的成绩修改"));
        QCOMPARE(headings, (QStringList{"序号", "参赛编号", "姓名", "性别", "单位", "组别", "第一轮", "第二轮", "排名",
                                        "奖级", "奖号"}));
        QCOMPARE(values, (QStringList{"1", "001", "张三", "男", "一中", "小学", "8", "9", "1", "一等奖", "1"}));
        QCOMPARE(placeColour, QColor(128, 224, 0));
        QVERIFY(!schoolEditable);
        QVERIFY(scoreEditable);
        // Saving unchanged values writes them back as they were.
        QCOMPARE(answers->messages(), QStringList{"修改成功!!!"});
    }

    // A place that collides with another row's is kept as typed; only the
    // corrected row changes, and the page grid shows it at once.
    void placeCorrection()
    {
        choose("A1", "X1");
        const int row = chooseRow("002");
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        correct([](QTableWidget* g) {
            SetCell(g, 0, 8, "1");
            SetCell(g, 0, 9, "一等奖");
            SetCell(g, 0, 10, "1");
        });
        QCOMPARE(answers->messages(), QStringList{"修改成功!!!"});
        QStringList expected = before;
        for (QString& r : expected)
            if (r.startsWith(QStringLiteral("X1|002|")))
                r.replace(QStringLiteral("|2|2|二等奖|"), QStringLiteral("|1|1|一等奖|"));
        QCOMPARE(TestDb::Rows(Snapshot), expected);
        QTableWidget* g = page->ResultsGrid();
        QCOMPARE(g->item(row, 1)->text(), QStringLiteral("002"));
        QCOMPARE(g->item(row, 9)->text(), QStringLiteral("1"));
        QCOMPARE(g->item(row, 10)->text(), QStringLiteral("一等奖"));
        QCOMPARE(Column(g, 9), (QStringList{"1", "1", "1", "3"}));
    }

    // Raw scores change alone: composite scores, places and awards stay
    // until they are computed again.
    void rawScoreCorrection()
    {
        choose("A1", "X1");
        const int row = chooseRow("001");
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        correct([](QTableWidget* g) { SetCell(g, 0, 6, "8.50"); });
        QCOMPARE(answers->messages(), QStringList{"修改成功!!!"});
        QStringList expected = before;
        for (QString& r : expected)
            if (r.startsWith(QStringLiteral("X1|001|")))
                r.replace(QStringLiteral("X1|001|8|"), QStringLiteral("X1|001|8.5|"));
        QCOMPARE(TestDb::Rows(Snapshot), expected);
        QCOMPARE(RowTexts(page->ResultsGrid(), row).mid(6, 3), (QStringList{"8.5", "9", "17"}));
    }

    // The link breaks once the server has run the correction's update, before
    // its answer comes back: the score is stored, and the one box says it
    // cannot be confirmed, not "修改不成功!!!" nor "修改成功!!!".
    void correctionWhoseAnswerIsLost()
    {
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        choose("A1", "X1");
        chooseRow("001");
        ScopedResponder answers;
        QVERIFY(cutter.CutDuring([&] { correct([](QTableWidget* g) { SetCell(g, 0, 6, "8.50"); }); },
                                 QStringLiteral("update wlh_cjb")));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select cj1 from wlh_cjb where mxxm='X1' and sfzh='001'"),
                 QStringLiteral("8.5"));
    }

    void refusedValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("score with a letter") << 6 << "8a";
        QTest::newRow("empty score") << 7 << "";
        QTest::newRow("score with an assignment") << 6 << "1,pm=0";
        QTest::newRow("empty place") << 8 << "";
        QTest::newRow("place not whole") << 8 << "1.5";
        QTest::newRow("award number with SQL") << 10 << "1 or 1=1";
    }
    // A value that is not a number writes nothing (not even the valid values
    // beside it) and leaves the page grid alone.
    void refusedValues()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        choose("A1", "X1");
        const int row = chooseRow("002");
        const QStringList before = TestDb::Rows(Snapshot);
        const QStringList gridBefore = RowTexts(page->ResultsGrid(), row);
        ScopedResponder answers;
        correct([&](QTableWidget* g) {
            SetCell(g, 0, 9, "特等奖");
            SetCell(g, 0, column, typed);
        });
        QCOMPARE(answers->messages(), QStringList{"修改不成功!!!"});
        QCOMPARE(TestDb::Rows(Snapshot), before);
        QCOMPARE(RowTexts(page->ResultsGrid(), row), gridBefore);
    }

    // An award name its column cannot take is refused by the column's
    // heading; the window stays open and nothing is written.
    void awardNameRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("GBK cannot hold it") << QStringLiteral("金奖😀") << DbNotGbkMessage(QStringLiteral("奖级"));
        QTest::newRow("NUL") << QStringLiteral("金奖") + QChar(0)
                             << QStringLiteral("“奖级”中有换行或其他不能保存的控制字符，请删除后再保存。");
        QTest::newRow("21 characters") << QString(21, QChar(0x5956))
                                       << QStringLiteral("“奖级”最多只能填写20个字符，请删减后再保存。");
    }
    void awardNameRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        choose("A1", "X1");
        chooseRow("002");
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        bool stillOpen = false;
        WhenModal<ScoreEditDialog>([&](ScoreEditDialog* d) {
            SetCell(Find<QTableWidget>(d, "修改成绩_高级表格1"), 0, 9, typed);
            Find<QPushButton>(d, "按钮1")->click();
            stillOpen = d->isVisible();
            d->reject();
        });
        button("修改成绩_按钮6")->click();
        QVERIFY(stillOpen);
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows(Snapshot), before);
    }

    void awardNameIsStoredAsTyped()
    {
        choose("A1", "X1");
        chooseRow("101");
        const QStringList before = TestDb::Rows(Snapshot);
        const QString award = QStringLiteral("优秀'奖\\乗圽");
        ScopedResponder answers;
        correct([&](QTableWidget* g) { SetCell(g, 0, 9, award); });
        QCOMPARE(answers->messages(), QStringList{"修改成功!!!"});
        QStringList expected = before;
        for (QString& r : expected)
            if (r.startsWith(QStringLiteral("X1|101|")))
                r.replace(QStringLiteral("|一等奖|Y|"), QLatin1Char('|') + award + QStringLiteral("|Y|"));
        QCOMPARE(TestDb::Rows(Snapshot), expected);
        QCOMPARE(page->ResultsGrid()->item(chooseRow("101"), 10)->text(), award);
    }

    // Without a chosen row, or with a row number past the end after a
    // refill, the window has no data and nothing is written or deleted.
    void noRowOrRowPastTheEnd()
    {
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        ScoreStatsPage fresh;   // no row chosen yet
        fresh.Enter();
        QCOMPARE(fresh.Selection().ResultsGridRow, 0);
        QString caption;
        int dataCells = -1;
        WhenModal<ScoreEditDialog>([&](ScoreEditDialog* d) {
            caption = d->windowTitle();
            QTableWidget* g = Find<QTableWidget>(d, "修改成绩_高级表格1");
            dataCells = 0;
            for (int c = 0; c < g->columnCount(); ++c)
                dataCells += g->item(0, c) ? 1 : 0;
            Find<QPushButton>(d, "按钮1")->click();
        });
        Find<QPushButton>(&fresh, "修改成绩_按钮6")->click();
        QCOMPARE(dataCells, 0);
        QCOMPARE(answers->messages(), QStringList{"修改不成功!!!"});
        // The team window the same way: no data, saving writes nothing and
        // says so, and the window stays open.
        answers->clear();
        bool teamStillOpen = false;
        WhenModal<TeamScoreEditDialog>([&](TeamScoreEditDialog* d) {
            QTableWidget* g = Find<QTableWidget>(d, "修改成绩_高级表格1");
            QVERIFY(!g->item(0, 2));
            g->setItem(0, 2, new QTableWidgetItem("1"));
            g->setItem(0, 3, new QTableWidgetItem("1"));
            Find<QPushButton>(d, "按钮1")->click();
            teamStillOpen = d->isVisible();
            d->reject();
        });
        fresh.OpenTeamScoreEditDialog();
        QVERIFY(teamStillOpen);
        QCOMPARE(answers->messages(), QStringList{"修改团体成绩失败，原有团体成绩未改变！"});

        // Row 4 chosen, then group 1 (u1's team registration) leaves three rows.
        choose("A1", "X1");
        chooseRow("004");
        QCOMPARE(page->Selection().ResultsGridRow, 4);
        tree("组别_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("组别_成绩统计_超级列表框1"), "1"));
        QCOMPARE(page->ResultsGrid()->rowCount(), 3);
        QCOMPARE(page->Selection().ResultsGridRow, 4);
        answers->clear();
        correct([](QTableWidget* g) { SetCell(g, 0, 6, "1"); }, &caption);
        QCOMPARE(caption, QStringLiteral("的成绩修改"));
        QCOMPARE(answers->messages(), QStringList{"修改不成功!!!"});
        answers->clear();
        button("删除选定成绩_按钮7")->click();
        QCOMPARE(answers->messages(), QStringList{"请选择要删除成绩的行！"});
        QCOMPARE(TestDb::Rows(Snapshot), before);
        QCOMPARE(page->ResultsGrid()->rowCount(), 3);
    }

    // A team correction addresses every member row of the unit in the event,
    // in all its groups, and every row of the unit in the team grid.
    void teamCorrection()
    {
        choose("A1", "X1");
        Find<QTabWidget>(page, "高级选择夹5")->setCurrentIndex(1);
        QTableWidget* t = page->TeamGrid();
        QCOMPARE(Column(t, 0), (QStringList{"001", "002", "101", "004"}));
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        QStringList shown;
        bool opened = false;
        WhenModal<TeamScoreEditDialog>(
            [&](TeamScoreEditDialog* d) {
                QTableWidget* g = Find<QTableWidget>(d, "修改成绩_高级表格1");
                shown = RowTexts(g, 0);
                SetCell(g, 0, 2, "9");
                SetCell(g, 0, 3, "3");
                SetCell(g, 0, 4, "三等奖");
                Find<QPushButton>(d, "按钮1")->click();
                if (d->isVisible())
                    d->reject();
            },
            &opened);
        t->setCurrentCell(3, 1);
        emit t->cellDoubleClicked(3, 1);
        QVERIFY(opened);
        QCOMPARE(page->Selection().TeamGridRow, 4);
        QCOMPARE(shown.value(0), QStringLiteral("一中"));
        QCOMPARE(shown.value(5), QStringLiteral("u1"));
        QCOMPARE(answers->messages(), QStringList{"修改成功！"});

        QStringList expected;
        for (const QString& r : before) {
            QStringList cells = r.split('|');
            if (cells[kEvent] == "X1" && QStringList{"001", "002", "004"}.contains(cells[kNumber])) {
                cells[kTtmch] = "9";
                cells[kTtmc] = "3";
                cells[kTtjj] = "三等奖";
            }
            expected << cells.join('|');
        }
        QCOMPARE(TestDb::Rows(Snapshot), expected);
        QCOMPARE(Column(t, 6), (QStringList{"9", "9", "4", "9"}));
        QCOMPARE(Column(t, 7), (QStringList{"3", "3", "1", "3"}));
        QCOMPARE(Column(t, 8), (QStringList{"三等奖", "三等奖", "一等奖", "三等奖"}));
    }

    void teamCorrectionRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString sum = QStringLiteral("名次和只能填写整数！");
        QTest::newRow("sum with a letter") << 2 << "x5" << sum;
        QTest::newRow("sum with an assignment") << 2 << "9,ttjjh=5" << sum;
        QTest::newRow("empty sum") << 2 << "" << sum;
        QTest::newRow("team place not whole") << 3 << "1.5" << QStringLiteral("团体名次只能填写整数！");
    }
    // A sum of places or team place that is not a whole number is refused in
    // a box naming the field: nothing written, the window stays open with
    // what was typed.
    void teamCorrectionRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        choose("A1", "X1");
        Find<QTabWidget>(page, "高级选择夹5")->setCurrentIndex(1);
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        bool stillOpen = false;
        QString kept;
        WhenModal<TeamScoreEditDialog>([&](TeamScoreEditDialog* d) {
            QTableWidget* g = Find<QTableWidget>(d, "修改成绩_高级表格1");
            SetCell(g, 0, 4, "三等奖");
            SetCell(g, 0, column, typed);
            Find<QPushButton>(d, "按钮1")->click();
            stillOpen = d->isVisible();
            kept = g->item(0, column)->text();
            Find<QPushButton>(d, "按钮2")->click();
        });
        page->TeamGrid()->setCurrentCell(0, 1);
        emit page->TeamGrid()->cellDoubleClicked(0, 1);
        QVERIFY(stillOpen);
        QCOMPARE(kept, typed);
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(answers->calls.value(0).icon, Dialogs::Icon::Warning);
        QCOMPARE(TestDb::Rows(Snapshot), before);
        QCOMPARE(Column(page->TeamGrid(), 6), (QStringList{"3", "3", "4", "5"}));
    }

    // A team correction the server does not store (refused, another user's
    // lock held past the lock wait) says so in one box, after one lock wait.
    // Its link cut while it waits leaves its fate unknown to the program (a
    // statement that commits by itself): the one box says it cannot be
    // confirmed. Either way the window stays open as it was, and the same
    // correction goes through once the obstacle is gone.
    void teamCorrectionAgainstAnObstacle_data()
    {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("修改团体成绩失败，原有团体成绩未改变！");
        QTest::newRow("refused") << Obstacle::Refused << failed;
        QTest::newRow("lock held") << Obstacle::LockHeld << failed;
        QTest::newRow("link cut") << Obstacle::LinkCut << DbTroubleMessage(DbTrouble::Lost);
    }
    void teamCorrectionAgainstAnObstacle()
    {
        QFETCH(Obstacle, obstacle);
        QFETCH(QString, message);
        const auto dropTrigger = qScopeGuard([] { TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_team;")); });
        if (obstacle == Obstacle::Refused)
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "CREATE TRIGGER refuse_team BEFORE UPDATE ON wlh_cjb FOR EACH ROW BEGIN IF NEW.ttmch=9 THEN "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")));
        const QStringList before = TestDb::Rows(Snapshot);
        TeamScoreEditDialog d({"A1", "X1", "u1"});
        d.show();
        QTableWidget* g = Find<QTableWidget>(&d, "修改成绩_高级表格1");
        const QStringList typed{"9", "3", "三等奖"};
        for (int c = 0; c < typed.size(); ++c)
            SetCell(g, 0, 2 + c, typed[c]);
        const QStringList shown = RowTexts(g, 0);
        const ObstacleRun run = RunAgainstObstacle(obstacle, "select sfzh from wlh_cjb where mxxm='X1' and yhm='u1' for update",
                                                   [&] { Find<QPushButton>(&d, "按钮1")->click(); });
        QVERIFY(run.ready);
        QCOMPARE(run.messages, QStringList{message});
        QCOMPARE(run.lastIcon, Dialogs::Icon::Warning);
        if (obstacle == Obstacle::LockHeld)
            QVERIFY2(run.answeredAfterOneWait(), qPrintable(QString::number(run.ms)));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(RowTexts(g, 0), shown);
        QCOMPARE(TestDb::Rows(Snapshot), before);

        TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_team;"));
        ScopedResponder answers;
        Find<QPushButton>(&d, "按钮1")->click();
        QCOMPARE(answers->messages(), QStringList{"修改成功！"});
        QCOMPARE(TestDb::Rows("select distinct concat(ttmch,':',ttmc,':',ttjj) from wlh_cjb where mxxm='X1' and yhm='u1'"),
                 QStringList{"9:3:三等奖"});
    }

    // With the server gone the correction cannot be sent: one box says it
    // was not stored and why; the window stays open.
    void teamCorrectionWithTheServerGone()
    {
        StoppableLink link;
        QVERIFY(link.Open());
        TeamScoreEditDialog d({"A1", "X1", "u1"});
        d.show();
        QTableWidget* g = Find<QTableWidget>(&d, "修改成绩_高级表格1");
        SetCell(g, 0, 2, "9");
        link.Stop();
        InstallConnectionNotices();
        const auto notices = qScopeGuard([] { RemoveConnectionNotices(); });
        ScopedResponder answers;
        Find<QPushButton>(&d, "按钮1")->click();
        QCoreApplication::processEvents();
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("修改团体成绩失败，原有团体成绩未改变！\n")
                                                  + DbTroubleMessage(DbTrouble::Unreachable)});
        QVERIFY(d.isVisible());
        QCOMPARE(g->item(0, 2)->text(), QStringLiteral("9"));
        QCOMPARE(TestDb::Rows("select distinct ttmch from wlh_cjb where mxxm='X1' and yhm='u1' order by ttmch"), (QStringList{"3", "5"}));
    }

    // The link breaks once the server has run the team update, before its
    // answer comes back: the correction is stored, and the one box says it
    // cannot be confirmed.
    void teamCorrectionWhoseAnswerIsLost()
    {
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        TeamScoreEditDialog d({"A1", "X1", "u1"});
        d.show();
        SetCell(Find<QTableWidget>(&d, "修改成绩_高级表格1"), 0, 2, "9");
        QVERIFY(cutter.CutDuring([&] { Find<QPushButton>(&d, "按钮1")->click(); }, QStringLiteral("update wlh_cjb")));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        QCOMPARE(TestDb::Rows("select distinct ttmch from wlh_cjb where mxxm='X1' and yhm='u1'"), QStringList{"9"});
    }

    void teamAwardRefusedByItsHeading()
    {
        choose("A1", "X1");
        Find<QTabWidget>(page, "高级选择夹5")->setCurrentIndex(1);
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        bool stillOpen = false;
        WhenModal<TeamScoreEditDialog>([&](TeamScoreEditDialog* d) {
            SetCell(Find<QTableWidget>(d, "修改成绩_高级表格1"), 0, 4, QStringLiteral("一等\n奖"));
            Find<QPushButton>(d, "按钮1")->click();
            stillOpen = d->isVisible();
            Find<QPushButton>(d, "按钮2")->click();
        });
        page->TeamGrid()->setCurrentCell(0, 1);
        emit page->TeamGrid()->cellDoubleClicked(0, 1);
        QVERIFY(stillOpen);
        QCOMPARE(answers->messages(),
                 QStringList{QStringLiteral("“团体奖级”中有换行或其他不能保存的控制字符，请删除后再保存。")});
        QCOMPARE(TestDb::Rows(Snapshot), before);
    }

    // A key holding a quote is one value of the statement: it finds and
    // changes no other row.
    void quotedKeysAddressNoOtherRow()
    {
        const QString trick = QStringLiteral("001' or '1'='1");
        const QStringList before = TestDb::Rows(Snapshot);
        QVERIFY(!LoadScoreEditRow({"A1", "X1", "u1", trick}, 2).found);
        QVERIFY(!LoadTeamEditRow({"A1", "X1", "u1' or '1'='1"}).found);
        QVERIFY(SaveScoreCorrection({"A1", "X1", "u1", trick}, {{"1", "2"}, "9", "无", "9"}, nullptr));
        QVERIFY(SaveTeamCorrection({"A1", "X1", "u1' or '1'='1"}, {"9", "9", "无"}, nullptr));
        QCOMPARE(TestDb::Rows(Snapshot), before);
        // The same statements with the plain key do change the row.
        QVERIFY(LoadScoreEditRow({"A1", "X1", "u1", "001"}, 2).found);
        QVERIFY(SaveScoreCorrection({"A1", "X1", "u1", "001"}, {{"1", "2"}, "9", "无", "9"}, nullptr));
        QCOMPARE(TestDb::Rows("select concat(cj1,':',cj2,':',pm,':',jjm) from wlh_cjb where mxxm='X1' and sfzh='001'"),
                 QStringList{"1:2:9:无"});
    }

    void resets_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("done");
        QTest::addColumn<Assignments>("zeroed");
        QTest::newRow("composite scores")
            << "删除综合成绩_超级按钮8" << "是否要删除当前项目：X1、手掷滑翔机，的综合成绩吗？" << "删除综合成绩成功！"
            << Assignments{{kCj11, "0"}, {kCj12, "0"}};
        QTest::newRow("places and awards")
            << "删除排名_超级按钮7" << "确实要删除当前项目：X1、手掷滑翔机，的排名吗？" << "删除排名成功！！！"
            << Assignments{{kPm, "0"}, {kJjh, "0"}, {kJjm, ""}};
        QTest::newRow("team results")
            << "超级按钮16" << "是否要对当前项目：X1、手掷滑翔机，删除团体排名吗？" << "删除团体成绩成功！"
            << Assignments{{kTtpm, "0"}, {kTtcj1, "0"}, {kTtmch, "0"}, {kTtmc, "0"}, {kTtjj, ""}, {kTtjjh, "0"}};
    }
    // Each reset zeroes its own columns on every score row of the event,
    // whatever the selections, after OK; Cancel changes nothing.
    void resets()
    {
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(QString, done);
        QFETCH(Assignments, zeroed);
        choose("A1", "X1", "2");
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        answers->confirmAnswers = {false, true};
        this->button(button.toUtf8().constData())->click();
        QCOMPARE(answers->calls.value(0).text, question);
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(TestDb::Rows(Snapshot), before);

        this->button(button.toUtf8().constData())->click();
        QCOMPARE(answers->messages(), QStringList{done});
        QCOMPARE(TestDb::Rows(Snapshot), WithX1(before, zeroed));
    }

    // After 删除排名 the grid shows place 0 and no award, in category, event,
    // group, school, sex and participant-number order.
    void gridAfterClearingTheRanking()
    {
        choose("A1", "X1");
        ScopedResponder answers;
        button("删除排名_超级按钮7")->click();
        QTableWidget* g = page->ResultsGrid();
        QCOMPARE(Column(g, 1), (QStringList{"001", "002", "101", "004"}));
        QCOMPARE(Column(g, 9), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(Column(g, 10), (QStringList{"", "", "", ""}));
        button("删除综合成绩_超级按钮8")->click();
        QCOMPARE(Column(g, 8), (QStringList{"0", "0", "0", "0"}));
    }

    // Deleting the last row twice: the cursor goes to the row above and the
    // second deletion removes that athlete; deleting the first row leaves
    // none chosen.
    void deleteSelectedScore()
    {
        choose("A1", "X1");
        QTableWidget* g = page->ResultsGrid();
        chooseRow("004");
        ScopedResponder answers;
        answers->confirmAnswers = {false, true, true, true};
        button("删除选定成绩_按钮7")->click();   // Cancel
        QCOMPARE(answers->calls.value(0).text, QStringLiteral("是否真的要删除当前004,的成绩吗?!!!"));
        QCOMPARE(g->rowCount(), 4);

        button("删除选定成绩_按钮7")->click();
        QCOMPARE(Column(g, 1), (QStringList{"001", "101", "002"}));
        QCOMPARE(Column(g, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(g->currentRow(), 2);
        QCOMPARE(g->currentColumn(), 0);
        QCOMPARE(page->Selection().ResultsGridRow, 3);

        button("删除选定成绩_按钮7")->click();
        QCOMPARE(answers->calls.last().text, QStringLiteral("是否真的要删除当前002,的成绩吗?!!!"));
        QCOMPARE(Column(g, 1), (QStringList{"001", "101"}));
        QCOMPARE(TestDb::Rows("select sfzh from wlh_cjb where mxxm='X1' order by sfzh"),
                 (QStringList{"001", "101", "102"}));

        chooseRow("001");
        button("删除选定成绩_按钮7")->click();
        QCOMPARE(Column(g, 1), QStringList{"101"});
        QCOMPARE(Column(g, 0), QStringList{"1"});
        QCOMPARE(g->currentRow(), -1);
        QCOMPARE(page->Selection().ResultsGridRow, 0);
        answers->clear();
        button("删除选定成绩_按钮7")->click();
        QCOMPARE(answers->messages(), QStringList{"请选择要删除成绩的行！"});
        // The entries stay; only score rows went.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where mxxm='X1'"), QStringLiteral("5"));
        QCOMPARE(TestDb::Rows("select sfzh from wlh_cjb where mxxm='X1' order by sfzh"),
                 (QStringList{"101", "102"}));
    }

    void deleteOnAnEmptyGrid()
    {
        choose("A1", "X3");
        QCOMPARE(page->ResultsGrid()->rowCount(), 0);
        const QStringList before = TestDb::Rows(Snapshot);
        ScopedResponder answers;
        button("删除选定成绩_按钮7")->click();
        QCOMPARE(answers->messages(), QStringList{"当前竞赛成绩为空表，不得删除！"});
        QCOMPARE(TestDb::Rows(Snapshot), before);
    }

    void deleteFilteredScores_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("everything") << "" << "" << QStringList{};
        QTest::newRow("group 2") << "2" << "" << QStringList{"001", "002"};
        QTest::newRow("school 一中") << "" << "一中" << QStringList{"101", "102"};
    }
    // Every score row of the event under the group, sex, unit and school
    // choices goes, whatever sfyx; other events and the entries stay.
    void deleteFilteredScores()
    {
        QFETCH(QString, group);
        QFETCH(QString, school);
        QFETCH(QStringList, kept);
        choose("A1", "X1", group);
        if (!school.isEmpty()) {
            auto* box = Find<QComboBox>(page, "学校_成绩统计_组合框1");
            box->setCurrentIndex(box->findText(school));
        }
        const QStringList otherEvents = TestDb::Rows("select sfzh,pm from wlh_cjb where mxxm<>'X1' order by mxxm,sfzh");
        ScopedResponder answers;
        answers->confirmAnswers = {false, true};
        button("删除全部成绩_按钮17")->click();
        QCOMPARE(answers->calls.value(0).text, QStringLiteral("是否真的要删除当前表格中的所有成绩吗?"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='X1'"), QStringLiteral("5"));

        button("删除全部成绩_按钮17")->click();
        QCOMPARE(answers->messages(), QStringList{"删除成功！"});
        QCOMPARE(TestDb::Rows("select sfzh from wlh_cjb where mxxm='X1' order by sfzh"), kept);
        QCOMPARE(TestDb::Rows("select sfzh,pm from wlh_cjb where mxxm<>'X1' order by mxxm,sfzh"), otherEvents);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where mxxm='X1'"), QStringLiteral("5"));
        QCOMPARE(page->ResultsGrid()->rowCount(), 0);
    }

    // Another user's uncommitted change holds the event's score rows: each
    // reset and delete waits the server's lock wait once (1 s here), not once
    // more for each run a deadlock would get, then says in a box that it
    // failed. Nothing is changed, and the grid keeps its rows.
    void writeAgainstAHeldLock_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("failed");
        QTest::newRow("删除综合成绩") << "删除综合成绩_超级按钮8" << "删除综合成绩失败，原有综合成绩未改变！";
        QTest::newRow("删除排名") << "删除排名_超级按钮7" << "删除排名失败，原有名次和奖级未改变！";
        QTest::newRow("删除团体成绩") << "超级按钮16" << "删除团体成绩失败，原有团体成绩未改变！";
        QTest::newRow("删除选定成绩") << "删除选定成绩_按钮7" << "删除失败，004的成绩未删除！";
        QTest::newRow("删除全部成绩") << "删除全部成绩_按钮17" << "删除失败，成绩未删除！";
    }
    void writeAgainstAHeldLock()
    {
        QFETCH(QString, button);
        QFETCH(QString, failed);
        choose("A1", "X1");
        chooseRow("004");
        const QStringList before = TestDb::Rows(Snapshot);
        const QStringList shown = Column(page->ResultsGrid(), 1);
        DbConn* other = TestDb::Connect();
        QVERIFY(other);
        const auto release = qScopeGuard([&] {
            TestDb::ExecuteText(other, QStringLiteral("rollback"));
            DbDisconnect(other);
            TestDb::ExecuteText(Session::DbConnection, QStringLiteral("set session innodb_lock_wait_timeout=default"));
        });
        QVERIFY(TestDb::ExecuteText(other, QStringLiteral("start transaction")));
        QVERIFY(TestDb::ExecuteText(other, QStringLiteral("select sfzh from wlh_cjb where mxxm='X1' for update")));
        QVERIFY(TestDb::ExecuteText(Session::DbConnection, QStringLiteral("set session innodb_lock_wait_timeout=1")));
        ScopedResponder answers;
        QElapsedTimer took;
        took.start();
        this->button(button.toUtf8().constData())->click();
        const qint64 ms = took.elapsed();
        QCOMPARE(answers->messages(), QStringList{failed});
        QVERIFY2(ms >= 900 && ms < 1900 * kTimeBoundScale, qPrintable(QString::number(ms)));
        QCOMPARE(TestDb::Rows(Snapshot), before);
        QCOMPARE(Column(page->ResultsGrid(), 1), shown);
    }

    // The team list printed after choosing another category still masks the
    // numbers of the event the team grid was filled for.
    void teamListKeepsItsEventsMasking()
    {
        QTemporaryDir dir;
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        choose("A1", "M1");
        Find<QTabWidget>(page, "高级选择夹5")->setCurrentIndex(1);
        QCOMPARE(page->TeamGrid()->rowCount(), 2);
        tree("模型类别_成绩统计_超级列表框1")->setCurrentItem(FindItem(tree("模型类别_成绩统计_超级列表框1"), "B1"));
        ScopedResponder answers;
        button("打印团体获奖_按钮1")->click();
        qunsetenv("ORVANTA_PRINT_PDF");
        QVERIFY(answers->messages().isEmpty());
        const QStringList pdfs = QDir(dir.path()).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        const QString text = PdfText::PageText(dir.filePath(pdfs.first()));
        QVERIFY2(text.contains(QStringLiteral("3301062010******34")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("330106201001011234")));
        QCOMPARE(page->TeamGrid()->item(0, 0)->text(), QStringLiteral("330106201001011234"));
    }
};

QTEST_MAIN(TestScoreCorrections)
#include "test_score_corrections.moc"

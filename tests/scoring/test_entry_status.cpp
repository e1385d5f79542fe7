// The entry status window of the score entry page: per unit of the chosen
// category its athletes, entries, stored score rows and the entries still
// missing a score row, in red while any are missing.
#include "common/db/session.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_entry_status_window.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// 一中: 12 entries, 9 score rows in A1 over two events (one not valid) and
// one in B1 that does not count; 二中: all 3 scored; 三中 (another designated
// unit, with a quote in its name): none; two 五中 teams with the same counts.
const char* const Fixture = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('A1','航空模型','Y','2026-01-01'),('B1','车辆模型','Y','2026-01-02');
INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt) VALUES ('A1','X1','手掷',1,'成绩|总分'),('A1','X2','弹射',1,'成绩|总分');
INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb,csrs,user6) VALUES
 ('u1','A1','一中','一号定点',1,6,12),('u2','A1','二中','一号定点',2,2,3),('u3','A1','三中','二号''定点',1,4,5),
 ('u5','A1','五中','三号定点',1,1,2),('u6','A1','五中','三号定点',1,1,2),('u1','B1','一中','一号定点',1,1,1);
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,sfyx) VALUES
 ('u1','A1','X1','01','Y'),('u1','A1','X1','02','Y'),('u1','A1','X1','03','Y'),('u1','A1','X1','04','Y'),
 ('u1','A1','X1','05','Y'),('u1','A1','X2','01','Y'),('u1','A1','X2','02','Y'),('u1','A1','X2','03','N'),
 ('u1','A1','X2','04','Y'),('u1','B1','Y1','01','Y'),
 ('u2','A1','X1','11','Y'),('u2','A1','X1','12','Y'),('u2','A1','X2','11','Y'),
 ('u5','A1','X1','51','Y'),('u6','A1','X1','61','Y');
)SQL";

const DbStatement kCategoryCondition(" wlh_bmxxb.mxlb ='A1' ");

// "school csrs user6 scored missing colour" per row, sorted.
QStringList Shown(const QTableWidget* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << g->item(r, c)->text();
        cells << g->item(r, 4)->foreground().color().name();
        out << cells.join(QLatin1Char(' '));
    }
    out.sort();
    return out;
}

using namespace Widgets;

}

class TestEntryStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("entry_status"), {QString::fromUtf8(Fixture)}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void units_data()
    {
        QTest::addColumn<QString>("designatedUnit");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one designated unit")
            << "一号定点" << QStringList{"一中 6 12 9 3 #ff0000", "二中 2 3 3 0 #000000"};
        QTest::newRow("name with a quote") << "二号'定点" << QStringList{"三中 4 5 0 5 #ff0000"};
        // Without a designated unit every unit of the category; two teams
        // with the same school and counts are one row with their sum.
        QTest::newRow("no designated unit")
            << "" << QStringList{"一中 6 12 9 3 #ff0000", "三中 4 5 0 5 #ff0000", "二中 2 3 3 0 #000000",
                                 "五中 1 2 2 0 #000000"};
    }
    void units()
    {
        QFETCH(QString, designatedUnit);
        QFETCH(QStringList, rows);
        Session::CurrentDesignatedUnit = designatedUnit;
        ScoreEntryStatusWindow w(QStringLiteral("航空模型"), kCategoryCondition);
        QTableWidget* g = Find<QTableWidget>(&w, "高级表格1");
        QCOMPARE(Shown(g), rows);
        QCOMPARE(w.windowTitle(), QStringLiteral("航空模型——成绩录入情况！"));
        QCOMPARE(Headings(g), (QStringList{"单位", "参赛人数", "参赛人项", "已录成绩数", "未录入数"}));
        QCOMPARE(g->columnWidth(0), 300);
        QCOMPARE(g->columnWidth(4), 70);
        QCOMPARE(w.size(), QSize(618, 376));
    }

    void failedQueryLeavesTheHeadings()
    {
        Session::CurrentDesignatedUnit.clear();
        ScoreEntryStatusWindow w(QStringLiteral("航空模型"), DbStatement(" no_such_column=1 "));
        QTableWidget* g = Find<QTableWidget>(&w, "高级表格1");
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(g->columnCount(), 5);
    }

    // 录入信息 on the score entry page: a category first, then the window.
    void openedFromTheScoreEntryPage()
    {
        Session::CurrentDesignatedUnit = QStringLiteral("一号定点");
        ScoreEntryPage page;
        page.Enter();
        ScopedResponder answers;
        bool opened = false;
        WhenModal<ScoreEntryStatusWindow>([](ScoreEntryStatusWindow* w) { w->reject(); }, &opened);
        Find<QPushButton>(&page, "超级按钮12")->click();
        QCoreApplication::processEvents();   // the watcher finds no window
        QVERIFY(!opened);
        QCOMPARE(answers->messages(), QStringList{"请选择模型类别！"});

        auto* categories = Find<QTreeWidget>(&page, "模型类别_成绩录入_超级列表框2");
        categories->setCurrentItem(FindItem(categories, "A1"));
        QString caption;
        QStringList rows;
        WhenModal<ScoreEntryStatusWindow>(
            [&](ScoreEntryStatusWindow* w) {
                caption = w->windowTitle();
                rows = Shown(Find<QTableWidget>(w, "高级表格1"));
                w->reject();
            },
            &opened);
        Find<QPushButton>(&page, "超级按钮12")->click();
        QVERIFY(opened);
        QCOMPARE(caption, QStringLiteral("航空模型——成绩录入情况！"));
        QCOMPARE(rows, (QStringList{"一中 6 12 9 3 #ff0000", "二中 2 3 3 0 #000000"}));
        QCOMPARE(answers->messages().size(), 1);
    }
};

QTEST_MAIN(TestEntryStatus)
#include "test_entry_status.moc"

// The results and team results exports of page 成绩统计 on a test database,
// read back by xlrd and by our reader.

#include "common/db/session.h"
#include "ranking/score_stats_page.h"
#include "results/results_export.h"
#include "tests/score_sheets/sheet_records.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace SheetRecords;

namespace {

const char* const Fixture = R"SQL(
INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('A1','航空模型','Y','2026-01-02');
INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,user1,sftt,hhtt) VALUES
 ('A1','X1','手掷滑翔机',2,'第一轮,第二轮|总分','Y','Y',2),
 ('A1','XB','十一项',10,'a1,a2,a3,a4,a5,a6,a7,a8,a9,a10|总','','Y',0);
INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ('u1','A1','一中','甲',1),('u2','A1','二中','乙',2);
INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,fdy) VALUES
 ('u1','A1','X1','330106201001010011','张三','男',1,'王老师'),
 ('u1','A1','X1','330106201001010022','李四','女',1,'王老师'),
 ('u1','A1','X1','330106201001010033','王五','男',1,'赵老师'),
 ('u2','A1','X1','330106201001010011','赵六','男',2,'钱老师'),
 ('u1','A1','XB','330106201001010011','张三','男',1,'王老师');
)SQL";

// Score rows, places and team values as ranking and team ranking leave
// them; 王五 is not a member of his unit's team; 赵六 of another unit has
// 张三's participant number.
const char* const Scores = R"SQL(
DELETE FROM wlh_cjb;
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,cj11,pm,jjm,sfyx,ttpm,ttcj1,ttcj2,ttmch,ttmc,ttjj) VALUES
 ('u1','A1','X1','330106201001010011','张三','男',1,9.8,8.5,18.3,1,'一等奖','Y',1,35.1,9.8,3,1,'一等奖'),
 ('u1','A1','X1','330106201001010022','李四','女',1,8,9,17,2,'二等奖','Y',2,35.1,9.8,3,1,'一等奖'),
 ('u1','A1','X1','330106201001010033','王五','男',1,7,7,14,3,'三等奖','Y',0,NULL,NULL,0,0,''),
 ('u2','A1','X1','330106201001010011','赵六','男',2,6,6,12,1,'一等奖','Y',1,12,6.5,1,2,'二等奖');
INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10,cj11,pm,jjm,sfyx) VALUES
 ('u1','A1','XB','330106201001010011','张三','男',1,1,2,3,4,5,6,7,8,9,10,55,1,'一等奖','Y');
)SQL";

// The success message each export that writes its file is expected to show once, as the only
// message of the test.
const QString kExported = QStringLiteral("恭喜您，导出成功！");
// Ten entry headings that both exports start with; the score headings 成绩1 .. 成绩18 follow them in
// the sheet.
const QStringList kEntry = {"序号", "参赛编号", "姓名", "性别", "学校", "组别", "模型类别", "项目", "项目名称", "辅导员"};
// One participant number entered under two units (u1 and u2), so anything that looks rows up by
// number alone would mix two people; lookups here are keyed by unit and number.
const QString kZhang = QStringLiteral("330106201001010011");

// 序号 .. 辅导员 of an exported X1 row.
QStringList entry(int number, const QString& sfzh, const QString& name, const QString& sex,
                  const QString& school, const QString& group, const QString& coach)
{
    // Only 序号 is expected as a number cell, hence numberText; the other nine are text cells, and
    // category, event code and event name are fixed to X1 of the fixture.
    return {numberText(number), sfzh, name, sex, school, group, "A1", "X1", "手掷滑翔机", coach};
}

}

// Each test function gets a fresh page and responder from init, deleted in cleanup; the temporary
// directory lives for the whole run, so each test writes under its own file name.
class TestResultsSheets : public QObject {
    Q_OBJECT
    ScoreStatsPage* page = nullptr;
    // Its fileAnswers list supplies the path a save dialog asks for, and its messages() are what
    // the tests compare after each export.
    ScopedResponder* dialogs = nullptr;
    QTemporaryDir dir;

    QTreeWidget* tree(const char* name) const { return Widgets::Find<QTreeWidget>(page, name); }

    // Category A1 is chosen before the event, so the event list searched is A1's; the grid the
    // exports read is filled from this choice.
    void choose(const QString& event)
    {
        page->Enter();
        tree("模型类别_成绩统计_超级列表框1")->setCurrentItem(Widgets::FindItem(tree("模型类别_成绩统计_超级列表框1"), "A1"));
        tree("模型项目_成绩统计_超级列表框1")->setCurrentItem(Widgets::FindItem(tree("模型项目_成绩统计_超级列表框1"), event));
    }

    // Clicks one of the two export buttons with `name` as the chosen file;
    // gives the sheet as read back.
    Sheet exportWith(const char* button, const QString& name)
    {
        // The answer is queued inside the click so it is waiting when the export's save dialog
        // asks.
        const QString path = dir.filePath(name);
        const bool ran = RunExport([&] {
            dialogs->responder.fileAnswers << path;
            Widgets::Find<QPushButton>(page, button)->click();
        });
        // A click that started no job, or a job that did not end within RunExport's wait, gives an
        // empty sheet, so the record counts compared next fail instead of reading a file that may
        // not exist.
        if (!ran)
            return {};
        return Read(path);
    }
    QString label() const { return Widgets::Find<QLabel>(page, "透明标签101")->text(); }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(dir.isValid());
        // The database and its entries are built once for the run; only the score rows are reset
        // before each test.
        QVERIFY(TestDb::Create(QStringLiteral("results_sheets"), {QString::fromUtf8(Fixture)}));
    }
    void cleanupTestCase() { TestDb::Close(); }
    void init()
    {
        // Scores starts with a DELETE, so every test sees the same five score rows even after
        // teamRowWithoutScoreRowGetsEmptyValues removed one.
        QVERIFY(TestDb::RunScript(QString::fromUtf8(Scores)));
        dialogs = new ScopedResponder;
        page = new ScoreStatsPage;
    }
    void cleanup()
    {
        // Waits for any job still in the check-in slot before the page and responder it was
        // started from are deleted.
        JobSlots::Current()->Checkin.Wait();
        delete page;
        delete dialogs;
    }

    void resultsExportMapsTheGrid()
    {
        choose("X1");
        // Places 1, 1, 2, 3 give this order; the export numbers the rows 1 to 4 in this same
        // order, so 赵六 is record 2.
        QCOMPARE(Widgets::Column(page->ResultsGrid(), 2), (QStringList{"张三", "赵六", "李四", "王五"}));
        const Sheet sheet = exportWith("成绩导出_超级按钮1", "results.xls");
        QCOMPARE(dialogs->responder.messages(), QStringList{kExported});
        QCOMPARE(label(), QStringLiteral("导出成功，已导出4条!"));
        // 10 entry headings and 18 score headings: 28 columns, whatever the event's score count.
        QCOMPARE(sheet.headings, kEntry + ScoreHeadings(1, 18));
        QCOMPARE(sheet.records.size(), 4);
        // The numbers in full although the event masks them in prints; no
        // coach; raw scores, the composite score, place and award.
        const QList<QStringList> want{
            entry(1, kZhang, "张三", "男", "一中", "小学", "") + QStringList{"9.8", "8.5", "18.3", "1", "一等奖"},
            entry(2, kZhang, "赵六", "男", "二中", "初中", "") + QStringList{"6", "6", "12", "1", "一等奖"},
            entry(3, "330106201001010022", "李四", "女", "一中", "小学", "") + QStringList{"8", "9", "17", "2", "二等奖"},
            entry(4, "330106201001010033", "王五", "男", "一中", "小学", "") + QStringList{"7", "7", "14", "3", "三等奖"}};
        // With two scores, 成绩1 .. 成绩5 hold cj1, cj2, cj11, pm and jjm, e.g. 张三 gives 9.8, 8.5,
        // 18.3, 1, 一等奖; these are text cells, so no "#" prefix, unlike 序号.
        for (int r = 0; r < want.size(); ++r) {
            QCOMPARE(Values(sheet.records[r], kEntry + ScoreHeadings(1, 5)), want[r]);
            // QStringList(13) is 13 empty strings: 成绩6 .. 成绩18 stay empty in the plain results
            // export.
            QCOMPARE(Values(sheet.records[r], ScoreHeadings(6, 18)), QStringList(13));
        }
    }

    void teamExportAddsCoachAndTeamValues()
    {
        choose("X1");
        const Sheet sheet = exportWith("成绩导出_超级按钮2", "team.xls");
        QCOMPARE(dialogs->responder.messages(), QStringList{kExported});
        QCOMPARE(label(), QStringLiteral("导出成功，已导出4条!"));
        QCOMPARE(sheet.records.size(), 4);
        // 成绩6 .. 成绩11: ttpm, ttcj1, ttcj2, ttmch, ttmc, ttjj of the row's
        // own score row (赵六 shares 张三's number but not his team).
        const QList<QStringList> want{
            entry(1, kZhang, "张三", "男", "一中", "小学", "王老师")
                + QStringList{"9.8", "8.5", "18.3", "1", "一等奖", "1", "35.1", "9.8", "3", "1", "一等奖"},
            entry(2, kZhang, "赵六", "男", "二中", "初中", "钱老师")
                + QStringList{"6", "6", "12", "1", "一等奖", "1", "12", "6.5", "1", "2", "二等奖"},
            entry(3, "330106201001010022", "李四", "女", "一中", "小学", "王老师")
                + QStringList{"8", "9", "17", "2", "二等奖", "2", "35.1", "9.8", "3", "1", "一等奖"},
            entry(4, "330106201001010033", "王五", "男", "一中", "小学", "赵老师")
                + QStringList{"7", "7", "14", "3", "三等奖", "0", "", "", "0", "0", ""}};
        // The team values follow the award: 王五, with ttpm 0 and NULL ttcj1/ttcj2, reads "0", "",
        // "", "0", "0", ""; 成绩12 .. 成绩18 (seven columns) stay empty.
        for (int r = 0; r < want.size(); ++r) {
            QCOMPARE(Values(sheet.records[r], kEntry + ScoreHeadings(1, 11)), want[r]);
            QCOMPARE(Values(sheet.records[r], ScoreHeadings(12, 18)), QStringList(7));
        }
    }

    void teamRowWithoutScoreRowGetsEmptyValues()
    {
        choose("X1");
        // 李四's score row goes after the grid was filled: his row has nothing
        // to look up and must not carry 赵六's values from the row before.
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_cjb WHERE sfzh='330106201001010022';"));
        const Sheet sheet = exportWith("成绩导出_超级按钮2", "team_missing.xls");
        QCOMPARE(sheet.records.size(), 4);
        QCOMPARE(sheet.records[2].value("姓名"), QStringLiteral("李四"));
        // The coach comes from the same per-row lookup as the team values, so 李四's 辅导员 is empty
        // too, although his entry names a coach.
        QCOMPARE(Values(sheet.records[2], QStringList{"辅导员"} + ScoreHeadings(6, 11)), QStringList(7));
        // The row after the missing one still gets its own coach, so a missing lookup shifts
        // nothing.
        QCOMPARE(sheet.records[3].value("辅导员"), QStringLiteral("赵老师"));
    }

    void filtersGiveTheGridsRowsInItsOrder_data()
    {
        QTest::addColumn<QByteArray>("button");
        // Both exports must keep the grid's filtering and order, so the same checks run once per
        // button.
        QTest::newRow("results") << QByteArray("成绩导出_超级按钮1");
        QTest::newRow("team results") << QByteArray("成绩导出_超级按钮2");
    }
    void filtersGiveTheGridsRowsInItsOrder()
    {
        QFETCH(QByteArray, button);
        choose("X1");
        // Group 1 and this radio filter leave 张三 and 王五 of the four rows; the export renumbers
        // them 1 and 2 in grid order.
        tree("组别_成绩统计_超级列表框1")->setCurrentItem(Widgets::FindItem(tree("组别_成绩统计_超级列表框1"), "1"));
        Widgets::Find<QRadioButton>(page, "成绩统计_单选框5")->click();
        // The data tag is in the file name so the two data rows don't write the same file.
        const Sheet sheet = exportWith(button.constData(), QStringLiteral("filtered_%1.xls").arg(QTest::currentDataTag()));
        QCOMPARE(sheet.records.size(), 2);
        QCOMPARE(Values(sheet.records[0], {"序号", "姓名"}), (QStringList{"#1", "张三"}));
        QCOMPARE(Values(sheet.records[1], {"序号", "姓名"}), (QStringList{"#2", "王五"}));
    }

    void moreThanTenTitles_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("label");
        // Eleven titles: the results fill 成绩1 .. 成绩13; the team values
        // would need 成绩14 .. 成绩19, past the template's last column.
        QTest::newRow("results") << QByteArray("成绩导出_超级按钮1") << QStringList{kExported} << 1
                                 << "导出成功，已导出1条!";
        // The team export fails after its first progress text: the label keeps "已导出1条" and no
        // readable record comes back.
        QTest::newRow("team results") << QByteArray("成绩导出_超级按钮2") << QStringList{"导出数据失败！"} << 0
                                      << "正在导入,请等待,已导出1条!";
    }
    void moreThanTenTitles()
    {
        QFETCH(QByteArray, button);
        QFETCH(QStringList, messages);
        QFETCH(int, records);
        QFETCH(QString, label);
        choose("XB");
        // XB's ten titles make a 20-column grid.
        QCOMPARE(page->ResultsGrid()->columnCount(), 20);
        const Sheet sheet = exportWith(button.constData(), QStringLiteral("wide_%1.xls").arg(QTest::currentDataTag()));
        QCOMPARE(dialogs->responder.messages(), messages);
        QCOMPARE(this->label(), label);
        QCOMPARE(sheet.records.size(), records);
        // XB has ten scores, so 成绩10 is a10 (10), 成绩11 the total 55, then place and award, and
        // 成绩14 is empty.
        if (records)
            QCOMPARE(Values(sheet.records[0], ScoreHeadings(10, 14)), (QStringList{"10", "55", "1", "一等奖", ""}));
    }

    void teamLookupReadsOneQueryForAllRows()
    {
        DbConn* conn = TestDb::Connect();
        // One call returns the values of every X1 score row, keyed by TeamExportKey(unit, number):
        // four entries here.
        const QHash<QString, TeamExportValues> values =
            ReadTeamExportValues(conn, SheetEvent{"A1", "X1", "手掷滑翔机"});
        QCOMPARE(values.size(), 4);
        // The two entries for kZhang differ by unit: u2's total2 is 6.5 where u1's would be 9.8.
        QCOMPARE(values.value(TeamExportKey("u2", kZhang)).total2, QStringLiteral("6.5"));
        QCOMPARE(values.value(TeamExportKey("u1", kZhang)).coach, QStringLiteral("王老师"));
        // Quoted codes: a quote in a code finds nothing instead of breaking the statement.
        QCOMPARE(ReadTeamExportValues(conn, SheetEvent{"A1' or '1'='1", "X1", ""}).size(), 0);
        DbDisconnect(conn);
    }
};

QTEST_MAIN(TestResultsSheets)
#include "test_results_sheets.moc"

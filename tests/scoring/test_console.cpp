/*
 * Tests the competition console that the score entry page opens for timed events: how the next
 * round is found, which score and round counts are refused, the stopwatch display, submitting a
 * round as an insert or an update, the printout, and lost or failed writes. initTestCase builds
 * the database once from the fixture's base rows plus the odd events. init restores the fixture's
 * score rows, gives 李四 round 1 of E6, drops the trigger one test creates, resets the session and
 * the injected clock, and makes a fresh page, which cleanup deletes. Tests find widgets by object
 * name and move time only by advancing g_now.
 */
#include "common/db/session.h"
#include "scoring/competition_console.h"
#include "scoring/console_queries.h"
#include "scoring/console_rules.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_grid.h"
#include "tests/scoring/scoring_fixture.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "common/ui/grid_cells.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Events whose scores cannot be split into their rounds, and entries in them.
const char* kOddEvents =
    "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,lc,lrfs,cjbt) VALUES "
    "('C1','EL','无轮次',2,0,2,'a,b|z'),('C1','EM','不整除',5,2,2,'a,b,c,d,e|z'),"
    "('C1','EN','超十项',12,1,2,'a,b,c,d,e,f,g,h,i,j,k,l|z');"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES "
    "('u1','张三','男','001',1,'C1','EL'),('u1','张三','男','001',1,'C1','EM'),"
    "('u1','张三','男','001',1,'C1','EN');";

// 李四 has run round 1 of the three-round event E6.
const char* kRoundOne =
    "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,cj2,sfyx) VALUES "
    "('u1','C1','002','E6','李四','女',1,3,40.5,'Y');";

// The clock the console reads, installed through SetTickCount. Tests advance it by hand, so
// elapsed times are exact: adding 75430 and then stopping writes 75.43.
qint64 g_now = 0;

// Makes current the first top-level item whose column 0 equals code. It returns false when nothing
// matches, so callers can QVERIFY the pick. Child items are not searched.
bool selectCode(QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == code) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    return false;
}

}

// Each test gets its own page from init. The console under test is either built directly with the
// page as parent or opened modally from the page's button.
class TestConsole : public QObject {
    Q_OBJECT

    ScoreEntryPage* page = nullptr;
    // Folder for the printout PDFs. Its path is exported in initTestCase, and
    // laterRoundUpdatesAndPrints checks that LastPrintoutPdf lies inside it.
    QTemporaryDir pdfs;
    // Looked up again on every call because init replaces page before each test.
    QTableWidget* grid() { return Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2"); }

    // Enters the page and picks category C1 and the event. It then makes current every grid row
    // whose column 1 equals sfzh, so the last match wins. It fails when no athlete ends up
    // current, because the console needs one.
    void open(const QString& event, const QString& sfzh)
    {
        page->Enter();
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), QStringLiteral("C1")));
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), event));
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (CellText(grid(), r, 1) == sfzh)
                grid()->setCurrentCell(r, 1);
        QVERIFY(page->CurrentAthlete() > 0);
    }
    // Writes into row 0 of the console's table. It first checks that the cell exists and is
    // editable, so a test cannot type into the locked time column this way.
    void setCell(CompetitionConsole& console, int column, const QString& text)
    {
        QTableWidgetItem* item = Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, column);
        QVERIFY(item && (item->flags() & Qt::ItemIsEditable));
        item->setText(text);
    }
    // Runs the stopwatch for `ms` milliseconds of the injected clock.
    void time(CompetitionConsole& console, qint64 ms)
    {
        // Start, advance, tick, stop. The stop writes the elapsed time into the timed column, as
        // elapsedTexts shows.
        console.StartStopwatch();
        g_now += ms;
        console.StopwatchTick();
        console.StopStopwatch();
    }

private slots:
    void initTestCase()
    {
        // A CJK font for the whole application, so the Chinese text of the printout can be drawn
        // into the PDF that PdfText reads back.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        QVERIFY(pdfs.isValid());
        qputenv("ORVANTA_PRINT_PDF", pdfs.path().toUtf8());
        // Every console in the run reads g_now instead of the real tick count. cleanupTestCase
        // removes this with an empty function.
        CompetitionConsole::SetTickCount([] { return g_now; });
        // Built once. Score rows change per test, so init resets them instead of recreating the
        // database.
        QVERIFY(TestDb::Create(QStringLiteral("console"),
                               {ScoringFixture::Base(), QString::fromUtf8(kOddEvents)}));
    }
    void cleanupTestCase()
    {
        // The clock and the print folder are restored before the database is closed.
        CompetitionConsole::SetTickCount({});
        qunsetenv("ORVANTA_PRINT_PDF");
        TestDb::Close();
    }
    void init()
    {
        // Every test starts from the same score rows. Dropping refuse_666 here keeps the trigger
        // from failedUpdateLeavesNoHalfRow out of later tests.
        QVERIFY(TestDb::RunScript(ScoringFixture::Scores() + QString::fromUtf8(kRoundOne)
                                  + "DROP TRIGGER IF EXISTS refuse_666;"));
        // User ua of unit 一号定点. Rows the console writes record ua in scyh.
        Session::CurrentUserName = QStringLiteral("ua");
        Session::CurrentDesignatedUnit = QString::fromUtf8(ScoringFixture::kUnit);
        // A fixed server time. The printout shows it unpadded as 2026/5/3 9:8:7, and the
        // first-round insert replaces it with a fresh reading.
        Session::ServerNow = QDateTime(QDate(2026, 5, 3), QTime(9, 8, 7));
        // A nonzero start. Tests only depend on the amounts they add to it.
        g_now = 500000;
        page = new ScoreEntryPage;
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
    }

    // stored holds the leading score slots, s is the event's score count and l its round count.
    // round is the expected next round, where 0 means every round is done. With 6 scores in 3
    // rounds, a round spans 2 slots. A round counts as done once its first slot is filled, so
    // {3,1,2} gives round 3 even though slot 4 is empty. {0} shows that zero fills a slot.
    void roundFinder_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("round");
        QTest::newRow("no scores") << QStringList() << 6 << 3 << 1;
        QTest::newRow("round 1 stored") << QStringList{"3", "40.5"} << 6 << 3 << 2;
        QTest::newRow("only second score of round 2 missing") << QStringList{"3", "1", "2"} << 6 << 3 << 3;
        QTest::newRow("zero counts as filled") << QStringList{"0"} << 1 << 1 << 0;
        QTest::newRow("all rounds done") << QStringList{"1", "", "2", "", "3"} << 6 << 3 << 0;
        QTest::newRow("single round open") << QStringList{""} << 1 << 1 << 1;
    }
    void roundFinder()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, s);
        QFETCH(int, l);
        QFETCH(int, round);
        // Pads to ten slots. The rows list only their leading scores.
        while (stored.size() < 10)
            stored << QString();
        QCOMPARE(FindConsoleRound(stored, s, l), round);
    }

    // Refused splits are zero rounds, a score count that rounds cannot divide (5 in 2), more than
    // ten scores, and no scores at all. 6 in 3 and 10 in 1 pass.
    void splitRefusals_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("l");
        QTest::addColumn<bool>("refused");
        QTest::newRow("6 in 3") << 6 << 3 << false;
        QTest::newRow("10 in 1") << 10 << 1 << false;
        QTest::newRow("no rounds") << 2 << 0 << true;
        QTest::newRow("5 in 2") << 5 << 2 << true;
        QTest::newRow("12 scores") << 12 << 1 << true;
        QTest::newRow("no scores") << 0 << 1 << true;
    }
    void splitRefusals()
    {
        QFETCH(int, s);
        QFETCH(int, l);
        QFETCH(bool, refused);
        // A split is refused exactly when ConsoleSplitProblem returns a nonempty message.
        QCOMPARE(!ConsoleSplitProblem(s, l).isEmpty(), refused);
    }

    // clock is 标签1 as hh:mm:ss, hundredths is 标签2, and cell is the seconds written on stop. 75430
    // ms is 75 s, which shows as 00:01:15, and 430 ms, which gives 43. 12075 shows the leftover 5
    // ms dropped: 12.07. 3725990 is 1 h 2 min 5 s, but the cell keeps the total, 3725.99.
    void elapsedTexts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("hundredths");
        QTest::addColumn<QString>("cell");
        QTest::newRow("1:15.43") << qint64(75430) << "00:01:15" << "43" << "75.43";
        QTest::newRow("12.07") << qint64(12075) << "00:00:12" << "07" << "12.07";
        QTest::newRow("over an hour") << qint64(3725990) << "01:02:05" << "99" << "3725.99";
    }
    void elapsedTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, clock);
        QFETCH(QString, hundredths);
        QFETCH(QString, cell);
        open(QStringLiteral("E6"), QStringLiteral("001"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        // Columns 0 and 1 hold the entry number and the name, then come E6's lap and time, so the
        // time is column 3.
        QCOMPARE(console.TimedColumn(), 3);
        console.StartStopwatch();
        QVERIFY(console.StopwatchRunning());
        // 按钮1, the button that submits in buttonRunsTheConsoleModally, stays disabled while the
        // stopwatch runs.
        QVERIFY(!Widgets::Child<QPushButton>(&console, "按钮1")->isEnabled());
        g_now += ms;
        console.StopwatchTick();
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签1")->text(), clock);
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签2")->text(), hundredths);
        console.StopStopwatch();
        QCOMPARE(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 3)->text(), cell);
        QVERIFY(Widgets::Child<QPushButton>(&console, "按钮1")->isEnabled());
        // The next run starts from nothing, not from the time just written.
        console.ClearRoundScores();
        console.StartStopwatch();
        g_now += 10;
        console.StopwatchTick();
        // 10 ms after the restart the display reads 00:00:00 and 01. That shows timing restarted
        // from zero rather than from 75.43.
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签1")->text(), QStringLiteral("00:00:00"));
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签2")->text(), QStringLiteral("01"));
        console.StopStopwatch();
    }

    // kRoundOne stored 李四's round 1, so the console opens at round 2. Its headings are that
    // round's slice of cjbt: 圈2 and 用时2. The lap cell is editable, while the time cell is filled
    // only by the stopwatch. zb 1 shows as 小学, and the window title is the category's name.
    void consoleOpensAtTheNextRound()
    {
        open(QStringLiteral("E6"), QStringLiteral("002"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        QCOMPARE(console.Round(), 2);
        QCOMPARE(Widgets::Child<QLabel>(&console, "透明标签7")->text(), QStringLiteral("第2轮"));
        QCOMPARE(Widgets::Child<QTabWidget>(&console, "高级选择夹1")->tabText(0), QStringLiteral("第2轮"));
        QCOMPARE(Widgets::Headings(Widgets::Child<QTableWidget>(&console, "高级表格1")), QStringList({"参赛编号", "姓名", "圈2", "用时2"}));
        QCOMPARE(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 0)->text(), QStringLiteral("002"));
        QCOMPARE(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 1)->text(), QStringLiteral("李四"));
        QCOMPARE(console.TimedColumn(), 3);
        QVERIFY(!(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 2)->flags() & Qt::ItemIsEditable);
        QCOMPARE(console.windowTitle(), QStringLiteral("航空模型"));
        QCOMPARE(Widgets::Child<QLabel>(&console, "竞赛项目_透明标签2")->text(), QStringLiteral("E6.竞速"));
        QCOMPARE(Widgets::Child<QLabel>(&console, "组别_透明标签5")->text(), QStringLiteral("小学"));
        QCOMPARE(Widgets::Child<QLabel>(&console, "学校_透明标签1")->text(), QStringLiteral("一中"));
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签1")->text(), QStringLiteral("00:00:00"));
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签2")->text(), QStringLiteral("00"));
    }

    void finishedAthleteIsRefused()
    {
        ScopedResponder answers;
        // Setting cj3 and cj5 gives all three rounds of E6 a first score. Zero counts as filled,
        // so no round is left and loading fails with the finished message.
        QVERIFY(TestDb::RunScript("UPDATE wlh_cjb SET cj3=0,cj5=1 WHERE sfzh='002' AND mxxm='E6';"));
        open(QStringLiteral("E6"), QStringLiteral("002"));
        CompetitionConsole console(page);
        QVERIFY(!console.LoadCompetitionConsole());
        QCOMPARE(answers->messages(), QStringList{"该运动员已完成当前项目竞赛！"});
    }

    void stopwatchKeysAndRefusals()
    {
        ScopedResponder answers;
        open(QStringLiteral("E6"), QStringLiteral("001"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        // Stop without a start writes nothing.
        console.StopStopwatch();
        QVERIFY(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 3)->text().isEmpty());
        // The digit keys work the stopwatch while 开始竞赛 has the focus.
        QTest::keyClick(Widgets::Child<QPushButton>(&console, "超级按钮1"), Qt::Key_1);
        QVERIFY(console.StopwatchRunning());
        g_now += 2500;
        QTest::keyClick(Widgets::Child<QPushButton>(&console, "超级按钮1"), Qt::Key_2);
        QVERIFY(!console.StopwatchRunning());
        QCOMPARE(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 3)->text(), QStringLiteral("2.50"));
        // A second start while the time stands is refused until cleared.
        console.StartStopwatch();
        QVERIFY(!console.StopwatchRunning());
        QCOMPARE(answers->messages(), QStringList{"当前竞赛已存在成绩数据,请先清空成绩!"});
        // A lap value is typed so the clear can be seen to empty both the lap and the time.
        setCell(console, 2, "7");
        console.ClearRoundScores();
        QVERIFY(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 2)->text().isEmpty());
        QVERIFY(Widgets::Child<QTableWidget>(&console, "高级表格1")->item(0, 3)->text().isEmpty());
        QCOMPARE(Widgets::Child<QLabel>(&console, "标签1")->text(), QStringLiteral("00:00:00"));
        console.StartStopwatch();
        QVERIFY(console.StopwatchRunning());
        console.StopStopwatch();
    }

    // Blanks count as empty, including the ideographic space U+3000. Text that begins with digits
    // but carries more is refused as not a number.
    void submitRefusals_data()
    {
        QTest::addColumn<QString>("laps");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QString>("message");
        QTest::newRow("time missing") << "5" << false << "当前竞赛成绩有空值,不得上传!";
        QTest::newRow("laps missing") << "" << true << "当前竞赛成绩有空值,不得上传!";
        QTest::newRow("laps blank") << " " << true << "当前竞赛成绩有空值,不得上传!";
        QTest::newRow("laps ideographic blank") << "\u3000" << true << "当前竞赛成绩有空值,不得上传!";
        QTest::newRow("not a number") << "5,sfyx='N'" << true << "当前竞赛成绩不是数字,不得上传!";
    }
    void submitRefusals()
    {
        QFETCH(QString, laps);
        QFETCH(bool, timed);
        QFETCH(QString, message);
        ScopedResponder answers;
        open(QStringLiteral("E6"), QStringLiteral("001"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        setCell(console, 2, laps);
        // Only rows whose time should be present run the stopwatch.
        if (timed)
            time(console, 1000);
        console.SubmitRoundScores();
        QCOMPARE(answers->messages(), QStringList{message});
        // A refused round rejects the dialog and writes no row for 张三 in E6.
        QCOMPARE(console.result(), int(QDialog::Rejected));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where sfzh='001' and mxxm='E6'"),
                 QStringLiteral("0"));
    }

    // 张三 has no E6 row, so round 1 inserts one. cj1 is the lap count, cj2 the time, cj3 stays
    // empty, and scyh is ua. The first round answers 上传成功, while a later round answers 成功.
    void firstRoundInsertsThenUpdates()
    {
        ScopedResponder answers;
        open(QStringLiteral("E6"), QStringLiteral("001"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        QCOMPARE(console.Round(), 1);
        setCell(console, 2, "5");
        time(console, 75430);
        console.SubmitRoundScores();
        QCOMPARE(answers->messages(), QStringList{"上传成功"});
        QCOMPARE(console.result(), int(QDialog::Accepted));
        QCOMPARE(TestDb::Rows("select yhm,xsxm,xb,zb,cj1,cj2,cj3,sfyx,scyh from wlh_cjb "
                              "where sfzh='001' and mxxm='E6'"),
                 QStringList{"u1|张三|男|1|5|75.43||Y|ua"});
        // The insert read the server's time again.
        QCOMPARE(TestDb::Scalar("select scrq=now() or timestampdiff(second,scrq,now()) between 0 and 60 "
                                "from wlh_cjb where sfzh='001' and mxxm='E6'"),
                 QStringLiteral("1"));
        // ServerNow no longer holds the value set in init, which shows the insert read the
        // server's time again.
        QVERIFY(Session::ServerNow.date() != QDate(2026, 5, 3) || Session::ServerNow.time() != QTime(9, 8, 7));
        // Copied into the page's grid and locked there.
        QCOMPARE(CellText(grid(), 0, 6), QStringLiteral("5"));
        // Page grid columns 6 and 7 are round 1 of E6. Once stored they are locked and shaded
        // (230,230,230), while round 2 from column 8 stays open.
        QCOMPARE(CellText(grid(), 0, 7), QStringLiteral("75.43"));
        QVERIFY(IsScoreCellLocked(grid(), 0, 6));
        QCOMPARE(grid()->item(0, 7)->background().color(), QColor(230, 230, 230));
        QVERIFY(!IsScoreCellLocked(grid(), 0, 8));
        QVERIFY(QFileInfo(console.LastPrintoutPdf()).size() > 0);
    }

    // A score that is not a number refuses the round before a statement is
    // sent; typed numbers are written as numbers.
    void storingARoundTakesNumbersOnly()
    {
        // The fields follow the fixture's values: user, category, event, sfzh, name, sex and zb.
        const ConsoleAthlete athlete{"u1", "C1", "E6", "002", "李四", "女", 1};
        const QString row = QStringLiteral("select cj1,cj2,cj3,cj4,sfyx from wlh_cjb where sfzh='002' and mxxm='E6'");
        const QStringList before = TestDb::Rows(row);
        // DbStatementCount is taken before the call, so the refusal can be shown to send nothing,
        // not even a statement that is later rolled back.
        const std::uint64_t sent = DbStatementCount();
        QString message;
        // Each pair is a score slot and its text. Slot 4 is refused because it holds more than a
        // number, so slot 3 is not written either.
        QVERIFY(!ConsoleStoreRound(Session::DbConnection, athlete, {{3, "4"}, {4, "1,cj1=0"}}, "ua", &message));
        QCOMPARE(DbStatementCount(), sent);
        QCOMPARE(TestDb::Rows(row), before);
        // Blanks around a number are trimmed, and 75.430 is stored as 75.43.
        QVERIFY(ConsoleStoreRound(Session::DbConnection, athlete, {{3, " 4 "}, {4, "75.430"}}, "ua", &message));
        QCOMPARE(message, QStringLiteral("成功"));
        QCOMPARE(TestDb::Rows(row), QStringList{"3|40.5|4|75.43|Y"});
    }

    // 李四 already has a row, so round 2 updates cj3 and cj4 and leaves round 1's 3 and 40.5
    // untouched. The page grid shows it in row 1, columns 8 and 9.
    void laterRoundUpdatesAndPrints()
    {
        ScopedResponder answers;
        open(QStringLiteral("E6"), QStringLiteral("002"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        setCell(console, 2, "4");
        time(console, 75430);
        console.SubmitRoundScores();
        QCOMPARE(answers->messages(), QStringList{"成功"});
        QCOMPARE(TestDb::Rows("select cj1,cj2,cj3,cj4,cj5,sfyx from wlh_cjb where sfzh='002' and mxxm='E6'"),
                 QStringList{"3|40.5|4|75.43||Y"});
        QCOMPARE(CellText(grid(), 1, 8), QStringLiteral("4"));
        QCOMPARE(CellText(grid(), 1, 9), QStringLiteral("75.43"));
        QVERIFY(IsScoreCellLocked(grid(), 1, 9));

        // The printout has rulers of 29 '=', 55 '-' and 31 '='. The round title is indented by 23
        // spaces, only the submitted round's scores appear under their headings, and the print
        // time comes from ServerNow without zero padding.
        const QStringList want = {QString(29, '='),
                                  "航空模型",
                                  "项目：E6.竞速",
                                  "参赛编号：002",
                                  "姓名:李四   性别:女",
                                  "单位：一中",
                                  QString(23, ' ') + "第2轮",
                                  QString(55, '-'),
                                  "圈2： 4",
                                  "用时2： 75.43",
                                  "",
                                  "签名：",
                                  "",
                                  "打印时间：2026/5/3 9:8:7",
                                  QString(31, '=')};
        QCOMPARE(console.ScorePrintoutText(), want);
        // The same lines, joined by newlines, are shown in 编辑框1.
        QCOMPARE(Widgets::Child<QPlainTextEdit>(&console, "编辑框1")->toPlainText(), want.join("\n"));
        // The printout went to the PDF folder and reads back.
        QVERIFY(console.LastPrintoutPdf().startsWith(pdfs.path()));
        const QString printed = PdfText::PageText(console.LastPrintoutPdf());
        for (const char* piece : {"项目：E6.竞速", "参赛编号：002", "用时2： 75.43", "第2轮", "签名：",
                                  "打印时间：2026/5/3 9:8:7"})
            QVERIFY2(printed.contains(QString::fromUtf8(piece)), piece);
    }

    // The link breaks once the server has run the round's write (the first
    // round's commit, a later round's update), before its answer comes back:
    // the scores are stored, and the one box says they cannot be confirmed,
    // neither "成绩提交失败" nor a success.
    void roundWhoseAnswerIsLost_data()
    {
        // cutAt names the statement during which CommitCutter breaks the link. For the first round
        // that is the commit of the insert, and for a later round the update. stored is the row
        // that must exist afterwards anyway.
        QTest::addColumn<QString>("sfzh");
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("stored");
        QTest::newRow("first round") << "001" << "commit" << "5|75.43||Y";
        QTest::newRow("later round") << "002" << "update wlh_cjb" << "3|40.5|5|75.43|Y";
    }
    void roundWhoseAnswerIsLost()
    {
        QFETCH(QString, sfzh);
        QFETCH(QString, cutAt);
        QFETCH(QString, stored);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        open(QStringLiteral("E6"), sfzh);
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        setCell(console, 2, "5");
        time(console, 75430);
        QVERIFY(cutter.CutDuring([&] { console.SubmitRoundScores(); }, cutAt));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        QVERIFY(console.result() != int(QDialog::Accepted));
        // The first round never writes cj3, and MySQL's concat returns NULL when any argument is
        // NULL, so that column is wrapped in coalesce.
        const QString columns = sfzh == QLatin1String("001") ? "cj1,'|',cj2,'|',coalesce(cj3,''),'|',sfyx"
                                                             : "cj1,'|',cj2,'|',cj3,'|',cj4,'|',sfyx";
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select concat(" + columns
                                                             + ") from wlh_cjb where sfzh='" + sfzh
                                                             + "' and mxxm='E6'"),
                 stored);
    }

    void failedUpdateLeavesNoHalfRow()
    {
        ScopedResponder answers;
        // The trigger fails any update that sets cj1 to 666. 张三 has no E6 row, so round 1 inserts
        // one and then updates it, and the failed update has to undo the insert too. The count of
        // 0 checks that.
        QVERIFY(TestDb::RunScript("CREATE TRIGGER refuse_666 BEFORE UPDATE ON wlh_cjb FOR EACH ROW "
                                  "BEGIN IF NEW.cj1 = 666 THEN SIGNAL SQLSTATE '45000'; END IF; END;"));
        open(QStringLiteral("E6"), QStringLiteral("001"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        setCell(console, 2, "666");
        time(console, 1000);
        console.SubmitRoundScores();
        QCOMPARE(answers->messages(), QStringList{"成绩提交失败，请重试！"});
        QCOMPARE(console.result(), int(QDialog::Rejected));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where sfzh='001' and mxxm='E6'"),
                 QStringLiteral("0"));
        // The page's round-1 cell stays unlocked, so the round can be entered again.
        QVERIFY(!IsScoreCellLocked(grid(), 0, 6));
    }

    // The athlete's entry was deleted after the grid was read: the round is
    // refused with its own message, the window stays open, nothing stored.
    void roundOfADeletedEntry()
    {
        ScopedResponder answers;
        open(QStringLiteral("E6"), QStringLiteral("001"));
        CompetitionConsole console(page);
        QVERIFY(console.LoadCompetitionConsole());
        // Deleted after the console loaded, so the console still shows the athlete.
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_xsbm WHERE sfzh='001' AND mxxm='E6';"));
        setCell(console, 2, "5");
        time(console, 1000);
        console.SubmitRoundScores();
        QCOMPARE(answers->messages(), QStringList{ConsoleEntryGoneMessage()});
        QVERIFY(console.result() != int(QDialog::Accepted));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where sfzh='001' and mxxm='E6'"),
                 QStringLiteral("0"));
        QVERIFY(!IsScoreCellLocked(grid(), 0, 6));
    }

    // The checks run in this order: no event chosen, no athlete picked, an event with no entrants
    // (EZ), then the split problems of the odd events. Those messages come from
    // ConsoleSplitProblem, so they match exactly.
    void openingRefusals_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("pickAthlete");
        QTest::addColumn<QString>("message");
        QTest::newRow("no event") << "" << false << "请选择模型项目！";
        QTest::newRow("no athlete row") << "E6" << false << "请先选择运动员！";
        QTest::newRow("no athletes") << "EZ" << false << "当前项目无人员参赛！";
        QTest::newRow("lc 0") << "EL" << true << ConsoleSplitProblem(2, 0);
        QTest::newRow("5 scores in 2 rounds") << "EM" << true << ConsoleSplitProblem(5, 2);
        QTest::newRow("12 scores") << "EN" << true << ConsoleSplitProblem(12, 1);
    }
    void openingRefusals()
    {
        QFETCH(QString, event);
        QFETCH(bool, pickAthlete);
        QFETCH(QString, message);
        ScopedResponder answers;
        page->Enter();
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), QStringLiteral("C1")));
        if (!event.isEmpty())
            QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), event));
        if (pickAthlete)
            grid()->setCurrentCell(0, 1);
        // exec() would block here: a console that opens is closed and fails the test.
        bool opened = false;
        // A zero timer fires inside any modal loop that OpenCompetitionConsole starts. If a
        // console opened, the timer closes it and records that fact, rather than leaving the test
        // blocked in exec().
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        closer.start(0);
        page->OpenCompetitionConsole();
        QVERIFY(!opened);
        QCOMPARE(answers->messages(), QStringList{message});
    }

    void doubleClickOnlyInConsoleModes()
    {
        ScopedResponder answers;
        // E3's entry mode is 1, so a double-click on the grid opens nothing and asks nothing.
        open(QStringLiteral("E3"), QStringLiteral("001"));   // entry mode 1
        page->ScoreGridDoubleClick();
        QVERIFY(answers->calls.isEmpty());
    }

    // 竞赛_按钮34 opens the console modally. The zero timer runs inside its event loop: it types 6
    // laps, times 61020 ms and submits, and seen proves the modal widget was the console. Round 2
    // of 李四 lands in cj3 and cj4 as 6 and 61.02.
    void buttonRunsTheConsoleModally()
    {
        ScopedResponder answers;
        open(QStringLiteral("E6"), QStringLiteral("002"));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* console = qobject_cast<CompetitionConsole*>(QApplication::activeModalWidget());
            if (!console)
                return;
            seen = true;
            Widgets::Child<QTableWidget>(console, "高级表格1")->item(0, 2)->setText("6");
            console->StartStopwatch();
            g_now += 61020;
            console->StopwatchTick();
            console->StopStopwatch();
            Widgets::Child<QPushButton>(console, "按钮1")->click();
        });
        Widgets::Child<QPushButton>(page, "竞赛_按钮34")->click();
        QVERIFY(seen);
        QCOMPARE(answers->messages(), QStringList{"成功"});
        QCOMPARE(TestDb::Rows("select cj3,cj4 from wlh_cjb where sfzh='002' and mxxm='E6'"),
                 QStringList{"6|61.02"});
    }
};

QTEST_MAIN(TestConsole)
#include "test_console.moc"

// The score export and import of page 成绩录入 on a test database: exported
// files are read back by xlrd and by our reader; imported sheets are written
// by xlwt, with scores as numbers and as texts.

#include "common/db/session.h"
#include "common/export/compound_file.h"
#include "common/db/settings.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_export.h"
#include "scoring/score_grid.h"
#include "scoring/score_import.h"
#include "tests/export/biff_builder.h"
#include "tests/score_sheets/sheet_records.h"
#include "tests/scoring/scoring_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/link_cutter.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "common/ui/grid_cells.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SheetRecords;

namespace {
const QString kExported = QStringLiteral("恭喜您，导出成功！");
// Nine fixed headings of the score export; unlike the results export there is no 辅导员 column.
const QStringList kFixed = {"序号", "参赛编号", "姓名", "性别", "学校", "组别", "模型类别", "项目", "项目名称"};

// 19 headings: the nine fixed ones then 成绩1 .. 成绩10, used both to check exports and to write
// import sheets.
QStringList sheetHeadings() { return kFixed + ScoreHeadings(1, 10); }

// An exported record: the entry, the event, then the ten score texts.
QStringList exported(int number, const QString& sfzh, const QString& name, const QString& sex,
                     const QString& school, const QString& group, const QString& event,
                     const QString& eventName, QStringList scores)
{
    // Pads to ten score texts, so an expected record always has 19 values to compare with
    // sheetHeadings.
    while (scores.size() < 10)
        scores << QString();
    // 序号 is expected as a number cell ("#1"), everything else as text; the category is always C1.
    return QStringList{numberText(number), sfzh, name, sex, school, group, "C1", event, eventName} + scores;
}

// A sheet row as the export lays it out, for xlwt: the scores may be numbers
// or texts.
QJsonArray importRow(int number, const QString& sfzh, const QString& category, const QString& event,
                     const QJsonArray& scores)
{
    // The number goes in as a JSON number (a number cell for xlwt), the rest as text; scores are
    // appended after the nine fixed cells, so the first lands under 成绩1.
    QJsonArray row{number, sfzh, "某人", "男", "某校", "小学", category, event, "某项目"};
    for (const QJsonValue& v : scores)
        row.append(v);
    return row;
}

QJsonArray headingRow(const QStringList& headings)
{
    QJsonArray row;
    for (const QString& h : headings)
        row.append(h);
    return row;
}

// Score cells (columns 6 .. 5+S) of every grid row.
QList<QStringList> scoreCells(const QTableWidget* grid)
{
    QList<QStringList> out;
    // The score count follows the chosen event (3 for E3, 10 for EA), so rows are compared over
    // exactly the score columns.
    const int s = ScoreGridScoreCount(grid);
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = kScoreGridFirstScoreColumn; c < kScoreGridFirstScoreColumn + s; ++c)
            row << CellText(grid, r, c);
        out << row;
    }
    return out;
}

// A snapshot of the stored score rows in a fixed order, compared before and after an import to
// show nothing reached the database.
QStringList scoreRows() { return TestDb::Rows("select yhm,sfzh,mxxm,cj1,cj2,cj3,sfyx from wlh_cjb order by yhm,sfzh,mxxm"); }
}

class TestScoreSheets : public QObject {
    Q_OBJECT

    ScoreEntryPage* page = nullptr;
    QTemporaryDir dir;

    QTreeWidget* tree(const char* name) const { return Widgets::Find<QTreeWidget>(page, name); }
    QTableWidget* grid() const { return page->ScoreGrid(); }
    QString file(const QString& name) const { return dir.filePath(name); }

    // Returns false when the event is not listed, so a data row naming an unknown event fails its
    // QVERIFY instead of using a null item; the group is chosen only when one is given.
    bool choose(const QString& event, const QString& group = QString())
    {
        page->Enter();
        tree("模型类别_成绩录入_超级列表框2")->setCurrentItem(Widgets::FindItem(tree("模型类别_成绩录入_超级列表框2"), "C1"));
        QTreeWidgetItem* item = Widgets::FindItem(tree("模型项目_成绩录入_超级列表框2"), event);
        if (!item)
            return false;
        tree("模型项目_成绩录入_超级列表框2")->setCurrentItem(item);
        if (!group.isEmpty())
            tree("组别_成绩录入_超级列表框2")->setCurrentItem(Widgets::FindItem(tree("组别_成绩录入_超级列表框2"), group));
        return true;
    }

    void type(const QString& sfzh, const QStringList& scores)
    {
        // Finds the row by 参赛编号 in column 1 and writes the texts into its score cells, editing the
        // grid only, with nothing saved.
        const int row = Widgets::Column(grid(), 1).indexOf(sfzh);
        QVERIFY(row >= 0);
        for (int k = 0; k < scores.size(); ++k)
            grid()->item(row, kScoreGridFirstScoreColumn + k)->setText(scores[k]);
    }

    // Clicks 导出成绩 with `path` as the chosen file and waits for the job.
    bool exportTo(const QString& path)
    {
        return RunExport([&] {
            m_dialogs->responder.fileAnswers << path;
            Widgets::Find<QPushButton>(page, "按钮5")->click();
        });
    }
    // Clicks 从EXCEL导入成绩 with `path` as the chosen file.
    void importFrom(const QString& path)
    {
        // No wait here: the tests compare messages and cells right after the click, so the import
        // has finished when it returns.
        m_dialogs->responder.fileAnswers << path;
        Widgets::Find<QPushButton>(page, "按钮35")->click();
    }

    ScopedResponder* m_dialogs = nullptr;

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        QVERIFY(dir.isValid());
        QVERIFY(TestDb::Create(QStringLiteral("score_sheets"), {ScoringFixture::Base()}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void init()
    {
        // Scores are reset, and the session user, unit and server time set, before the page is
        // built, so every test starts from the same state.
        QVERIFY(TestDb::RunScript(ScoringFixture::Scores()));
        Session::CurrentUserName = QStringLiteral("ua");
        Session::CurrentDesignatedUnit = QString::fromUtf8(ScoringFixture::kUnit);
        Session::ServerNow = QDateTime(QDate(2026, 5, 3), QTime(9, 8, 7));
        m_dialogs = new ScopedResponder;
        page = new ScoreEntryPage;
    }
    void cleanup()
    {
        // Waits for a running job, then deletes and clears both pointers, so nothing from one test
        // reaches the next.
        JobSlots::Current()->Checkin.Wait();
        delete page;
        page = nullptr;
        delete m_dialogs;
        m_dialogs = nullptr;
    }

    void exportWritesTheGridAsItStands_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("women");
        QTest::addColumn<QList<QStringList>>("records");

        // EZ has no entries: the export still succeeds, writes only the headings and reports 0
        // rows.
        QTest::newRow("no rows: headings only") << "EZ" << "" << false << QList<QStringList>{};
        // 001 has no scores, 002's are stored (locked), 003's are typed.
        QTest::newRow("three scores, unscored and locked rows too")
            << "E3" << "" << false
            << QList<QStringList>{
                   exported(1, "001", "张三", "男", "一中", "小学", "E3", "三项", {}),
                   exported(2, "002", "李四", "女", "一中", "小学", "E3", "三项", {"7", "8.5", "9"}),
                   exported(3, "003", "王五", "男", "二中", "初中", "E3", "三项", {"6", "6.25"})};
        // Only 003 is in group 2; it is exported as record 1, since 序号 counts the rows written.
        QTest::newRow("group filter: the grid's rows only")
            << "E3" << "2" << false
            << QList<QStringList>{exported(1, "003", "王五", "男", "二中", "初中", "E3", "三项", {"6", "6.25"})};
        QTest::newRow("sex filter: the grid's rows only")
            << "E3" << "" << true
            << QList<QStringList>{exported(1, "002", "李四", "女", "一中", "小学", "E3", "三项", {"7", "8.5", "9"})};
        QTest::newRow("ten scores")
            << "EA" << "" << false
            << QList<QStringList>{exported(1, "001", "张三", "男", "一中", "小学", "EA", "十项",
                                           {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10.5"})};
    }
    void exportWritesTheGridAsItStands()
    {
        QFETCH(QString, event);
        QFETCH(QString, group);
        QFETCH(bool, women);
        QFETCH(QList<QStringList>, records);
        QVERIFY(choose(event, group));
        if (women)
            Widgets::Find<QRadioButton>(page, "成绩录入_单选框1")->click();
        // 003's scores are typed into the grid, not saved, and only when 003 is shown, so the
        // export is seen taking the grid's text; with the sex filter his row is absent and nothing
        // is typed.
        if (event == QLatin1String("E3") && Widgets::Column(grid(), 1).contains("003"))
            type("003", {"6", "6.25"});
        if (event == QLatin1String("EA"))
            type("001", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10.5"});

        const QString path = file(QStringLiteral("scores_%1.xls").arg(QTest::currentDataTag()));
        QVERIFY(exportTo(path));
        QCOMPARE(m_dialogs->responder.messages(), QStringList{kExported});
        // The label reports the record count of the data row, e.g. "已导出3条!" for three records.
        QCOMPARE(Widgets::Find<QLabel>(page, "透明标签112")->text(),
                 QStringLiteral("导出成功，已导出%1条!").arg(records.size()));

        const Sheet sheet = Read(path);
        // The headings are checked even when no record is written.
        QCOMPARE(sheet.headings, sheetHeadings());
        QCOMPARE(sheet.records.size(), records.size());
        for (int r = 0; r < records.size(); ++r)
            QCOMPARE(Values(sheet.records[r], sheetHeadings()), records[r]);
    }

    void progressShowsTheRowsWritten()
    {
        QVERIFY(choose("E3"));
        QStringList texts;
        // The slot outlives the test, so the lambda, which holds a reference to the local texts,
        // is disconnected at the end before that list goes out of scope.
        connect(&JobSlots::Current()->Checkin, &JobSlot::Progress, this,
                [&texts](const QString& t) { texts << t; });
        QVERIFY(exportTo(file("progress.xls")));
        // One progress text per row written, then the final success text: 3 rows give 4 texts.
        QCOMPARE(texts, (QStringList{"正在导入,请等待,已导出1条!", "正在导入,请等待,已导出2条!",
                                     "正在导入,请等待,已导出3条!", "导出成功，已导出3条!"}));
        disconnect(&JobSlots::Current()->Checkin, &JobSlot::Progress, this, nullptr);
    }

    void gridRefilledDuringTheExportDoesNotChangeTheFile()
    {
        QVERIFY(choose("E3"));
        const QString path = file("refilled.xls");
        // The event changes inside the click, while the worker still runs; the file must still
        // hold E3's three rows, so the export works from rows taken when it started.
        QVERIFY(RunExport([&] {
            m_dialogs->responder.fileAnswers << path;
            Widgets::Find<QPushButton>(page, "按钮5")->click();
            // Another event while the worker runs: the grid now shows E1.
            tree("模型项目_成绩录入_超级列表框2")->setCurrentItem(
                Widgets::FindItem(tree("模型项目_成绩录入_超级列表框2"), "E1"));
            // E1 has fewer scores, so its grid is 8 columns wide; this proves the grid was really
            // refilled before the export ended.
            QCOMPARE(grid()->columnCount(), 8);
        }));
        const Sheet sheet = Read(path);
        QCOMPARE(sheet.records.size(), 3);
        QCOMPARE(sheet.records[1].value("项目"), QStringLiteral("E3"));
        // Record 2 is 002, with stored score 9 as 成绩3.
        QCOMPARE(sheet.records[1].value("成绩3"), QStringLiteral("9"));
    }

    // The link breaks while the export reads the event's names (another
    // session holds the events locked), and again when the read is sent once
    // more: "导出数据失败！" and no file, rather than rows without their event.
    void linkCutDuringTheExport()
    {
        QVERIFY(choose("E3"));
        DbConn* locker = TestDb::AdminConnect();
        DbConn* watcher = TestDb::AdminConnect();
        // A write lock held by another connection makes the export's read of the event names
        // block, so the cutter can find it running.
        QVERIFY(DbExecute(locker, "lock tables wlh_mxxm write"));
        // The cutter watches for the statement starting "select lbdm,lbmc,mxxm" and cuts its link
        // twice, the second time when the read is sent again.
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value("db/database"), "select lbdm,lbmc,mxxm"), 2);
        cutter.start();
        const bool finished = exportTo(file("cut.xls"));
        // The cutter ends before the lock is released, so both cuts happen while the read is
        // blocked; the unlock comes before any check, so a failing check cannot leave the table
        // locked for later tests.
        cutter.wait();
        QVERIFY(DbExecute(locker, "unlock tables"));
        QVERIFY(finished);
        QVERIFY(cutter.ok());
        QCOMPARE(m_dialogs->responder.messages(), QStringList{"导出数据失败！"});
        QVERIFY(!QFile::exists(file("cut.xls")));
        // No file starting with "cut" remains either, so the failed export leaves no partial or
        // side file in the directory.
        QCOMPARE(QDir(dir.path()).entryList({"cut*"}, QDir::Files), QStringList());
        DbDisconnect(locker);
        DbDisconnect(watcher);
    }

    void secondExportWaitsForTheFirst()
    {
        QVERIFY(choose("E3"));
        QVERIFY(RunExport([&] {
            // Two paths are queued for two clicks made before the first job ends; the second click
            // must be refused with its own message and write nothing.
            m_dialogs->responder.fileAnswers << file("first.xls") << file("second.xls");
            Widgets::Find<QPushButton>(page, "按钮5")->click();
            Widgets::Find<QPushButton>(page, "按钮5")->click();
        }));
        QCOMPARE(m_dialogs->responder.messages(),
                 (QStringList{"上一个导出还在进行，请等它完成后再导出！", kExported}));
        QVERIFY(QFile::exists(file("first.xls")));
        QVERIFY(!QFile::exists(file("second.xls")));
    }

    void gridWithoutScoreColumnsIsRefused()
    {
        // No event chosen, then a sex filter: the grid has its seven columns
        // and no row, so the export reports success with nothing written;
        // the same width with a row cannot be written and is refused.
        GridSheetInput input;
        // The worker is called directly with a hand-made input, without the page, to try widths
        // the page itself would not send.
        input.path = file("narrow.xls");
        input.templateName = QStringLiteral("ScoreExportTemplate");
        input.categoryCode = "C1";
        input.eventCode = "E3";
        input.minColumns = kScoreExportMinColumns;
        input.maxColumns = kScoreExportMaxColumns;
        input.columnCount = 7;
        DbConn* conn = TestDb::Connect();
        // Seven columns and no rows: the export reports success with nothing written.
        QCOMPARE(ExportScoresWorker(conn, input), ExportOutcome::Exported);
        input.rows << QStringList{"1", "001", "张三", "男", "一中", "小学", "u1"};
        // A row of seven columns has no score cells and is refused.
        QCOMPARE(ExportScoresWorker(conn, input), ExportOutcome::RowRefused);
        input.columnCount = 18;
        // 18 columns with only 序号 and 参赛编号 filled is refused as well.
        input.rows = {QStringList{"1", "001"} + QStringList(16)};
        QCOMPARE(ExportScoresWorker(conn, input), ExportOutcome::RowRefused);
        // The file left by the first call has no record, so the refused calls added none.
        QCOMPARE(Read(input.path).records.size(), 0);
        DbDisconnect(conn);
    }

    void importFillsTheScoreCells_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<QStringList>>("cells");   // score cells of the grid rows 001, 002, 003

        const QStringList ok{"导入成功"};
        const QStringList other{"模型类别或项目不一致！", "导入失败"};
        // Cells before any import: 001 and 003 unscored, 002 showing its stored 7, 8.5, 9.
        const QList<QStringList> untouched{{"", "", ""}, {"7", "8.5", "9"}, {"", "", ""}};

        // Records are matched by participant number, not sheet order: 003's texts land in its row,
        // 002's locked row shows 1, 2, 3, 001's score 0 shows as empty, and 999 matches no row.
        QTest::newRow("numbers and texts; 0 arrives empty; stored row shown, unknown number ignored")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3", {9.8, 0, 7}),
                          importRow(2, "003", "C1", "E3", {"8.5", "9", "10"}),
                          importRow(3, "002", "C1", "E3", {1, 2, 3}),
                          importRow(4, "999", "C1", "E3", {5, 5, 5})}
            << ok << QList<QStringList>{{"9.8", "", "7"}, {"1", "2", "3"}, {"8.5", "9", "10"}};
        // A missing cell, a blank text and 0.00000001 all show as empty.
        QTest::newRow("empty, blank and near-zero cells arrive empty")
            << "E3" << ""
            << QJsonArray{importRow(1, "002", "C1", "E3", {QJsonValue(), "  ", 0.00000001})}
            << ok << QList<QStringList>{{"", "", ""}, {"", "", ""}, {"", "", ""}};
        // A time typed into a spreadsheet is a fraction of a day in a time
        // format; it arrives as the seconds the competition console stores.
        auto time = [](double seconds, const char* format) {
            // A spreadsheet stores a time as a fraction of a day, e.g. 83.4 s as 83.4 / 86400,
            // with the number format beside it.
            return QJsonObject{{"value", seconds / 86400}, {"format", format}};
        };
        // 129600 s is 36 hours, shown past 24 in [h]:mm:ss and imported as 129600; a zero time
        // shows as empty, as 0 does.
        QTest::newRow("times and durations arrive as their seconds")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3",
                                    {time(83.4, "mm:ss.0"), time(3120, "[h]:mm"), time(129600, "[h]:mm:ss")}),
                          importRow(2, "003", "C1", "E3",
                                    {time(75.43, "mm:ss.00"), time(125, "hh:mm:ss"), time(0, "[h]:mm")})}
            << ok << QList<QStringList>{{"83.4", "3120", "129600"}, {"7", "8.5", "9"}, {"75.43", "125", ""}};
        QTest::newRow("elapsed minutes arrive as their seconds")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3",
                                    {time(3120, "[m]"), time(6300, "[mm]"), time(83.45, "[ss].0")})}
            << ok << QList<QStringList>{{"3120", "6300", "83.45"}, {"7", "8.5", "9"}, {"", "", ""}};
        // Whatever the format shows of it: -52 s in a time of day shows
        // 23:59:08, and arrives as -52 as in an elapsed time.
        QTest::newRow("a negative time of day arrives as its signed seconds")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3",
                                    {time(-52, "h:mm:ss"), time(-3120, "hh:mm:ss"), time(-52, "[h]:mm:ss")})}
            << ok << QList<QStringList>{{"-52", "-3120", "-52"}, {"7", "8.5", "9"}, {"", "", ""}};
        // Refused before any cell changes: the good first record is not applied either.
        const QString nothingImported = QStringLiteral("\n没有导入任何数据。");
        // Sheet rows count from 1 with the headings in row 1, so the second record is 第3行; the
        // first record's good scores are not applied either.
        QTest::newRow("a text that is no number refuses the sheet")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3", {1, 2, 3}), importRow(2, "003", "C1", "E3", {4, "8,5", 6})}
            << QStringList{"第3行“成绩2”列的“8,5”不是数字。请填写数字（小数点用“.”）或时间后再导入。" + nothingImported}
            << untouched;
        QTest::newRow("a text the number reader would take as infinite refuses the sheet")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3", {1, "inf", 3})}
            << QStringList{"第2行“成绩2”列的“inf”不是数字。请填写数字（小数点用“.”）或时间后再导入。" + nothingImported}
            << untouched;
        QTest::newRow("a date refuses the sheet")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3", {1, 2, QJsonObject{{"date", "2026-05-01"}}})}
            << QStringList{"第2行“成绩3”列的“2026-05-01”不是数字。请填写数字（小数点用“.”）或时间后再导入。"
                           + nothingImported}
            << untouched;
        QTest::newRow("a negative date and time refuses the sheet as any date does")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3", {1, 2, time(-52, "yyyy-mm-dd hh:mm:ss")})}
            << QStringList{"第2行“成绩3”列的“1899-12-30 23:59:08”不是数字。请填写数字（小数点用“.”）或时间后再导入。"
                           + nothingImported}
            << untouched;
        // A wrong event at the first record stops before any cell changes.
        QTest::newRow("another event at the first record changes nothing")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E1", {1, 2, 3}), importRow(2, "003", "C1", "E3", {4, 5, 6})}
            << other << untouched;
        // The category is checked record by record: 001's record, read before the wrong one, stays
        // in the grid; number errors, by contrast, refuse the whole sheet first.
        QTest::newRow("another category after a record keeps that record")
            << "E3" << ""
            << QJsonArray{importRow(1, "001", "C1", "E3", {1, 2, 3}), importRow(2, "003", "C0", "E3", {4, 5, 6})}
            << other << QList<QStringList>{{"1", "2", "3"}, {"7", "8.5", "9"}, {"", "", ""}};
        // Group 2 shows only 003, so 001's record finds no row and the grid has one row to
        // compare.
        QTest::newRow("group filter: records of other groups match no row")
            << "E3" << "2"
            << QJsonArray{importRow(1, "001", "C1", "E3", {1, 2, 3}), importRow(2, "003", "C1", "E3", {4, 5, 6})}
            << ok << QList<QStringList>{{"4", "5", "6"}};
        // A sheet with headings and no records succeeds and changes nothing.
        QTest::newRow("headings only")
            << "E3" << "" << QJsonArray{} << ok << untouched;
        QJsonArray lostDigits = importRow(2, "", "C1", "E3", {4, 5, 6});
        // An 18-digit number stored as a double cannot keep all its digits, as happens when a
        // spreadsheet holds the number as a number; the import refuses it before applying the good
        // first record.
        lostDigits[1] = 330102201201011234.0;
        QTest::newRow("a participant number that lost digits")
            << "E3" << "" << QJsonArray{importRow(1, "001", "C1", "E3", {1, 2, 3}), lostDigits}
            << QStringList{"第3行“参赛编号”列是超过15位的数字，表格程序只保存了它的前15位，后面的数字已经改变。"
                           "请把该列设置为文本格式，重新输入后再导入。\n没有导入任何数据。"}
            << untouched;
    }
    void importFillsTheScoreCells()
    {
        QFETCH(QString, event);
        QFETCH(QString, group);
        QFETCH(QJsonArray, records);
        QFETCH(QStringList, messages);
        QFETCH(QList<QStringList>, cells);
        QVERIFY(choose(event, group));
        // The heading row goes first, so the records start at sheet row 2.
        QJsonArray rows{headingRow(sheetHeadings())};
        for (const QJsonValue& r : records)
            rows.append(r);
        const QString path = file(QStringLiteral("import_%1.xls").arg(QTest::currentDataTag()));
        QVERIFY(XlsTools::XlwtWrite(path, QJsonObject{{"Sheet1", rows}}));
        const QStringList stored = scoreRows();

        importFrom(path);
        QCOMPARE(m_dialogs->responder.messages(), messages);
        QCOMPARE(scoreCells(grid()), cells);
        // The stored row stays locked; nothing reaches the database.
        if (group.isEmpty())
            QVERIFY(IsScoreCellLocked(grid(), 1, kScoreGridFirstScoreColumn));
        // Whatever the grid shows, the stored score rows are exactly as before the import.
        QCOMPARE(scoreRows(), stored);
    }

    // A score sheet saved by LibreOffice and by gnumeric, its headings
    // 模型类别 and 成绩1..成绩10 partly bold: read like any other; times typed
    // into it (score_times.fods) arrive as their seconds, 52 minutes in [m]
    // as 3120 and -52 s in h:mm:ss (shown 23:59:08) as -52; a sheet not
    // named Sheet1 is refused.
    void importSavedBySpreadsheetPrograms_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<QStringList>>("cells");
        for (const char* program : {"libreoffice", "gnumeric"}) {
            QTest::addRow("%s: scores", program)
                << program << "scores.xls" << QStringList{"导入成功"}
                << QList<QStringList>{{"9.8", "7", "8.25"}, {"7", "8.5", "9"}, {"6", "", "10"}};
            QTest::addRow("%s: times", program)
                << program << "score_times.xls" << QStringList{"导入成功"}
                << QList<QStringList>{{"83.4", "3120", "9.5"}, {"3120", "-52", "10"}, {"75.43", "129600", "125"}};
            // A workbook with no sheet named Sheet1 gives "查询失败!" and leaves the cells as they
            // were.
            QTest::addRow("%s: no Sheet1", program)
                << program << "other_sheet_name.xls" << QStringList{"查询失败!"}
                << QList<QStringList>{{"", "", ""}, {"7", "8.5", "9"}, {"", "", ""}};
        }
    }
    void importSavedBySpreadsheetPrograms()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QList<QStringList>, cells);
        QVERIFY(choose("E3"));
        // These are workbooks saved by the programs themselves, not written by xlwt.
        importFrom(XlsTools::SavedWorkbook(program, name));
        QCOMPARE(m_dialogs->responder.messages(), messages);
        QCOMPARE(scoreCells(grid()), cells);
    }

    void tenScoresFillColumnsSixToFifteen()
    {
        QVERIFY(choose("EA"));
        QJsonArray scores;
        for (int k = 1; k <= 10; ++k)
            scores.append(k + 0.5);
        const QString path = file("ten.xls");
        QVERIFY(XlsTools::XlwtWrite(path, QJsonObject{{"Sheet1", QJsonArray{headingRow(sheetHeadings()),
                                                                            importRow(1, "001", "C1", "EA", scores)}}}));
        importFrom(path);
        QCOMPARE(m_dialogs->responder.messages(), QStringList{"导入成功"});
        QCOMPARE(scoreCells(grid()),
                 (QList<QStringList>{{"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5", "8.5", "9.5", "10.5"}}));
        // Ten scores fill columns 6 .. 15; column 16 still holds "u1", untouched by the import.
        QCOMPARE(CellText(grid(), 0, 16), QStringLiteral("u1"));
    }

    void unreadableSheetsAreRefused_data()
    {
        QTest::addColumn<QString>("content");   // "xls" writes a sheet without 成绩3
        QTest::addColumn<QStringList>("messages");
        // A plain text file is refused with "数据库连接失败！", while a workbook lacking the 成绩3 heading
        // gives "查询失败!".
        QTest::newRow("not a workbook") << "plain text" << QStringList{"数据库连接失败！"};
        QTest::newRow("a score heading missing") << "xls" << QStringList{"查询失败!"};
    }
    void unreadableSheetsAreRefused()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, messages);
        QVERIFY(choose("E3"));
        const QString path = file(QStringLiteral("bad_%1.xls").arg(QTest::currentDataTag()));
        if (content == QLatin1String("xls")) {
            QStringList headings = sheetHeadings();
            headings.removeAll("成绩3");
            QVERIFY(XlsTools::XlwtWrite(path, QJsonObject{{"Sheet1", QJsonArray{headingRow(headings),
                                                                                importRow(1, "001", "C1", "E3", {1, 2})}}}));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.toUtf8());
        }
        importFrom(path);
        QCOMPARE(m_dialogs->responder.messages(), messages);
        // Either way the grid keeps its cells from before the import.
        QCOMPARE(scoreCells(grid()), (QList<QStringList>{{"", "", ""}, {"7", "8.5", "9"}, {"", "", ""}}));
    }

    // A score cell holding an error value (a formula's #N/A) is no empty
    // score: the sheet is refused, naming the row and the heading.
    void unreadableScoreCellIsRefused()
    {
        QVERIFY(choose("E3"));
        const QStringList headings = sheetHeadings();
        QByteArray cells;
        // The workbook is built record by record with Biff, heading row first, so cells can be
        // written that xlwt does not produce.
        for (int c = 0; c < headings.size(); ++c)
            cells += Biff::Label(0, c, Biff::WideString(headings[c]));
        const QStringList record{"001", "C1", "E3"};
        const QStringList fields{"参赛编号", "模型类别", "项目"};
        for (int k = 0; k < record.size(); ++k)
            cells += Biff::Label(1, int(headings.indexOf(fields[k])), Biff::WideString(record[k]));
        // Row 1: 成绩1 holds 9.5, the next record places the unreadable cell under 成绩2, and 成绩3 is
        // left out.
        cells += Biff::Number(1, int(headings.indexOf("成绩1")), 9.5);
        cells += Biff::Record(0x0205, Biff::Bytes().u16(1).u16(int(headings.indexOf("成绩2"))).u16(15).u8(0x2A).u8(1).data);
        QByteArray stream = Biff::Stream({}, cells);
        stream.append(QByteArray(4096, '\0'));
        QFile f(file("error_value.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The BIFF stream is wrapped into a compound file, so the importer receives a complete
        // .xls file.
        f.write(WrapInCompoundFile(stream));
        f.close();
        importFrom(f.fileName());
        QCOMPARE(m_dialogs->responder.messages(),
                 QStringList{"第2行“成绩2”列的单元格无法读取（单元格是错误值，如 #N/A），"
                             "请在表格程序中检查或重新输入该单元格后再导入。\n没有导入任何数据。"});
        // 成绩1's readable 9.5 is not applied either: the sheet is refused before any cell changes.
        QCOMPARE(scoreCells(grid()), (QList<QStringList>{{"", "", ""}, {"7", "8.5", "9"}, {"", "", ""}}));
    }

    void cancelledDialogsDoNothing()
    {
        // No file answer is queued, so both dialogs end without a path: no job starts, no message
        // is shown, and the responder records the two dialog calls.
        QVERIFY(choose("E3"));
        Widgets::Find<QPushButton>(page, "按钮35")->click();
        Widgets::Find<QPushButton>(page, "按钮5")->click();
        QVERIFY(!JobSlots::Current()->Checkin.Busy());
        QCOMPARE(m_dialogs->responder.messages(), QStringList{});
        QCOMPARE(m_dialogs->responder.calls.size(), 2);
    }

    void exportedSheetFilledElsewhereImportsAndUploads()
    {
        // The unit exports the grid, scores are typed into the file on
        // another machine (as texts, as the export wrote the cells), and the
        // file is read back and uploaded.
        QVERIFY(choose("E3"));
        const QString path = file("roundtrip.xls");
        QVERIFY(exportTo(path));
        Sheet sheet = Read(path);
        QJsonArray rows{headingRow(sheet.headings)};
        // Each record goes back in as exported: "#" values (序号) as numbers, empty values as empty
        // cells, all else, the scores too, as texts; only 003's three scores are filled in.
        for (Record rec : sheet.records) {
            if (rec.value("参赛编号") == QLatin1String("003")) {
                rec["成绩1"] = "6.5";
                rec["成绩2"] = "7";
                rec["成绩3"] = "9.8";
            }
            QJsonArray row;
            for (const QString& h : sheet.headings) {
                const QString v = rec.value(h);
                row.append(v.startsWith('#') ? QJsonValue(v.mid(1).toDouble())
                                             : v.isEmpty() ? QJsonValue() : QJsonValue(v));
            }
            rows.append(row);
        }
        const QString filled = file("roundtrip_filled.xls");
        QVERIFY(XlsTools::XlwtWrite(filled, QJsonObject{{"Sheet1", rows}}));

        // The page is entered again, so the import fills a grid refilled from the database.
        QVERIFY(choose("E3"));
        importFrom(filled);
        QCOMPARE(scoreCells(grid()), (QList<QStringList>{{"", "", ""}, {"7", "8.5", "9"}, {"6.5", "7", "9.8"}}));

        // The spy is set before 按钮4 is clicked, so the upload's end signal cannot be missed.
        QSignalSpy uploaded(page, &ScoreEntryPage::ScoresUploadDone);
        Widgets::Find<QPushButton>(page, "按钮4")->click();
        QVERIFY(uploaded.wait(10000));
        // Only 003's row is checked: its three scores reach the database with sfyx Y.
        QCOMPARE(TestDb::Rows("select cj1,cj2,cj3,sfyx from wlh_cjb where sfzh='003' and mxxm='E3'"),
                 QStringList{"6.5|7|9.8|Y"});
    }
};

QTEST_MAIN(TestScoreSheets)
#include "test_score_sheets.moc"

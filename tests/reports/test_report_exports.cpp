// The four workbooks of the page 打印报表, read back with xlrd: the roll-call
// and record sheet grids, the data statistics unit list and athlete query.
// One designated unit (its name holds a quote) with a school named with a quote.

#include "common/db/session.h"
#include "common/export/job_slot.h"
#include "reports/data_stats_page.h"
#include "reports/report_exports.h"
#include "reports/reports_page.h"
#include "tests/export/xls_tools.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the report page and its statistics page through their export buttons against a small test
// database, then reads each written workbook back through xlrd and compares it cell by cell with
// the grid or the fixture. Each test answers the page's dialogs through a ScopedResponder, waits
// on the job slot the export runs in (Checkin for the sheets and the unit list, Registration for
// the athlete query) and checks the messages shown. All tests share one ReportsPage built in
// initTestCase, so widget state carries over from test to test. The session's designated unit and
// one school name both hold a quote, to show quoted text reaches the files unchanged.
const QString kUnit = QStringLiteral("一号'定点");

// Two C1 schools under the same designated unit (the doubled quote in SQL gives the single quote
// of kUnit), u1 with zb 2 and u2 with zb 1. Event E1 has three entries (张三, 李四, 玛丽) and E2 two
// (张三, 约翰), the counts the roll-call and record tests rely on. The tests expect zb 2 shown as 初中
// and zb 1 as 小学.
const char* kFixture =
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('C1','航空模型','Y','2027-01-01');"
    "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc) VALUES ('C1','航空模型','E1','弹射飞机'),"
    "('C1','航空模型','E2','手掷飞机');"
    "INSERT INTO wlh_bmxxb (yhm,xx,xxdz,mxlb,zb,yjcsrs,csrs,user6,dddw,ldxm,user5,xsgzsts) VALUES "
    "('u1','一中','东路1号','C1',2,5,2,3,'一号''定点','甲','Y',4),"
    "('u2','圣''玛丽学校','','C1',1,4,2,2,'一号''定点','','',0);"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user4) VALUES "
    "('u1','张三','男','A001',2,'C1','E1','50Hz','','赵老师',30),('u1','张三','男','A001',2,'C1','E2','','','',0),"
    "('u1','李四','女','A002',2,'C1','E1','','乙组','',0),('u2','玛丽','女','B001',1,'C1','E1','','','',0),"
    "('u2','约翰','男','B002',1,'C1','E2','','','',0);";

// Every row of Sheet1 as texts; numbers as whole-number texts prefixed "#".
QList<QStringList> SheetRows(const QString& path)
{
    // Each cell becomes one string by its xlrd type: a number cell holding 3.0 becomes "#3", while
    // a text cell holding "3" stays "3", so the tests can tell numbers from digits written as
    // text.
    const QJsonObject dump = XlsTools::XlrdRead(path);
    QList<QStringList> out;
    const QJsonArray rows = dump["rows"].toArray();
    for (int r = 0; r < rows.size(); ++r) {
        QStringList row;
        const QJsonArray cells = rows[r].toArray();
        for (int c = 0; c < cells.size(); ++c) {
            const int type = XlsTools::Ctype(dump, r, c);
            const QJsonValue v = XlsTools::Value(dump, r, c);
            row << (type == XlsTools::XlNumber ? QStringLiteral("#") + QString::number(v.toDouble()) : v.toString());
        }
        // Blank cells at the end of a row are dropped, so expected rows can stop at their last
        // non-empty value; a row of only blanks becomes an empty list.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        out << row;
    }
    return out;
}

}   // namespace

class TestReportExports : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ReportsPage* page = nullptr;

    template <typename T>
    T* Get(QWidget* in, const char* name)
    {
        return Widgets::Child<T>(in, name);
    }
    QTabWidget* Tabs() { return Get<QTabWidget>(page, "高级选择夹2"); }
    QString File(const char* name) { return m_dir.filePath(QString::fromUtf8(name)); }

    // Runs the export the click started to its end, messages included, with
    // the queued progress delivered in order.
    bool Finish(JobSlot& slot)
    {
        // An idle slot returns false at once, so a click that started nothing fails the test
        // instead of waiting out the 60-second limit; the spy's wait runs the event loop while the
        // export works.
        if (!slot.Busy())
            return false;
        QSignalSpy done(&slot, &JobSlot::Finished);
        return done.wait(60000);
    }

    void OpenSheet(int tab, const QString& event)
    {
        // Passing through tab 0 first makes the tab widget report a change even when the wanted
        // tab is already current, since setting the current index to its own value emits nothing.
        Tabs()->setCurrentIndex(0);
        Tabs()->setCurrentIndex(tab);
        // Tab 2 is the roll-call sheet and tab 3 the record sheet; each has its own category and
        // event lists, picked here by object name.
        const bool rollCall = tab == 2;
        QVERIFY(Widgets::SelectItem(Get<QTreeWidget>(page, rollCall ? "模型类别_打印检录单超级列表框" : "模型类别_打印成绩记录单超级列表框1"),
                       QStringLiteral("C1")));
        QVERIFY(Widgets::SelectItem(Get<QTreeWidget>(page, rollCall ? "模型项目_超级列表框4" : "模型项目_成绩记录表_超级列表框1"), event));
    }

    DataStatsPage* Statistics()
    {
        // Tab 5 holds the DataStatsPage; category C1 is chosen there, and unlike OpenSheet the
        // result of the selection is not verified.
        Tabs()->setCurrentIndex(5);
        auto* stats = page->findChild<DataStatsPage*>();
        Widgets::SelectItem(Get<QTreeWidget>(stats, "模型类别_超级列表框6"), QStringLiteral("C1"));
        return stats;
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("report_exports"), {QString::fromUtf8(kFixture)}));
        QVERIFY(m_dir.isValid());
        // The session is filled before the page is constructed, so the page is built with user
        // type "1" and the quoted designated unit already in place.
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentDesignatedUnit = kUnit;
        page = new ReportsPage;
    }
    void cleanupTestCase()
    {
        // The page goes first; then every running export is waited for before the test database is
        // closed and the session user reset.
        delete page;
        JobSlots::Current()->WaitForJobs();
        TestDb::Close();
        Session::ResetUser();
    }

    // The roll-call grid as it stands: typed remarks, the custom order as
    // loaded or typed, the count in the status label.
    void rollCallGridAsItStands()
    {
        ScopedResponder answers;
        OpenSheet(2, QStringLiteral("E1"));
        QTableWidget* grid = Get<QTableWidget>(page, "检录单_高级表格5");
        QCOMPARE(grid->rowCount(), 3);
        grid->item(1, 7)->setText(QStringLiteral("迟到"));
        grid->item(2, 8)->setText(QStringLiteral("15"));
        // Expected rows mirror SheetRows: the row's ordinal as a number ("#1"), then the grid's
        // texts of columns 1 to 8, with trailing blanks dropped. The remark typed at grid row 1
        // lands in expected[2], after the heading.
        QList<QStringList> expected = {{"序号", "参赛编号", "姓名", "性别", "学校", "组别", "项目", "备注", "自定义序"}};
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row{QStringLiteral("#%1").arg(r + 1)};
            for (int c = 1; c < 9; ++c)
                row << grid->item(r, c)->text();
            while (row.last().isEmpty())
                row.removeLast();
            expected << row;
        }
        answers->fileAnswers << File("rollcall.xls");
        Get<QPushButton>(page, "按钮2")->click();
        QVERIFY(Finish(JobSlots::Current()->Checkin));
        QCOMPARE(SheetRows(File("rollcall.xls")), expected);
        QCOMPARE(expected[2].value(7), QStringLiteral("迟到"));
        QCOMPARE(Get<QLabel>(page, "标签54")->text(), QStringLiteral("导出成功，已导出3条!"));
        QCOMPARE(answers->messages(), (QStringList{"恭喜您，导出成功！"}));
    }

    // A grid holding only its heading row gives the template's heading row.
    void rollCallHeaderOnly()
    {
        ScopedResponder answers;
        // No category or event is chosen here; only the tab is left and re-entered before the
        // export.
        Tabs()->setCurrentIndex(0);
        Tabs()->setCurrentIndex(2);
        answers->fileAnswers << File("empty.xls");
        Get<QPushButton>(page, "按钮2")->click();
        QVERIFY(Finish(JobSlots::Current()->Checkin));
        QCOMPARE(SheetRows(File("empty.xls")).size(), 1);
        QCOMPARE(Get<QLabel>(page, "标签54")->text(), QStringLiteral("导出成功，已导出0条!"));
        QCOMPARE(answers->messages(), (QStringList{"恭喜您，导出成功！"}));
    }

    // Cancelling the save dialog writes nothing and says nothing.
    void cancelledDialog()
    {
        ScopedResponder answers;
        OpenSheet(2, QStringLiteral("E1"));
        // No file answer is queued before this call, unlike the other exports; the start returns
        // false and the slot stays idle.
        QVERIFY(!page->StartRollCallExport());
        QVERIFY(!JobSlots::Current()->Checkin.Busy());
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(answers->calls.size(), 1);   // the save dialog only
    }

    // The rows are taken when the export starts: refilling the grid at once
    // leaves the file as started.
    void gridRefilledDuringExport()
    {
        ScopedResponder answers;
        OpenSheet(2, QStringLiteral("E1"));
        answers->fileAnswers << File("started.xls");
        // The start returns true once the job is running; the grid is refilled right after, before
        // the job is waited for.
        QVERIFY(page->StartRollCallExport());
        QVERIFY(Widgets::SelectItem(Get<QTreeWidget>(page, "模型项目_超级列表框4"), QStringLiteral("E2")));
        // E2 has two entries (张三, 约翰), so the grid now differs from the three E1 rows being
        // written.
        QCOMPARE(Get<QTableWidget>(page, "检录单_高级表格5")->rowCount(), 2);
        QVERIFY(Finish(JobSlots::Current()->Checkin));
        const QList<QStringList> rows = SheetRows(File("started.xls"));
        // The heading plus the three E1 athletes; every data row still names event E1.
        QCOMPARE(rows.size(), 4);
        for (int r = 1; r < rows.size(); ++r)
            QCOMPARE(rows[r].value(6), QStringLiteral("E1、弹射飞机"));
    }

    // A second export on a busy slot is refused before its dialog.
    void busySlotRefused()
    {
        ScopedResponder answers;
        QSemaphore release;
        JobSlot& slot = JobSlots::Current()->Checkin;
        // The placeholder job blocks on the semaphore, keeping the Checkin slot busy until
        // release() below; both sheet exports share that slot, so each is refused.
        QVERIFY(slot.Start([&release](JobContext&) { release.acquire(); }));
        answers->fileAnswers << File("busy.xls");
        OpenSheet(3, QStringLiteral("E1"));
        QVERIFY(!page->StartScoreRecordExport());
        QVERIFY(!page->StartRollCallExport());
        // Released before Finish, otherwise the job would never end and the wait would time out.
        release.release();
        QVERIFY(Finish(slot));
        QCOMPARE(answers->messages(), (QStringList{"上一个导出还在进行，请等它完成后再导出！",
                                                   "上一个导出还在进行，请等它完成后再导出！"}));
        // The queued file answer is never used, since neither export reaches its dialog.
        QVERIFY(!QFile::exists(File("busy.xls")));
    }

    // The record sheet: every row carries the chosen event's codes and name;
    // without a category or an event nothing starts.
    void scoreRecordSheet()
    {
        ScopedResponder answers;
        Tabs()->setCurrentIndex(0);
        Tabs()->setCurrentIndex(3);
        // Nothing is chosen yet, so the first refusal asks for the category; the second, with C1
        // chosen, asks for the event.
        QVERIFY(!page->StartScoreRecordExport());
        QVERIFY(Widgets::SelectItem(Get<QTreeWidget>(page, "模型类别_打印成绩记录单超级列表框1"), QStringLiteral("C1")));
        QVERIFY(!page->StartScoreRecordExport());
        QCOMPARE(answers->messages(), (QStringList{"请选择模型类别！", "请选择模型子项目！"}));
        answers->clear();

        // E2's two athletes; the record sheet lists 约翰 (B002) before 张三 (A001).
        OpenSheet(3, QStringLiteral("E2"));
        answers->fileAnswers << File("record.xls");
        Get<QPushButton>(page, "成绩记录表_按钮5")->click();
        QVERIFY(Finish(JobSlots::Current()->Checkin));
        const QList<QStringList> rows = SheetRows(File("record.xls"));
        QCOMPARE(rows.size(), 3);
        // Only the first ten headings are compared; the data rows end at 项目名称 because their later
        // cells are blank and SheetRows drops them.
        QCOMPARE(rows[0].mid(0, 10), (QStringList{"序号", "参赛编号", "姓名", "性别", "学校", "组别", "模型类别", "项目",
                                                  "项目名称", "辅导员"}));
        QCOMPARE(rows[1], (QStringList{"#1", "B002", "约翰", "男", "圣'玛丽学校", "小学", "C1", "E2", "手掷飞机"}));
        QCOMPARE(rows[2], (QStringList{"#2", "A001", "张三", "男", "一中", "初中", "C1", "E2", "手掷飞机"}));
        QCOMPARE(answers->messages(), (QStringList{"恭喜您，导出成功！"}));
    }

    // The unit list: 24 cells per item as shown, the hidden account left out,
    // a name with a quote intact.
    void schoolEntries()
    {
        ScopedResponder answers;
        DataStatsPage* stats = Statistics();
        answers->fileAnswers << File("schools.xls");
        Get<QPushButton>(stats, "按钮32")->click();
        QVERIFY(Finish(JobSlots::Current()->Checkin));
        const QList<QStringList> rows = SheetRows(File("schools.xls"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].size(), 24);
        QCOMPARE(rows[0].value(15), QStringLiteral("领队男住宿"));
        // The row order of the two units is not fixed, so each is picked by its school name.
        const QStringList u1 = rows[1].value(1) == QStringLiteral("一中") ? rows[1] : rows[2];
        const QStringList u2 = rows[1].value(1) == QStringLiteral("一中") ? rows[2] : rows[1];
        // Unit u1's fixture values appear as text, without the "#" of number cells: 5, 2 and 3
        // from yjcsrs, csrs and user6, 甲 from ldxm, 4 from xsgzsts and Y from user5. The first
        // cell is whatever ordinal the row got.
        QCOMPARE(u1, (QStringList{u1.value(0), "一中", "东路1号", "", "", "C1", "初中", "5", "2", "3", kUnit,
                                  "甲", "", "", "", "0", "0", "0", "0", "0", "0", "0", "4", "Y"}));
        QCOMPARE(u2.value(1), QStringLiteral("圣'玛丽学校"));
        QCOMPARE(rows[1].value(0), QStringLiteral("1"));   // the list's own 序号, as text
        // Account names (yhm) must not appear in any cell of any row.
        for (const QStringList& row : rows)
            QVERIFY(!row.contains(QStringLiteral("u1")) && !row.contains(QStringLiteral("u2")));
        QCOMPARE(answers->messages(), (QStringList{"恭喜您，导出成功！"}));
    }

    // The athlete query: one row per athlete and event with group and event names.
    void studentEntries()
    {
        ScopedResponder answers;
        // The page writes the query it runs into this line edit, so it can be compared with
        // DataStatsExportQuery; the line is unset again before the local edit goes out of scope.
        QLineEdit diagnostic;
        Page::SetDiagnosticLine(&diagnostic);
        DataStatsPage* stats = Statistics();
        QVERIFY(Widgets::SelectItem(Get<QTreeWidget>(stats, "模型项目_数据统计_超级列表框2"), QStringLiteral("E1")));
        answers->fileAnswers << File("students.xls");
        Get<QPushButton>(stats, "按钮33")->click();
        QCOMPARE(diagnostic.text(), stats->DataStatsExportQuery());
        // The athlete query runs on the Registration slot, not Checkin.
        QVERIFY(Finish(JobSlots::Current()->Registration));
        Page::SetDiagnosticLine(nullptr);
        const QList<QStringList> rows = SheetRows(File("students.xls"));
        // The heading plus the three E1 entries: 玛丽, 张三 and 李四, in that order.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].value(12), QStringLiteral("同组"));
        // 玛丽 has no 辅导员 (column 6) and nothing after 弹射飞机, so her row ends there; 张三's row adds
        // 赵老师 and the 50Hz from xmpl.
        QCOMPARE(rows[1], (QStringList{"#1", "B001", "玛丽", "女", "圣'玛丽学校", "小学", "", kUnit, "C1", "E1", "弹射飞机"}));
        QCOMPARE(rows[2], (QStringList{"#2", "A001", "张三", "男", "一中", "初中", "赵老师", kUnit, "C1", "E1", "弹射飞机",
                                       "50Hz"}));
        // 李四's tzbz value 乙组 fills the 同组 column.
        QCOMPARE(rows[3].value(12), QStringLiteral("乙组"));
        QCOMPARE(answers->messages(), (QStringList{"恭喜您，导出成功！"}));
    }

    // A failing athlete query is reported as a failure and leaves no file.
    void studentEntriesQueryFails()
    {
        ScopedResponder answers;
        DataStatsPage* stats = Statistics();
        // Renaming wlh_mxxm makes the athlete query fail once it runs.
        QVERIFY(TestDb::RunScript(QStringLiteral("RENAME TABLE wlh_mxxm TO wlh_mxxm_away;")));
        answers->fileAnswers << File("failed.xls");
        QVERIFY(stats->StartStudentEntriesExport());
        // The result is kept and the table renamed back before verifying, so a failed wait still
        // restores the table for any later test.
        const bool finished = Finish(JobSlots::Current()->Registration);
        QVERIFY(TestDb::RunScript(QStringLiteral("RENAME TABLE wlh_mxxm_away TO wlh_mxxm;")));
        QVERIFY(finished);
        QCOMPARE(answers->messages(), (QStringList{"导出数据失败！"}));
        QVERIFY(!QFile::exists(File("failed.xls")));
    }
};

QTEST_MAIN(TestReportExports)
#include "test_report_exports.moc"

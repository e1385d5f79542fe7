// The entry list export of page 参赛报名 and the athlete import of window 导入,
// on a test database. Exported files are read back by xlrd and our reader;
// imported sheets are written by xlwt.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "common/export/job_slot.h"
#include "common/export/sheet_reader.h"
#include "registration/entries_export.h"
#include "registration/import_window.h"
#include "registration/registration_page.h"
#include "session/main_window.h"
#include "common/export/compound_file.h"
#include "tests/export/biff_builder.h"
#include "tests/export/xls_tools.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/link_cutter.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QThread>
#include <atomic>
#include <functional>

using namespace XlsTools;

namespace {
const QString kExported = QStringLiteral("恭喜您，导出成功！");
const QStringList kImportHeadings = {"序号", "参赛编号", "姓名", "性别", "身份证号",
                                     "辅导教师", "项目", "频率", "同组备注"};

QString fixture()
{
    return TestDb::SourceFile("tests/export/fixture.sql");
}

// A registered team in HM (group 4) for an import case, with entries whose
// highest sequence number is `highest` (none when 0).
void registerTeam(const QString& account, int highest)
{
    // The team row starts with csrs and user6 at 0, and the import's recount overwrites both. This
    // is how importSheets can compare the count box with the table: for example, "0人（共0项）" before
    // two new rows and "2人（共2项）" after them.
    QString sql = QStringLiteral("INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6) VALUES "
                                 "('%1', '导入中学', 'HM', 4, 0, 0);\n").arg(account);
    // With highest 7, one OLD entry is stored with user3 = 7, so imported rows go on at 8, 9 and
    // 10. Later queries drop this row with sfzh<>'OLD'.
    if (highest > 0)
        sql += QStringLiteral("INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, user3) VALUES "
                              "('%1', '老队员', '男', 'OLD', 4, 'HM', 'A01', %2);\n").arg(account).arg(highest);
    QVERIFY(TestDb::RunScript(sql));
}

// Shorthand so import sheets read as lists of cell texts; Row comes from XlsTools.
QJsonArray importRow(const QStringList& cells) { return Row(cells); }

// A sheet whose first row is `head` (rows are appended to it).
QJsonArray sheetStartingWith(const QJsonArray& head)
{
    // The caller gets a copy holding only the heading row and appends its own data rows to it. The
    // headings-only case uses it unchanged.
    QJsonArray rows;
    rows.append(head);
    return rows;
}

}

class TestEntriesWorkbooks : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The page shared by the page-driven tests. openPage replaces it and cleanupTestCase deletes
    // the last one.
    RegistrationPage* page = nullptr;
    // Every file the tests write lands in the temporary directory, which goes away with the test
    // object.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void openPage(const QString& account, const QString& category)
    {
        // The account is set before the page is built and entered, so Enter loads that account's
        // data.
        Session::CurrentUserName = account;
        // Deleting the previous page first keeps only one page alive, so findChild on page reaches
        // the current one.
        delete page;
        page = new RegistrationPage;
        page->Enter();
        auto* list = page->findChild<QTreeWidget*>("模型类别_超级列表框2");
        // Picks the category by its text in column 0. If no item matches, nothing is selected and
        // the QCOMPARE below fails.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == category)
                list->setCurrentItem(list->topLevelItem(i));
        QCOMPARE(page->SelectedCategoryCode(), category);
    }
    // Clicks 导出 with `answer` from the save dialog and waits for the job.
    void clickExport(ScopedResponder& r, const QString& answer)
    {
        // The answer is queued before the click because the save dialog takes it from the
        // responder during the click.
        r->fileAnswers << answer;
        QTest::mouseClick(page->findChild<QPushButton*>("按钮19"), Qt::LeftButton);
        // Blocks until the registration slot's job has ended, so the export's closing message is
        // already among the responder's calls when the caller checks them.
        JobSlots::Current()->Registration.Wait();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Builds the "export" database once for all tests. Each test then adds rows under its own
        // account, so most cases don't have to clean up.
        QVERIFY(TestDb::Create("export", {fixture()}));
    }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    // The worker alone, on a connection of its own: rows by event code,
    // numbered across the sheet, values exactly as stored.
    void exportWritesTheEntryRows()
    {
        // The worker takes its connection as an argument, so it can run here without the page or a
        // job slot.
        DbConn* conn = TestDb::Connect();
        const EntriesExportInput input{"unit1", "HM", path("entries.xls")};
        QCOMPARE(ExportEntriesWorker(conn, input), ExportOutcome::Exported);
        DbDisconnect(conn);

        const QJsonObject x = XlrdRead(input.path);
        const QJsonArray rows = x["rows"].toArray();
        // Worked count: xlrd row 0 holds the headings and rows 1 to 4 hold the entries, giving 5.
        QCOMPARE(rows.size(), 5);   // headings and four entries; Z99 is gone
        QCOMPARE(Value(x, 0, 0).toString(), QStringLiteral("序号"));
        QCOMPARE(Value(x, 0, 12).toString(), QStringLiteral("同组"));
        for (int k = 1; k <= 4; ++k) {
            // Column 0 is 序号, written as a number. It runs 1 to 4 down the whole sheet rather than
            // restarting for each event.
            QCOMPARE(Ctype(x, k, 0), int(XlNumber));
            QCOMPARE(Value(x, k, 0).toDouble(), double(k));
        }

        // SheetReader looks cells up by heading, and its record 0 is the first row under the
        // headings.
        SheetReader sheet;
        QCOMPARE(sheet.Open(input.path), SheetReader::Opened::Ok);
        QCOMPARE(sheet.RecordCount(), 4);
        QStringList events, numbers;
        for (int k = 0; k < 4; ++k) {
            events << sheet.Text(k, "项目");
            numbers << sheet.Text(k, "参赛编号");
        }
        // The events come out ordered by code, with both A02 entries next to each other.
        QCOMPARE(events, (QStringList{"A01", "A02", "A02", "A03"}));
        QVERIFY(numbers.contains("007"));
        QVERIFY(!numbers.contains("100"));   // another account's entry
        // The 008 athlete's row carries the single quotes and double quotes from the fixture, so
        // these checks show that quoting survives the export.
        const int li = int(numbers.indexOf("008"));
        QCOMPARE(sheet.Text(li, "姓名"), QStringLiteral("李'四"));
        QCOMPARE(sheet.Text(li, "辅导教师"), QStringLiteral("钱\"老师\""));
        QCOMPARE(sheet.Text(li, "学校"), QStringLiteral("O'Neil第一中学"));
        QCOMPARE(sheet.Text(li, "组别"), QStringLiteral("高中"));
        QCOMPARE(sheet.Text(li, "定点单位"), QStringLiteral("城东少年宫"));
        QCOMPARE(sheet.Text(li, "模型类别"), QStringLiteral("HM"));
        QCOMPARE(sheet.Text(li, "项目名称"), QStringLiteral("弹射滑翔机"));
        // 007 appears under more than one event, so the row is found by number and event together.
        int a02 = -1;
        for (int k = 0; k < 4; ++k)
            if (sheet.Text(k, "参赛编号") == "007" && sheet.Text(k, "项目") == "A02")
                a02 = k;
        QVERIFY(a02 >= 0);
        QCOMPARE(sheet.Text(a02, "备注"), QStringLiteral("2.4G"));
        QCOMPARE(sheet.Text(a02, "同组"), QStringLiteral("李'四"));
        // xlrd's row index is the record index plus 1 because of the heading row. Column 1 is
        // 参赛编号, and it must be a text cell so the leading zeros of "007" survive.
        QCOMPARE(Ctype(x, a02 + 1, 1), int(XlText));
        QCOMPARE(Value(x, a02 + 1, 1).toString(), QStringLiteral("007"));
    }

    // A user name with a quote reaches the query quoted: it finds nothing
    // instead of breaking out of the condition.
    void exportQuotesTheUser()
    {
        DbConn* conn = TestDb::Connect();
        // Pasted into the condition unquoted, this name would match every row. A result of zero
        // records shows it was compared as one literal value.
        const EntriesExportInput input{"x' or '1'='1", "HM", path("quoted.xls")};
        QCOMPARE(ExportEntriesWorker(conn, input), ExportOutcome::Exported);
        DbDisconnect(conn);
        SheetReader sheet;
        QCOMPARE(sheet.Open(input.path), SheetReader::Opened::Ok);
        QCOMPARE(sheet.RecordCount(), 0);
    }

    void exportWithoutDatabaseIsRefused()
    {
        const EntriesExportInput input{"unit1", "HM", path("nodb.xls")};
        // Given a null connection the worker returns CannotOpen and the chosen file is not
        // created.
        QCOMPARE(ExportEntriesWorker(nullptr, input), ExportOutcome::CannotOpen);
        QVERIFY(!QFile::exists(input.path));
    }

    // The button: no category, cancel, success, an empty category over the
    // same file, an unwritable folder, a Chinese folder.
    void exportButton()
    {
        ScopedResponder r;
        openPage("unit1", "HM");
        auto* list = page->findChild<QTreeWidget*>("模型类别_超级列表框2");
        // Clearing both the selection and the current item leaves no category. StartEntriesExport
        // then stops with a message before any save dialog, and the slot stays idle.
        list->clearSelection();
        list->setCurrentItem(nullptr);
        StartEntriesExport(*page);
        QCOMPARE(r->messages(), QStringList{"请选择模型类别！"});
        QVERIFY(!JobSlots::Current()->Registration.Busy());

        openPage("unit1", "HM");
        r->clear();
        // An empty answer means the dialog was cancelled: the only call is the save dialog, and no
        // file starting with "button" appears.
        clickExport(r, QString());   // cancelled
        QCOMPARE(r->calls.size(), 1);
        QCOMPARE(r->calls.first().kind, QStringLiteral("save"));
        QVERIFY(QDir(m_dir.path()).entryList({"button*"}).isEmpty());

        r->clear();
        clickExport(r, path("button.xls"));
        QCOMPARE(r->messages(), QStringList{kExported});
        // Success is reported with the Information icon.
        QCOMPARE(r->calls.last().icon, Dialogs::Icon::Information);
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("button.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.RecordCount(), 4);

        // The same file again from a category without entries: headings only.
        openPage("unit1", "CM");
        r->clear();
        // The CM export overwrites the four-record button.xls. With no entries it still writes all
        // 13 headings, which xlrd reads as a single row.
        clickExport(r, path("button.xls"));
        QCOMPARE(r->messages(), QStringList{kExported});
        QCOMPARE(sheet.Open(path("button.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.RecordCount(), 0);
        QCOMPARE(sheet.Headings().size(), 13);
        QCOMPARE(XlrdRead(path("button.xls"))["rows"].toArray().size(), 1);

        r->clear();
        // The folder does not exist. The export reports with the Critical icon and creates neither
        // the folder nor the file.
        clickExport(r, path("no such folder/a.xls"));
        QCOMPARE(r->messages(), QStringList{"数据库连接失败！"});
        QCOMPARE(r->calls.last().icon, Dialogs::Icon::Critical);
        QVERIFY(!QFile::exists(path("no such folder/a.xls")));

        // A folder name containing a space and Chinese characters. It is created here because, as
        // the case above shows, the export does not create folders.
        QVERIFY(QDir(m_dir.path()).mkpath("比赛 报名"));
        openPage("unit1", "HM");
        r->clear();
        clickExport(r, path("比赛 报名/第一中学.xls"));
        QCOMPARE(r->messages(), QStringList{kExported});
        QCOMPARE(XlrdRead(path("比赛 报名/第一中学.xls"))["rows"].toArray().size(), 5);
    }

    // The link breaks while the export's query waits (another session holds
    // the entries locked), and again when the query is sent once more on a
    // new link: "导出数据失败！", and the chosen file keeps what an earlier
    // export wrote there, with nothing half-written beside it.
    void linkCutDuringTheExport()
    {
        ScopedResponder r;
        openPage("unit1", "HM");
        // A first export to the same file provides the bytes that must still be there after the
        // failed one.
        const QString file = path("cut_export.xls");
        clickExport(r, file);
        QCOMPARE(r->messages(), QStringList{kExported});
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray before = earlier.readAll();
        earlier.close();

        DbConn* locker = TestDb::AdminConnect();
        DbConn* watcher = TestDb::AdminConnect();
        // The write lock makes the export's SELECT on wlh_xsbm wait on the server, which gives the
        // cutter time to find that statement and break its link.
        QVERIFY(DbExecute(locker, "lock tables wlh_xsbm write"));
        // The cutter watches on its own admin connection for a statement that starts with "SELECT
        // sfzh" in the configured database.
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value("db/database"), "SELECT sfzh"), 2);
        cutter.start();
        r->clear();
        clickExport(r, file);
        // The lock stays held until the cutter thread has finished, so the export's query is still
        // waiting while its link is cut.
        cutter.wait();
        // Unlocking before the checks means a failed check cannot leave the table locked for later
        // tests.
        QVERIFY(DbExecute(locker, "unlock tables"));
        QVERIFY(cutter.ok());
        QCOMPARE(r->messages(), QStringList{"导出数据失败！"});
        QCOMPARE(r->calls.last().icon, Dialogs::Icon::Critical);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The file must be byte for byte what the first export wrote.
        QCOMPARE(earlier.readAll(), before);
        // Only the chosen file may carry the prefix, so no partly written file is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList({"cut_export*"}, QDir::Files), QStringList{"cut_export.xls"});
        DbDisconnect(locker);
        DbDisconnect(watcher);
    }

    // The category chosen while the save dialog is open is the one exported.
    void exportTakesTheCategoryAtTheDialogsEnd()
    {
        // FileName runs whileOpen before answering, which is the moment the save dialog would be
        // open.
        struct SwitchingResponder : Dialogs::ScriptedResponder {
            std::function<void()> whileOpen;
            QString FileName(const Dialogs::Call& call) override
            {
                whileOpen();
                return ScriptedResponder::FileName(call);
            }
        } r;
        openPage("unit1", "HM");
        // Switches the page's selection from HM to CM while the dialog is still open.
        r.whileOpen = [this] {
            auto* list = page->findChild<QTreeWidget*>("模型类别_超级列表框2");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == "CM")
                    list->setCurrentItem(list->topLevelItem(i));
        };
        r.fileAnswers << path("switched.xls");
        // A responder of this custom type is installed directly and cleared afterwards, because
        // ScopedResponder only provides the scripted one.
        Dialogs::SetResponder(&r);
        QTest::mouseClick(page->findChild<QPushButton*>("按钮19"), Qt::LeftButton);
        JobSlots::Current()->Registration.Wait();
        Dialogs::SetResponder(nullptr);
        QCOMPARE(r.messages(), QStringList{kExported});
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("switched.xls")), SheetReader::Opened::Ok);
        // Zero records shows that the category is read after the dialog returns, not when the
        // button is clicked.
        QCOMPARE(sheet.RecordCount(), 0);   // CM has no entries; HM has four
    }

    // While the page's export job runs, a second one is refused before any dialog.
    void busySlotRefusesASecondExport()
    {
        ScopedResponder r;
        openPage("unit1", "HM");
        // The same slot the page's export uses, so the job below keeps the export out.
        JobSlot& slot = JobSlots::Current()->Registration;
        QSemaphore release;
        // The job blocks on the semaphore, which keeps the slot busy until the release after the
        // click.
        QVERIFY(slot.Start([&](JobContext&) { release.acquire(); }));
        // This answer is never used, because the refusal comes before any dialog. The single call
        // checked below is the warning message.
        r->fileAnswers << path("busy.xls");
        QTest::mouseClick(page->findChild<QPushButton*>("按钮19"), Qt::LeftButton);
        release.release();
        // Releasing and then waiting leaves the slot free for the tests that follow.
        slot.Wait();
        QCOMPARE(r->calls.size(), 1);
        QCOMPARE(r->calls.first().kind, QStringLiteral("message"));
        QCOMPARE(r->calls.first().icon, Dialogs::Icon::Warning);
        QVERIFY(!QFile::exists(path("busy.xls")));
    }

    void importSheets_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("highest");
        QTest::addColumn<QJsonArray>("sheet");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");   // sfzh|xsxm|mxxm|user3 of the new rows
        // The expected count text, checked both in the count box and against csrs and user6 in
        // wlh_bmxxb.
        QTest::addColumn<QString>("count");

        const QJsonArray head = importRow(kImportHeadings);
        QJsonArray numbers = sheetStartingWith(head);
        // 参赛编号 given as the integer 1001 and as the double 1002.0 is stored as "1001" and "1002",
        // with no decimal part. Cells given as null are stored empty.
        numbers.append(QJsonArray{1, 1001, "张三", "男", "330101", "赵老师", "A01", QJsonValue(), QJsonValue()});
        numbers.append(QJsonArray{2, 1002.0, "李四", "女", QJsonValue(), QJsonValue(), "A02", "2.4G", "张三"});
        // No earlier entries, so user3 runs 1 and 2, giving 2 people and 2 entries.
        QTest::newRow("numbers in 参赛编号") << "imp1" << 0 << numbers << "导入成功"
            << QStringList{"1001|张三|A01|1", "1002|李四|A02|2"} << "2人（共2项）";

        QJsonArray three = sheetStartingWith(head);
        for (const char* event : {"A01", "A02", "A03"})
            three.append(importRow({"", "T01", "王小明", "男", "", "", event, "", ""}));
        // Worked count: the OLD entry has user3 7, so T01's rows get 8, 9 and 10. That makes 2
        // people (OLD and T01) and 1 + 3 = 4 entries.
        QTest::newRow("three rows of one athlete") << "imp2" << 7 << three << "导入成功"
            << QStringList{"T01|王小明|A01|8", "T01|王小明|A02|9", "T01|王小明|A03|10"}
            << "2人（共4项）";

        // With headings only, nothing is stored and "导入成功" is still shown. The recount comes from
        // the OLD entry alone: 1人（共1项）.
        QTest::newRow("headings only") << "imp3" << 4 << sheetStartingWith(head) << "导入成功"
            << QStringList{} << "1人（共1项）";

        QJsonArray duplicate = sheetStartingWith(head);
        duplicate.append(importRow({"", "D01", "甲", "男", "", "", "A01", "", ""}));
        duplicate.append(importRow({"", "D02", "乙", "女", "", "", "A01", "", ""}));
        duplicate.append(importRow({"", "D01", "甲", "男", "", "", "A01", "", ""}));
        duplicate.append(importRow({"", "D03", "丙", "女", "", "", "A01", "", ""}));
        // The third data row is sheet row 4 and repeats D01/A01 from row 2. The two rows before it
        // stay stored, D03 after it is not imported, and the count is 2.
        QTest::newRow("a duplicate third row")
            << "imp4" << 0 << duplicate
            << "导入失败\n第4行（参赛编号 D01，项目 A01）未能导入（与已有的报名重复，或内容超过长度），它之前的2条记录已导入。"
            << QStringList{"D01|甲|A01|1", "D02|乙|A01|2"} << "2人（共2项）";

        QJsonArray quotes = sheetStartingWith(head);
        // A single quote in the number and name, double quotes plus a trailing backslash in the
        // teacher, and a lone quote in 频率. Per the case name, these must be stored exactly.
        quotes.append(importRow({"", "Q'1", "O'Neil", "男", "", "钱\"老师\"\\", "A01", "'", ""}));
        QTest::newRow("quotes stored exactly") << "imp5" << 0 << quotes << "导入成功"
            << QStringList{"Q'1|O'Neil|A01|1"} << "1人（共1项）";

        QJsonArray notGbk = sheetStartingWith(head);
        notGbk.append(importRow({"", "G01", "甲", "男", "", "", "A01", "", ""}));
        // The emoji in 姓名 on sheet row 3 lies outside GBK. The check runs before anything is
        // written, so G01 is not stored either and the count box keeps "0人（共0项）".
        notGbk.append(importRow({"", "G02", QStringLiteral("乙\U0001F600"), "女", "", "", "A01", "", ""}));
        // Refused before anything is written, naming the row and the heading.
        QTest::newRow("text GBK cannot hold")
            << "imp6" << 0 << notGbk
            << "第3行“姓名”列的文字中有数据库不能保存的字符（如表情符号、€），请修改后再导入。\n没有导入任何数据。"
            << QStringList{} << "0人（共0项）";
    }
    void importSheets()
    {
        QFETCH(QString, account);
        QFETCH(int, highest);
        QFETCH(QJsonArray, sheet);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        QFETCH(QString, count);
        // A separate account per data row gives each case its own team and entries.
        registerTeam(account, highest);
        const QString file = path(account + ".xls");
        // The sheet is named Sheet1. The "no Sheet1" cases elsewhere show that other sheet names
        // are refused.
        QVERIFY(XlwtWrite(file, {{"Sheet1", sheet}}));

        Session::CurrentUserName = account;
        // The box starts at the recount value of an empty team, so the case where nothing is
        // imported can compare it with the same text.
        QLineEdit countBox(QStringLiteral("0人（共0项）"));
        // The window receives the category, the group and the box that it fills with the recount.
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        r->fileAnswers << file;
        // 按钮2 starts the import, and its first dialog is the open-file dialog.
        QTest::mouseClick(window.findChild<QPushButton*>("按钮2"), Qt::LeftButton);
        window.Slot().Wait();
        QCOMPARE(r->calls.first().kind, QStringLiteral("open"));
        QCOMPARE(r->messages(), QStringList{message});
        // The import's own messages have no icon; a sheet refused before
        // anything is written warns.
        QCOMPARE(r->calls.last().icon, stored.isEmpty() && message.startsWith("第") ? Dialogs::Icon::Warning
                                                                                  : Dialogs::Icon::None);
        // OLD is excluded and rows are ordered by user3, so the list follows the order in which
        // rows were imported.
        QCOMPARE(TestDb::Rows("select sfzh,xsxm,mxxm,user3 from wlh_xsbm where yhm='" + account
                              + "' and sfzh<>'OLD' order by user3"),
                 stored);
        QCOMPARE(countBox.text(), count);
        QCOMPARE(TestDb::Scalar("select concat(csrs,'人（共',user6,'项）') from wlh_bmxxb where yhm='"
                                + account + "'"),
                 count);
        // New rows take zb and lbdm from the window's arguments and yhm from the session's user.
        // distinct yields the single expected value only if every new row agrees.
        if (!stored.isEmpty())
            QCOMPARE(TestDb::Scalar("select distinct concat(zb,'|',lbdm,'|',yhm) from wlh_xsbm where yhm='"
                                    + account + "' and sfzh<>'OLD'"),
                     "4|HM|" + account);
    }

    // Workbooks saved by LibreOffice and by gnumeric (tests/export/workbooks):
    // texts with formatting runs, numbers in text columns and an empty row
    // are stored exactly as the spreadsheet shows them; an 18-digit number
    // refuses the file naming its row; a sheet not named Sheet1 is refused.
    void importSavedBySpreadsheetPrograms_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");   // sfzh|xsxm|xb|hyh|fdy|mxxm|xmpl|tzbz|user3
        // 1002's 身份证号 has 15 digits and is kept. Only the 18-digit number in the other file is
        // refused.
        const QStringList athletes{
            "1001|O'Neil \"李\"|男|330102201201011234|钱\"老师\"|A01|2.4G|与\"张三\"同组|1",
            "007|张三|女|330102201203041220|Smith 李|A02|72.5||2",
            "1002|李四|男|123456789012345||A03|0.1|与\"张三\"同组|3",
            "2026001|王'五|女||赵老师|A01|||4"};
        const QString lostDigits = "第3行“身份证号”列是超过15位的数字，表格程序只保存了它的前15位，后面的数字已经改变。"
                                   "请把该列设置为文本格式，重新输入后再导入。\n没有导入任何数据。";
        // Each program contributes three rows: a good file, an 18-digit number and a sheet with
        // another name.
        for (const char* program : {"libreoffice", "gnumeric"}) {
            QTest::addRow("%s: athletes", program) << program << "athletes.xls" << "导入成功" << athletes;
            QTest::addRow("%s: an 18-digit number", program)
                << program << "athletes_id_number.xls" << lostDigits << QStringList{};
            QTest::addRow("%s: no Sheet1", program) << program << "other_sheet_name.xls" << "查询失败!" << QStringList{};
        }
    }
    void importSavedBySpreadsheetPrograms()
    {
        QFETCH(QString, program);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        // The data tag differs per row, so each row gets its own team. left(40) caps the account
        // name at 40 characters.
        const QString account = QStringLiteral("fx%1").arg(QTest::currentDataTag()).left(40);
        registerTeam(account, 0);
        Session::CurrentUserName = account;
        QLineEdit countBox;
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        // The path of the stored workbook for this program and file name is queued as the open
        // dialog's answer.
        r->fileAnswers << SavedWorkbook(program, file);
        // ImportEntries is called directly, without clicking the window's button.
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), QStringList{message});
        QCOMPARE(TestDb::Rows("select sfzh,xsxm,xb,hyh,fdy,mxxm,xmpl,tzbz,user3 from wlh_xsbm where yhm='" + account
                              + "' order by user3"),
                 stored);
    }

    // The link breaks once the server has run the import's commit, before its
    // answer comes back: the rows are stored, and the one box says the import
    // cannot be confirmed, not "导入成功" nor that nothing was imported.
    void importWhoseCommitAnswerIsLost()
    {
        registerTeam("lost1", 0);
        QJsonArray sheet{importRow(kImportHeadings)};
        for (int i = 1; i <= 3; ++i)
            sheet.append(importRow({"", QStringLiteral("L%1").arg(i), "选手", "男", "", "", "A01", "", ""}));
        QVERIFY(XlwtWrite(path("lost.xls"), {{"Sheet1", sheet}}));
        Session::CurrentUserName = "lost1";
        // The cutter must open before the import runs, since it cuts the import's link once the
        // commit has reached the server.
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        QLineEdit countBox;
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        r->fileAnswers << path("lost.xls");
        // The import and its wait run inside CutDuring, and QVERIFY requires it to report success.
        QVERIFY(cutter.CutDuring([&] {
            window.ImportEntries();
            window.Slot().Wait();
        }));
        QCOMPARE(r->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // All 3 rows are counted as stored, even though the commit's answer never arrived.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select count(*) from wlh_xsbm where yhm='lost1'"),
                 QStringLiteral("3"));
    }

    // The link breaks while the second batch of rows is on its way (it waits
    // for a row that another session holds): the first batch goes with the
    // transaction, nothing stays, and the user is told so. The same file
    // imported again stores every row once.
    void linkCutDuringTheImport()
    {
        registerTeam("cut1", 0);
        QJsonArray sheet{importRow(kImportHeadings)};
        // 400 rows numbered C001 to C400. arg(i, 3, 10, '0') pads with zeros, so 7 becomes "C007".
        for (int i = 1; i <= 400; ++i)
            sheet.append(importRow({"", QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), "选手", "男", "", "",
                                    "A01", "", ""}));
        QVERIFY(XlwtWrite(path("cut.xls"), {{"Sheet1", sheet}}));
        DbConn* other = TestDb::Connect();
        DbConn* watcher = TestDb::AdminConnect();
        // The other session's open transaction holds an uncommitted C300 row for the same team,
        // and the import's insert carrying C300 waits on it.
        QVERIFY(DbBegin(other));
        QVERIFY(DbExecute(other, "insert into wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) values "
                                 "('cut1','占位','男','C300',4,'HM','A01')"));
        Session::CurrentUserName = "cut1";
        QLineEdit countBox;
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value("db/database"), "insert into wlh_xsbm",
                                                         LinkCutter::IdOf(other)));
        cutter.start();
        r->fileAnswers << path("cut.xls");
        window.ImportEntries();
        window.Slot().Wait();
        // The other transaction is rolled back only after the cutter has ended, so the import's
        // insert is still waiting when its link is cut.
        cutter.wait();
        // The rollback also removes the C300 placeholder, so the count of 0 below covers every row
        // of cut1.
        DbRollback(other);
        QVERIFY(cutter.ok());
        QCOMPARE(r->messages(), QStringList{"与网站服务器的连接中断，没有导入任何记录。请稍后重新导入该文件。"});
        QCOMPARE(r->calls.last().icon, Dialogs::Icon::Critical);
        // Zero rows: the batch already sent was undone together with the transaction.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='cut1'"), "0");

        r->clear();
        r->fileAnswers << path("cut.xls");
        // The same window imports the same file again with nothing in the way.
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), QStringList{"导入成功"});
        // Worked: 400 rows, 400 distinct numbers and 400 distinct user3 values from 1 to 400, so
        // every row is stored once, numbered without gaps.
        QCOMPARE(TestDb::Scalar("select concat(count(*),'/',count(distinct sfzh),'/',count(distinct user3),'/',"
                                "min(user3),'/',max(user3)) from wlh_xsbm where yhm='cut1'"),
                 "400/400/400/1/400");
        QCOMPARE(countBox.text(), QStringLiteral("400人（共400项）"));
        DbDisconnect(other);
        DbDisconnect(watcher);
    }

    // A cell that holds an error value (a formula's #N/A) is not an empty
    // name: the sheet is refused, naming the row and the heading.
    void importRefusesAnUnreadableCell()
    {
        registerTeam("bad1", 0);
        QByteArray cells;
        // Row 0 carries the nine headings as label records, written without xlwt so that an error
        // cell can be placed by hand.
        for (int c = 0; c < kImportHeadings.size(); ++c)
            cells += Biff::Label(0, c, Biff::WideString(kImportHeadings[c]));
        // Row 1 holds number B01 and name 甲.
        cells += Biff::Label(1, 1, Biff::WideString("B01")) + Biff::Label(1, 2, Biff::WideString("甲"));
        // Row 2 holds number B02, and column 2 (姓名) is the record with the error value. This is
        // the sheet's 第3行 in the message below.
        cells += Biff::Label(2, 1, Biff::WideString("B02"))
                 + Biff::Record(0x0205, Biff::Bytes().u16(2).u16(2).u16(15).u8(0x2A).u8(1).data);
        QByteArray stream = Biff::Stream({}, cells);
        stream.append(QByteArray(4096, '\0'));
        QFile f(path("error_value.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The raw stream is wrapped in a compound file so that the import opens it as an .xls
        // workbook.
        f.write(WrapInCompoundFile(stream));
        f.close();
        Session::CurrentUserName = "bad1";
        // No count box is passed; the window works without one.
        ImportWindow window("HM", 4, nullptr);
        ScopedResponder r;
        r->fileAnswers << f.fileName();
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), QStringList{"第3行“姓名”列的单元格无法读取（单元格是错误值，如 #N/A），"
                                            "请在表格程序中检查或重新输入该单元格后再导入。\n没有导入任何数据。"});
        QCOMPARE(r->calls.last().icon, Dialogs::Icon::Warning);
        // The refusal comes before any write, so not even the B01 row is stored.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='bad1'"), "0");
    }

    void importFullRowValues()
    {
        registerTeam("imp7", 0);
        // One data row filling all nine columns, so every stored field can be traced to its
        // heading.
        QJsonArray sheet{importRow(kImportHeadings),
                         importRow({"1", "F01", "张小明", "男", "330102", "王老师", "A02", "2.4G", "李小红"})};
        QVERIFY(XlwtWrite(path("imp7.xls"), {{"Sheet1", sheet}}));
        Session::CurrentUserName = "imp7";
        ImportWindow window("HM", 4, nullptr);
        ScopedResponder r;
        r->fileAnswers << path("imp7.xls");
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), QStringList{"导入成功"});
        // Worked mapping: 参赛编号 F01 goes to sfzh, 身份证号 330102 to hyh, 辅导教师 to fdy, 频率 to xmpl and
        // 同组备注 to tzbz. zb 4 and lbdm HM come from the window, and user3 is 1 for the first entry.
        QCOMPARE(TestDb::Rows("select yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3 from wlh_xsbm "
                              "where yhm='imp7'"),
                 QStringList{"imp7|张小明|男|F01|330102|4|HM|A02|2.4G|李小红|王老师|1"});
    }

    // The carried template imported unchanged: its marks, hints, examples
    // and notes become rows like any other.
    void importTemplateUnchanged()
    {
        registerTeam("imp8", 0);
        Session::CurrentUserName = "imp8";
        QLineEdit countBox;
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        // Two answers: the first for the template's save dialog, the second for the import's open
        // dialog.
        r->fileAnswers << path("template.xls") << path("template.xls");
        // Saving the template finishes before the call returns, so its message can be checked
        // without waiting on the slot.
        window.SaveImportTemplate();
        QCOMPARE(r->messages(), QStringList{"保存成功！"});
        QCOMPARE(r->calls.last().icon, Dialogs::Icon::None);
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), (QStringList{"保存成功！", "导入成功"}));
        const QStringList rows = TestDb::Rows("select sfzh,mxxm from wlh_xsbm where yhm='imp8' order by user3");
        // Every row of the template becomes an entry, 11 in all, hint and note rows included.
        QCOMPARE(rows.size(), 11);
        QCOMPARE(rows.first(), QStringLiteral("必填|必填"));
        QVERIFY(rows.contains("|请以报"));
        QVERIFY(rows.contains("2026001|A03"));
        QCOMPARE(rows.last(), QStringLiteral("导入时，请将以上红色字，删除！！！|"));
        // The box shows the recount, which matches what was stored in the team row.
        QCOMPARE(countBox.text(), TestDb::Scalar("select concat(csrs,'人（共',user6,'项）') from wlh_bmxxb "
                                                 "where yhm='imp8'"));
    }

    void importRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // An empty answer cancels: no message and no rows.
        QTest::newRow("cancelled") << "cancel" << "";
        // Comma-separated text saved under an .xls name.
        QTest::newRow("not a workbook") << "text" << "数据库连接失败！";
        // Nothing is ever written to this path.
        QTest::newRow("no such file") << "missing" << "数据库连接失败！";
        QTest::newRow("no Sheet1") << "nosheet1" << "查询失败!";
        QTest::newRow("a heading missing") << "noheading" << "查询失败!";
    }
    void importRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString file = path("refused_" + kind + ".xls");
        // Only three of the nine headings; only the "noheading" case writes these rows.
        const QJsonArray rows{importRow({"参赛编号", "姓名", "性别"}), importRow({"X1", "甲", "男"})};
        if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("参赛编号,姓名\nX1,甲\n");
        } else if (kind == "nosheet1") {
            QJsonArray full{importRow(kImportHeadings), importRow({"", "X1", "甲", "男", "", "", "A01", "", ""})};
            QVERIFY(XlwtWrite(file, {{"名单", full}}));
        } else if (kind == "noheading") {
            QVERIFY(XlwtWrite(file, {{"Sheet1", rows}}));
        }
        registerTeam("ref_" + kind, 0);
        Session::CurrentUserName = "ref_" + kind;
        // The box text shows that a refusal leaves it untouched.
        QLineEdit countBox(QStringLiteral("unchanged"));
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        r->fileAnswers << (kind == "cancel" ? QString() : file);
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Each refusal that shows a message uses the Critical icon.
        if (!message.isEmpty())
            QCOMPARE(r->calls.last().icon, Dialogs::Icon::Critical);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='ref_" + kind + "'"), "0");
        QCOMPARE(countBox.text(), QStringLiteral("unchanged"));
    }

    // A member number is one person, as the entry dialog holds it: a sheet
    // giving one number to two people, or a number that an entry of any
    // category or the member row holds under another name or sex, is refused
    // with its rows named, and nothing is stored; the same person on several
    // rows, in another category and in the member row is imported.
    void importChecksMemberNumbers_data()
    {
        QTest::addColumn<QString>("stored");   // before the import
        QTest::addColumn<QJsonArray>("sheet");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("imported");
        // An 18-digit member number, written as text in the sheet cells.
        const QString hyh = QStringLiteral("330102201005050041");
        const QString refused = QStringLiteral("导入失败，没有导入任何记录：同一会员编号（身份证号）只能是同一人，"
                                               "请修改以下各行后重新导入。\n");
        const QJsonArray head = importRow(kImportHeadings);
        const QJsonArray wang = importRow({"", "W1", "王五", "男", hyh, "", "A01", "", ""});
        QJsonArray twoPeople = sheetStartingWith(head);
        twoPeople.append(wang);
        twoPeople.append(importRow({"", "L1", "李明", "男", "", "", "A01", "", ""}));
        twoPeople.append(importRow({"", "Z1", "赵六", "女", hyh, "", "A01", "", ""}));
        twoPeople.append(importRow({"", "W1", "王五", "男", hyh, "", "A02", "", ""}));
        QTest::newRow("one number, two people in the sheet")
            << QString() << twoPeople
            << refused + "第4行（参赛编号 Z1，赵六，女）：会员编号（身份证号）" + hyh + "与第2行的王五（男）相同" << 0;
        QJsonArray one = sheetStartingWith(head);
        one.append(importRow({"", "L1", "李明", "男", "", "", "A01", "", ""}));
        one.append(wang);
        // An entry of another account in CM holds the number under another name and sex.
        QTest::newRow("held by an entry of another category")
            << "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
               "('other','赵六','女','C9','" + hyh + "',4,'CM','C01',1);"
            << one << refused + "第3行（参赛编号 W1，王五，男）：会员编号（身份证号）" + hyh
                              + "已被模型类别CM中参赛证号为C9的运动员赵六（女）使用" << 0;
        // The member table holds the number for another person.
        QTest::newRow("member row of another person")
            << "INSERT INTO wlh_hyb (hyh,hyxz,xm,xb) VALUES ('" + hyh + "','个人会员','赵六','女');" << one
            << refused + "第3行（参赛编号 W1，王五，男）：会员编号（身份证号）" + hyh + "已登记为会员赵六（女）的会员编号"
            << 0;
        QJsonArray same = sheetStartingWith(head);
        same.append(wang);
        same.append(importRow({"", "W1", "王五", "男", hyh, "", "A02", "", ""}));
        // The same person in a CM entry and in the member row (there with an empty sex) is
        // accepted, and both sheet rows are imported.
        QTest::newRow("the same person everywhere")
            << "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
               "('other','王五','男','C9','" + hyh + "',4,'CM','C01',1);"
               "INSERT INTO wlh_hyb (hyh,hyxz,xm,xb) VALUES ('" + hyh + "','个人会员','王五','');"
            << same << "导入成功" << 2;
    }
    void importChecksMemberNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(QJsonArray, sheet);
        QFETCH(QString, message);
        QFETCH(int, imported);
        // The counter survives between data rows, giving accounts mem1, mem2 and so on.
        static int run = 0;
        const QString account = QStringLiteral("mem%1").arg(++run);
        registerTeam(account, 0);
        if (!stored.isEmpty())
            QVERIFY(TestDb::RunScript(stored));
        // The guard runs when the function returns, failed checks included, removing the CM
        // entries and every member row so that the next data row starts without them.
        const auto cleanUp = qScopeGuard([] {
            TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE lbdm='CM'; DELETE FROM wlh_hyb;"));
        });
        const QString file = path(account + ".xls");
        QVERIFY(XlwtWrite(file, {{"Sheet1", sheet}}));
        Session::CurrentUserName = account;
        QLineEdit countBox(QStringLiteral("0人（共0项）"));
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        r->fileAnswers << file;
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), QStringList{message});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='" + account + "'"),
                 QString::number(imported));
        // A refused sheet leaves the box at its starting text.
        if (imported == 0)
            QCOMPARE(countBox.text(), QStringLiteral("0人（共0项）"));
    }

    // The unit's team record is gone (deleted on another computer since the
    // page loaded it): the import is refused with the athlete dialog's
    // message and writes nothing.
    void importWithoutTeamRecord()
    {
        // No team is registered for "norecord", so no team record exists when the import starts.
        QJsonArray sheet{importRow(kImportHeadings), importRow({"", "N01", "甲", "男", "", "", "A01", "", ""})};
        QVERIFY(XlwtWrite(path("norecord.xls"), {{"Sheet1", sheet}}));
        Session::CurrentUserName = "norecord";
        QLineEdit countBox(QStringLiteral("unchanged"));
        ImportWindow window("HM", 4, &countBox);
        ScopedResponder r;
        r->fileAnswers << path("norecord.xls");
        window.ImportEntries();
        window.Slot().Wait();
        QCOMPARE(r->messages(), QStringList{"当前报名信息表已不存在，请重新选择模型类别！"});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='norecord'"), "0");
        QCOMPARE(countBox.text(), QStringLiteral("unchanged"));
    }

    // 导入 on the page opens the window for the selected category and the
    // team's group; the recount reaches the page's count box.
    void importFromThePage()
    {
        ScopedResponder r;
        openPage("unit1", "HM");
        QCOMPARE(page->GroupCode(), 4);
        QJsonArray sheet{importRow(kImportHeadings), importRow({"", "P01", "新人", "女", "", "", "A03", "", ""})};
        QVERIFY(XlwtWrite(path("page.xls"), {{"Sheet1", sheet}}));
        QString category;
        int group = 0;
        // The hook receives the window the page opens. It records the category and group, checks
        // the title and size, and runs the import from inside the click.
        ImportWindow::ShowHook = [&](ImportWindow& w) {
            category = w.CategoryCode();
            group = w.TeamGroupCode();
            QCOMPARE(w.windowTitle(), QStringLiteral("导入"));
            QCOMPARE(w.size(), QSize(380, 193));
            r->fileAnswers << path("page.xls");
            w.ImportEntries();
        };
        // 按钮41 is the page's 导入 button.
        QTest::mouseClick(page->findChild<QPushButton*>("按钮41"), Qt::LeftButton);
        ImportWindow::ShowHook = nullptr;
        QCOMPARE(category, QStringLiteral("HM"));
        QCOMPARE(group, 4);
        QCOMPARE(r->messages(), QStringList{"导入成功"});
        // The page's count box 编辑框52 receives the recount after the import.
        QCOMPARE(page->findChild<QLineEdit*>("编辑框52")->text(), QStringLiteral("4人（共6项）"));
        // The new entry continues the team's numbering, here at 6.
        QCOMPARE(TestDb::Scalar("select user3 from wlh_xsbm where yhm='unit1' and sfzh='P01'"), "6");
        // Removing P01 restores unit1's entries to the fixture's.
        TestDb::RunScript("delete from wlh_xsbm where yhm='unit1' and sfzh='P01'");
    }

    // Closing the main window waits for a running export and shows its end.
    void closingTheProgramWaitsForAJob()
    {
        ScopedResponder r;
        // Building the main window makes its WorkbookJobs the current slots, which the QCOMPARE
        // confirms.
        auto* window = new MainWindow;
        QCOMPARE(JobSlots::Current(), &window->WorkbookJobs);
        std::atomic<bool> written{false};
        // The job sleeps 300 ms and then sets the flag. The second function runs after the job and
        // reports what the flag held.
        QVERIFY(window->WorkbookJobs.Registration.Start(
            [&](JobContext&) {
                QThread::msleep(300);
                written = true;
            },
            [&] { Dialogs::Message(written ? "written" : "not yet"); }));
        // close returns only after the job and its closing function have run, which is why the
        // message reads "written".
        window->close();
        QVERIFY(!window->WorkbookJobs.Busy());
        QCOMPARE(r->messages(), QStringList{"written"});
        delete window;   // ends the session connection as well
        // The deleted window must not stay the parent of later dialogs.
        Dialogs::SetParentWindow(nullptr);
        // The session gets a fresh connection, because deleting the window ended the previous one.
        Session::DbConnection = TestDb::Connect();
    }

    void templateDownloadCancelledOrUnwritable()
    {
        // The window here has no count box.
        ImportWindow window("HM", 4, nullptr);
        ScopedResponder r;
        // The first answer cancels; the second names a file in a folder that does not exist.
        r->fileAnswers << QString() << path("missing folder/t.xls");
        window.SaveImportTemplate();
        window.SaveImportTemplate();
        // Neither save shows a message. The two calls are the two save dialogs, and no file is
        // created.
        QCOMPARE(r->messages(), QStringList());
        QCOMPARE(r->calls.size(), 2);
        QVERIFY(!QFile::exists(path("missing folder/t.xls")));
    }
};

// Creates the application and runs the private slots in declaration order, so later tests see what
// earlier ones stored.
QTEST_MAIN(TestEntriesWorkbooks)
#include "test_entries_workbooks.moc"

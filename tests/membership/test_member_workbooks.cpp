// Member export and import: the grid as shown written under the template's
// headings and read back by an independent reader; a workbook written by an
// independent writer imported with its counts and messages.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "membership/member_queries.h"
#include "membership/member_workbooks.h"
#include "membership/members_page.h"
#include "tests/export/xls_tools.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/held_write.h"
#include "tests/support/link_cutter.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

const QStringList kHeadings{"会员号", "姓名", "性别", "籍贯", "单位", "联系电话", "电子邮件", "QQ", "支付宝"};

QString fixture() { return TestDb::SourceFile(QStringLiteral("tests/membership/fixture.sql")); }

// The texts of a dumped sheet's rows, "" for an empty cell.
QList<QStringList> sheetTexts(const QJsonObject& dump)
{
    QList<QStringList> out;
    for (const QJsonValue& row : dump["rows"].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toArray()[1].toVariant().toString();
        out << cells;
    }
    return out;
}

// A member record of the import sheet: number, name, sex, then the rest.
QJsonArray record(const QString& number, const QString& name, const QString& sex,
                  const QString& unit = QStringLiteral("九中"))
{
    return XlsTools::Row({number, name, sex, QStringLiteral("城北"), unit, QStringLiteral("135"),
                          QStringLiteral("m@x.cn"), QStringLiteral("88"), QStringLiteral("zf")});
}

}

class TestMemberWorkbooks : public QObject {
    Q_OBJECT

    MembersPage* page = nullptr;
    QTemporaryDir dir;

    template <class T> T* W(const char* name) const { return Widgets::Child<T>(page, name); }
    QTableWidget* members() const { return W<QTableWidget>("会员表格_高级表格1"); }

    void enterAs(const QString& type, const QString& account)
    {
        Session::CurrentUserType = type;
        Session::CurrentUserName = account;
        Session::CurrentDesignatedUnit.clear();
        delete page;
        page = new MembersPage;
        page->Enter();
    }
    void chooseUnit(int index)
    {
        auto* list = W<QTreeWidget>("会员单位_超级列表框1");
        list->setCurrentItem(list->topLevelItem(index));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Presses a button with the file dialog answering `file`; the messages shown.
    QList<Dialogs::Call> press(const char* button, const QString& file)
    {
        ScopedResponder answers;
        answers->fileAnswers = {file};
        W<QPushButton>(button)->click();
        QList<Dialogs::Call> out;
        for (const Dialogs::Call& c : answers->calls)
            if (c.kind == QLatin1String("message"))
                out << c;
        return out;
    }
    QString importSheet(const QString& name, const QJsonArray& records)
    {
        QJsonArray rows{XlsTools::Row(kHeadings)};
        for (const QJsonValue& r : records)
            rows.append(r);
        const QString file = path(name);
        if (!XlsTools::XlwtWrite(file, QJsonObject{{"Sheet1", rows}}))
            return {};
        return file;
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("member_workbooks"), {fixture()}));
        QVERIFY(dir.isValid());
    }
    void init()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_yhb WHERE yhm IN ('m1','m2','m3','boss'); DELETE FROM wlh_hyb; "
            "DELETE FROM wlh_hyjf; DELETE FROM wlh_hyjfmx;") + fixture()));
    }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    void exportWritesTheGridAsShown()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        QCOMPARE(members()->rowCount(), 3);
        const QString file = path(QStringLiteral("members.xls"));
        const QList<Dialogs::Call> shown = press("导出会员_按钮", file);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("恭喜您，导出成功，已导出3条!！"));
        QCOMPARE(shown.first().icon, Dialogs::Icon::Information);

        const QJsonObject dump = XlsTools::XlrdRead(file);
        QCOMPARE(dump["sheets"].toArray().size(), 3);
        const QList<QStringList> rows = sheetTexts(dump);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], kHeadings);
        for (int r = 1; r <= 3; ++r) {
            QStringList expected;
            for (int c : {1, 3, 4, 5, 6, 7, 8, 9, 10})
                expected << members()->item(r - 1, c)->text();
            QCOMPARE(rows[r], expected);
        }
        QCOMPARE(rows[1], (QStringList{"110101201001011111", "张明", "男", "城东", "第一中学", "1301", "a@x.cn",
                                       "1001", "zm"}));
        // Every value is text, the member number and the QQ number too.
        QCOMPARE(XlsTools::Ctype(dump, 1, 0), int(XlsTools::XlText));
        QCOMPARE(XlsTools::Ctype(dump, 1, 7), int(XlsTools::XlText));

        // A second export to the same file after a search holds only its rows.
        W<QLineEdit>("编辑框106")->setText(QStringLiteral("张"));
        W<QPushButton>("搜索会员_按钮")->click();
        QCOMPARE(press("导出会员_按钮", file).first().text, QStringLiteral("恭喜您，导出成功，已导出2条!！"));
        const QList<QStringList> again = sheetTexts(XlsTools::XlrdRead(file));
        QCOMPARE(again.size(), 3);
        QCOMPARE(again[1][1], QStringLiteral("张明"));
        QCOMPARE(again[2][1], QStringLiteral("张伟"));
    }

    void cancelledExportWritesNothing()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        ScopedResponder answers;   // the save dialog answers "cancel"
        W<QPushButton>("导出会员_按钮")->click();
        QCOMPARE(answers->calls.size(), 1);
        QCOMPARE(answers->calls.first().kind, QStringLiteral("save"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    // The running count goes to the label the page is given (透明标签112 of
    // 成绩录入 in the program); a row the sheet cannot take ends the export
    // with "导出数据失败！" and no file, not one with the rows before it.
    void exportProgressAndRefusedRow()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        QLabel label;
        page->SetExportProgressLabel(&label);
        QStringList texts;
        const QString file = path(QStringLiteral("progress.xls"));
        QCOMPARE(press("导出会员_按钮", file).first().text, QStringLiteral("恭喜您，导出成功，已导出3条!！"));
        QCOMPARE(label.text(), QStringLiteral("正在导出,请等待,已导出3条!"));

        QList<QStringList> rows;
        for (int r = 0; r < 3; ++r)
            rows << QStringList{"", QStringLiteral("44010120120105000%1").arg(r), "", "名"};
        rows[2][3] = QString(40000, QLatin1Char('x'));   // longer than a cell holds
        int exported = -1;
        const QString refused = path(QStringLiteral("refused.xls"));
        QCOMPARE(WriteMemberWorkbook(refused, rows, &exported,
                                     [&texts](const QString& t) { texts << t; }),
                 ExportOutcome::RowRefused);
        QCOMPARE(texts, (QStringList{"正在导出,请等待,已导出1条!", "正在导出,请等待,已导出2条!"}));
        QVERIFY(!QFile::exists(refused));
        QCOMPARE(QDir(dir.path()).entryList({"refused*"}, QDir::Files), QStringList());
        page->SetExportProgressLabel(nullptr);
    }

    // The link breaks while the second batch of new members is on its way
    // (it waits for a number another session is recording): nothing is
    // stored and the user is told the file can be imported again; then it is.
    void linkCutDuringTheImport()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        QJsonArray records;
        for (int i = 1; i <= 300; ++i)
            records.append(record(QStringLiteral("4401012013010%1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("会员%1").arg(i), QStringLiteral("男")));
        const QString file = importSheet(QStringLiteral("cut.xls"), records);
        DbConn* other = TestDb::Connect();
        DbConn* watcher = TestDb::AdminConnect();
        QVERIFY(DbBegin(other));
        QVERIFY(DbExecute(other, QStringLiteral("insert into wlh_hyb (hyh,xm) values ('440101201301000280','别人')")));
        LinkCutter cutter(watcher, LinkCutter::Statement(Settings::Value(QStringLiteral("db/database")),
                                                         QStringLiteral("insert into wlh_hyb"), LinkCutter::IdOf(other)));
        cutter.start();
        QList<Dialogs::Call> shown = press("导入会员_按钮", file);
        cutter.wait();
        DbRollback(other);
        QVERIFY(cutter.ok());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("与网站服务器的连接中断，没有导入任何会员。请稍后重新导入该文件。"));
        QCOMPARE(shown.first().icon, Dialogs::Icon::Critical);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb where hyh like '44010120130%'")),
                 QStringLiteral("0"));

        shown = press("导入会员_按钮", file);
        QCOMPARE(shown.first().text, QStringLiteral("导入成功300条"));
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb where hyh like '44010120130%'")),
                 QStringLiteral("300"));
        DbDisconnect(other);
        DbDisconnect(watcher);
    }

    // The link breaks once the server has run the import's commit, before its
    // answer comes back: the members are stored, and the one box says the
    // import cannot be confirmed, not "导入成功" nor that nothing was imported.
    void importWhoseCommitAnswerIsLost()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        QJsonArray records;
        for (int i = 1; i <= 3; ++i)
            records.append(record(QStringLiteral("44010120140100000%1").arg(i), QStringLiteral("会员%1").arg(i),
                                  QStringLiteral("女")));
        const QString file = importSheet(QStringLiteral("lost.xls"), records);
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        QList<Dialogs::Call> shown;
        QVERIFY(cutter.CutDuring([&] { shown = press("导入会员_按钮", file); }));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, DbTroubleMessage(DbTrouble::Lost));
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                  "select count(*) from wlh_hyb where hyh like '4401012014010%'"),
                 QStringLiteral("3"));
    }

    // A second import of one sheet while the first is on its way: the
    // first's transaction (another session's, its rows inserted and not yet
    // committed) holds the sheet's members, all or some of them. The second
    // import's batch waits on them and is refused on the key once they are
    // committed; it reads which numbers are there now and sends the rest
    // again as a batch, not one statement per row. Every member is stored
    // once, as the first wrote it, and the message counts what the second did.
    void secondImportOfOneSheetRacingTheFirst_data()
    {
        QTest::addColumn<int>("step");   // the first import holds every step-th member of the sheet
        QTest::addColumn<QString>("message");
        QTest::newRow("the same sheet") << 1 << "导入失败，已在会员表中500条！";
        QTest::newRow("every other member") << 2 << "导入成功250条，已在会员表中250条！";
    }
    void secondImportOfOneSheetRacingTheFirst()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        const QString prefix = QStringLiteral("44010120140%1").arg(step);
        QList<NewMember> sheet;
        QStringList firstRows;
        for (int i = 0; i < 500; ++i) {
            NewMember m;
            m.hyh = prefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            m.xm = QStringLiteral("会员%1").arg(i);
            m.xb = QStringLiteral("男");
            sheet << m;
            if (i % step == 0)
                firstRows << QStringLiteral("('%1',1,'%1','先导入','男')").arg(m.hyh);
        }
        MemberImportCount count;
        const auto before = DbStatementCount();
        const HeldWriteRace race = RaceAgainstHeldWrite(
            {"insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb) values " + firstRows.join(QLatin1Char(','))},
            [&] { count = ImportMemberRecords(sheet); });
        const int statements = int(DbStatementCount() - before) - race.statements;
        QVERIFY(race.finished);
        QVERIFY(race.waited);
        QCOMPARE(MemberImportMessage(count), message);
        QVERIFY2(statements <= 20, qPrintable(QString::number(statements)));
        QCOMPARE(TestDb::Scalar("select concat(count(*),'/',sum(xm='先导入')) from wlh_hyb where hyh like '" + prefix
                                + "%'"),
                 QStringLiteral("500/%1").arg(firstRows.size()));
    }

    void exportToAnUnwritablePlace()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        chooseUnit(0);
        const QList<Dialogs::Call> shown = press("导出会员_按钮", path(QStringLiteral("no/such/folder/m.xls")));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("数据库连接失败！"));
        QCOMPARE(shown.first().icon, Dialogs::Icon::Critical);
    }

    void importCountsNewAndPresentMembers()
    {
        enterAs(QStringLiteral("3"), QStringLiteral("boss"));
        chooseUnit(1);
        const int shownBefore = members()->rowCount();
        QJsonArray records;
        for (int i = 1; i <= 4; ++i)
            records.append(record(QStringLiteral("44010120120101%1").arg(i, 4, 10, QLatin1Char('0')),
                                  QStringLiteral("新会员%1").arg(i), QStringLiteral("男")));
        records.append(record(QStringLiteral("440101201201019999"), QStringLiteral("O'Brien"), QStringLiteral("女"),
                              QStringLiteral("第'九'中学")));
        // Already members: never changed by the import.
        records.append(record(QStringLiteral("110101201001011111"), QStringLiteral("改名"), QStringLiteral("女")));
        records.append(record(QStringLiteral("110101200904041114"), QStringLiteral("改名"), QStringLiteral("女")));
        // Skipped without a word: 17 characters, no name, no sex.
        records.append(record(QStringLiteral("44010120120101000"), QStringLiteral("短号"), QStringLiteral("男")));
        records.append(record(QStringLiteral("440101201201018888"), QString(), QStringLiteral("男")));
        records.append(record(QStringLiteral("440101201201017777"), QStringLiteral("无性别"), QString()));
        const QString file = importSheet(QStringLiteral("import.xls"), records);
        QVERIFY(!file.isEmpty());

        const QList<Dialogs::Call> shown = press("导入会员_按钮", file);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("导入成功5条，已在会员表中2条！"));

        QCOMPARE(TestDb::Rows(QStringLiteral(
                     "select hyxz,sfzh=hyh,xm,xb,jg,dw,lxdh,dzyj,qq,zfb,user3,rhrq is null from wlh_hyb "
                     "where hyh='440101201201019999'")),
                 QStringList{"1|1|O'Brien|女|城北|第'九'中学|135|m@x.cn|88|zf||1"});
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb where hyh like '44010120120101%'")),
                 QStringLiteral("5"));
        QCOMPARE(TestDb::Scalar(QStringLiteral("select xm from wlh_hyb where hyh='110101201001011111'")),
                 QStringLiteral("张明"));
        QCOMPARE(TestDb::Scalar(QStringLiteral("select xm from wlh_hyb where hyh='110101200904041114'")),
                 QStringLiteral("张三"));
        // The grid is not refilled; the imported members show under 全部 only.
        QCOMPARE(members()->rowCount(), shownBefore);
        chooseUnit(0);
        QVERIFY(Widgets::Column(members(), 3).contains(QStringLiteral("O'Brien")));
        chooseUnit(1);
        QVERIFY(!Widgets::Column(members(), 3).contains(QStringLiteral("O'Brien")));
    }

    void importResults_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("message");
        QTest::newRow("all present") << QJsonArray{record("110101201001011111", "张明", "男"),
                                                   record("110101201102021112", "李明", "女")}
                                     << "导入失败，已在会员表中2条！";
        QTest::newRow("new only") << QJsonArray{record("440101201201020001", "甲", "男")} << "导入成功1条";
        QTest::newRow("the same new number twice")
            << QJsonArray{record("440101201201020002", "乙", "男"), record("440101201201020002", "乙二", "女")}
            << "导入成功1条，已在会员表中1条！";
        QTest::newRow("nothing taken") << QJsonArray{record("123", "丙", "男")} << "导入失败";
        // The server refuses the name longer than its column; the others go in.
        QTest::newRow("a name too long for its column")
            << QJsonArray{record("440101201201020003", "丁", "男"), record("440101201201020004", QString(60, QChar(0x540D)), "女"),
                          record("440101201201020005", "戊", "女")}
            << "导入成功2条";
        QTest::newRow("headings only") << QJsonArray{} << "导入失败";
    }
    void importResults()
    {
        QFETCH(QJsonArray, records);
        QFETCH(QString, message);
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        const QString file = importSheet(QStringLiteral("results.xls"), records);
        QVERIFY(!file.isEmpty());
        const QList<Dialogs::Call> shown = press("导入会员_按钮", file);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
    }

    // An 18-digit member number typed as a number has lost its last digits
    // in the workbook: the sheet is refused before anything is written,
    // naming the row and the heading. Numbers in the text columns arrive as
    // their digits.
    void numberCells()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        QJsonArray good = record(QStringLiteral("440101201201030002"), QStringLiteral("数字"), QStringLiteral("男"));
        good[5] = 13800001111.0;
        good[7] = 123456789;
        QJsonArray lost = record(QString(), QStringLiteral("数字号"), QStringLiteral("男"));
        lost[0] = 440101201201030001.0;
        QList<Dialogs::Call> shown = press("导入会员_按钮", importSheet(QStringLiteral("number.xls"), QJsonArray{good, lost}));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("第3行“会员号”列是超过15位的数字，表格程序只保存了它的前15位，"
                                                    "后面的数字已经改变。请把该列设置为文本格式，重新输入后再导入。\n"
                                                    "没有导入任何数据。"));
        QCOMPARE(shown.first().icon, Dialogs::Icon::Warning);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb where xm like '数字%'")), QStringLiteral("0"));

        shown = press("导入会员_按钮", importSheet(QStringLiteral("digits.xls"), QJsonArray{good}));
        QCOMPARE(shown.first().text, QStringLiteral("导入成功1条"));
        QCOMPARE(TestDb::Rows(QStringLiteral("select lxdh,qq from wlh_hyb where hyh='440101201201030002'")),
                 QStringList{"13800001111|123456789"});
    }

    // Workbooks saved by LibreOffice and by gnumeric (tests/export/workbooks):
    // names and units with formatting runs, telephone and QQ numbers, an
    // empty row; every taken member stored as the spreadsheet shows it.
    void importSavedBySpreadsheetPrograms_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");   // the new members: hyh|xm|xb|jg|dw|lxdh|dzyj|qq|zfb
        const QStringList members{
            "440101201201010011|O'Neil \"李\"|男|广州|O'Neil第一中学|13800001111|li@x.cn|123456789|li_pay",
            "44010120120101002X|张三|女|深圳|第一中学|13900002222||987654|",
            "440101201201010033|王五|男||与\"张三\"同组|020-1234|||w5"};
        for (const char* program : {"libreoffice", "gnumeric"}) {
            QTest::addRow("%s: members", program) << program << "members.xls" << "导入成功3条" << members;
            QTest::addRow("%s: an 18-digit number", program)
                << program << "members_id_number.xls"
                << "第3行“会员号”列是超过15位的数字，表格程序只保存了它的前15位，后面的数字已经改变。"
                   "请把该列设置为文本格式，重新输入后再导入。\n没有导入任何数据。"
                << QStringList{};
            QTest::addRow("%s: no Sheet1", program) << program << "other_sheet_name.xls" << "查询失败!" << QStringList{};
        }
    }
    void importSavedBySpreadsheetPrograms()
    {
        QFETCH(QString, program);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        const QList<Dialogs::Call> shown = press("导入会员_按钮", XlsTools::SavedWorkbook(program, file));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,xm,xb,jg,dw,lxdh,dzyj,qq,zfb from wlh_hyb where hyh like '4401%' "
                                             "order by hyh")),
                 stored);
    }

    void unreadableWorkbooks()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("m1"));
        const QString junk = path(QStringLiteral("junk.xls"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook at all");
        f.close();
        QList<Dialogs::Call> shown = press("导入会员_按钮", junk);
        QCOMPARE(shown.first().text, QStringLiteral("数据库连接失败！"));
        QCOMPARE(shown.first().icon, Dialogs::Icon::Critical);

        const QString other = path(QStringLiteral("other.xls"));
        QVERIFY(XlsTools::XlwtWrite(other, QJsonObject{{"名单", QJsonArray{XlsTools::Row(kHeadings),
                                                                        record("440101201201040001", "丁", "男")}}}));
        shown = press("导入会员_按钮", other);
        QCOMPARE(shown.first().text, QStringLiteral("查询失败!"));
        QCOMPARE(shown.first().icon, Dialogs::Icon::Critical);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb where xm='丁'")), QStringLiteral("0"));

        // Cancelling the open dialog does nothing.
        QVERIFY(press("导入会员_按钮", QString()).isEmpty());
    }
};

QTEST_MAIN(TestMemberWorkbooks)
#include "test_member_workbooks.moc"

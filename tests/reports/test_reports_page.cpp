// The page 打印报表 on a small association: one designated unit (its name
// holds a quote) with two schools in category C1, one of them named with a
// quote, and a third school registered at another designated unit.

#include "common/db/session.h"
#include "common/print/print_table.h"
#include "reports/reports_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/pdf_text.h"
#include "tests/support/selected_rows.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the report-printing page through its sub-pages against a test database filled from
// Fixture, checking the lists, grids, filters, sort choices, custom-order saves and the PDFs each
// print produces. initTestCase builds the database, sends PDF output to a folder, sets the
// session's designated unit to kUnit and creates one page that all the tests share. Because the
// page is shared, each test reopens its sub-page with OpenSheet or setCurrentIndex instead of
// relying on earlier state. Tests that change stored custom orders (user4) write the fixture
// values back before they end, because later tests expect the original listing order.
const QString kUnit = QStringLiteral("一号'定点");

QString Fixture()
{
    // Four registrations: 一中 and 圣'玛丽学校 in C1 and 一中 in C2 at kUnit, plus 三中 at another unit. 三中's
    // athlete X001 must never show on the page, and its user4 of 5 acts as a control value that no
    // save may touch. C9 is disabled, so no category list should offer it. In E1 only B001 (20)
    // and B002 (10) start with a custom order; every u1 entry starts at 0.
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('C1','航空模型','Y','2027-01-01'),"
        "('C2','车辆模型','Y','2027-02-01'),('C9','停用类别','N','2026-01-01');"
        "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,cjs,cjbt) VALUES "
        "('C1','航空模型','E1','弹射飞机',3,'成绩1,时间1,成绩2|总分'),"
        "('C1','航空模型','E0','纸飞机',0,''),"
        "('C1','航空模型','E2','手掷飞机',2,'第一轮'),"
        "('C2','车辆模型','V1','四驱车',1,'成绩|总');"
        "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,csrs,dddw,ldxm,lddh,jlxm,jldh) VALUES "
        "('u1','一中','C1',2,3,'一号''定点','甲、乙','111','丙','222'),"
        "('u2','圣''玛丽学校','C1',1,2,'一号''定点','','','丁','333'),"
        "('u3','三中','C1',1,1,'二号定点','外人','','',''),"
        "('u1','一中','C2',2,1,'一号''定点','','','','');"
        "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3,user4) VALUES "
        "('u1','张三','男','A001',2,'C1','E1',1,0),('u1','李四','女','A002',2,'C1','E1',2,0),"
        "('u1','王五','男','A003',2,'C1','E1',3,0),('u2','玛丽','女','B001',1,'C1','E1',1,20),"
        "('u2','约翰','男','B002',1,'C1','E1',2,10),('u3','外校','男','X001',1,'C1','E1',1,5),"
        "('u1','张三','男','A001',2,'C1','E2',1,0),('u1','张三','男','A001',2,'C1','E0',1,0),"
        "('u1','张三','男','A001',2,'C2','V1',1,0)");
    // Thirty more entries of E0: 31 athletes in all.
    for (int i = 1; i <= 30; ++i)
        sql += QStringLiteral(",('u1','队员%1','男','Z%2',2,'C1','E0',%3,0)")
                   .arg(i, 2, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0')).arg(10 + i);
    // The rows are appended with a leading comma, so the statement is closed only here, after the
    // loop.
    return sql + QLatin1Char(';');
}

// A PDF page's text without blanks: the layout spreads spaced captions apart.
QString Squeezed(const QString& text)
{
    // Every whitespace character is removed, not only spaces, so a caption split across a line
    // break still matches.
    QString out = text;
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

// Makes the item for code the current item, which fires the page's selection handling. It returns
// false when no such item exists, so callers can wrap it in QVERIFY.
bool Select(QTreeWidget* list, const QString& code)
{
    if (QTreeWidgetItem* item = Widgets::FindItem(list, code)) {
        list->setCurrentItem(item);
        return true;
    }
    return false;
}

// A cell with no item reads as an empty string, so a missing cell and an empty one compare the
// same.
QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// user4 of every entry of C1/E1 as "sfzh=value", by sfzh.
QStringList StoredOrder()
{
    // Each row from TestDb::Rows is split on '|' into sfzh and user4, giving entries such as
    // "A001=0". The list includes X001, so a save that reaches the other unit shows up as a
    // change.
    QStringList out;
    for (const QString& row : TestDb::Rows(QStringLiteral(
             "select sfzh,user4 from wlh_xsbm where lbdm='C1' and mxxm='E1' order by sfzh")))
        out << row.section(QLatin1Char('|'), 0, 0) + QLatin1Char('=') + row.section(QLatin1Char('|'), 1, 1);
    return out;
}

}   // namespace

class TestReportsPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_tempDir;
    // Either the folder already named by the environment variable or the temporary folder.
    // initTestCase writes it back into the environment, where the print code reads it.
    QString m_pdfDir;
    // Created once in initTestCase and deleted in cleanupTestCase; every test works on this same
    // instance.
    ReportsPage* page = nullptr;

    template <typename T>
    T* Get(const char* name)
    {
        // Looks the widget up by object name among the page's children.
        return Widgets::Child<T>(page, name);
    }
    QTabWidget* Tabs() { return Get<QTabWidget>("高级选择夹2"); }

    // Sub-page 2 or 3 entered afresh, then category and event chosen.
    void OpenSheet(int tab, const QString& event, const QString& category = QStringLiteral("C1"))
    {
        // Going through sub-page 0 first makes the tab change fire even when the tab is already
        // current, so the sub-page reloads its lists.
        Tabs()->setCurrentIndex(0);
        Tabs()->setCurrentIndex(tab);
        // Sub-pages 2 and 3 have twin widgets under different object names, so the flag picks
        // which set to use.
        const bool rollCall = tab == 2;
        // Choosing the category fills that sub-page's event list, so the event can only be chosen
        // after it.
        QVERIFY(Select(Get<QTreeWidget>(rollCall ? "模型类别_打印检录单超级列表框" : "模型类别_打印成绩记录单超级列表框1"),
                       category));
        QVERIFY(Select(Get<QTreeWidget>(rollCall ? "模型项目_超级列表框4" : "模型项目_成绩记录表_超级列表框1"), event));
    }
    QTableWidget* RollCallGrid() { return Get<QTableWidget>("检录单_高级表格5"); }
    QTableWidget* RecordGrid() { return Get<QTableWidget>("成绩记录表__高级表格1"); }

private slots:
    void initTestCase()
    {
        // The font is set before any widget exists, so the layout and the PDF text use a
        // CJK-capable face.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("reports_page"), {Fixture()}));
        QVERIFY(m_tempDir.isValid());
        // An output folder already named in the environment is kept, which lets the PDFs be
        // inspected after a run; otherwise the temporary folder is used.
        m_pdfDir = qEnvironmentVariable("ORVANTA_PRINT_PDF", m_tempDir.path());
        QDir().mkpath(m_pdfDir);
        qputenv("ORVANTA_PRINT_PDF", m_pdfDir.toUtf8());
        // This unit name contains a quote, so every query that filters on the designated unit is
        // exercised with one.
        Session::CurrentDesignatedUnit = kUnit;
        page = new ReportsPage;
        // A fixed size keeps the grid and print layout the same from run to run.
        page->resize(1018, 630);
    }
    void cleanupTestCase()
    {
        delete page;
        qunsetenv("ORVANTA_PRINT_PDF");
        TestDb::Close();
    }

    void subPagesInOrder()
    {
        QStringList titles;
        for (int i = 0; i < Tabs()->count(); ++i)
            titles << Tabs()->tabText(i);
        QCOMPARE(titles, (QStringList{QStringLiteral("打印秩序册"), QStringLiteral("打印参赛证"), QStringLiteral("打印检录单"),
                                      QStringLiteral("打印成绩记录表"), QStringLiteral("打印领队、教练证、裁判证"),
                                      QStringLiteral("数据统计")}));
        // Enter must bring the page back to its first sub-page whatever tab was left open.
        Tabs()->setCurrentIndex(3);
        page->Enter();
        QCOMPARE(Tabs()->currentIndex(), 0);
    }

    // Each loader lists the enabled categories only; the staff page as "code、name".
    void loadersListEnabledCategories()
    {
        // C9 is missing because its enable flag is 'N'.
        const QStringList both = {QStringLiteral("C1 航空模型"), QStringLiteral("C2 车辆模型")};
        Tabs()->setCurrentIndex(1);
        QCOMPARE(Widgets::ListTexts(Get<QTreeWidget>("模型类别_打印参赛证")), both);
        // No unit has been chosen yet, so the entry-pass grid shows only its headings.
        QCOMPARE(Get<QTableWidget>("高级表格4")->rowCount(), 0);
        QCOMPARE(Widgets::Headings(Get<QTableWidget>("高级表格4")).value(6), QStringLiteral("参赛项目"));
        Tabs()->setCurrentIndex(2);
        QCOMPARE(Widgets::ListTexts(Get<QTreeWidget>("模型类别_打印检录单超级列表框")), both);
        Tabs()->setCurrentIndex(3);
        QCOMPARE(Widgets::ListTexts(Get<QTreeWidget>("模型类别_打印成绩记录单超级列表框1")), both);
        Tabs()->setCurrentIndex(4);
        QCOMPARE(Widgets::ComboTexts(Get<QComboBox>("模型类别_组合框2")),
                 (QStringList{QStringLiteral("C1、航空模型"), QStringLiteral("C2、车辆模型")}));
    }

    // An event lists its entries at the designated unit, its groups and schools
    // (a school named with a quote among them) and the six sort choices.
    void rollCallListsTheEvent()
    {
        // E1 has five entries at kUnit: two from 圣'玛丽学校 (group 1) and three from 一中 (group 2).
        // X001 is left out because its school is at another unit.
        OpenSheet(2, QStringLiteral("E1"));
        QTableWidget* grid = RollCallGrid();
        QCOMPARE(Widgets::Headings(grid),
                 (QStringList{QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                              QStringLiteral("单位"), QStringLiteral("组别"), QStringLiteral("项目"), QStringLiteral("备注"),
                              QStringLiteral("自定义序"), QStringLiteral("yh")}));
        // The hidden column holds the account (yhm) of each row, which the custom-order save uses
        // to find the entry.
        QVERIFY(grid->isColumnHidden(9));
        // Order 1: group, unit, sex (男 sorts before 女), number.
        QCOMPARE(Widgets::Column(grid, 1), (QStringList{QStringLiteral("B002"), QStringLiteral("B001"), QStringLiteral("A001"),
                                                        QStringLiteral("A003"), QStringLiteral("A002")}));
        QCOMPARE(Widgets::Column(grid, 5).first(), QStringLiteral("小学"));
        QCOMPARE(Widgets::Column(grid, 6).first(), QStringLiteral("E1、弹射飞机"));
        // A stored value of 0 shows as an empty cell, which is why the three u1 rows are blank.
        QCOMPARE(Widgets::Column(grid, 8), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QString(), QString(), QString()}));
        QCOMPARE(Widgets::Column(grid, 9).first(), QStringLiteral("u2"));
        // The event column is read-only, while the remark and custom-order columns can be edited
        // for printing and saving.
        QVERIFY(!(grid->item(0, 6)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(0, 7)->flags() & Qt::ItemIsEditable);
        QVERIFY(grid->item(0, 8)->flags() & Qt::ItemIsEditable);
        QCOMPARE(Widgets::ListTexts(Get<QTreeWidget>("组别_超级列表框6")),
                 (QStringList{QStringLiteral("0 全部"), QStringLiteral("1 小学"), QStringLiteral("2 初中")}));
        QCOMPARE(Widgets::ComboTexts(Get<QComboBox>("学校_组合框2")),
                 (QStringList{QStringLiteral("全部"), QStringLiteral("圣'玛丽学校"), QStringLiteral("一中")}));
        QCOMPARE(Get<QComboBox>("排序_组合框1")->count(), 6);
        QCOMPARE(Get<QComboBox>("排序_组合框1")->currentText(), QStringLiteral("1、组别/单位/性别/参赛编号"));
        QVERIFY(Get<QRadioButton>("单选框9")->isChecked());
    }

    // One condition serves the group and the school: the later choice applies.
    void groupAndSchoolReplaceEachOther()
    {
        OpenSheet(2, QStringLiteral("E1"));
        QTreeWidget* groups = Get<QTreeWidget>("组别_超级列表框6");
        QComboBox* schools = Get<QComboBox>("学校_组合框2");
        const QStringList school1 = {QStringLiteral("A001"), QStringLiteral("A003"), QStringLiteral("A002")};
        const QStringList group1 = {QStringLiteral("B002"), QStringLiteral("B001")};
        // Group 1 holds only 圣'玛丽学校's two entries, so this listing also checks the group filter.
        QVERIFY(Select(groups, QStringLiteral("1")));
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), group1);
        schools->setCurrentIndex(schools->findText(QStringLiteral("一中")));   // after the group 小学
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), school1);
        // The school choice replaces the group condition in the query, but the group list keeps
        // its selection on screen.
        QCOMPARE(groups->currentItem()->text(1), QStringLiteral("小学"));   // the list keeps showing it
        // 全部 as the latest choice drops the school condition too, so all five entries come back
        // while the combo still shows 一中.
        QVERIFY(Select(groups, QStringLiteral("0")));   // 全部 after the school
        QCOMPARE(Widgets::Column(RollCallGrid(), 1).size(), 5);
        QCOMPARE(schools->currentText(), QStringLiteral("一中"));
        schools->setCurrentIndex(schools->findText(QStringLiteral("圣'玛丽学校")));   // a name with a quote
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), group1);
        // The condition is built with the quote in the school name, and it selects exactly the two
        // u2 entries of E1.
        QCOMPARE(SelectedRows::Entries(page->RollCallSelection().chosen.SchoolCondition()),
                 (QStringList{QStringLiteral("B001/E1"), QStringLiteral("B002/E1")}));
        // While a school is the active condition, no group code is kept.
        QVERIFY(!page->RollCallSelection().chosen.groupCode);
        // The record sheet page is the twin.
        OpenSheet(3, QStringLiteral("E1"));
        QComboBox* recordSchools = Get<QComboBox>("学校_成绩记录表_组合框1");
        recordSchools->setCurrentIndex(recordSchools->findText(QStringLiteral("一中")));
        QCOMPARE(Widgets::Column(RecordGrid(), 1), school1);
        QVERIFY(Select(Get<QTreeWidget>("组别_成绩记录表_超级列表框1"), QStringLiteral("1")));
        QCOMPARE(Widgets::Column(RecordGrid(), 1), group1);
    }

    void sexChoices_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("女") << QStringLiteral("单选框7") << QStringList{QStringLiteral("B001"), QStringLiteral("A002")};
        QTest::newRow("男") << QStringLiteral("单选框8")
                           << QStringList{QStringLiteral("B002"), QStringLiteral("A001"), QStringLiteral("A003")};
        QTest::newRow("全部") << QStringLiteral("单选框9") << QStringList{QStringLiteral("B002"), QStringLiteral("B001"),
                                                                     QStringLiteral("A001"), QStringLiteral("A003"),
                                                                     QStringLiteral("A002")};
    }
    void sexChoices()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, numbers);
        OpenSheet(2, QStringLiteral("E1"));
        // A different button is clicked first, so the button under test really changes the choice,
        // even for 男.
        Get<QRadioButton>("单选框8")->click();   // another sex first
        page->findChild<QRadioButton*>(button)->click();
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), numbers);
    }

    // 6、自定义 is refused while a listed entry has no custom order, and
    // accepted where every listed entry has one.
    void customSortNeedsEveryEntry()
    {
        // Captures message boxes instead of showing them, and answers confirmations from
        // confirmAnswers.
        ScopedResponder responder;
        OpenSheet(2, QStringLiteral("E1"));
        QComboBox* sorts = Get<QComboBox>("排序_组合框1");
        // Index 4 is chosen first so that, after a refused custom sort, there is a known previous
        // order to fall back on.
        sorts->setCurrentIndex(4);   // 5、参赛编号
        const QStringList byNumber = {QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003"),
                                      QStringLiteral("B001"), QStringLiteral("B002")};
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), byNumber);
        sorts->setCurrentIndex(5);
        // The three u1 entries have user4 0, so the custom order is refused. The combo stays on 6,
        // but the query keeps the number order.
        QCOMPARE(responder->messages(), QStringList{QStringLiteral("此项目当前未设置自定义序，请选其它排序方式！")});
        QCOMPARE(sorts->currentText(), QStringLiteral("6、自定义"));
        QCOMPARE(page->RollCallSelection().orderBy.shown(), QStringLiteral("order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.sfzh"));
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), byNumber);

        // Group 小学 (约翰 10, 玛丽 20): accepted, listed by the custom order.
        responder->clear();
        QVERIFY(Select(Get<QTreeWidget>("组别_超级列表框6"), QStringLiteral("1")));
        // The combo is already on index 5, so it passes through 0 to make choosing 5 fire a change
        // again.
        sorts->setCurrentIndex(0);
        sorts->setCurrentIndex(5);
        QVERIFY(responder->messages().isEmpty());
        QCOMPARE(page->RollCallSelection().orderBy.shown(), QStringLiteral("order by wlh_xsbm.user4"));
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), (QStringList{QStringLiteral("B002"), QStringLiteral("B001")}));
        // With another order first the custom order changes the listing.
        sorts->setCurrentIndex(4);
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), (QStringList{QStringLiteral("B001"), QStringLiteral("B002")}));
        sorts->setCurrentIndex(5);
        QCOMPARE(Widgets::Column(RollCallGrid(), 1), (QStringList{QStringLiteral("B002"), QStringLiteral("B001")}));
    }

    // Generated 10, 20, … in the grid's order and saved; a typed 15 lands
    // between 10 and 20; an empty cell keeps its value; a text that is no
    // whole number changes nothing; the message says how many rows were not
    // saved and why.
    void customOrderSaved()
    {
        ScopedResponder responder;
        OpenSheet(2, QStringLiteral("E1"));
        QComboBox* sorts = Get<QComboBox>("排序_组合框1");
        // The number order A001, A002, A003, B001, B002 sets the order in which ProduceCustomOrder
        // hands out 10, 20, and so on.
        sorts->setCurrentIndex(4);
        QTableWidget* grid = RollCallGrid();
        page->ProduceCustomOrder();
        QCOMPARE(Widgets::Column(grid, 8), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                                        QStringLiteral("40"), QStringLiteral("50")}));
        QCOMPARE(StoredOrder().first(), QStringLiteral("A001=0"));   // nothing stored yet
        // The values are only shown in the grid until this save; X001 stays at 5 afterwards.
        page->SaveCustomOrder();
        QCOMPARE(responder->messages(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(StoredOrder(), (QStringList{QStringLiteral("A001=10"), QStringLiteral("A002=20"), QStringLiteral("A003=30"),
                                             QStringLiteral("B001=40"), QStringLiteral("B002=50"), QStringLiteral("X001=5")}));

        responder->clear();
        // B002 gets 15, A003's empty cell keeps its stored 30, and B001's text is not a whole
        // number so it keeps 40. A001, A002 and B002 are saved, which gives 3.
        grid->item(4, 8)->setText(QStringLiteral("15"));                    // B002
        grid->item(2, 8)->setText(QString());                               // A003 keeps 30
        grid->item(3, 8)->setText(QStringLiteral("10 where 1=1 #"));        // B001 untouched
        page->SaveCustomOrder();
        QCOMPARE(responder->messages(),
                 QStringList{QStringLiteral("已保存 3 行；1 行的自定义序不是整数，1 行的自定义序为空，这些行未保存。")});
        QCOMPARE(StoredOrder(), (QStringList{QStringLiteral("A001=10"), QStringLiteral("A002=20"), QStringLiteral("A003=30"),
                                             QStringLiteral("B001=40"), QStringLiteral("B002=15"), QStringLiteral("X001=5")}));
        // The custom order now reads A001 10, B002 15, A002 20, A003 30, B001 40.
        sorts->setCurrentIndex(5);
        QCOMPARE(Widgets::Column(grid, 1), (QStringList{QStringLiteral("A001"), QStringLiteral("B002"), QStringLiteral("A002"),
                                                        QStringLiteral("A003"), QStringLiteral("B001")}));

        // Nothing stored: no success message, but why.
        responder->clear();
        // Rows 0, 2 and 4 get "1.5", which is not a whole number, and rows 1 and 3 are left empty.
        // That gives the counts 3 and 2, and nothing is stored.
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->item(r, 8)->setText(r % 2 ? QString() : QStringLiteral("1.5"));
        page->SaveCustomOrder();
        QCOMPARE(responder->messages(),
                 QStringList{QStringLiteral("没有保存任何行：3 行的自定义序不是整数，2 行的自定义序为空，这些行未保存。")});
        QCOMPARE(StoredOrder().value(1), QStringLiteral("A002=20"));

        // A row whose entry left the event meanwhile is not saved either.
        responder->clear();
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->item(r, 8)->setText(QString::number((r + 1) * 10));
        // Row 1's account is changed to one with no entry, so its update matches nothing. That row
        // is counted apart from the four saved, and the account is restored afterwards.
        const QString account = grid->item(1, 9)->text();
        grid->item(1, 9)->setText(QStringLiteral("nobody"));
        page->SaveCustomOrder();
        grid->item(1, 9)->setText(account);
        QCOMPARE(responder->messages(),
                 QStringList{QStringLiteral("已保存 4 行；1 行的运动员已不在此项目中，这些行未保存。")});

        // Cancel stores nothing.
        grid->item(0, 8)->setText(QStringLiteral("99"));
        // The next confirmation is answered with cancel, so the changed 99 must not reach the
        // database.
        responder->confirmAnswers = {false};
        page->SaveCustomOrder();
        QCOMPARE(StoredOrder().first(), QStringLiteral("A001=10"));
        // Puts back the fixture values so later tests list E1 in the same custom order as before.
        TestDb::RunScript(QStringLiteral("update wlh_xsbm set user4=0 where yhm='u1';"
                                         "update wlh_xsbm set user4=20 where sfzh='B001';"
                                         "update wlh_xsbm set user4=10 where sfzh='B002';"));
    }

    // The link breaks once the server has run the order's update, before its
    // answer comes back: the order is stored, and the one box says it cannot
    // be confirmed, no "保存成功!".
    void customOrderWhoseAnswerIsLost()
    {
        // Breaks the database link while a chosen statement is running, so the server applies the
        // update but its answer never arrives.
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder responder;
        OpenSheet(2, QStringLiteral("E1"));
        Get<QComboBox>("排序_组合框1")->setCurrentIndex(4);
        // Fills 10 to 50 in number order, so the stored values can be checked after the lost
        // answer.
        page->ProduceCustomOrder();
        QVERIFY(cutter.CutDuring([this] { page->SaveCustomOrder(); }, QStringLiteral("update wlh_xsbm")));
        // Only the lost-link message is shown; no success message is added.
        QCOMPARE(responder->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // The values are read over the session connection to confirm that the update did take
        // effect on the server.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                  "select group_concat(user4 order by sfzh) from wlh_xsbm where lbdm='C1' and mxxm='E1'"),
                 QStringLiteral("10,20,30,40,50,5"));
        // Puts back the fixture custom orders for later tests.
        TestDb::RunScript(QStringLiteral("update wlh_xsbm set user4=0 where yhm='u1';"
                                         "update wlh_xsbm set user4=20 where sfzh='B001';"
                                         "update wlh_xsbm set user4=10 where sfzh='B002';"));
    }

    // After another category is chosen the grid still shows the old event:
    // the prints and the save are refused instead of mixing the two.
    void sheetsNeedTheirEvent_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("action");   // 0 print, 1 save
        QTest::newRow("roll-call print") << 2 << 0;
        QTest::newRow("custom order save") << 2 << 1;
        QTest::newRow("record sheet print") << 3 << 0;
    }
    void sheetsNeedTheirEvent()
    {
        QFETCH(int, tab);
        QFETCH(int, action);
        ScopedResponder responder;
        OpenSheet(tab, QStringLiteral("E1"));
        // Choosing C2 clears the event choice but leaves E1's rows in the grid, which is the
        // mismatch being tested.
        QVERIFY(Select(Get<QTreeWidget>(tab == 2 ? "模型类别_打印检录单超级列表框" : "模型类别_打印成绩记录单超级列表框1"),
                       QStringLiteral("C2")));
        QCOMPARE((tab == 2 ? RollCallGrid() : RecordGrid())->rowCount(), 5);   // the old athletes stay
        // The number of PDF files before the action, so any file written despite the refusal would
        // be detected.
        const int files = int(QDir(m_pdfDir).entryList(QDir::Files).size());
        const QStringList before = StoredOrder();
        if (tab == 2 && action == 1) {
            // A changed value is there to be saved, so an empty save cannot hide a save that went
            // through.
            RollCallGrid()->item(0, 8)->setText(QStringLiteral("7"));
            page->SaveCustomOrder();
        } else {
            QString pdf;
            // A refused print returns false and leaves the output path empty.
            QVERIFY(!(tab == 2 ? page->PrintRollCallSheet(&pdf) : page->PrintScoreRecordSheet(&pdf)));
            QVERIFY(pdf.isEmpty());
        }
        QCOMPARE(responder->messages(), QStringList{QStringLiteral("请选择模型子项目！")});
        QCOMPARE(int(QDir(m_pdfDir).entryList(QDir::Files).size()), files);
        QCOMPARE(StoredOrder(), before);
    }

    void printedRollCallSheet()
    {
        ScopedResponder responder;
        OpenSheet(2, QStringLiteral("E1"));
        QComboBox* schools = Get<QComboBox>("学校_组合框2");
        // Only 约翰 and 玛丽 are listed, so the one page must carry neither 张三 nor any other 一中 entry.
        schools->setCurrentIndex(schools->findText(QStringLiteral("圣'玛丽学校")));
        // A remark typed into the grid before printing must appear in the printed sheet.
        RollCallGrid()->item(0, 7)->setText(QStringLiteral("迟到"));
        QString pdf;
        QVERIFY(page->PrintRollCallSheet(&pdf));
        QVERIFY(responder->messages().isEmpty());
        QCOMPARE(PdfText::PageCount(pdf), 1);
        const QString text = Squeezed(PdfText::PageText(pdf, 1));
        for (const QString& s : {QStringLiteral("航空模型"), QStringLiteral("检录单"), QStringLiteral("项目：E1、弹射飞机"), QStringLiteral("玛丽"),
                                 QStringLiteral("约翰"), QStringLiteral("圣'玛丽学校"), QStringLiteral("迟到"),
                                 QStringLiteral("→4、单位（圣'玛丽学校）")})
            QVERIFY2(text.contains(s), qPrintable(s + QLatin1Char('\n') + text));
        QVERIFY(!text.contains(QStringLiteral("张三")));
    }

    // Score columns and their headings come from the event: cjs and cjbt.
    void recordSheetColumns_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<int>("rows");
        // The headings come from the part of cjbt before '|', split on commas, up to cjs of them.
        QTest::newRow("three scores") << QStringLiteral("E1")
                                      << QStringList{QStringLiteral("成绩1"), QStringLiteral("时间1"), QStringLiteral("成绩2")} << 5;
        // E0 has cjs 0 and holds 张三 plus the thirty 队员 entries, which makes 31.
        QTest::newRow("no score") << QStringLiteral("E0") << QStringList{} << 31;
        // E2 has cjs 2 but cjbt gives only one heading, so the second score column has an empty
        // heading. Its one row is 张三.
        QTest::newRow("a heading missing") << QStringLiteral("E2") << QStringList{QStringLiteral("第一轮"), QString()} << 1;
    }
    void recordSheetColumns()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, scores);
        QFETCH(int, rows);
        OpenSheet(3, event);
        QTableWidget* grid = RecordGrid();
        const QStringList fixed = {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                                   QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
        QCOMPARE(Widgets::Headings(grid), fixed + scores + QStringList{QStringLiteral("签名")});
        QCOMPARE(grid->rowCount(), rows);
        // Row numbering starts at 1.
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("1"));
    }

    // A click on an event reads its groups, schools, entries and (for the
    // record sheet) its score headings in one round trip; a refill of the
    // grid is one round trip too.
    void sheetsReadAnEventInOneRoundTrip_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Roll call: ten columns, including the hidden account column. Record sheet for E1: six
        // fixed columns, three scores and 签名. For E0: six fixed columns and 签名, which makes 7.
        QTest::newRow("roll-call") << 2 << QStringLiteral("E1") << 10 << 5;
        QTest::newRow("record sheet, three scores") << 3 << QStringLiteral("E1") << 10 << 5;
        QTest::newRow("record sheet, no score") << 3 << QStringLiteral("E0") << 7 << 31;
    }
    void sheetsReadAnEventInOneRoundTrip()
    {
        QFETCH(int, tab);
        QFETCH(QString, event);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const bool rollCall = tab == 2;
        // The other event is opened first, so selecting the event under test is a real change that
        // reloads everything.
        OpenSheet(tab, event == QStringLiteral("E1") ? QStringLiteral("E0") : QStringLiteral("E1"));
        // The counter is read before the click, so only the trips caused by that selection are
        // counted.
        auto trips = DbRoundTripCount();
        QVERIFY(Select(Get<QTreeWidget>(rollCall ? "模型项目_超级列表框4" : "模型项目_成绩记录表_超级列表框1"), event));
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QTableWidget* grid = rollCall ? RollCallGrid() : RecordGrid();
        QCOMPARE(grid->columnCount(), columns);
        QCOMPARE(grid->rowCount(), rows);
        // At least 全部 and one group are listed, which shows that the groups came back in the same
        // round trip.
        QVERIFY(Get<QTreeWidget>(rollCall ? "组别_超级列表框6" : "组别_成绩记录表_超级列表框1")->topLevelItemCount() >= 2);

        trips = DbRoundTripCount();
        // The 女 filter leaves fewer rows and keeps the same column set.
        Get<QRadioButton>(rollCall ? "单选框7" : "成绩记录表_单选框10")->click();   // 女
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(grid->columnCount(), columns);
        QVERIFY(grid->rowCount() < rows);
        // 全部 brings the full listing back.
        Get<QRadioButton>(rollCall ? "单选框9" : "成绩记录表_单选框12")->click();
        QCOMPARE(grid->rowCount(), rows);
    }

    // Printed with the server's date of the moment, not the one read at login.
    void printedRecordSheet()
    {
        ScopedResponder responder;
        OpenSheet(3, QStringLiteral("E0"));
        // Sets the session's server time to a fixed past moment. The print must not use this
        // value; it must ask the server for the current date.
        Session::ServerNow = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
        QString pdf;
        QVERIFY(page->PrintScoreRecordSheet(&pdf));
        QVERIFY(responder->messages().isEmpty());
        // The expected print date is read from the server at the moment of printing.
        const QString today = TestDb::Scalar(QStringLiteral("select date_format(now(),'%Y-%m-%d')"));
        // The 31 rows of E0 do not fit on one page; 队员30 falls onto the second page.
        QCOMPARE(PdfText::PageCount(pdf), 2);
        const QString one = Squeezed(PdfText::PageText(pdf, 1));
        const QString two = Squeezed(PdfText::PageText(pdf, 2));
        // Each page repeats the title, the stamp line with the designated unit, the signature
        // column and the footer.
        for (const QString& page : {one, two})
            for (const QString& s : {QStringLiteral("成绩记录单"), QStringLiteral("定点单位(盖章)：") + kUnit,
                                     QStringLiteral("签名"), QStringLiteral("现场裁判："), QStringLiteral("打印日期：") + today})
                QVERIFY2(page.contains(s), qPrintable(s + QLatin1Char('\n') + page));
        QVERIFY(!one.contains(QStringLiteral("2001-02-03")));
        QVERIFY(one.contains(QStringLiteral("队员29")) && !one.contains(QStringLiteral("队员30")));
        QVERIFY(two.contains(QStringLiteral("队员30")));
    }

    // Units of the category at the designated unit; one row per athlete with
    // the event codes of all their entries.
    void entryPassGrid()
    {
        Tabs()->setCurrentIndex(1);
        // Choosing C1 lists the schools registered in C1 at kUnit, so 三中 is absent.
        QVERIFY(Select(Get<QTreeWidget>("模型类别_打印参赛证"), QStringLiteral("C1")));
        QTreeWidget* units = Get<QTreeWidget>("参赛学校_打印参赛证");
        QCOMPARE(Widgets::ListTexts(units), (QStringList{QStringLiteral("圣'玛丽学校 u2"), QStringLiteral("一中 u1")}));
        // The account column is hidden; ListTexts still reads it.
        QVERIFY(units->isColumnHidden(1));
        units->setCurrentItem(units->topLevelItem(1));
        QTableWidget* grid = Get<QTableWidget>("高级表格4");
        // 一中's C1 athletes: 张三, 李四, 王五 and the thirty 队员 entries, which makes 33 rows.
        QCOMPARE(grid->rowCount(), 33);
        const int row = int(Widgets::Column(grid, 1).indexOf(QStringLiteral("A001")));
        QVERIFY(row >= 0);
        QCOMPARE(Widgets::Column(grid, 1).count(QStringLiteral("A001")), 1);
        // 张三 has three C1 entries but appears in one row, with every event code followed by a
        // space. His C2 entry V1 is left out.
        QCOMPARE(Cell(grid, row, 6), QStringLiteral("E0 E1 E2 "));
        QCOMPARE(Cell(grid, row, 5), QStringLiteral("初中"));
        units->setCurrentItem(units->topLevelItem(0));
        // Within a school the listing puts 女 before 男, and the numbering restarts at 1.
        QCOMPARE(Widgets::Column(grid, 2), (QStringList{QStringLiteral("玛丽"), QStringLiteral("约翰")}));   // 女 first
        QCOMPARE(Widgets::Column(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }

    void printedEntryPasses()
    {
        ScopedResponder responder;
        Tabs()->setCurrentIndex(1);
        QVERIFY(Select(Get<QTreeWidget>("模型类别_打印参赛证"), QStringLiteral("C1")));
        QTreeWidget* units = Get<QTreeWidget>("参赛学校_打印参赛证");
        units->setCurrentItem(units->topLevelItem(0));   // 圣'玛丽学校
        QString pdf;
        // Prints a pass for each athlete of 圣'玛丽学校; both passes fit on one page.
        QVERIFY(page->PrintEntryPasses(&pdf));
        QCOMPARE(PdfText::PageCount(pdf), 1);
        const QString text = Squeezed(PdfText::PageText(pdf, 1));
        for (const QString& s : {QStringLiteral("参赛证号：B001"), QStringLiteral("约翰"), QStringLiteral("单位：圣'玛丽学校"),
                                 QStringLiteral("定点单位：") + kUnit, QStringLiteral("参赛项目：E1")})
            QVERIFY2(text.contains(s), qPrintable(s + QLatin1Char('\n') + text));
    }

    // Leaders and coaches of the designated unit's registrations, then the referees.
    void staffPasses()
    {
        ScopedResponder responder;
        Tabs()->setCurrentIndex(4);
        // Index 0 is C1; the C2 registration of 一中 has no leaders or coaches.
        Get<QComboBox>("模型类别_组合框2")->setCurrentIndex(0);
        // Only registrations at kUnit are listed, so 外人 of 三中 is left out; units are sorted before
        // comparing.
        page->ListLeadersAndCoaches();
        QTreeWidget* list = Get<QTreeWidget>("领队教练_超级列表框1");
        QStringList units;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            units << list->topLevelItem(i)->text(1);
        units.sort();
        QCOMPARE(units, (QStringList{QStringLiteral("一中"), QStringLiteral("圣'玛丽学校")}));
        const QTreeWidgetItem* first = list->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("1"));
        // The referee text ends with 、, which adds an empty referee name after 裁甲.
        Get<QPlainTextEdit>("裁判_编辑框4")->setPlainText(QStringLiteral("裁甲、"));
        // The fixed past time must not appear on the passes; the printed date comes from the
        // server's current date.
        Session::ServerNow = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
        QString pdf;
        QVERIFY(page->PrintStaffPasses(&pdf));
        // 甲, 乙, 丙 of 一中, 丁 of the other school, 裁甲 and an empty referee: three blocks, two pages.
        QCOMPARE(PdfText::PageCount(pdf), 2);
        const QString text = Squeezed(PdfText::PageText(pdf));
        for (const QString& s : {QStringLiteral("姓名：甲"), QStringLiteral("姓名：乙"), QStringLiteral("姓名：丙"),
                                 QStringLiteral("姓名：丁"), QStringLiteral("姓名：裁甲"),
                                 QStringLiteral("学校：圣'玛丽学校"), QStringLiteral("定点单位：") + kUnit,
                                 TestDb::Scalar(QStringLiteral("select date_format(now(),'%Y-%m-%d')"))})
            QVERIFY2(text.contains(s), qPrintable(s + QLatin1Char('\n') + text));
        QVERIFY(!text.contains(QStringLiteral("外人")));
        QVERIFY(!text.contains(QStringLiteral("2001-02-03")));
        // The six names are 甲, 乙, 丙, 丁, 裁甲 and the empty referee.
        QCOMPARE(int(text.count(QStringLiteral("姓名："))), 6);
    }
};

QTEST_MAIN(TestReportsPage)
#include "test_reports_page.moc"

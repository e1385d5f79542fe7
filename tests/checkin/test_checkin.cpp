// The check-in page: what each account reviews, the school's registration
// form and its save, the athlete list with its deletes and the entry dialog
// in its check-in modes, and the printed check-in list.

#include "checkin/checkin_page.h"
#include "common/db/db.h"
#include "common/db/session.h"
#include "registration/athlete_list_panel.h"
#include "registration/athlete_entry_dialog.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Message the page is expected to show when printing before any category is chosen;
// printNeedsACategory compares against it.
const QString kNoCategory = QStringLiteral("请选择模型类别！");

// Teams of group 高中 in HM with 城东少年宫 and `n` athletes, one A03 entry each.
QString pagingTeams()
{
    // Builds insert statements for three extra HM teams of 城东少年宫 holding 0, 40 and 41 athletes.
    // With 20 athletes per grid page these give 0, 2 and 3 pages: 41 athletes split as 20, 20 and
    // 1.
    QString sql;
    for (int n : {0, 40, 41}) {
        // Each account is "p" followed by its athlete count, so the 41-athlete team is p41 and its
        // school is 分页41中学.
        const QString account = QStringLiteral("p%1").arg(n);
        // The same n fills yjcsrs, csrs and user6, so the stored counts match the athlete rows
        // inserted below. user5 is 'Y', the checked-in mark read by saveKeepsOrClearsTheMark,
        // which is why the print button is enabled for these schools.
        sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm, xx, xxdz, yb, lxdh, mxlb, zb, yjcsrs, csrs, user6, dddw, "
                              "ldxm, lddh, jlxm, jldh, user5) VALUES ('%1', '分页%2中学', '路', '1', '2', 'HM', 4, %2, "
                              "%2, %2, '城东少年宫', '领队', '3', '教练', '4', 'Y');\n").arg(account).arg(n);
        // For n = 0 no athlete is inserted. Otherwise the number is "P", the account, "-" and i
        // padded to three digits: p41 with i = 41 gives "Pp41-041", which the handler test expects
        // on the last page.
        for (int i = 1; i <= n; ++i)
            sql += QStringLiteral("INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, user3) VALUES "
                                  "('%1', '学生%2', '男', 'P%1-%3', 4, 'HM', 'A03', %2);\n")
                       .arg(account).arg(i).arg(i, 3, 10, QLatin1Char('0'));
    }
    // All three teams go into one script, which is appended to the fixture.
    return sql;
}

// Used both when the database is created and before every test, so each test function and each
// data row starts from the same rows.
QString fixture() { return TestDb::SourceFile(QStringLiteral("tests/checkin/fixture.sql")) + pagingTeams(); }

}

// Drives one CheckinPage at a time through its public slots and widgets, against a test database
// that init resets before every test.
class TestCheckin : public QObject {
    Q_OBJECT

    CheckinPage* page = nullptr;
    // Default target for printed PDFs when the environment does not already name one; it is
    // removed together with the test object.
    QTemporaryDir pdfDir;

    // Finds a child of the current page by object name, so enterAs must already have built a page.
    template <class T> T* W(const char* name) const { return Widgets::Child<T>(page, name); }
    QString text(const char* box) const { return W<QLineEdit>(box)->text(); }
    // Athlete grid of the page; row 0 holds the headings, so athlete rows start at 1.
    QTableWidget* grid() const { return W<QTableWidget>("高级表格5"); }

    // Logs in as a designated unit's account ("1") or a super user ("3").
    void enterAs(const QString& type, const QString& unit, const QString& account = QStringLiteral("dd1"))
    {
        // The session values are set before the page is built and entered, so Enter sees the
        // account type, unit and name chosen here.
        Session::CurrentUserType = type;
        Session::CurrentDesignatedUnit = unit;
        Session::CurrentUserName = account;
        // A limit of 100 keeps adding an athlete from being refused; athleteLimit lowers it after
        // loading.
        Session::MaxEntriesPerCategory = 100;
        // A fixed server time keeps the printed date the same on every run.
        Session::ServerNow = QDateTime(QDate(2026, 6, 15), QTime(10, 0));
        // Deleting the old page gives each call fresh widgets with no choice left over; on the
        // first call page is null and the delete does nothing.
        delete page;
        page = new CheckinPage;
        // Enter fills the competition combo 组合框4 for the session set above.
        page->Enter();
    }
    // Returns false when no item of the combo starts with the prefix, so callers can wrap it in
    // QVERIFY.
    bool choose(QComboBox* box, const QString& prefix) { return Widgets::ChooseComboItem(box, prefix); }
    bool chooseCategory(const QString& code)
    {
        // The category tree is filled only once a school is chosen, so this lookup fails before
        // then.
        QTreeWidgetItem* item = Widgets::FindItem(W<QTreeWidget>("模型类别_超级列表框5"), code);
        // Making the item current is what loads the form, events and grid for the category;
        // eachChoiceIsOneRoundTrip counts that load.
        if (item)
            W<QTreeWidget>("模型类别_超级列表框5")->setCurrentItem(item);
        // False when the code is absent, letting callers verify the choice.
        return item != nullptr;
    }
    // A unit account of 城东少年宫 loads `school`'s registration for `category`.
    void load(const QString& school, const QString& category = QStringLiteral("HM"),
              const QString& type = QStringLiteral("1"), const QString& unit = QStringLiteral("城东少年宫"))
    {
        // The order matters: the competition fills the school combo, and the school fills the
        // category tree.
        enterAs(type, unit);
        // The '.' keeps the prefix to the code: "HM." matches "HM.航空模型".
        QVERIFY(choose(W<QComboBox>("组合框4"), category + QLatin1Char('.')));
        QVERIFY2(choose(W<QComboBox>("组合框3"), school), qPrintable(school));
        QVERIFY(chooseCategory(category));
    }
    int rowOf(const QString& number) const
    {
        // Column 1 includes its heading at index 0, so the index is the grid row itself, e.g.
        // S1-02 at row 2; -1 when the number is not shown.
        return int(Widgets::Column(grid(), 1).indexOf(number));
    }
    QString record(const QString& account, const QString& columns, const QString& category = QStringLiteral("HM"))
    {
        // The columns of one row come back joined by '|' (as in "0571-9999|12|Y|4|城东少年宫"), and
        // rows are joined by ';'. No matching row gives an empty string, while count(*) gives "0"
        // or "1".
        return TestDb::Rows(QStringLiteral("select %1 from wlh_bmxxb where yhm='%2' and mxlb='%3'")
                                .arg(columns, account, category)).join(QLatin1Char(';'));
    }

private slots:
    void initTestCase()
    {
        // One application font for every page and print this test builds.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // Creates the test database named checkin and loads the fixture once.
        QVERIFY(TestDb::Create(QStringLiteral("checkin"), {fixture()}));
        // An already set print directory is kept; otherwise qEnvironmentVariable returns the
        // temporary directory, which is then written back so every print of the page lands there.
        const QString dir = qEnvironmentVariable("ORVANTA_PRINT_PDF", pdfDir.path());
        qputenv("ORVANTA_PRINT_PDF", dir.toUtf8());
    }
    void init()
    {
        // Wipes every table the tests touch and reloads the fixture, so deletes, inserts and
        // enabled categories from one test do not reach the next.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_mxlb; DELETE FROM wlh_mxxm; DELETE FROM wlh_dddw; DELETE FROM wlh_mxjsdw;"
            "DELETE FROM wlh_bmxxb; DELETE FROM wlh_xsbm; DELETE FROM wlh_cjb; DELETE FROM wlh_hyb;"
            "DELETE FROM wlh_hyjf;") + fixture()));
    }
    void cleanupTestCase()
    {
        // Deleting the page and clearing the hook before closing the database leaves nothing
        // pointing at test objects.
        delete page;
        page = nullptr;
        AthleteListPanel::EntryDialogHook = nullptr;
        TestDb::Close();
    }

    // ------------------------------------------------------------ selection

    void whatEachAccountReviews_data()
    {
        // Each row gives an account type and unit and what the page should then offer:
        // competitions, HM schools with their accounts in the same order, and the first school's
        // categories.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("competitions");
        QTest::addColumn<QStringList>("hmSchools");
        QTest::addColumn<QStringList>("hmAccounts");
        QTest::addColumn<QStringList>("firstSchoolCategories");
        // The three competitions every account taking part in all of them sees.
        const QStringList all{"EZ.电子制作", "HM.航空模型", "JM.舰船模型"};
        // 城东少年宫 sees its two fixture schools plus the three paging teams, which pagingTeams
        // registers with this unit.
        QTest::newRow("unit 城东少年宫") << "1" << "城东少年宫" << all
            << QStringList{"第三中学", "第一中学", "分页0中学", "分页40中学", "分页41中学"}
            << QStringList{"s3", "s1", "p0", "p40", "p41"} << QStringList{"HM 航空模型"};
        // A second unit sees only HM and only the school registered with it.
        QTest::newRow("unit 高新科技馆 sees only its own schools") << "1" << "高新科技馆"
            << QStringList{"HM.航空模型"} << QStringList{"第二中学"} << QStringList{"s2"}
            << QStringList{"HM 航空模型"};
        // A unit with no registered school, and an account with an empty unit, get an empty
        // competition combo.
        QTest::newRow("unit taking part in nothing") << "1" << "西湖中心" << QStringList{} << QStringList{}
            << QStringList{} << QStringList{};
        QTest::newRow("unit account without a designated unit") << "1" << "" << QStringList{} << QStringList{}
            << QStringList{} << QStringList{};
        // Type "3" with no unit sees the schools of every unit, 第二中学 included.
        QTest::newRow("super user sees every school") << "3" << "" << all
            << QStringList{"第二中学", "第三中学", "第一中学", "分页0中学", "分页40中学", "分页41中学"}
            << QStringList{"s2", "s3", "s1", "p0", "p40", "p41"} << QStringList{"HM 航空模型"};
    }
    void whatEachAccountReviews()
    {
        QFETCH(QString, type);
        QFETCH(QString, unit);
        QFETCH(QStringList, competitions);
        QFETCH(QStringList, hmSchools);
        QFETCH(QStringList, hmAccounts);
        QFETCH(QStringList, firstSchoolCategories);
        enterAs(type, unit);
        QCOMPARE(Widgets::ComboTexts(W<QComboBox>("组合框4")), competitions);
        // Nothing is chosen after Enter, so no school or category loads on its own.
        QCOMPARE(W<QComboBox>("组合框4")->currentIndex(), -1);
        // The later steps need a competition to choose, so the empty rows end here.
        if (competitions.isEmpty())
            return;
        QVERIFY(choose(W<QComboBox>("组合框4"), QStringLiteral("HM.")));
        QStringList schools = Widgets::ComboTexts(W<QComboBox>("组合框3"));
        QCOMPARE(schools, hmSchools);
        // UnitAccounts runs parallel to the school combo: item i of the combo belongs to account
        // i.
        QCOMPARE(page->UnitAccounts(), hmAccounts);
        QCOMPARE(W<QComboBox>("组合框3")->currentIndex(), -1);
        // Choosing the first school must make its account the chosen one and fill its categories.
        W<QComboBox>("组合框3")->setCurrentIndex(0);
        QCOMPARE(page->ChosenSchoolAccount(), hmAccounts.first());
        QCOMPARE(Widgets::ListTexts(W<QTreeWidget>("模型类别_超级列表框5")), firstSchoolCategories);
    }

    // A school lists every category it registered with the unit, whichever
    // competition was chosen; the chosen school's account follows the item.
    void schoolListsAllItsCategories()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("城东少年宫"));
        // JM is chosen, yet the school shows both of its categories below.
        QVERIFY(choose(W<QComboBox>("组合框4"), QStringLiteral("JM.")));
        QCOMPARE(Widgets::ComboTexts(W<QComboBox>("组合框3")), QStringList{"第一中学"});
        W<QComboBox>("组合框3")->setCurrentIndex(0);
        QCOMPARE(page->ChosenSchoolAccount(), QStringLiteral("s1"));
        QStringList categories = Widgets::ListTexts(W<QTreeWidget>("模型类别_超级列表框5"));
        // Sorted because only the set of categories is checked, not its order.
        categories.sort();
        QCOMPARE(categories, (QStringList{"HM 航空模型", "JM 舰船模型"}));
        // No category is selected yet, so the form is not loaded by choosing the school.
        QVERIFY(W<QTreeWidget>("模型类别_超级列表框5")->selectedItems().isEmpty());
    }

    void enteringAgainFollowsEnabledCategories()
    {
        // A super user, so the school added below under 城东少年宫 is visible.
        enterAs(QStringLiteral("3"), QString());
        // Enables the TY category and registers a school in it, after the page has already been
        // entered.
        QVERIFY(TestDb::RunScript(QStringLiteral("UPDATE wlh_mxlb SET sfqy='Y' WHERE lbdm='TY';"
                                                 "INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, dddw) VALUES "
                                                 "('s9', '停用中学', 'TY', 4, '城东少年宫');")));
        // Entering again reads the competition list anew, so TY appears without building a new
        // page.
        page->Enter();
        QCOMPARE(Widgets::ComboTexts(W<QComboBox>("组合框4")),
                 (QStringList{"EZ.电子制作", "HM.航空模型", "JM.舰船模型", "TY.停用类别"}));
        // Each item still finds the schools of its own category.
        QVERIFY(choose(W<QComboBox>("组合框4"), QStringLiteral("TY.")));
        // After a competition list is rebuilt, each item still leads to its own category's
        // schools: s9 for TY and s1 for JM.
        QCOMPARE(page->UnitAccounts(), QStringList{"s9"});
        QVERIFY(choose(W<QComboBox>("组合框4"), QStringLiteral("JM.")));
        QCOMPARE(page->UnitAccounts(), QStringList{"s1"});
    }

    // Choosing another school empties the loaded form and disables its buttons.
    void anotherSchoolResetsTheForm()
    {
        // 第三中学 is already checked in, so its print button starts enabled.
        load(QStringLiteral("第三中学"));
        QVERIFY(W<QPushButton>("参赛学校_按钮1")->isEnabled());
        // Choosing another school without choosing a category must drop everything the first load
        // filled.
        QVERIFY(choose(W<QComboBox>("组合框3"), QStringLiteral("第一中学")));
        QVERIFY(text("编辑框46").isEmpty());
        // The count box goes back to 0 people and 0 entries, the same text a school with no
        // athletes shows.
        QCOMPARE(text("编辑框31"), QStringLiteral("0人（共0项）"));
        QCOMPARE(text("编辑框78"), QStringLiteral("0"));
        QVERIFY(!W<QCheckBox>("选择框10")->isChecked());
        QVERIFY(!W<QCheckBox>("选择框10")->isEnabled());
        for (const char* b : {"按钮23", "按钮22", "按钮21", "按钮20", "按钮18", "按钮17", "按钮7", "参赛学校_按钮1"})
            QVERIFY2(!W<QPushButton>(b)->isEnabled(), b);
        // One row and no columns is the grid's emptied state after a reset.
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->columnCount(), 0);
    }

    // ------------------------------------------------------------ registration form

    void loadShowsTheSchoolsRegistration()
    {
        // The fixture gives 第一中学 three athletes with four entries in HM, all on one page.
        load(QStringLiteral("第一中学"));
        QCOMPARE(text("编辑框46"), QStringLiteral("第一中学"));
        QCOMPARE(text("编辑框44"), QStringLiteral("中山路9号"));
        QCOMPARE(text("预计参赛人数_编辑框1"), QStringLiteral("5"));
        QCOMPARE(text("编辑框37"), QStringLiteral("李领队"));
        QCOMPARE(text("编辑框33"), QStringLiteral("王教练"));
        QStringList lodging;
        // The eight lodging boxes are read in this order and hold 1 to 8 in the fixture.
        for (const char* b : {"编辑框78", "编辑框80", "编辑框83", "编辑框85", "编辑框89", "编辑框91", "编辑框94", "编辑框96"})
            lodging << text(b);
        QCOMPARE(lodging, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
        // Four entries for three people, because S1-01 is entered in both A02 and A03.
        QCOMPARE(text("编辑框31"), QStringLiteral("3人（共4项）"));
        QCOMPARE(text("页数_编辑框1"), QStringLiteral("1"));
        QCOMPARE(text("总页数_编辑框1"), QStringLiteral("1"));
        // The unit combo shows the registration's unit.
        QCOMPARE(W<QComboBox>("组合框2")->currentText(), QStringLiteral("城东少年宫"));
        // For HM the group radio is shown checked and cannot be changed; 单选框1 stays hidden.
        QVERIFY(W<QRadioButton>("单选框11")->isChecked());
        QVERIFY(!W<QRadioButton>("单选框11")->isEnabled());
        QVERIFY(W<QRadioButton>("单选框1")->isHidden());
        // An existing record makes 按钮23 read 修改; after the record is deleted it reads 报名.
        QCOMPARE(W<QPushButton>("按钮23")->text(), QStringLiteral("修改"));
        for (const char* b : {"按钮23", "按钮22", "按钮21", "按钮20", "按钮18", "按钮17"})
            QVERIFY2(W<QPushButton>(b)->isEnabled(), b);
        QVERIFY(!W<QPushButton>("按钮7")->isEnabled());
        // s1 has no checked-in mark, so the box is clear and the print button disabled.
        QVERIFY(!W<QCheckBox>("选择框10")->isChecked());
        QVERIFY(!W<QPushButton>("参赛学校_按钮1")->isEnabled());
        // The tree lists all four events of the category, even those not offered to the school's
        // group.
        QCOMPARE(Widgets::ListTexts(W<QTreeWidget>("模型类别_超级列表框4")),
                 (QStringList{"A01 弹射滑翔机", "A02 橡筋动力飞机", "A03 手掷飞机", "A04 电动纸飞机"}));
        // 高中 is offered A02 (备注, 同组), A03 and A04 (同组).
        QCOMPARE(Widgets::Column(grid(), 1), (QStringList{"参赛证号", "S1-01", "S1-02", "S1-03"}));
        // Heading texts live in row 0, not in Qt's header items.
        QStringList heads;
        for (int c = 0; c < grid()->columnCount(); ++c)
            heads << grid()->item(0, c)->text();
        // Six fixed columns, then one column per offered event with its extra columns: A02 with 备注
        // and 同组, A03 alone, A04 with 同组. A01 is not offered to 高中, so it has no column.
        QCOMPARE(heads, (QStringList{"序号", "参赛证号", "姓名", "性别", "单位", "组别", "A02", "备注", "同组",
                                     "A03", "A04", "同组"}));
        // Column 7 is A02's 备注; row 1 is S1-01.
        QCOMPARE(Widgets::Column(grid(), 7).value(1), QStringLiteral("1号机"));
        // Column 11 is A04's 同组, read on row 3 for S1-03.
        QCOMPARE(Widgets::Column(grid(), 11).value(3), QStringLiteral("丙"));
    }

    void ageGroupRegistrationShowsAgeRadios()
    {
        // JM registers by age, so its radios replace the group radios.
        load(QStringLiteral("第一中学"), QStringLiteral("JM"));
        // 单选框4 is checked, visible and disabled, while the group radio 单选框11 is hidden.
        QVERIFY(W<QRadioButton>("单选框4")->isChecked());   // 青年
        QVERIFY(!W<QRadioButton>("单选框4")->isHidden());
        QVERIFY(W<QRadioButton>("单选框11")->isHidden());
        QVERIFY(!W<QRadioButton>("单选框4")->isEnabled());
        // No JM athletes: zero people and zero pages.
        QCOMPARE(text("编辑框31"), QStringLiteral("0人（共0项）"));
        QCOMPARE(text("总页数_编辑框1"), QStringLiteral("0"));
    }

    void pageCounts_data()
    {
        // School, the total-page text after loading, and the number of athlete rows on page 1.
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("firstPageRows");
        // With no athletes the total is 0 pages; the page box still reads 1.
        QTest::newRow("no athletes") << "分页0中学" << "0" << 0;
        // 40 athletes fill exactly two pages of 20; the 41st starts a third.
        QTest::newRow("40 athletes") << "分页40中学" << "2" << 20;
        QTest::newRow("41 athletes") << "分页41中学" << "3" << 20;
    }
    void pageCounts()
    {
        QFETCH(QString, school);
        QFETCH(QString, pages);
        QFETCH(int, firstPageRows);
        load(school);
        QCOMPARE(text("页数_编辑框1"), QStringLiteral("1"));
        QCOMPARE(text("总页数_编辑框1"), pages);
        // One heading row plus the athletes of page 1.
        QCOMPARE(grid()->rowCount(), 1 + firstPageRows);
        // Paging to the last page and back.
        while (page->Athletes().PageNumber() < page->Athletes().PageCount())
            page->CheckinNextPage();
        // The last page reached equals the total, except that an empty list stays on page 1.
        QCOMPARE(text("页数_编辑框1"), pages == QLatin1String("0") ? QStringLiteral("1") : pages);
        if (pages == QLatin1String("3")) {
            // Page 3 of 41 athletes holds only the heading and athlete 41.
            QCOMPARE(grid()->rowCount(), 2);
            QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("41"));
            // A page beyond the total is clamped to the last page: 5 becomes 3.
            W<QLineEdit>("页数_编辑框1")->setText(QStringLiteral("5"));
            page->CheckinGoToPage();
            QCOMPARE(page->Athletes().PageNumber(), 3);
            // Going back to page 2 shows athletes 21 to 40, so its first row is 21.
            W<QLineEdit>("页数_编辑框1")->setText(QStringLiteral("2"));
            page->CheckinGoToPage();
            QCOMPARE(page->Athletes().PageNumber(), 2);
            QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("21"));
        }
    }

    // Choosing a category waits for the server once, and so does another
    // page of athletes: the designated unit may be far from the server.
    void eachChoiceIsOneRoundTrip()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("城东少年宫"));
        QVERIFY(choose(W<QComboBox>("组合框4"), QStringLiteral("HM.")));
        QVERIFY(choose(W<QComboBox>("组合框3"), QStringLiteral("分页41中学")));
        // Counts database round trips from here, after competition and school are chosen.
        auto trips = DbRoundTripCount();
        QVERIFY(chooseCategory(QStringLiteral("HM")));
        // Loading the form, events and first grid page for a category must cost exactly one round
        // trip.
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(text("总页数_编辑框1"), QStringLiteral("3"));
        // 21 rows: the heading and the first 20 of 41 athletes.
        QCOMPARE(grid()->rowCount(), 21);
        QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("1"));

        // The next page is also one round trip and starts at athlete 21.
        trips = DbRoundTripCount();
        page->CheckinNextPage();
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(grid()->rowCount(), 21);
        QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("21"));
    }

    // A school whose record was deleted after it was listed: the category's
    // events show, the form stays empty and nothing can be changed.
    void recordGoneBeforeTheCategory()
    {
        // A school s9 of 城东少年宫 with one HM athlete, so it appears in the school combo.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_bmxxb (yhm, xx, mxlb, zb, csrs, user6, dddw) VALUES "
            "('s9', '第九中学', 'HM', 4, 1, 1, '城东少年宫');"
            "INSERT INTO wlh_xsbm (yhm, xsxm, xb, sfzh, zb, lbdm, mxxm, user3) VALUES "
            "('s9', '钱九', '男', 'S9-01', 4, 'HM', 'A03', 1);")));
        enterAs(QStringLiteral("1"), QStringLiteral("城东少年宫"));
        QVERIFY(choose(W<QComboBox>("组合框4"), QStringLiteral("HM.")));
        QVERIFY(choose(W<QComboBox>("组合框3"), QStringLiteral("第九中学")));
        // The record goes away after the school is listed but before its category is chosen.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_bmxxb WHERE yhm='s9';")));
        QVERIFY(chooseCategory(QStringLiteral("HM")));
        // The athletes go too, after the category load.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE yhm='s9';")));
        // The category's events still show, since they do not depend on the school's record.
        QCOMPARE(Widgets::ListTexts(W<QTreeWidget>("模型类别_超级列表框4")),
                 (QStringList{"A01 弹射滑翔机", "A02 橡筋动力飞机", "A03 手掷飞机", "A04 电动纸飞机"}));
        QCOMPARE(text("编辑框46"), QString());
        // Zero rows, unlike the reset state, which keeps one row.
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(W<QComboBox>("组合框2")->count(), 0);
        for (const char* b : {"按钮22", "按钮21", "按钮20", "按钮18", "按钮17"})
            QVERIFY2(!W<QPushButton>(b)->isEnabled(), b);
        // Saving without a record is refused with a message rather than creating one.
        ScopedResponder r;
        page->SaveCheckinTeamRecord();
        QCOMPARE(r->messages(), QStringList{"该学校在此类别的报名信息表已不存在，报到审核不能新建报名信息表！"});
    }

    // Saving writes the form and the checked-in mark; the mark decides the print button.
    void saveKeepsOrClearsTheMark_data()
    {
        // clicks toggles 选择框10 that many times; s3 starts with mark Y and s1 with none. s1 clicked
        // twice ends unticked and saves an empty mark.
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("clicks");   // clicks on 选择框10 before saving
        QTest::addColumn<QString>("mark");
        QTest::newRow("checked in, box untouched") << "第三中学" << "s3" << 0 << "Y";
        QTest::newRow("checked in, box unticked") << "第三中学" << "s3" << 1 << "";
        QTest::newRow("not yet, box ticked") << "第一中学" << "s1" << 1 << "Y";
        QTest::newRow("ticked and unticked again") << "第一中学" << "s1" << 2 << "";
    }
    void saveKeepsOrClearsTheMark()
    {
        QFETCH(QString, school);
        QFETCH(QString, account);
        QFETCH(int, clicks);
        QFETCH(QString, mark);
        load(school);
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(W<QCheckBox>("选择框10"), Qt::LeftButton, {}, QPoint(8, 12));
        // CheckedIn already reflects the box before anything is saved.
        QCOMPARE(page->CheckedIn(), mark);
        // A phone and a lodging count are changed too, to show that the form and the mark are
        // saved together.
        W<QLineEdit>("编辑框43")->setText(QStringLiteral("0571-9999"));
        W<QLineEdit>("编辑框78")->setText(QStringLiteral("12"));
        ScopedResponder r;
        page->SaveCheckinTeamRecord();
        // The save first asks for confirmation, then reports success.
        QCOMPARE(r->messages(), QStringList{"修改成功"});
        QCOMPARE(r->calls.first().text, QStringLiteral("是否要修改当前报名信息表"));
        // Group and designated unit are never written at check-in.
        QCOMPARE(record(account, QStringLiteral("lxdh,ldbzsrs,user5,zb,dddw")),
                 QStringLiteral("0571-9999|12|%1|4|城东少年宫").arg(mark));
        // The print button follows the saved mark: enabled only for "Y".
        QCOMPARE(W<QPushButton>("参赛学校_按钮1")->isEnabled(), mark == QLatin1String("Y"));
    }

    // The link breaks once the server has run the form's update, before its
    // answer comes back: the form is stored, and the one box says the save
    // cannot be confirmed, not "保存失败" nor "修改成功".
    void saveWhoseAnswerIsLost()
    {
        CommitCutter cutter;
        // The cutter must open before the page loads, so the save runs through it.
        QVERIFY(cutter.Open());
        load(QStringLiteral("第一中学"));
        W<QLineEdit>("编辑框43")->setText(QStringLiteral("0571-7777"));
        ScopedResponder r;
        // The save runs inside CutDuring, keyed to the form's update statement.
        QVERIFY(cutter.CutDuring([this] { page->SaveCheckinTeamRecord(); }, QStringLiteral("update wlh_bmxxb")));
        // The only message is the text DbTroubleMessage gives for a lost answer.
        QCOMPARE(r->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // The new phone is read back through the session connection and is stored although no
        // answer arrived.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select lxdh from wlh_bmxxb where yhm='s1' and mxlb='HM'"),
                 QStringLiteral("0571-7777"));
    }

    void saveRefusals_data()
    {
        // Each row puts one bad value into one box; the save must show the message and write
        // nothing.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString lodging = QStringLiteral("住宿的人数和天数只能填写整数！");
        // Required boxes share one message.
        QTest::newRow("empty leader") << "编辑框37" << "" << "框中各项都须填写！";
        QTest::newRow("empty coach telephone") << "编辑框35" << "" << "框中各项都须填写！";
        QTest::newRow("expected count not a number") << "预计参赛人数_编辑框1" << "十" << "预计参赛人数只能填写整数！";
        // Lodging counts must be non-negative integers: words, a trailing unit and -1 are all
        // refused with one message.
        QTest::newRow("lodging in words") << "编辑框83" << "两" << lodging;
        QTest::newRow("lodging with its unit") << "编辑框96" << "2人" << lodging;
        QTest::newRow("negative lodging") << "编辑框80" << "-1" << lodging;
        // Typed text the columns cannot take names its box.
        const QString control = QStringLiteral("中有换行或其他不能保存的控制字符，请删除后再保存。");
        QTest::newRow("count 7, NUL, 1") << "预计参赛人数_编辑框1" << QStringLiteral("7") + QChar(0) + QStringLiteral("1")
                                         << "“预计参赛人数”" + control;
        QTest::newRow("NUL in a lodging count") << "编辑框80" << QStringLiteral("2") + QChar(0)
                                                << "“领队教练住宿（男，天数）”" + control;
        QTest::newRow("line break in the leader's telephone") << "编辑框39" << "139\n1" << "“邻队电话”" + control;
        // Lengths are checked per column: 10,000 characters for a 50-character phone, and 201
        // characters for a 200-character address.
        QTest::newRow("telephone of 10,000 characters") << "编辑框43" << QString(10000, QLatin1Char('9'))
                                                        << "“联系电话”最多只能填写50个字符，请删减后再保存。";
        QTest::newRow("address of 201 characters") << "编辑框44" << QString(201, QChar(0x8def))
                                                   << "“通讯地址”最多只能填写200个字符，请删减后再保存。";
        // An emoji in the leader's name gets the message DbNotGbkMessage builds for that label.
        QTest::newRow("emoji in the leader") << "编辑框37" << QStringLiteral("王😀") << DbNotGbkMessage("领队姓名");
    }
    void saveRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        load(QStringLiteral("第一中学"));
        // Snapshot of the whole row, compared after the refusal.
        const QString before = record(QStringLiteral("s1"), QStringLiteral("*"));
        // A valid change alongside the bad one, so a save that went through would alter the row.
        W<QLineEdit>("编辑框43")->setText(QStringLiteral("0571-9999"));
        // findChild is used because box is a QString, while W takes a C string.
        page->findChild<QLineEdit*>(box)->setText(value);
        ScopedResponder r;
        page->SaveCheckinTeamRecord();
        QCOMPARE(r->messages(), QStringList{message});
        QCOMPARE(record(QStringLiteral("s1"), QStringLiteral("*")), before);
        // The refused value stays in its box for the user to correct.
        QCOMPARE(page->findChild<QLineEdit*>(box)->text(), value);
    }

    void saveRenamesTheListedUnit()
    {
        load(QStringLiteral("第一中学"));
        W<QLineEdit>("编辑框46")->setText(QStringLiteral("第一中学（新校区）"));
        // An empty lodging count is saved as 0.
        W<QLineEdit>("编辑框78")->setText(QString());   // an empty count is 0
        ScopedResponder r;
        page->SaveCheckinTeamRecord();
        QCOMPARE(r->messages(), QStringList{"修改成功"});
        // After the save every athlete row shows the new school name in column 4; mid(1) skips the
        // heading, leaving three rows.
        QCOMPARE(Widgets::Column(grid(), 4).mid(1), QStringList(3, QStringLiteral("第一中学（新校区）")));
        QCOMPARE(record(QStringLiteral("s1"), QStringLiteral("xx,ldbzsrs")), QStringLiteral("第一中学（新校区）|0"));
    }

    // A record with athletes cannot be deleted; once they are gone it can,
    // and the form can then no longer report a save that wrote nothing.
    void deleteRecordAfterItsAthletes()
    {
        load(QStringLiteral("第三中学"));
        ScopedResponder r;
        // A record with athletes is refused, and the record stays.
        page->CheckinDeleteTeamRecord();
        QCOMPARE(r->messages(), QStringList{"当前航空模型报名中，存在学生报名，请删除学生报名后，再删除报名信息表。"});
        QCOMPARE(record(QStringLiteral("s3"), QStringLiteral("count(*)")), QStringLiteral("1"));

        r->clear();
        // 第三中学's athletes have no score, so deleting all of them succeeds and leaves only the
        // heading row.
        page->CheckinDeleteAllAthletes();
        QCOMPARE(r->messages(), QStringList{"删除成功！"});
        QCOMPARE(text("编辑框31"), QStringLiteral("0人（共0项）"));
        QCOMPARE(grid()->rowCount(), 1);

        r->clear();
        // With no athletes left the record itself is deleted.
        page->CheckinDeleteTeamRecord();
        QCOMPARE(r->messages(), QStringList{"删除报名信息表成功！"});
        QCOMPARE(record(QStringLiteral("s3"), QStringLiteral("count(*)")), QStringLiteral("0"));
        // The page then shows the school as not registered, and 按钮23 switches to 报名.
        QCOMPARE(W<QLabel>("标签40")->text(), QStringLiteral("* 当前比赛您还未进行报名"));
        QCOMPARE(W<QPushButton>("按钮23")->text(), QStringLiteral("报名"));
        QVERIFY(W<QPushButton>("按钮23")->isEnabled());
        // Every button that needs a record, and the print button, is disabled.
        for (const char* b : {"按钮22", "按钮21", "按钮20", "按钮18", "按钮17", "参赛学校_按钮1"})
            QVERIFY2(!W<QPushButton>(b)->isEnabled(), b);

        // Saving now would update no row: refused, nothing re-created.
        W<QLineEdit>("编辑框46")->setText(QStringLiteral("第三中学"));
        r->clear();
        page->SaveCheckinTeamRecord();
        QCOMPARE(r->messages(), QStringList{"该学校在此类别的报名信息表已不存在，报到审核不能新建报名信息表！"});
        QCOMPARE(record(QStringLiteral("s3"), QStringLiteral("count(*)")), QStringLiteral("0"));
    }

    // The record deleted elsewhere after loading: the save says so.
    void saveOfAVanishedRecord()
    {
        // Type "3" with no unit loads 第二中学.
        load(QStringLiteral("第二中学"), QStringLiteral("HM"), QStringLiteral("3"), QString());
        // The row is deleted behind the loaded page.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_bmxxb WHERE yhm='s2';")));
        ScopedResponder r;
        page->SaveCheckinTeamRecord();
        QCOMPARE(r->messages(), QStringList{"该学校在此类别的报名信息表已不存在，报到审核不能新建报名信息表！"});
        // The refusal leaves no new row.
        QCOMPARE(record(QStringLiteral("s2"), QStringLiteral("count(*)")), QStringLiteral("0"));
    }

    // A statement the server refuses is reported, and a delete of athletes
    // is undone with its recount (here the recount is refused).
    void failedStatementsSaySo()
    {
        load(QStringLiteral("第一中学"));
        // A trigger makes every update of wlh_bmxxb fail.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "CREATE TRIGGER bmxxb_locked BEFORE UPDATE ON wlh_bmxxb FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='locked';")));
        ScopedResponder r;
        grid()->setCurrentCell(rowOf(QStringLiteral("S1-02")), 1);
        // Deleting an athlete also updates the record's counts, which the trigger refuses, so the
        // athlete's delete is undone too.
        page->CheckinDeleteAthlete();
        QCOMPARE(r->messages(), QStringList{"删除失败，报名信息未改动！"});
        // S1-02 is still stored, and the count box and grid keep their 3 people, 4 entries and 4
        // rows.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where sfzh='S1-02'"), QStringLiteral("1"));
        QCOMPARE(text("编辑框31"), QStringLiteral("3人（共4项）"));
        QCOMPARE(grid()->rowCount(), 4);

        r->clear();
        W<QLineEdit>("编辑框43")->setText(QStringLiteral("0571-9999"));
        // The form's save is refused by the same trigger.
        page->SaveCheckinTeamRecord();
        QCOMPARE(r->messages(), QStringList{"保存失败，报名信息表未修改！"});
        // init only deletes rows, so the trigger must be dropped here or it would refuse updates
        // in later tests.
        QVERIFY(TestDb::RunScript(QStringLiteral("DROP TRIGGER bmxxb_locked;")));
        // The phone keeps its fixture value.
        QCOMPARE(record(QStringLiteral("s1"), QStringLiteral("lxdh")), QStringLiteral("0571-1"));
    }

    // ------------------------------------------------------------ athlete list

    void deleteAthletes()
    {
        load(QStringLiteral("第一中学"));
        ScopedResponder r;
        // No athlete row is current yet, so the delete only asks for one.
        page->CheckinDeleteAthlete();
        QCOMPARE(r->messages(), QStringList{"请选择要删除的运动员信息！"});

        // 刘一 has a score: refused after the confirmation.
        r->clear();
        // S1-01 has a score: the confirmation comes first, then the refusal, and both of its
        // entries stay.
        grid()->setCurrentCell(rowOf(QStringLiteral("S1-01")), 1);
        page->CheckinDeleteAthlete();
        QCOMPARE(r->calls.first().text, QStringLiteral("是否删除航空模型中，身份证号为：S1-01的所有项目报名吗？"));
        QCOMPARE(r->messages(), QStringList{"此运动员报名信息中已存在成绩数据,不得删除!"});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where sfzh='S1-01'"), QStringLiteral("2"));

        // Cancelled: nothing happens.
        r->clear();
        // The next confirmation is answered No.
        r->confirmAnswers = {false};
        grid()->setCurrentCell(rowOf(QStringLiteral("S1-02")), 1);
        page->CheckinDeleteAthlete();
        QVERIFY(r->messages().isEmpty());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where sfzh='S1-02'"), QStringLiteral("1"));

        // S1-02 is still current, and this time the confirmation goes ahead.
        r->clear();
        page->CheckinDeleteAthlete();
        QCOMPARE(r->messages(), QStringList{"删除成功！"});
        // 3 people with 4 entries less S1-02's single entry gives 2 people with 3 entries.
        QCOMPARE(text("编辑框31"), QStringLiteral("2人（共3项）"));
        // The record's csrs and user6 follow the same counts, people then entries.
        QCOMPARE(record(QStringLiteral("s1"), QStringLiteral("csrs,user6")), QStringLiteral("2|3"));
        QCOMPARE(Widgets::Column(grid(), 1), (QStringList{"参赛证号", "S1-01", "S1-03"}));

        // Every athlete: refused while 刘一's score exists.
        r->clear();
        // Deleting all athletes is refused as a whole while any of them has a score.
        page->CheckinDeleteAllAthletes();
        QCOMPARE(r->messages(), QStringList{"此单位报名信息中已存在成绩数据,不得删除!"});
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='s1' and lbdm='HM'"), QStringLiteral("3"));
    }

    void modifyAndDoubleClickNeedAnAthlete()
    {
        load(QStringLiteral("第一中学"));
        int opened = 0;
        // Counts each entry dialog the panel opens; the lambda holds a reference to a local and is
        // cleared at the end.
        AthleteListPanel::EntryDialogHook = [&](AthleteEntryDialog*) { ++opened; };
        ScopedResponder r;
        page->CheckinModifyAthlete();
        QCOMPARE(r->messages(), QStringList{"请选择需要修改的运动员！"});
        // The heading row is not an athlete, so a double click on it opens nothing.
        grid()->setCurrentCell(0, 1);   // the headings row
        page->CheckinGridDoubleClick();
        QCOMPARE(opened, 0);
        grid()->setCurrentCell(2, 1);
        page->CheckinGridDoubleClick();
        QCOMPARE(opened, 1);
        // A double click on row 2 opens the dialog and makes row 2 the chosen row.
        QCOMPARE(page->Athletes().ChosenRow(), 2);
        AthleteListPanel::EntryDialogHook = nullptr;
    }

    // Each control of the athlete list reaches its handler: the paging
    // buttons and Enter in the page box turn the page, 添加, 修改 and the
    // double click open the entry dialog in modes 3 and 4, and the two
    // deletes ask first (Cancel here).
    void athleteListControlsReachTheirHandlers()
    {
        // 41 athletes give three pages to move between.
        load(QStringLiteral("分页41中学"));
        W<QPushButton>("下页_按钮1")->click();
        QCOMPARE(text("页数_编辑框1"), QStringLiteral("2"));
        QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("21"));
        W<QPushButton>("上页_按钮1")->click();
        QCOMPARE(text("页数_编辑框1"), QStringLiteral("1"));
        QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("1"));
        W<QLineEdit>("页数_编辑框1")->setText(QStringLiteral("3"));
        // Enter in the page box goes to the typed page, 3, holding only athlete 41.
        QTest::keyClick(W<QLineEdit>("页数_编辑框1"), Qt::Key_Return);
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(grid()->item(1, 0)->text(), QStringLiteral("41"));

        QList<EntryDialogContext> opened;
        // Collects the context of each entry dialog opened.
        AthleteListPanel::EntryContextHook = [&](const EntryDialogContext& c) { opened << c; };
        ScopedResponder r;
        // Two No answers, one for each delete below.
        r->confirmAnswers = {false, false};
        // 按钮21 adds, so its context is mode 3 for account p41.
        W<QPushButton>("按钮21")->click();
        grid()->setCurrentCell(1, 1);
        // 按钮18 modifies the current row 1, athlete 41, in mode 4.
        W<QPushButton>("按钮18")->click();
        // The signal is emitted directly, reaching the double-click handler without a mouse event.
        emit grid()->cellDoubleClicked(1, 1);
        AthleteListPanel::EntryContextHook = nullptr;
        QCOMPARE(opened.size(), 3);
        QCOMPARE((QList<int>{opened[0].EntryDialogMode, opened[1].EntryDialogMode, opened[2].EntryDialogMode}),
                 (QList<int>{3, 4, 4}));
        QCOMPARE(opened[0].EntryAccount, QStringLiteral("p41"));
        // The double click carries row 1's number, "Pp41-041", built by pagingTeams.
        QCOMPARE(opened[2].AthleteNumber, QStringLiteral("Pp41-041"));

        // Both deletes ask first: the single one names the athlete, the other asks about all
        // athletes.
        W<QPushButton>("按钮20")->click();
        W<QPushButton>("按钮17")->click();
        QStringList asked;
        for (const Dialogs::Call& call : r->calls)
            asked << call.text;
        QCOMPARE(asked, (QStringList{"是否删除航空模型中，身份证号为：Pp41-041的所有项目报名吗？",
                                     "是否删除航空模型的所有学生报名吗？"}));
        // Both were cancelled, so all 41 athletes remain.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where yhm='p41'"), QStringLiteral("41"));
    }

    void athleteLimit_data()
    {
        // 第一中学 has 3 athletes; the dialog opens only when the count is below the limit.
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("opens");
        QTest::newRow("team at the limit") << 3 << false;
        QTest::newRow("one below") << 4 << true;
        // A limit of 2 with 3 athletes already stored is refused like the limit itself.
        QTest::newRow("above it (imported)") << 2 << false;
    }
    void athleteLimit()
    {
        QFETCH(int, limit);
        QFETCH(bool, opens);
        load(QStringLiteral("第一中学"));
        // Set after load, since enterAs sets the limit to 100.
        Session::MaxEntriesPerCategory = limit;
        int opened = 0;
        AthleteListPanel::EntryDialogHook = [&](AthleteEntryDialog*) { ++opened; };
        ScopedResponder r;
        page->CheckinAddAthlete();
        // Cleared before the checks, so a failing check does not leave the hook holding a local.
        AthleteListPanel::EntryDialogHook = nullptr;
        QCOMPARE(opened, opens ? 1 : 0);
        // The refusal names the limit, e.g. 3.
        QCOMPARE(r->messages(), opens ? QStringList{}
                                      : QStringList{QStringLiteral("单个类别最多报名人数为%1,不能再继续报名。").arg(limit)});
    }

    // Modes 3 and 4 write the chosen school's athletes, whoever is logged in,
    // and the page shows the save on its own list and count box.
    void addAndChangeAnAthleteOfTheSchool()
    {
        load(QStringLiteral("第一中学"));
        // The logged-in account is dd1, yet the new row below belongs to s1.
        QCOMPARE(Session::CurrentUserName, QStringLiteral("dd1"));
        // The hook fills the dialog and clicks 按钮1 while it is open.
        AthleteListPanel::EntryDialogHook = [&](AthleteEntryDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("航空模型运动员报名"));
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("学校_编辑框4"))->text(), QStringLiteral("第一中学"));
            d->findChild<QLineEdit*>(QStringLiteral("参赛者号_编辑框1"))->setText(QStringLiteral("S1-09"));
            d->findChild<QLineEdit*>(QStringLiteral("姓名_编辑框2"))->setText(QStringLiteral("新同学"));
            QTableWidget* events = d->findChild<QTableWidget*>(QStringLiteral("高级表格1"));
            // Row 1, column 4 of the dialog's events table ticks A03.
            events->item(1, 4)->setCheckState(Qt::Checked);   // A03
            d->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
        };
        ScopedResponder r;
        page->CheckinAddAthlete();
        QCOMPARE(r->messages(), QStringList{"报名成功"});
        QCOMPARE(TestDb::Rows("select yhm,mxxm from wlh_xsbm where sfzh='S1-09'"), QStringList{"s1|A03"});
        // One more person and one more entry: 4 people with 5 entries.
        QCOMPARE(text("编辑框31"), QStringLiteral("4人（共5项）"));
        const int added = rowOf(QStringLiteral("S1-09"));
        // The new athlete follows the three existing rows.
        QCOMPARE(added, 4);
        QCOMPARE(grid()->item(added, 2)->text(), QStringLiteral("新同学"));
        // Column 9 is A03, ticked for the new athlete.
        QCOMPARE(grid()->item(added, 9)->text(), QStringLiteral("√"));

        // Mode 4 on 陈二: renamed, moved from A03 to A04.
        AthleteListPanel::EntryDialogHook = [&](AthleteEntryDialog* d) {
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("姓名_编辑框2"))->text(), QStringLiteral("陈二"));
            d->findChild<QLineEdit*>(QStringLiteral("姓名_编辑框2"))->setText(QStringLiteral("陈小二"));
            QTableWidget* events = d->findChild<QTableWidget*>(QStringLiteral("高级表格1"));
            // Untick A03, put 丁 in row 2, column 3, and tick A04 on row 2.
            events->item(1, 4)->setCheckState(Qt::Unchecked);
            events->item(2, 3)->setText(QStringLiteral("丁"));
            events->item(2, 4)->setCheckState(Qt::Checked);
            d->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
        };
        r->clear();
        grid()->setCurrentCell(rowOf(QStringLiteral("S1-02")), 1);
        page->CheckinModifyAthlete();
        QCOMPARE(r->messages(), QStringList{"修改成功"});
        // The same number now has one entry, A04, with tzbz 丁.
        QCOMPARE(TestDb::Rows("select yhm,xsxm,mxxm,tzbz from wlh_xsbm where sfzh='S1-02'"),
                 QStringList{"s1|陈小二|A04|丁"});
        const int changed = rowOf(QStringLiteral("S1-02"));
        QCOMPARE(grid()->item(changed, 2)->text(), QStringLiteral("陈小二"));
        // The grid row moves its tick from column 9 to 10 and shows 丁 under A04's 同组.
        QCOMPARE(grid()->item(changed, 9)->text(), QString());
        QCOMPARE(grid()->item(changed, 10)->text(), QStringLiteral("√"));
        QCOMPARE(grid()->item(changed, 11)->text(), QStringLiteral("丁"));
        // Moving an entry keeps 4 people and 5 entries.
        QCOMPARE(text("编辑框31"), QStringLiteral("4人（共5项）"));
        AthleteListPanel::EntryDialogHook = nullptr;
    }

    // Renumbering an athlete with scores, or dropping his scored event,
    // would leave the score rows without an entry: refused.
    void modifyKeepsScoredEntries_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("untickScored");
        // Either a new number or losing the scored event would leave scores without their entry.
        QTest::newRow("renumbered") << "S1-99" << false;
        QTest::newRow("scored event unticked") << "S1-01" << true;
    }
    void modifyKeepsScoredEntries()
    {
        QFETCH(QString, number);
        QFETCH(bool, untickScored);
        load(QStringLiteral("第一中学"));
        AthleteListPanel::EntryDialogHook = [&](AthleteEntryDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("参赛者号_编辑框1"))->setText(number);
            if (untickScored)
                d->findChild<QTableWidget*>(QStringLiteral("高级表格1"))->item(1, 4)->setCheckState(Qt::Unchecked);
            d->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
            // A refused save leaves the dialog open or not accepted.
            QVERIFY(d->isVisible() || d->result() != QDialog::Accepted);
        };
        ScopedResponder r;
        grid()->setCurrentCell(rowOf(QStringLiteral("S1-01")), 1);
        page->CheckinModifyAthlete();
        AthleteListPanel::EntryDialogHook = nullptr;
        QCOMPARE(r->messages(), QStringList{"此运动员报名信息中已存在成绩数据,不得删除!"});
        // S1-01 keeps both entries, A02 and A03.
        QCOMPARE(TestDb::Rows("select mxxm from wlh_xsbm where sfzh='S1-01' order by mxxm"),
                 (QStringList{"A02", "A03"}));
    }

    // ------------------------------------------------------------ print

    void printNeedsACategory()
    {
        enterAs(QStringLiteral("1"), QStringLiteral("城东少年宫"));
        ScopedResponder r;
        // No category chosen: the message is shown and no file is written.
        page->PrintCheckinSheet();
        QCOMPARE(r->messages(), QStringList{kNoCategory});
        QVERIFY(page->LastPrintPath().isEmpty());
    }

    void printedList_data()
    {
        // School, pages to turn first, expected print rows, whether the notes appear, page text
        // and PDF sheets.
        QTest::addColumn<QString>("school");
        QTest::addColumn<int>("nextPages");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<int>("sheets");   // printed sheets: a full grid page and the notes take two
        QTest::newRow("one page") << "第三中学" << 0 << 2 + 9 << true << "页 数：1 / 1" << 1;
        // Page 1 of 分页40中学 prints the heading and 20 athletes with no notes.
        QTest::newRow("page 1 of 2") << "分页40中学" << 0 << 21 + 8 << false << "页 数：1 / 2" << 1;
        // The last page adds the notes, which push the print onto a second sheet.
        QTest::newRow("page 2 of 2") << "分页40中学" << 1 << 21 + 9 << true << "页 数：2 / 2" << 2;
        // An empty school prints "1 / 0", its page and total as the page boxes show them.
        QTest::newRow("no athletes, page 1 of 0") << "分页0中学" << 0 << 1 + 9 << false << "页 数：1 / 0" << 1;
    }
    void printedList()
    {
        QFETCH(QString, school);
        QFETCH(int, nextPages);
        QFETCH(int, rows);
        QFETCH(bool, notes);
        QFETCH(QString, pageText);
        QFETCH(int, sheets);
        load(school);
        for (int i = 0; i < nextPages; ++i)
            page->CheckinNextPage();
        // These schools carry mark Y, so the print button is enabled.
        QVERIFY(W<QPushButton>("参赛学校_按钮1")->isEnabled());
        ScopedResponder r;
        W<QPushButton>("参赛学校_按钮1")->click();
        // A print that succeeds shows no dialog.
        QVERIFY(r->calls.isEmpty());
        const PrintTable& t = page->PrintedTable();
        QCOMPARE(t.RowCount(), rows);
        // Six fixed columns and A02 备注 同组, A03, A04 同组: 1200 / 6 each.
        QCOMPARE(t.ColumnCount(), 12);
        // Column and row indexes here start at 1: column 12 is the last of 12.
        QCOMPARE(t.ColumnWidth(2), 420);
        QCOMPARE(t.ColumnWidth(12), 200);
        QCOMPARE(t.ReadPrintSettings().Slot(2), 1);
        // Row 5 carries the group and row 8 the unit, both in column 3.
        QCOMPARE(t.CellText(5, 3), QStringLiteral("高中"));
        QCOMPARE(t.CellText(8, 3), QStringLiteral("城东少年宫"));
        // The notes, when present, are column 1 of the last row.
        const QString notesText = t.CellText(rows, 1);
        // Notes list only the events offered to the group, with CRLF between lines, and end in the
        // check-in steps.
        QCOMPARE(notesText.startsWith(QStringLiteral("项目说明： \r\nA02：橡筋动力飞机\r\nA03：手掷飞机\r\nA04：电动纸飞机\r\n报到流程：")),
                 notes);
        if (notes)
            QCOMPARE(t.RowHeight(rows), 200);

        const QString pdf = page->LastPrintPath();
        QVERIFY(QFileInfo::exists(pdf));
        // The PDF's sheet count must match the data row.
        QCOMPARE(PdfText::PageCount(pdf), sheets);
        const QString printed = PdfText::PageText(pdf);
        // Texts every printed page must contain; the print date follows the fixed ServerNow.
        const QStringList wanted{QStringLiteral("航空模型——报到审核"), QStringLiteral("打印日期：2026-06-15"), pageText,
                                 school, QStringLiteral("参赛单位"), QStringLiteral("领队教练住宿"),
                                 QStringLiteral("男（0）人（0）天"), QStringLiteral("城东少年宫"), QStringLiteral("参赛证号")};
        for (const QString& w : wanted)
            QVERIFY2(printed.contains(w), qPrintable(w + QLatin1Char('\n') + printed));
        // The check-in steps appear only where the notes are printed.
        QCOMPARE(printed.contains(QStringLiteral("报到流程")), notes);
    }

    // A category whose grid has no event column still prints every value.
    void printWithoutEventColumns()
    {
        // 第四中学 in EZ has no event offered to its group.
        load(QStringLiteral("第四中学"), QStringLiteral("EZ"));
        // Only the six fixed columns.
        QCOMPARE(grid()->columnCount(), 6);
        ScopedResponder r;
        page->PrintCheckinSheet();
        QVERIFY(r->calls.isEmpty());
        const PrintTable& t = page->PrintedTable();
        // The print adds one column, 1200 wide, the whole width the event columns share.
        QCOMPARE(t.ColumnCount(), 7);
        QCOMPARE(t.ColumnWidth(7), 1200);
        // Row 3, column 7 holds the address, so the extra column still carries the form's values.
        QCOMPARE(t.CellText(3, 7), QStringLiteral("湖滨路4号"));
        const QString printed = PdfText::PageText(page->LastPrintPath());
        QVERIFY2(printed.contains(QStringLiteral("湖滨路4号")), qPrintable(printed));
        // No event of the category is open to the group: the notes list none.
        QVERIFY(t.CellText(t.RowCount(), 1).startsWith(QStringLiteral("项目说明： \r\n报到流程：")));
    }
};

// Creates the QApplication the widgets need and runs every slot above.
QTEST_MAIN(TestCheckin)
#include "test_checkin.moc"

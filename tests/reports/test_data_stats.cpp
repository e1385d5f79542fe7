// The sub-page 数据统计 and the window 参赛统计 on a small association: one
// designated unit (its name holds a quote) with two schools in category C1,
// one of them named with a quote, a third school at another designated unit,
// a category with three events and no entries, and an entry whose group
// differs from its team's.

#include "common/db/session.h"
#include "ranking/score_stats_page.h"
#include "reports/data_stats_page.h"
#include "reports/participation_window.h"
#include "reports/reports_page.h"
#include "tests/support/pdf_text.h"
#include "tests/support/selected_rows.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kUnit = QStringLiteral("一号'定点");

const char* kFixture =
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('C1','航空模型','Y','2027-01-01'),"
    "('C2','车辆模型','Y','2027-02-01'),('C3','航海模型','Y','2027-03-01'),('C9','停用类别','N','2026-01-01');"
    "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc) VALUES ('C1','航空模型','E1','弹射飞机'),"
    "('C1','航空模型','E2','手掷飞机'),('C2','车辆模型','V1','四驱车'),('C3','航海模型','S1','帆船'),"
    "('C3','航海模型','S2','快艇'),('C3','航海模型','S3','潜艇');"
    "INSERT INTO wlh_bmxxb (yhm,xx,xxdz,mxlb,zb,yjcsrs,csrs,user6,dddw,user5) VALUES "
    "('u1','一中','东路1号','C1',2,5,2,3,'一号''定点','Y'),"
    "('u2','圣''玛丽学校','','C1',1,4,3,3,'一号''定点',''),"
    "('u3','三中','','C1',1,1,1,1,'二号定点','Y'),"
    "('u4','四中','','C2',1,1,1,1,'一号''定点','');"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,xmpl,tzbz,fdy) VALUES "
    "('u1','张三','男','A001',2,'C1','E1','','','赵老师'),('u1','张三','男','A001',2,'C1','E2','','',''),"
    "('u1','李四','女','A002',2,'C1','E1','','',''),('u2','玛丽','女','B001',1,'C1','E1','','',''),"
    "('u2','约翰','男','B002',1,'C1','E2','','',''),('u2','错组','男','B003',4,'C1','E1','','',''),"
    "('u3','外校','男','X001',1,'C1','E1','','',''),('u4','车手','男','V001',1,'C2','V1','','','');";

// Selects the unit list row whose unit name (column 1) is `name`.
bool SelectUnit(QTreeWidget* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == name) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    return false;
}

QStringList UnitNames(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(1);
    return out;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList Row(const QTableWidget* grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return out;
}

void LogIn(const QString& type, const QString& designatedUnit)
{
    Session::CurrentUserType = type;
    Session::CurrentDesignatedUnit = designatedUnit;
}

}   // namespace

class TestDataStats : public QObject {
    Q_OBJECT
    QTemporaryDir m_tempDir;
    DataStatsPage* page = nullptr;

    template <typename T>
    T* Get(const char* name)
    {
        return Widgets::Child<T>(page, name);
    }
    QTreeWidget* Categories() { return Get<QTreeWidget>("模型类别_超级列表框6"); }
    QTreeWidget* Groups() { return Get<QTreeWidget>("组别_数据统计_超级列表框2"); }
    QTreeWidget* Events() { return Get<QTreeWidget>("模型项目_数据统计_超级列表框2"); }
    QTreeWidget* Units() { return Get<QTreeWidget>("超级列表框3"); }
    QComboBox* DesignatedUnits() { return Get<QComboBox>("定点单位_数据统计_组合框2"); }
    QTableWidget* Athletes() { return Get<QTableWidget>("高级表格6"); }
    void Click(const char* radio) { Get<QRadioButton>(radio)->click(); }

    // A fresh page for the user, entered, with a category chosen.
    void Open(const QString& type, const QString& unit, const QString& category)
    {
        LogIn(type, unit);
        delete page;
        page = new DataStatsPage;
        page->InitDataStatisticsPage();
        QVERIFY(Widgets::SelectItem(Categories(), category));
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("data_stats"), {QString::fromUtf8(kFixture)}));
        QVERIFY(m_tempDir.isValid());
        qputenv("ORVANTA_PRINT_PDF", qEnvironmentVariable("ORVANTA_PRINT_PDF", m_tempDir.path()).toUtf8());
        QDir().mkpath(qEnvironmentVariable("ORVANTA_PRINT_PDF"));
    }
    void cleanupTestCase()
    {
        delete page;
        qunsetenv("ORVANTA_PRINT_PDF");
        TestDb::Close();
        Session::ResetUser();
    }

    // A unit account sees its own designated unit only, in a disabled list,
    // and only the enabled categories; a super user chooses among all
    // designated units of the category and sees every category.
    void designatedUnitsByAccount_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("categories");
        QTest::newRow("unit account") << "1" << kUnit << QStringList{kUnit} << false
                                      << QStringList{"A001", "A001", "A002", "B001", "B002"} << 4;
        QTest::newRow("super user") << "3" << QString() << QStringList{"全部", "二号定点", "一号'定点"} << true
                                    << QStringList{"A001", "A001", "A002", "B001", "B002", "X001"} << 5;
        QTest::newRow("referee") << "2" << QString() << QStringList{"全部", "二号定点", "一号'定点"} << true
                                 << QStringList{"A001", "A001", "A002", "B001", "B002", "X001"} << 5;
    }
    void designatedUnitsByAccount()
    {
        QFETCH(QString, type);
        QFETCH(QString, unit);
        QFETCH(QStringList, choices);
        QFETCH(bool, enabled);
        QFETCH(QStringList, numbers);
        QFETCH(int, categories);
        Open(type, unit, QStringLiteral("C1"));
        QCOMPARE(Categories()->topLevelItemCount(), categories);   // 全部 and the categories
        QCOMPARE(Widgets::ComboTexts(DesignatedUnits()), choices);
        QCOMPARE(DesignatedUnits()->isEnabled(), enabled);
        // B003's group differs from its team's: never listed.
        QCOMPARE(Sorted(Widgets::Column(Athletes(), 1)), numbers);
        QCOMPARE(Widgets::Column(Athletes(), 0).first(), QStringLiteral("1"));
        QCOMPARE(Units()->topLevelItemCount(), numbers.contains("X001") ? 3 : 2);
    }

    // Each choice reads what it shows in one round trip: a category its
    // groups, events, designated units (when the account chooses them), units
    // and athletes; a group its units and athletes; each table of 参赛统计 its
    // rows and total.
    void choicesInOneRoundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("athletes");
        QTest::newRow("unit account, C1") << "1" << kUnit << "C1" << 2 << 5;
        QTest::newRow("super user, C1") << "3" << QString() << "C1" << 3 << 6;
        QTest::newRow("super user, 全部") << "3" << QString() << "全部" << 4 << 7;
        QTest::newRow("super user, C3 without entries") << "3" << QString() << "C3" << 0 << 0;
    }
    void choicesInOneRoundTrip()
    {
        QFETCH(QString, type);
        QFETCH(QString, unit);
        QFETCH(QString, category);
        QFETCH(int, units);
        QFETCH(int, athletes);
        LogIn(type, unit);
        delete page;
        page = new DataStatsPage;
        page->InitDataStatisticsPage();
        auto trips = DbRoundTripCount();
        QVERIFY(Widgets::SelectItem(Categories(), category));
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(Units()->topLevelItemCount(), units);
        QCOMPARE(Athletes()->rowCount(), athletes);
        QCOMPARE(Events()->topLevelItemCount(), category == "全部" ? 1 : (category == "C1" ? 3 : 4));
        QCOMPARE(DesignatedUnits()->count(), type == "1" ? 1 : (category == "C3" ? 1 : 3));

        if (category != "全部") {
            trips = DbRoundTripCount();
            ParticipationWindow window(page->ParticipationChoiceNow());
            QCOMPARE(DbRoundTripCount() - trips, 1u);
            trips = DbRoundTripCount();
            window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
            QCOMPARE(DbRoundTripCount() - trips, 1u);
            // The total row under the unit rows.
            QCOMPARE(window.findChild<QTableWidget*>(QStringLiteral("高级表格2"))->rowCount(), units + 1);
        }
        if (category == "C1") {
            trips = DbRoundTripCount();
            QVERIFY(Widgets::SelectItem(Groups(), QStringLiteral("1")));
            QCOMPARE(DbRoundTripCount() - trips, 1u);
            QCOMPARE(Sorted(Widgets::Column(Athletes(), 1)),
                     (type == "1" ? QStringList{"B001", "B002"} : QStringList{"B001", "B002", "X001"}));
        }
    }

    // The unit list carries every column of the registration; the grid its entries.
    void unitListAndGridColumns()
    {
        Open(QStringLiteral("1"), kUnit, QStringLiteral("C1"));
        QVERIFY(SelectUnit(Units(), QStringLiteral("一中")));
        const QTreeWidgetItem* u1 = Units()->currentItem();
        QCOMPARE(u1->text(2), QStringLiteral("东路1号"));
        QCOMPARE(u1->text(6), QStringLiteral("初中"));
        QCOMPARE(u1->text(7) + u1->text(8) + u1->text(9), QStringLiteral("523"));
        QCOMPARE(u1->text(10), kUnit);
        QCOMPARE(u1->text(23), QStringLiteral("Y"));
        QCOMPARE(u1->text(24), QStringLiteral("u1"));
        QVERIFY(Units()->isColumnHidden(24));
        QCOMPARE(Athletes()->rowCount(), 3);
        QCOMPARE(Row(Athletes(), 0), (QStringList{"1", "A001", "张三", "男", "一中", "初中", kUnit, "C1", "E1", "", "",
                                                  "赵老师"}));
        QCOMPARE(Widgets::Headings(Athletes()).value(11), QStringLiteral("辅导员"));
    }

    // A group choice drops the unit choice; an event or a sex choice keeps it.
    void groupEmptiesUnitChoiceEventAndSexKeepIt()
    {
        Open(QStringLiteral("3"), QString(), QStringLiteral("C1"));
        QVERIFY(SelectUnit(Units(), QStringLiteral("圣'玛丽学校")));
        QCOMPARE(Sorted(Widgets::Column(Athletes(), 1)), (QStringList{"B001", "B002"}));
        QVERIFY(Widgets::SelectItem(Events(), QStringLiteral("E1")));
        QCOMPARE(Widgets::Column(Athletes(), 1), (QStringList{"B001"}));
        QVERIFY(Widgets::SelectItem(Events(), QStringLiteral("全部")));
        Click("数据统计_单选框2");   // 男
        QCOMPARE(Widgets::Column(Athletes(), 1), (QStringList{"B002"}));
        // The chosen unit's entries, in any group.
        QCOMPARE(SelectedRows::Entries(page->Conditions().chosen.TeamAccountCondition()),
                 (QStringList{"B001/E1", "B002/E2", "B003/E1"}));

        QVERIFY(Widgets::SelectItem(Groups(), QStringLiteral("1")));
        QVERIFY(!Units()->currentItem());
        QCOMPARE(SelectedRows::Entries(page->Conditions().chosen.TeamAccountCondition()),
                 (QStringList{"A001/E1", "A001/E2", "A002/E1", "B001/E1", "B002/E2", "B003/E1", "V001/V1", "X001/E1"}));
        QCOMPARE(Sorted(UnitNames(Units())), (QStringList{"三中", "圣'玛丽学校"}));
        // Group 小学, still male only, every unit.
        QCOMPARE(Sorted(Widgets::Column(Athletes(), 1)), (QStringList{"B002", "X001"}));
        Click("数据统计_单选框5");   // 已报到
        QCOMPARE(Widgets::Column(Athletes(), 1), (QStringList{"X001"}));
        Click("数据统计_单选框4");   // 未报到
        QCOMPARE(Widgets::Column(Athletes(), 1), (QStringList{"B002"}));

        DesignatedUnits()->setCurrentIndex(DesignatedUnits()->findText(QStringLiteral("二号定点")));
        QCOMPARE(UnitNames(Units()), (QStringList{"三中"}));
    }

    // Choosing a category again resets every choice below it.
    void categoryChoiceResetsTheConditions()
    {
        Open(QStringLiteral("3"), QString(), QStringLiteral("C1"));
        Click("数据统计_单选框1");   // 女
        QVERIFY(Widgets::SelectItem(Groups(), QStringLiteral("2")));
        QVERIFY(Widgets::SelectItem(Categories(), QStringLiteral("C2")));
        QVERIFY(Get<QRadioButton>("数据统计_单选框3")->isChecked());
        QCOMPARE(Widgets::ListTexts(Groups()), (QStringList{"全部 全部", "1 小学"}));
        QCOMPARE(Widgets::ListTexts(Events()), (QStringList{"全部 全部", "V1 四驱车"}));
        QCOMPARE(Events()->currentItem(), Events()->topLevelItem(0));
        QCOMPARE(Widgets::Column(Athletes(), 1), (QStringList{"V001"}));
    }

    // 全部 as category: every category's registrations of the designated
    // unit, no group or event besides 全部, and no participation window.
    void allCategories()
    {
        ScopedResponder answers;
        Open(QStringLiteral("1"), kUnit, QStringLiteral("全部"));
        QCOMPARE(Widgets::ListTexts(Groups()), (QStringList{"全部 全部"}));
        QCOMPARE(Widgets::ListTexts(Events()), (QStringList{"全部 全部"}));
        QCOMPARE(Sorted(Widgets::Column(Athletes(), 1)), (QStringList{"A001", "A001", "A002", "B001", "B002", "V001"}));
        QCOMPARE(Units()->topLevelItemCount(), 3);
        bool opened = false;
        connect(page, &DataStatsPage::ParticipationWindowOpened, this, [&](QWidget* w) {
            opened = true;
            QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); });
        });
        Get<QPushButton>("按钮31")->click();
        QVERIFY(!opened);
        QCOMPARE(answers->messages(), (QStringList{"请选择模型类别!"}));
    }

    // Sex and check-in choices before any category list nothing: the
    // designated unit is not settled yet.
    void sexBeforeCategoryListsNothing()
    {
        LogIn(QStringLiteral("1"), kUnit);
        delete page;
        page = new DataStatsPage;
        page->InitDataStatisticsPage();
        Click("数据统计_单选框2");
        Click("数据统计_单选框5");
        QCOMPARE(Athletes()->rowCount(), 0);
        QCOMPARE(Widgets::Headings(Athletes()).size(), 12);
    }

    // The export query holds the grid's conditions, values quoted.
    void exportQueryFollowsTheGrid()
    {
        Open(QStringLiteral("1"), kUnit, QStringLiteral("C1"));
        QVERIFY(Widgets::SelectItem(Events(), QStringLiteral("E2")));
        const QString sql = page->DataStatsExportQuery();
        QVERIFY(sql.contains(QStringLiteral("wlh_mxxm.mxxm,xmmc")));
        QVERIFY(sql.contains(QStringLiteral(" wlh_xsbm.mxxm='E2'")));
        QVERIFY(sql.contains(QStringLiteral("wlh_bmxxb.dddw='一号\\'定点'")));
        QCOMPARE(TestDb::Rows(sql).size(), 2);   // A001 and B002 in E2
    }

    // The score statistics page's conditions are not this page's.
    void scoreStatisticsConditionsUntouched()
    {
        ScoreStatsPage scores;
        const DbStatement filter1 = scores.Selection().SharedPageFilter1;
        const DbStatement filter2 = scores.Selection().SharedPageFilter2;
        Open(QStringLiteral("3"), QString(), QStringLiteral("C1"));
        QVERIFY(Widgets::SelectItem(Groups(), QStringLiteral("1")));
        Click("数据统计_单选框2");
        QVERIFY(Widgets::SelectItem(Categories(), QStringLiteral("全部")));
        QCOMPARE(scores.Selection().SharedPageFilter1, filter1);
        QCOMPARE(scores.Selection().SharedPageFilter2, filter2);
    }

    // The sub-page sits at index 5 of the report page and loads on entry.
    void reportPageLoadsTheSubPage()
    {
        LogIn(QStringLiteral("3"), QString());
        ReportsPage reports;
        auto* tabs = reports.findChild<QTabWidget*>(QStringLiteral("高级选择夹2"));
        QVERIFY(tabs);
        tabs->setCurrentIndex(5);
        auto* categories = reports.findChild<QTreeWidget*>(QStringLiteral("模型类别_超级列表框6"));
        QVERIFY(categories);
        QCOMPARE(categories->topLevelItemCount(), 5);
        QCOMPARE(Widgets::ListTexts(categories).value(1), QStringLiteral("C9 停用类别"));
    }

    // --- the participation window ---

    // Three events without entries: three rows of zeros and a total of zeros, yellow.
    void participationWithoutEntries()
    {
        Open(QStringLiteral("3"), QString(), QStringLiteral("C3"));
        ParticipationWindow window(page->ParticipationChoiceNow());
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("高级表格1"));
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(Widgets::Column(grid, 0), (QStringList{"S1.帆船", "S2.快艇", "S3.潜艇", "合计（去重复）："}));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(Row(grid, r).mid(1), QStringList(9, QStringLiteral("0")));
        for (int c = 0; c < 10; ++c)
            QCOMPARE(grid->item(3, c)->background().color(), QColor(255, 255, 0));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("透明标签1"))->text(), QStringLiteral("航海模型——参赛统计"));
    }

    // Per event and in total: an athlete in two events counts once as a
    // person and twice as entries; with a unit chosen only its entries count.
    void participationCountsPersonsAndEntries()
    {
        Open(QStringLiteral("1"), kUnit, QStringLiteral("C1"));
        {
            ParticipationWindow window(page->ParticipationChoiceNow());
            auto* grid = window.findChild<QTableWidget*>(QStringLiteral("高级表格1"));
            QCOMPARE(grid->rowCount(), 3);
            // E1: A001, A002 (u1), B001, B003 (u2): the team join does not look at groups.
            QCOMPARE(Row(grid, 0), (QStringList{"E1.弹射飞机", "2", "4", "2", "2", "2", "2", "4", "2", "2"}));
            QCOMPARE(Row(grid, 1), (QStringList{"E2.手掷飞机", "2", "2", "2", "2", "0", "0", "2", "2", "0"}));
            // Total: persons A001 A002 B001 B002 B003 once; six entries.
            QCOMPARE(Row(grid, 2), (QStringList{"合计（去重复）：", "2", "5", "2", "3", "2", "2", "6", "4", "2"}));
        }
        QVERIFY(SelectUnit(Units(), QStringLiteral("一中")));
        ParticipationWindow window(page->ParticipationChoiceNow());
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("高级表格1"));
        QCOMPARE(Row(grid, 2), (QStringList{"合计（去重复）：", "1", "2", "1", "1", "1", "1", "3", "2", "1"}));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("透明标签2"))->text(),
                 QStringLiteral("统计条件 组别：全部   定点单位：一号'定点  单位：一中"));
    }

    // Per designated unit: one row per team registration, by designated unit
    // and unit, with the stored counts even under a group condition.
    void participationByDesignatedUnit()
    {
        Open(QStringLiteral("3"), QString(), QStringLiteral("C1"));
        QVERIFY(Widgets::SelectItem(Groups(), QStringLiteral("1")));
        ParticipationWindow window(page->ParticipationChoiceNow());
        window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("高级表格2"));
        QCOMPARE(grid->rowCount(), 3);
        // GBK order: 二 before 一.
        QCOMPARE(Row(grid, 0), (QStringList{"二号定点", "三中", "1", "1", "1", "0", "1", "0"}));
        QCOMPARE(Row(grid, 1), (QStringList{"一号'定点", "圣'玛丽学校", "3", "3", "2", "1", "2", "1"}));
        QCOMPARE(Row(grid, 2), (QStringList{"定点单位数（2）", "参赛单位数（2）", "4", "4", "3", "1", "3", "1"}));
        QCOMPARE(grid->item(2, 7)->background().color(), QColor(255, 255, 0));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("透明标签2"))->text(),
                 QStringLiteral("统计条件 组别：小学   定点单位：全部  单位：全部"));
    }

    // Both tables print with the category and the conditions as title.
    void participationPrints()
    {
        Open(QStringLiteral("3"), QString(), QStringLiteral("C1"));
        ParticipationWindow window(page->ParticipationChoiceNow());
        QString pdf;
        QVERIFY(window.PrintEventParticipation(&pdf));
        QString text = PdfText::PageText(pdf);
        text.remove(QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("航空模型——统计条件组别：全部定点单位：全部单位：全部")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("E1.弹射飞机")));
        QVERIFY(text.contains(QStringLiteral("合计（去重复）：")));
        window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
        QVERIFY(window.PrintDesignatedUnitParticipation(&pdf));
        text = PdfText::PageText(pdf);
        QVERIFY(text.contains(QStringLiteral("圣'玛丽学校")));
        QVERIFY(text.contains(QStringLiteral("定点单位数（2）")));
    }

    // The button opens the window modally for the chosen category.
    void buttonOpensTheWindow()
    {
        Open(QStringLiteral("3"), QString(), QStringLiteral("C1"));
        QString title;
        connect(page, &DataStatsPage::ParticipationWindowOpened, this, [&](QWidget* w) {
            QTimer::singleShot(0, w, [w, &title] {
                title = w->windowTitle();
                static_cast<QDialog*>(w)->accept();
            });
        });
        Get<QPushButton>("按钮31")->click();
        QCOMPARE(title, QStringLiteral("参赛统计"));
    }
};

QTEST_MAIN(TestDataStats)
#include "test_data_stats.moc"

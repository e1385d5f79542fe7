/*
 * Exercises the score entry page end to end: choosing a category and then an event fills the group
 * list, the school and sort boxes and the score grid, whose columns, locks and edit state follow
 * the chosen event. Uploading hands the grid's complete rows to a worker, and the test waits for
 * ScoresUploadDone before checking the stored rows in wlh_cjb and the boxes the ScopedResponder
 * caught. init reruns the scores script, fixes the session's user, designated unit and server
 * time, and builds a fresh page that cleanup deletes. Helpers choose list items by code, read a
 * grid column, find a row by entry number and type into editable cells.
 */
#include "common/db/session.h"
#include "common/export/job_slot.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_grid.h"
#include "scoring/score_upload.h"
#include "tests/scoring/scoring_fixture.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/selected_rows.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "common/ui/grid_cells.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {
// Searches top-level items only and compares column 0 with the code; the first match becomes
// current, which runs the page's own selection handling. Returns false when nothing matches, so
// callers wrap it in QVERIFY and stop before checking a page where nothing was chosen.
bool selectCode(QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == code) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    return false;
}

// Reads column c of every row through CellText, in the grid's display order, so comparisons also
// check the row order.
QStringList column(QTableWidget* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << CellText(grid, r, c);
    return out;
}

// Column 1 holds the entry number (sfzh). indexOf gives -1 when the entry is not in the grid, as
// for event EN, whose grid has no rows.
int rowOf(QTableWidget* grid, const QString& sfzh)
{
    return column(grid, 1).indexOf(sfzh);
}

// Sets a cell's text the way an edit would leave it, without going through an editor.
void type(QTableWidget* grid, int row, int col, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, col);
    // Refuses missing or locked cells, so a test cannot type into a stored row by mistake. A
    // failure here returns from this helper only, but QTest has already marked the test as failed.
    QVERIFY(item && (item->flags() & Qt::ItemIsEditable));
    item->setText(text);
}
}

class TestScoring : public QObject {
    Q_OBJECT

    ScoreEntryPage* page = nullptr;
    // Looked up again on each call because init builds a new page for every test and
    // closingDuringAnUploadWaitsForIt replaces it.
    QTableWidget* grid() { return Widgets::Child<QTableWidget>(page, "成绩录入__高级表格2"); }

    // Enter runs first, so each open starts from a reset page. With an empty event the category's
    // events are listed, but none is chosen and the grid stays empty.
    void open(const QString& category, const QString& event)
    {
        page->Enter();
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), category));
        if (!event.isEmpty())
            QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), event));
    }

    // Runs the upload button and waits for the worker's report.
    void upload()
    {
        // The spy exists before the click, so a worker that finishes quickly cannot emit the
        // signal before anyone listens.
        QSignalSpy done(page, &ScoreEntryPage::ScoresUploadDone);
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        // The page must report a running upload straight after the click; a refusal would leave
        // this false and the wait below would only time out.
        QVERIFY(page->UploadRunning());
        QVERIFY(done.wait(10000));
    }

private slots:
    // The database is created once for the whole class; only the score rows are reset before each
    // test.
    void initTestCase()
    {
        // The font is set before any page exists; gridColumns compares column widths with heading
        // size hints, and those depend on the font.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        // One entry outside C1, which a condition left on C1 would not let through.
        QVERIFY(TestDb::Create(QStringLiteral("scoring"),
                               {ScoringFixture::Base(),
                                QStringLiteral("INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,dddw) VALUES "
                                               "('u5','五中','C0',1,'一号定点');"
                                               "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES "
                                               "('u5','车手','女','050',1,'C0','F1');")}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    // The scores script runs before every test, so rows stored by one upload do not lock rows or
    // change counts in the next.
    void init()
    {
        QVERIFY(TestDb::RunScript(ScoringFixture::Scores()));
        Session::CurrentUserName = QStringLiteral("ua");
        Session::CurrentDesignatedUnit = QString::fromUtf8(ScoringFixture::kUnit);
        // A fixed server time, so the upload's scrq can be compared exactly: 2026-05-03 09:08:07.
        Session::ServerNow = QDateTime(QDate(2026, 5, 3), QTime(9, 8, 7));
        // One page per test; cleanup deletes it and clears the pointer.
        page = new ScoreEntryPage;
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
    }

    void enteringResetsAndListsEnabledCategories()
    {
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        QCOMPARE(grid()->rowCount(), 3);
        Widgets::Child<QRadioButton>(page, "成绩录入_单选框2")->click();
        // After the radio refill, the page's combined Where condition lets through only these
        // three E3 entries.
        QCOMPARE(SelectedRows::Entries(page->Conditions().Where()), (QStringList{"001/E3", "003/E3", "009/E3"}));

        // Entering again lets every entry through, of every category.
        page->Enter();
        // After Enter the condition matches every row of wlh_xsbm, checked against a direct query
        // in the same sfzh, mxxm order.
        QCOMPARE(SelectedRows::Entries(page->Conditions().Where()),
                 SelectedRows::Of(DbStatement("select concat(sfzh,'/',mxxm) from wlh_xsbm order by sfzh,mxxm")));
        QCOMPARE(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2")->topLevelItemCount(), 0);
        QCOMPARE(Widgets::Child<QTreeWidget>(page, "组别_成绩录入_超级列表框2")->topLevelItemCount(), 0);
        QCOMPARE(Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->count(), 0);
        QCOMPARE(Widgets::Child<QComboBox>(page, "排序_成绩录入_组合框1")->count(), 0);
        QCOMPARE(grid()->rowCount(), 0);
        QVERIFY(Widgets::Child<QLabel>(page, "透明标签111")->text().isEmpty());
        // Enabled categories only, oldest first.
        QTreeWidget* cats = Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2");
        // Only two categories are listed, with C0 ahead of C1.
        QCOMPARE(cats->topLevelItemCount(), 2);
        QCOMPARE(cats->topLevelItem(0)->text(0), QStringLiteral("C0"));
        QCOMPARE(cats->topLevelItem(1)->text(1), QStringLiteral("航空模型"));
    }

    // A list that takes the focus (Tab, its window shown) makes its first row
    // current without anyone choosing it: nothing is listed for that row
    // until it is chosen, and choosing that very row then lists its events.
    void focusAloneChoosesNothing()
    {
        // C1 is dated earlier before Enter so that it becomes the first row, the row that Qt makes
        // current on focus.
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_mxlb set scrq='2025-12-01' where lbdm='C1';")));
        page->Enter();
        // The list was read at Enter and is not read again, so C1 stays first here even after its
        // date changes; the new date is what tests running later see.
        QVERIFY(TestDb::RunScript(QStringLiteral("update wlh_mxlb set scrq='2026-02-01' where lbdm='C1';")));
        QTreeWidget* categories = Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2");
        QTreeWidget* events = Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2");
        QCOMPARE(categories->topLevelItem(0)->text(0), QStringLiteral("C1"));
        // A focus-in sent straight to the list, with the Tab reason, stands in for tabbing into
        // it.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(categories, &focus);
        QCOMPARE(categories->currentItem(), categories->topLevelItem(0));   // Qt's own doing
        QCOMPARE(events->topLevelItemCount(), 0);
        QCOMPARE(page->ChosenCategoryCode(), QString());

        // The item is already current, so only a change of selection can show that choosing it,
        // unlike focus, lists the six events.
        categories->topLevelItem(0)->setSelected(true);   // the user's click on it
        QCOMPARE(events->topLevelItemCount(), 6);
        QCOMPARE(page->ChosenCategoryCode(), QStringLiteral("C1"));
        // The same for the events: the focus lists no groups and no athletes.
        QApplication::sendEvent(events, &focus);
        QCOMPARE(Widgets::Child<QTreeWidget>(page, "组别_成绩录入_超级列表框2")->topLevelItemCount(), 0);
        QCOMPARE(grid()->rowCount(), 0);
    }

    void eventSelectionBuildsFiltersAndRows()
    {
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        // The category's entries, for the grid and for the entry status window.
        const QStringList c1 = SelectedRows::Of(
            DbStatement("select concat(sfzh,'/',mxxm) from wlh_xsbm where lbdm='C1' order by sfzh,mxxm"));
        // The category condition and the condition given to the entry status window select the
        // same C1 entries, in every event.
        QCOMPARE(SelectedRows::Entries(page->Conditions().CategoryCondition()), c1);
        QCOMPARE(SelectedRows::Entries(page->StatusCondition()), c1);
        // The event condition adds only the event, so it still includes entry 009, which the
        // designated unit filter later removes from the grid.
        QCOMPARE(SelectedRows::Entries(page->Conditions().EventCondition()),
                 (QStringList{"001/E3", "002/E3", "003/E3", "009/E3"}));
        QTreeWidget* groups = Widgets::Child<QTreeWidget>(page, "组别_成绩录入_超级列表框2");
        QCOMPARE(groups->topLevelItemCount(), 3);
        QCOMPARE(groups->topLevelItem(0)->text(1), QStringLiteral("全部"));
        QCOMPARE(Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->count(), 3);   // 全部, 一中, 二中; not 三中
        QCOMPARE(Widgets::Child<QComboBox>(page, "排序_成绩录入_组合框1")->count(), 6);
        // The first sort order is the one in force after an event is chosen.
        QCOMPARE(page->OrderBy(), ScoreEntryPage::ScoreEntrySortOrder(0));
        // Only the entries registered with the user's designated unit.
        QCOMPARE(column(grid(), 1), QStringList({"001", "002", "003"}));
        QCOMPARE(column(grid(), 5), QStringList({"小学", "小学", "初中"}));
        QCOMPARE(column(grid(), 4), QStringList({"一中", "一中", "二中"}));

        // Another group: the numbers restart at 1.
        for (int i = 0; i < groups->topLevelItemCount(); ++i)
            if (groups->topLevelItem(i)->text(0) == QLatin1String("2"))
                groups->setCurrentItem(groups->topLevelItem(i));
        QCOMPARE(column(grid(), 1), QStringList({"003"}));
        QCOMPARE(column(grid(), 0), QStringList({"1"}));

        // The group goes back to 全部 before the school is set, so only the school condition narrows
        // the rows.
        groups->setCurrentItem(groups->topLevelItem(0));
        Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->setCurrentText(QStringLiteral("二中"));
        // The school condition selects 003's entries in every event, E1 as well as E3, because it
        // holds no event.
        QCOMPARE(SelectedRows::Entries(page->Conditions().SchoolCondition()), (QStringList{"003/E1", "003/E3"}));
        QCOMPARE(column(grid(), 1), QStringList({"003"}));
        // The school goes back to 全部 (index 0) before the radio, so the single 李四 row comes from
        // the radio alone.
        Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->setCurrentIndex(0);
        Widgets::Child<QRadioButton>(page, "成绩录入_单选框1")->click();
        QCOMPARE(column(grid(), 2), QStringList({"李四"}));
    }

    // A click on an event reads its groups, schools, definition and rows in
    // one round trip; the grid's rows are read before the event's count of
    // scores is known, so an event without scores or with more than the row
    // holds must still show the right columns. A refill is one round trip too.
    void eventReadInOneRoundTrip_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("scoreColumns");
        QTest::addColumn<QStringList>("scores");   // 张三's row
        QTest::newRow("three scores") << "E3" << 3 << QStringList{"", "", ""};
        QTest::newRow("no scores: headings only") << "EN" << 0 << QStringList{};
        // EM declares 12 scores, but a stored row holds cj1 to cj10, so the grid shows ten score
        // columns.
        QTest::newRow("twelve scores: the row's ten") << "EM" << 10
                                                    << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }
    void eventReadInOneRoundTrip()
    {
        QFETCH(QString, event);
        QFETCH(int, scoreColumns);
        QFETCH(QStringList, scores);
        // Adds event EN with no scores and event EM with twelve, enters 张三 (001) in both, and
        // stores an EM score row carrying cj1 to cj10.
        QVERIFY(TestDb::RunScript(
            "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,lc,lrfs,cjbt) VALUES ('C1','EN','无成绩',0,1,1,''),"
            "('C1','EM','十二项',12,1,1,'s1,s2,s3,s4,s5,s6,s7,s8,s9,s10,s11,s12');"
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES ('u1','张三','男','001',1,'C1','EN'),"
            "('u1','张三','男','001',1,'C1','EM');"
            "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10,sfyx) VALUES "
            "('u1','C1','001','EM',1,2,3,4,5,6,7,8,9,10,'Y');"));
        // No event is chosen yet, so the round trips counted next belong to the event click alone.
        open(QStringLiteral("C1"), QString());
        const auto trips = DbRoundTripCount();
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), event));
        // The difference between the two counts is the number of round trips the click caused.
        const auto eventTrips = DbRoundTripCount() - trips;
        QTreeWidget* groups = Widgets::Child<QTreeWidget>(page, "组别_成绩录入_超级列表框2");
        const int groupCount = groups->topLevelItemCount();
        const int schoolCount = Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->count();
        const int columns = grid()->columnCount();
        const int rows = grid()->rowCount();
        // For EN the grid has no rows, so zhang is -1 and the loop below reads nothing, which
        // matches the empty expected list.
        const int zhang = rowOf(grid(), "001");
        QStringList shown;
        for (int k = 0; k < scoreColumns && zhang >= 0; ++k)
            shown << CellText(grid(), zhang, kScoreGridFirstScoreColumn + k);
        const auto refill = DbRoundTripCount();
        // A radio click refills the grid, and its round trips are counted separately.
        Widgets::Child<QRadioButton>(page, "成绩录入_单选框2")->click();
        const auto refillTrips = DbRoundTripCount() - refill;
        // The added rows are removed before any check, since a failed QCOMPARE returns from the
        // test and would otherwise leave them behind for later tests.
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_xsbm WHERE mxxm IN ('EN','EM');"
                                  "DELETE FROM wlh_mxxm WHERE mxxm IN ('EN','EM');"));

        QCOMPARE(eventTrips, 1u);
        QCOMPARE(refillTrips, 1u);
        QVERIFY(groupCount >= 2);    // 全部 and 张三's group
        QVERIFY(schoolCount >= 2);   // 全部 and 一中
        // Score columns plus the fixed columns: for EM, 10 plus kScoreGridExtraColumns; for EN,
        // the fixed columns only.
        QCOMPARE(columns, scoreColumns + kScoreGridExtraColumns);
        // EN gives no rows, E3 gives its three entries in the designated unit, and EM gives 张三
        // alone.
        QCOMPARE(rows, scoreColumns == 0 ? 0 : (event == "E3" ? 3 : 1));
        QCOMPARE(shown, scores);
    }

    void noDesignatedUnitSeesNobody()
    {
        // With no designated unit, the group list and the school box hold one item each and the
        // grid has no rows.
        Session::CurrentDesignatedUnit.clear();
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        QCOMPARE(Widgets::Child<QTreeWidget>(page, "组别_成绩录入_超级列表框2")->topLevelItemCount(), 1);
        QCOMPARE(Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->count(), 1);
        QCOMPARE(grid()->rowCount(), 0);
    }

    void noEventGivesHeadingsOnly()
    {
        open(QStringLiteral("C1"), QString());
        Widgets::Child<QRadioButton>(page, "成绩录入_单选框2")->click();
        QCOMPARE(grid()->rowCount(), 0);
        // Seven columns: the six leading columns and the account column, with no score columns
        // because no event is chosen.
        QCOMPARE(grid()->columnCount(), 7);
    }

    void gridColumns_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("S=1") << "E1" << QStringList{"飞行时间"};
        QTest::newRow("S=3, title after | not shown") << "E3" << QStringList{"第一", "第二", "第三"};
        QTest::newRow("S=10") << "EA"
                              << QStringList{"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10"};
    }
    void gridColumns()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, titles);
        open(QStringLiteral("C1"), event);
        // Columns 0 to 5 are fixed, scores take columns 6 to 5+s, and the account column is 6+s;
        // for E3 that is scores in 6, 7, 8 and the account in 9.
        const int s = titles.size();
        QCOMPARE(grid()->columnCount(), s + 7);
        QStringList want = {"序号", "参赛编号", "姓名", "性别", "单位", "组别"};
        want << titles << "用户名";
        QCOMPARE(Widgets::Headings(grid()), want);
        QCOMPARE(page->ScoreTitles(), titles);
        // The 单位 column gets a fixed width of 180.
        QCOMPARE(grid()->columnWidth(4), 180);
        // Score columns are 55 wide, or as wide as a longer heading needs.
        for (int c = 6; c < 6 + s; ++c)
            QCOMPARE(grid()->columnWidth(c), std::max(55, grid()->horizontalHeader()->sectionSizeHint(c)));
        // The account column is there, filled and hidden, never editable.
        QVERIFY(grid()->isColumnHidden(6 + s));
        // Column 5+s is the last score column and stays visible; only the account column after it
        // is hidden.
        QVERIFY(!grid()->isColumnHidden(5 + s));
        QCOMPARE(CellText(grid(), 0, 6 + s), QStringLiteral("u1"));
        // The account and entry number cells are locked, while row 0's first score cell is open
        // because 张三 has no stored row.
        QVERIFY(IsScoreCellLocked(grid(), 0, 6 + s));
        QVERIFY(IsScoreCellLocked(grid(), 0, 1));
        QVERIFY(!IsScoreCellLocked(grid(), 0, 6));
    }

    void lockedRows_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("sfzh");
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QColor>("colour");
        // Stored rows are locked with a background colour that depends on the event, as the E3 and
        // E5 rows show.
        QTest::newRow("stored scores") << "E3" << "002" << QStringList{"7", "8.5", "9"} << true
                                       << QColor(230, 230, 230);
        QTest::newRow("no score row") << "E3" << "001" << QStringList{"", "", ""} << false << QColor();
        QTest::newRow("one round stored, S=5 colour") << "E5" << "002" << QStringList{"6", "", "", "", ""}
                                                       << true << QColor(128, 128, 128);
        QTest::newRow("row not yet valid") << "E5" << "001" << QStringList{"", "", "", "", ""} << false
                                           << QColor();
    }
    void lockedRows()
    {
        QFETCH(QString, event);
        QFETCH(QString, sfzh);
        QFETCH(QStringList, scores);
        QFETCH(bool, locked);
        QFETCH(QColor, colour);
        open(QStringLiteral("C1"), event);
        // Rows are found by entry number, not by position, so the checks do not depend on the sort
        // order.
        const int row = rowOf(grid(), sfzh);
        QVERIFY(row >= 0);
        for (int k = 0; k < scores.size(); ++k) {
            QCOMPARE(CellText(grid(), row, 6 + k), scores[k]);
            QCOMPARE(IsScoreCellLocked(grid(), row, 6 + k), locked);
            // Colour is checked only on locked cells; open cells have no expected colour.
            if (locked)
                QCOMPARE(grid()->item(row, 6 + k)->background().color(), colour);
        }
    }

    void entryModes_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("console");
        QTest::addColumn<bool>("editable");
        // Each mode sets the label text, whether upload and the console button are enabled, and
        // whether the grid can be edited.
        QTest::newRow("1 manual") << "E3" << "（录入方式：手工录入<录入时可按TAB跳格>）" << true << false << true;
        // The console-only mode (E6) disables upload and leaves the grid read-only.
        QTest::newRow("2 console") << "E6" << "（录入方式：竞赛录入）" << false << true << false;
        QTest::newRow("3 both") << "E5" << "（录入方式：手工及竞赛都可）" << true << true << true;
        QTest::newRow("4 scan") << "EA" << "（录入方式：扫码录入+手工录入<录入时可按TAB跳格>）" << true << false
                                << true;
    }
    void entryModes()
    {
        QFETCH(QString, event);
        QFETCH(QString, label);
        QFETCH(bool, upload);
        QFETCH(bool, console);
        QFETCH(bool, editable);
        open(QStringLiteral("C1"), event);
        QCOMPARE(Widgets::Child<QLabel>(page, "透明标签111")->text(), label);
        QCOMPARE(Widgets::Child<QPushButton>(page, "按钮4")->isEnabled(), upload);
        QCOMPARE(Widgets::Child<QPushButton>(page, "竞赛_按钮34")->isEnabled(), console);
        // NoEditTriggers is how the page makes the grid read-only.
        QCOMPARE(grid()->editTriggers() != QAbstractItemView::NoEditTriggers, editable);
    }

    void customOrderRefusedWhileAnEntryHasNone()
    {
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        QComboBox* sorts = Widgets::Child<QComboBox>(page, "排序_成绩录入_组合框1");
        // Index 4 is accepted, and its order is kept to show that the later refusal changes
        // nothing.
        sorts->setCurrentIndex(4);
        const QString before = page->OrderBy();
        QCOMPARE(before, ScoreEntryPage::ScoreEntrySortOrder(4));
        // The refusal leaves the box showing 6、自定义, but OrderBy and the row order stay as they
        // were under index 4.
        sorts->setCurrentIndex(5);   // 王五 (二中) has no custom order
        QCOMPARE(answers->messages(), QStringList{"此项目当前未设置自定义序，请选其它排序方式！"});
        QCOMPARE(sorts->currentText(), QStringLiteral("6、自定义"));
        QCOMPARE(page->OrderBy(), before);
        QCOMPARE(column(grid(), 1), QStringList({"001", "002", "003"}));

        // With only 一中 in view every entry has its order: accepted, by user4.
        answers->clear();
        // The order goes back to index 0 before the school changes, so the school is not filtered
        // under a refused custom order.
        sorts->setCurrentIndex(0);
        Widgets::Child<QComboBox>(page, "学校_成绩录入_组合框2")->setCurrentText(QStringLiteral("一中"));
        sorts->setCurrentIndex(5);
        QVERIFY(answers->messages().isEmpty());
        // Accepted, with 一中 alone in view; ordering by user4 puts 002 before 001.
        QCOMPARE(page->OrderBy(), QStringLiteral("order by wlh_xsbm.user4"));
        QCOMPARE(column(grid(), 1), QStringList({"002", "001"}));
    }

    void searchMovesTheCursor()
    {
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        Widgets::Child<QLineEdit>(page, "编辑框98")->setText(QStringLiteral("王"));
        Widgets::Child<QPushButton>(page, "超级按钮14")->click();
        // The search for 王 moves the cursor to the matching row's entry number cell: row 2, column
        // 1.
        QCOMPARE(grid()->currentRow(), 2);
        QCOMPARE(grid()->currentColumn(), 1);
        // The athlete number is one more than the row index here: row 2 gives 3.
        QCOMPARE(page->CurrentAthlete(), 3);
        Widgets::Child<QLineEdit>(page, "编辑框98")->setText(QStringLiteral("nobody"));
        Widgets::Child<QPushButton>(page, "超级按钮14")->click();
        // A search with no match leaves the cursor where it was.
        QCOMPARE(grid()->currentRow(), 2);
        // A refill keeps the athlete number.
        Widgets::Child<QRadioButton>(page, "成绩录入_单选框3")->click();
        QCOMPARE(page->CurrentAthlete(), 3);
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        // The checks run in this order: category, then event, then whether the event has anyone
        // entered (EZ has no one).
        QTest::newRow("no category") << "" << "" << "请先选择模型类别！";
        QTest::newRow("no event") << "C1" << "" << "请先选择模型项目！";
        QTest::newRow("no athlete") << "C1" << "EZ" << "当前项目无人员参赛，不能上传！";
    }
    void uploadRefusals()
    {
        QFETCH(QString, category);
        QFETCH(QString, event);
        QFETCH(QString, message);
        ScopedResponder answers;
        page->Enter();
        if (!category.isEmpty())
            QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), category));
        if (!event.isEmpty())
            QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), event));
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        QCOMPARE(answers->messages(), QStringList{message});
        // Every refusal leaves the page with no upload running and the button still enabled.
        QVERIFY(!page->UploadRunning());
        QVERIFY(Widgets::Child<QPushButton>(page, "按钮4")->isEnabled());
    }

    void cancelLeavesTheButton()
    {
        ScopedResponder answers;
        // The responder answers the confirmation box with no.
        answers->confirmAnswers = {false};
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        type(grid(), 0, 6, "1");
        type(grid(), 0, 7, "2");
        type(grid(), 0, 8, "3");
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        // The confirmation is the only box, and declining it starts nothing.
        QCOMPARE(answers->calls.size(), 1);
        QCOMPARE(answers->calls[0].text, QStringLiteral("是否将以上成绩进行上传！"));
        QVERIFY(!page->UploadRunning());
        QVERIFY(Widgets::Child<QPushButton>(page, "按钮4")->isEnabled());
        QCOMPARE(Widgets::Child<QPushButton>(page, "按钮4")->text(), QStringLiteral("上传成绩"));
        // Only the E3 row from the scores script remains; nothing from the typed row was stored.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='E3'"), QStringLiteral("1"));
    }

    void uploadStoresCompleteRowsOnly()
    {
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        // 001 complete, 002 locked (stored), 003 missing a score.
        type(grid(), 0, 6, "9.5");
        type(grid(), 0, 7, "8");
        // The padded " 7 " is stored as 7, as the check below shows.
        type(grid(), 0, 8, " 7 ");
        // Row 2 (003) is missing its middle score, so it is not uploaded.
        type(grid(), 2, 6, "5");
        type(grid(), 2, 8, "5");
        QSignalSpy done(page, &ScoreEntryPage::ScoresUploadDone);
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        // While the worker runs, the button shows 正在上传…… and is disabled.
        QCOMPARE(Widgets::Child<QPushButton>(page, "按钮4")->text(), QStringLiteral("正在上传……"));
        QVERIFY(!Widgets::Child<QPushButton>(page, "按钮4")->isEnabled());
        QVERIFY(done.wait(10000));
        QCOMPARE(answers->messages(), QStringList{"上传成功（1)"});
        // cj4 stays empty for a three-score event; scrq comes from Session::ServerNow and scyh
        // from Session::CurrentUserName.
        QCOMPARE(TestDb::Rows("select yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,cj1,cj2,cj3,cj4,scrq,scyh,sfyx "
                              "from wlh_cjb where mxxm='E3' and sfzh='001'"),
                 QStringList{"u1|张三|男|001|1|C1|E3|9.5|8|7||2026-05-03 09:08:07|ua|Y"});
        // Two rows: 002's row from the script and 001's new row.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='E3'"), QStringLiteral("2"));
        QVERIFY(Widgets::Child<QPushButton>(page, "按钮4")->isEnabled());
        QCOMPARE(Widgets::Child<QPushButton>(page, "按钮4")->text(), QStringLiteral("上传成绩"));
        // The refill locked the stored row; 003's typed scores are gone with it.
        QVERIFY(IsScoreCellLocked(grid(), 0, 6));
        QCOMPARE(CellText(grid(), 0, 6), QStringLiteral("9.5"));
        QCOMPARE(CellText(grid(), 2, 6), QString());

        // Uploading again stores nothing and says nothing.
        answers->clear();
        // 001 is now locked and 003 was cleared by the refill, so there is nothing to upload and
        // no box is shown.
        upload();
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='E3'"), QStringLiteral("2"));
    }

    // The link breaks once the server has run the upload's commit, before
    // its answer comes back: the scores are stored, and the one box says the
    // upload cannot be confirmed, neither "上传成功" nor a failure.
    void uploadWhoseCommitAnswerIsLost()
    {
        // The cutter sits on the upload's link to the server and must open before the page
        // connects through it.
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        type(grid(), 0, 6, "9.5");
        type(grid(), 0, 7, "8");
        type(grid(), 0, 8, "7");
        // CutDuring reports whether the cut actually happened while the upload ran.
        QVERIFY(cutter.CutDuring([this] { upload(); }));
        // Exactly one box, the text DbTroubleMessage gives for a lost link, with no success or
        // failure box next to it.
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Read back through the session's connection, which confirms that the commit reached the
        // server.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                  "select concat(cj1,'/',cj2,'/',cj3) from wlh_cjb where mxxm='E3' and sfzh='001'"),
                 QStringLiteral("9.5/8/7"));
        QVERIFY(Widgets::Child<QPushButton>(page, "按钮4")->isEnabled());
    }

    // Closing the program while an upload runs: the page waits for the upload,
    // whose rows are then all stored, instead of destroying a running thread.
    void closingDuringAnUploadWaitsForIt()
    {
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        type(grid(), 0, 6, "9.5");
        type(grid(), 0, 7, "8");
        type(grid(), 0, 8, "7");
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        // The page is deleted while its worker may still be running; the destructor must wait for
        // it.
        delete page;
        page = nullptr;
        QCOMPARE(TestDb::Scalar("select cj1 from wlh_cjb where mxxm='E3' and sfzh='001'"), QStringLiteral("9.5"));
        // A new page, so that cleanup's delete still has something to delete.
        page = new ScoreEntryPage;   // cleanup() deletes it
    }

    void uploadWritesEveryScoreColumn_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("s");
        QTest::newRow("S=1") << "E1" << 1;
        QTest::newRow("S=10") << "EA" << 10;
    }
    void uploadWritesEveryScoreColumn()
    {
        QFETCH(QString, event);
        QFETCH(int, s);
        ScopedResponder answers;
        open(QStringLiteral("C1"), event);
        // Types 1 to s into row 0's score cells.
        for (int k = 0; k < s; ++k)
            type(grid(), 0, 6 + k, QString::number(k + 1));
        upload();
        QCOMPARE(answers->messages(), QStringList{"上传成功（1)"});
        QStringList want;
        // Expects cj1 to cj10, with empty values past s; S=1 gives "1" followed by nine empty
        // fields.
        for (int k = 1; k <= 10; ++k)
            want << (k <= s ? QString::number(k) : QString());
        QCOMPARE(TestDb::Rows("select cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10 from wlh_cjb where mxxm='"
                              + event + "' and sfzh='001'"),
                 QStringList{want.join('|')});
    }

    void scoresThatAreNotNumbersNeverReachSql()
    {
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        // Text that is not a number, shaped like an extra column assignment; row 001 must be
        // rejected as not a number.
        type(grid(), 0, 6, "1,sfyx='N'");
        type(grid(), 0, 7, "2");
        type(grid(), 0, 8, "3");
        type(grid(), 2, 6, "4");
        type(grid(), 2, 7, "5");
        type(grid(), 2, 8, "6");
        upload();
        // The success count comes first, then the rejected rows with their row number, entry
        // number and name.
        QCOMPARE(answers->messages(),
                 QStringList({"上传成功（1)", "以下运动员的成绩未上传：\n第1行（001 张三）：成绩不是数字"}));
        // 002 keeps sfyx Y and 003 is stored; 001 has no row, and no other row's sfyx changed.
        QCOMPARE(TestDb::Rows("select sfzh,sfyx from wlh_cjb where mxxm='E3' order by sfzh"),
                 QStringList({"002|Y", "003|Y"}));
    }

    // A cell holding only blanks looks empty to the user: the row is a row
    // with a missing score, not a score of 0.
    void blankCellIsAMissingScore_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::newRow("blank") << " ";
        QTest::newRow("tab") << "\t";
        // U+3000, the full-width blank.
        QTest::newRow("ideographic blank") << QStringLiteral("\u3000");
    }
    void blankCellIsAMissingScore()
    {
        QFETCH(QString, cell);
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        type(grid(), 0, 6, "1");
        type(grid(), 0, 7, cell);
        type(grid(), 0, 8, "3");
        // A row with a blank cell is not offered for upload at all, so the upload below shows no
        // box.
        QVERIFY(UploadableScoreRows(grid()).isEmpty());
        upload();
        QVERIFY(answers->messages().isEmpty());
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where mxxm='E3' and sfzh='001'"),
                 QStringLiteral("0"));
        // The blank cell stays open for editing because nothing was stored.
        QVERIFY(!IsScoreCellLocked(grid(), 0, 7));
    }

    // A double-click where the grid has no cell (an empty grid, the heading
    // row) still runs the grid's double-click and its refusals.
    void doubleClickOutsideTheCells_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("onHeading");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty grid, no category") << "" << false << "请选择模型类别！";
        QTest::newRow("empty grid, no event") << "C1" << false << "请选择模型项目！";
        QTest::newRow("heading row, no event") << "C1" << true << "请选择模型项目！";
    }
    void doubleClickOutsideTheCells()
    {
        QFETCH(QString, category);
        QFETCH(bool, onHeading);
        QFETCH(QString, message);
        ScopedResponder answers;
        // The page is shown and exposed so the mouse events land on real viewport coordinates.
        page->resize(1018, 610);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        page->Enter();
        if (!category.isEmpty())
            QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), category));
        if (onHeading) {
            // A sex radio without an event gives the headings alone.
            Widgets::Child<QRadioButton>(page, "成绩录入_单选框3")->click();
            QCOMPARE(grid()->columnCount(), 7);
            QHeaderView* header = grid()->horizontalHeader();
            // Ten pixels into section 2, halfway down the header: a point on the heading row, not
            // on a cell.
            const QPoint at(header->sectionViewportPosition(2) + 10, header->height() / 2);
            QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
        } else {
            // A point on an empty viewport, where there is no cell under the mouse.
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        }
        QCOMPARE(answers->messages(), QStringList{message});
    }

    void secondScoreRowForAnEntryIsRefused()
    {
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        type(grid(), 0, 6, "1");
        type(grid(), 0, 7, "2");
        type(grid(), 0, 8, "3");
        // Another user stored 张三's scores after this grid was filled.
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,cj1,cj2,cj3,sfyx) "
                                  "VALUES ('u1','C1','001','E3',4,5,6,'Y');"));
        upload();
        QCOMPARE(answers->messages(),
                 QStringList{"以下运动员的成绩未上传：\n已有成绩记录、不能重复上传的共1人：第1行（001 张三）"});
        // The other user's row keeps its cj1 of 4; the typed scores were not written over it.
        QCOMPARE(TestDb::Rows("select cj1 from wlh_cjb where mxxm='E3' and sfzh='001'"), QStringList{"4"});
    }

    // Rows another user stored meanwhile are told as one line: their count
    // and the first five, however many there are.
    void alreadyStoredRowsAreCounted_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("one") << 1 << "已有成绩记录、不能重复上传的共1人：第1行（S1）";
        QTest::newRow("five") << 5 << "已有成绩记录、不能重复上传的共5人：第1行（S1）、第2行（S2）、第3行（S3）、第4行（S4）、第5行（S5）";
        QTest::newRow("six") << 6 << "已有成绩记录、不能重复上传的共6人：第1行（S1）、第2行（S2）、第3行（S3）、第4行（S4）、第5行（S5）等";
        QTest::newRow("a whole grid") << 1000 << "已有成绩记录、不能重复上传的共1000人：第1行（S1）、第2行（S2）、第3行（S3）、第4行（S4）、第5行（S5）等";
    }
    void alreadyStoredRowsAreCounted()
    {
        QFETCH(int, count);
        QFETCH(QString, line);
        // A result is built by hand, so the messages are checked without a database or a worker.
        ScoreUploadResult result;
        result.stored = 2;
        for (int i = 1; i <= count; ++i)
            result.alreadyStored << QStringLiteral("第%1行（S%1）").arg(i);
        result.notNumbers << QStringLiteral("第2001行（X1）");
        const QStringList messages = ScoreUploadMessages(result);
        // The not-a-number lines come before the already-stored line, which names at most five
        // rows and adds 等 when there are more; six gives S1 to S5 followed by 等.
        QCOMPARE(messages, (QStringList{QStringLiteral("上传成功（2)"),
                                        QStringLiteral("以下运动员的成绩未上传：\n第2001行（X1）：成绩不是数字\n") + line}));
    }

    void changingTheEventDuringAnUploadKeepsWhatItWrites()
    {
        ScopedResponder answers;
        open(QStringLiteral("C1"), QStringLiteral("E3"));
        type(grid(), 0, 6, "1");
        type(grid(), 0, 7, "2");
        type(grid(), 0, 8, "3");
        QSignalSpy done(page, &ScoreEntryPage::ScoresUploadDone);
        // The click starts the worker, which already has what it will write.
        Widgets::Child<QPushButton>(page, "按钮4")->click();
        // The user moves on before the worker reports.
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型项目_成绩录入_超级列表框2"), QStringLiteral("E1")));
        QVERIFY(selectCode(Widgets::Child<QTreeWidget>(page, "模型类别_成绩录入_超级列表框2"), QStringLiteral("C0")));
        QVERIFY(done.wait(10000));
        // The stored row is C1/E3 with cj1 1; the event and category chosen after the click do not
        // change it.
        QCOMPARE(TestDb::Rows("select lbdm,mxxm,cj1 from wlh_cjb where sfzh='001' and sfyx='Y'"),
                 QStringList{"C1|E3|1"});
    }

    void workerRunsOnItsOwnConnectionWithoutWidgets()
    {
        // The input is filled by hand with no page, so the worker can only use what these fields
        // give it.
        ScoreUploadInput in;
        in.scoreCount = 1;
        in.categoryCode = QStringLiteral("C1");
        in.eventCode = QStringLiteral("E1");
        in.serverNow = Session::ServerNow;
        in.userName = QStringLiteral("ua");
        // The first field is the row number used in messages: the second row's 第2行.
        in.rows << ScoreUploadRow{1, "u2", "王五", "男", "003", "初中", {"12.07"}}
                << ScoreUploadRow{2, "u1", "张三", "男", "001", "小学", {"abc"}};
        JobSlot slot;
        QList<ScoreUploadResult> finished;
        // StartScoreUpload returns true when the job starts in the slot; the callback collects
        // each report.
        QVERIFY(StartScoreUpload(slot, in, [&finished](const ScoreUploadResult& r) { finished << r; }));
        // Blocks until the slot's job ends, after which the callback must have run exactly once.
        slot.Wait();
        QCOMPARE(finished.size(), 1);
        const ScoreUploadResult result = finished[0];
        QCOMPARE(result.stored, 1);
        QCOMPARE(result.notNumbers, QStringList{"第2行（001 张三）"});
        // Only 王五's row is stored, with scyh from in.userName.
        QCOMPARE(TestDb::Rows("select zb,cj1,scyh from wlh_cjb where mxxm='E1'"), QStringList{"2|12.07|ua"});
    }
};

QTEST_MAIN(TestScoring)
#include "test_scoring.moc"

/*
 * The score statistics page. The category, event and group lists, together with the unit, school
 * and sex controls, narrow m_selection, and each change reloads the individual results grid from
 * the database. Grid reads use the current list items and m_selection.Chosen, while the edit,
 * delete, rank, clear and print actions work on the event in m_selection.Printed. Cursor moves
 * keep a 1-based row in m_selection.ResultsGridRow, with 0 meaning none, and edit and delete use
 * it. Refills run under QSignalBlocker so list and cursor handlers do not fire in the middle of a
 * fill. Long writes carry a FollowingReads refill, prepared beforehand, to redisplay the grid
 * afterwards.
 */
#include "ranking/score_stats_page.h"

#include "ui_score_stats_page.h"

#include "common/competition/code_name_lists.h"
#include "common/db/db.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/frozen_columns.h"
#include "common/ui/grid_fill.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "common/ui/grid_cells.h"
#include "ranking/results_grid.h"
#include "ranking/score_edit_dialog.h"
#include "ranking/score_resets.h"
#include "ranking/score_stats_queries.h"
#include "ranking/team_ranking.h"
#include "ranking/team_score_edit_dialog.h"
#include "results/result_prints.h"
#include "results/results_export.h"

#include <QDebug>
#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// Adds each code/name pair, in order, as a two-column row; an empty list adds nothing.
void appendEntries(QTreeWidget* list, const QList<DbCodeName>& entries)
{
    for (const DbCodeName& e : entries)
        AddListRow(list, {e.code, e.name});
}

// The user sees the page's own message; the server's words go to the log.
void logFailure(const char* what, const QString& error)
{
    qWarning().noquote() << what << error;
}

// A column without a header item gives empty text rather than a null dereference.
QString headingText(const QTableWidget* grid, int column)
{
    const QTableWidgetItem* item = grid->horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

// The text of data row `row` (1-based; 0 is the heading row) in `column`;
// "" past the grid's end.
QString gridRowText(const QTableWidget* grid, int row, int column)
{
    if (row == 0)
        return headingText(grid, column);
    // Data row n lives at grid row n-1. For example, row 3 reads grid row 2, and row 5 in a
    // four-row grid gives "".
    if (row < 0 || row > grid->rowCount())
        return QString();
    return CellText(grid, row - 1, column);
}

}

ScoreStatsPage::ScoreStatsPage(QWidget* parent) : Page(parent), ui(new Ui::ScoreStatsPage)
{
    ui->setupUi(this);
    ui->成绩统计__高级表格1->verticalHeader()->setDefaultSectionSize(22);
    ui->成绩统计__高级表格2->verticalHeader()->setDefaultSectionSize(22);
    // Whose row it is stays in view while the scores scroll sideways.
    FreezeColumns(ui->成绩统计__高级表格1, 4);

    // The category, event and group lists: a narrow code column, and their
    // handler whenever the current row changes.
    const std::pair<QTreeWidget*, void (ScoreStatsPage::*)()> lists[] = {
        {ui->模型类别_成绩统计_超级列表框1, &ScoreStatsPage::ResultsCategorySelected},
        {ui->模型项目_成绩统计_超级列表框1, &ScoreStatsPage::ResultsEventSelected},
        {ui->组别_成绩统计_超级列表框1, &ScoreStatsPage::ResultsGroupSelected}};
    // Every list gets a 60-pixel code column, and its currentItemChanged signal is wired to its
    // own handler.
    for (const auto& [list, selected] : lists) {
        list->setColumnWidth(0, 60);
        connect(list, &QTreeWidget::currentItemChanged, this, selected);
    }
    connect(ui->定点单位_成绩统计_组合框1, &QComboBox::currentIndexChanged, this,
            &ScoreStatsPage::ResultsDesignatedUnitSelected);
    connect(ui->学校_成绩统计_组合框1, &QComboBox::currentIndexChanged, this,
            &ScoreStatsPage::ResultsSchoolSelected);
    // A click counts only when the clicked button is now the chosen one.
    connect(ui->成绩统计_单选框6, &QRadioButton::clicked, this, [this](bool on) { if (on) ResultsSexAll(); });
    connect(ui->成绩统计_单选框5, &QRadioButton::clicked, this, [this](bool on) { if (on) ResultsSexMale(); });
    connect(ui->成绩统计_单选框4, &QRadioButton::clicked, this, [this](bool on) { if (on) ResultsSexFemale(); });
    connect(ui->高级选择夹5, &QTabWidget::currentChanged, this, &ScoreStatsPage::ResultsTabChanged);
    // currentCellChanged passes the current row first; the lambda takes only that argument.
    connect(ui->成绩统计__高级表格1, &QTableWidget::currentCellChanged, this,
            [this](int row) { ResultsGridCursorMoved(row); });
    connect(ui->成绩统计__高级表格1, &QTableWidget::cellDoubleClicked, this, &ScoreStatsPage::ResultsGridDoubleClick);
    connect(ui->成绩统计__高级表格2, &QTableWidget::cellDoubleClicked, this, &ScoreStatsPage::TeamGridDoubleClick);

    connect(ui->修改成绩_按钮6, &QPushButton::clicked, this, &ScoreStatsPage::OpenScoreEditDialog);
    connect(ui->删除选定成绩_按钮7, &QPushButton::clicked, this, &ScoreStatsPage::DeleteSelectedScore);
    connect(ui->删除全部成绩_按钮17, &QPushButton::clicked, this, &ScoreStatsPage::DeleteFilteredScores);
    connect(ui->统计综合成绩_超级按钮5, &QPushButton::clicked, this, &ScoreStatsPage::ComputeCompositeScores);
    connect(ui->删除综合成绩_超级按钮8, &QPushButton::clicked, this, &ScoreStatsPage::ClearCompositeScores);
    connect(ui->成绩排名_超级按钮6, &QPushButton::clicked, this, &ScoreStatsPage::StartEventRanking);
    connect(ui->删除排名_超级按钮7, &QPushButton::clicked, this, &ScoreStatsPage::ClearRanking);
    connect(ui->统计团体_超级按钮15, &QPushButton::clicked, this, &ScoreStatsPage::StartTeamTotals);
    connect(ui->超级按钮17, &QPushButton::clicked, this, &ScoreStatsPage::RankTeams);
    connect(ui->超级按钮16, &QPushButton::clicked, this, &ScoreStatsPage::ClearTeamResults);
    // All five print buttons share PrintResults and differ only in the list kind.
    connect(ui->打印成绩名次_按钮1, &QPushButton::clicked, this, [this] { PrintResults(ResultList::Places); });
    connect(ui->打印无名成绩_按钮2, &QPushButton::clicked, this, [this] { PrintResults(ResultList::NoPlaces); });
    connect(ui->打印成绩获奖_按钮2, &QPushButton::clicked, this, [this] { PrintResults(ResultList::Awards); });
    connect(ui->打印无名获奖_按钮1, &QPushButton::clicked, this,
            [this] { PrintResults(ResultList::AwardsNoPlaces); });
    connect(ui->打印团体获奖_按钮1, &QPushButton::clicked, this, [this] { PrintResults(ResultList::TeamAwards); });
    // The exports read the individual grid and the current items when their
    // save dialog has closed.
    const ResultsExportControls exportControls{ui->成绩统计__高级表格1, ui->模型类别_成绩统计_超级列表框1,
                                               ui->模型项目_成绩统计_超级列表框1, ui->透明标签101};
    connect(ui->成绩导出_超级按钮1, &QPushButton::clicked, this,
            [exportControls] { StartResultsExport(exportControls); });
    connect(ui->成绩导出_超级按钮2, &QPushButton::clicked, this,
            [exportControls] { StartTeamResultsExport(exportControls); });
}

ScoreStatsPage::~ScoreStatsPage() { delete ui; }

void ScoreStatsPage::PrintResults(ResultList which)
{
    // Each list prints with m_printTable and the Printed selection. Only team awards read the team
    // grid.
    const ResultsPrintSelection& s = m_selection.Printed;
    switch (which) {
    case ResultList::Places: PrintResultsSheet(m_printTable, ResultsGrid(), s); break;
    case ResultList::NoPlaces: PrintResultsSheetWithoutPlaces(m_printTable, ResultsGrid(), s); break;
    case ResultList::Awards: PrintAwardList(m_printTable, ResultsGrid(), s); break;
    case ResultList::AwardsNoPlaces: PrintAwardListWithoutPlaces(m_printTable, ResultsGrid(), s); break;
    case ResultList::TeamAwards: PrintTeamAwardList(m_printTable, TeamGrid(), s); break;
    }
}

QTableWidget* ScoreStatsPage::ResultsGrid() const { return ui->成绩统计__高级表格1; }
QTableWidget* ScoreStatsPage::TeamGrid() const { return ui->成绩统计__高级表格2; }

void ScoreStatsPage::Enter()
{
    // Conditions are reset first, so the grids and lists that are cleared next do not disagree
    // with stale conditions.
    m_selection.ResetGridConditions();
    {
        // Every handler-carrying widget that is cleared below is blocked, so no handler runs
        // against half-cleared lists. Switching the tab back to 0 also stays silent.
        const QSignalBlocker b1(ui->模型类别_成绩统计_超级列表框1), b2(ui->模型项目_成绩统计_超级列表框1),
            b3(ui->组别_成绩统计_超级列表框1), b4(ui->学校_成绩统计_组合框1), b5(ui->高级选择夹5),
            b6(ui->成绩统计__高级表格1), b7(ui->成绩统计__高级表格2);
        ui->模型类别_成绩统计_超级列表框1->clear();
        ui->模型项目_成绩统计_超级列表框1->clear();
        ui->组别_成绩统计_超级列表框1->clear();
        ui->学校_成绩统计_组合框1->clear();
        ClearResultsGrid(ui->成绩统计__高级表格1);
        ClearResultsGrid(ui->成绩统计__高级表格2);
        ui->高级选择夹5->setCurrentIndex(0);
    }
    // Only categories are refilled here. Events, groups, units and schools follow from the user's
    // choices.
    FillResultsCategoryList();
}

void ScoreStatsPage::FillResultsCategoryList()
{
    // The blocker keeps any currentItemChanged raised while filling from reaching
    // ResultsCategorySelected.
    const QSignalBlocker block(ui->模型类别_成绩统计_超级列表框1);
    appendEntries(ui->模型类别_成绩统计_超级列表框1, ReadCategoryCodeNames(Session::DbConnection, {}));
}

// Filter handlers call this so that results they change are shown on the individual tab.
// ResultsTabChanged ignores index 0.
void ScoreStatsPage::ShowIndividualResults() { ui->高级选择夹5->setCurrentIndex(0); }

void ScoreStatsPage::CurrentEvent(QString* code, QString* name) const
{
    // When no event is current, code and name stay as the caller passed them. Callers pass empty
    // strings, so the prompt then shows blanks.
    if (QTreeWidgetItem* item = ui->模型项目_成绩统计_超级列表框1->currentItem()) {
        *code = item->text(0);
        *name = item->text(1);
    }
}

bool ScoreStatsPage::ConfirmForCurrentEvent(const QString& before, const QString& after) const
{
    QString code, name;
    CurrentEvent(&code, &name);
    // The prompt is before + code + "、" + name + after.
    return Dialogs::Confirm(before + code + QStringLiteral("、") + name + after);
}

// Shared path for the three clear buttons: confirm, run action.reset on the Printed codes, log and
// warn on failure, and refresh the individual grid only when refreshGrid is set.
void ScoreStatsPage::ResetCurrentEvent(const EventReset& action)
{
    if (!ConfirmForCurrentEvent(QString::fromUtf8(action.before), QString::fromUtf8(action.after)))
        return;
    QString error;
    const DbWriteFate fate;
    if (!action.reset(m_selection.Printed.categoryCode, m_selection.Printed.eventCode, &error)) {
        logFailure(action.failure, error);
        FateKnownMessage(fate, QString::fromUtf8(action.failed), Dialogs::Icon::Warning);
        return;
    }
    if (action.refreshGrid)
        RefreshResultsGrid();
    Dialogs::Message(QString::fromUtf8(action.done));
}

QString ScoreStatsPage::CurrentCategoryCode() const
{
    return CurrentListCode(ui->模型类别_成绩统计_超级列表框1);
}

QString ScoreStatsPage::CurrentEventCode() const
{
    return CurrentListCode(ui->模型项目_成绩统计_超级列表框1);
}

void ScoreStatsPage::RefreshResultsGrid()
{
    // The current list codes, not Printed, decide which rows are read; every read goes out in one
    // batch.
    std::vector<DbRows> rows = DbSelectBatch(
        Session::DbConnection, ResultsGridReads(CurrentCategoryCode(), CurrentEventCode(), m_selection));
    ShowResultsGridRows(rows);
}

// places is given only by the ranking work's whileWriting, which shows places that are not yet
// committed.
void ScoreStatsPage::ShowResultsGridRows(std::vector<DbRows>& rows, const EntryPlaces* places)
{
    QTableWidget* grid = ui->成绩统计__高级表格1;
    {
        // The chosen row number stays as it was while the grid is refilled.
        const QSignalBlocker block(grid);
        const EventDefinition shown = ShowResultsGridReads(grid, rows, m_selection, places);
        // A read that found no event definition keeps the previous m_event.
        if (shown.found)
            m_event = shown;
    }
    // Runs after the blocker is released and uses the selection values as they stand after the
    // fill.
    SetGridEventSettings(grid, {m_selection.ResultsRawScoreCount, m_selection.ResultsMaskEntryNumber});
}

FollowingReads ScoreStatsPage::GridRefillReads() const
{
    // The reads are built before a write starts; their rows are empty until the write path
    // receives them.
    return {ResultsGridReads(CurrentCategoryCode(), CurrentEventCode(), m_selection), {}};
}

void ScoreStatsPage::ShowGridRefill(FollowingReads& refill)
{
    // If the rows arrived along with the write, they are shown as they are; otherwise the grid is
    // queried again.
    if (refill.received())
        ShowResultsGridRows(refill.rows);
    else
        RefreshResultsGrid();
}

void ScoreStatsPage::FillTeamResultsGrid()
{
    QTableWidget* grid = ui->成绩统计__高级表格2;
    {
        const QSignalBlocker block(grid);
        ::FillTeamResultsGrid(grid, m_selection);
    }
    // Team settings are loaded for the Printed event, while the individual grid takes its settings
    // from m_selection.
    SetGridEventSettings(grid, LoadResultsEventSettings(m_selection.Printed.categoryCode, m_selection.Printed.eventCode));
}

void ScoreStatsPage::ResultsCategorySelected()
{
    QTreeWidgetItem* item = ui->模型类别_成绩统计_超级列表框1->currentItem();
    // A cleared list reports no current item; nothing changes then.
    if (!item)
        return;
    ShowIndividualResults();
    {
        // Clearing the event list is blocked so that ResultsEventSelected does not run for a
        // vanished event.
        const QSignalBlocker b1(ui->模型项目_成绩统计_超级列表框1), b2(ui->成绩统计__高级表格1);
        ui->模型项目_成绩统计_超级列表框1->clear();
        ClearResultsGrid(ui->成绩统计__高级表格1);
    }
    const QString code = item->text(0);
    // Chosen drives the grid reads, while Printed drives the actions and prints; both follow the
    // new category.
    m_selection.Chosen.categoryCode = code;
    m_selection.Printed.categoryCode = code;
    m_selection.Printed.categoryName = item->text(1);
    // The event list is refilled silently, so ResultsEventSelected runs only when the current
    // event changes outside a fill.
    const QSignalBlocker block(ui->模型项目_成绩统计_超级列表框1);
    appendEntries(ui->模型项目_成绩统计_超级列表框1, ReadCategoryEventCodeNames(Session::DbConnection, code));
}

void ScoreStatsPage::ResultsEventSelected()
{
    QTreeWidgetItem* item = ui->模型项目_成绩统计_超级列表框1->currentItem();
    if (!item)
        return;
    ShowIndividualResults();
    // A new event lifts the group, unit, school and sex conditions.
    const QString code = item->text(0);
    // The designated initializer keeps only the category and the new event code; every other
    // Chosen field returns to its default.
    m_selection.Chosen = {.categoryCode = m_selection.Chosen.categoryCode, .eventCode = code};
    m_selection.ChooseGroup(std::nullopt, QString());
    m_selection.ChooseSex(QString());
    m_selection.Printed.eventCode = code;
    // For example, code "3" with name "X" gives the label "3.X".
    m_selection.Printed.eventLabel = code + QLatin1Char('.') + item->text(1);

    // The lists are refilled without running their handlers: the conditions
    // are already " 1=1 " and the grid is refreshed once at the end.
    const QSignalBlocker b1(ui->组别_成绩统计_超级列表框1), b2(ui->定点单位_成绩统计_组合框1),
        b3(ui->学校_成绩统计_组合框1), b4(ui->成绩统计_单选框4), b5(ui->成绩统计_单选框5), b6(ui->成绩统计_单选框6);
    QTreeWidget* groups = ui->组别_成绩统计_超级列表框1;
    groups->clear();
    ui->定点单位_成绩统计_组合框1->clear();
    ui->学校_成绩统计_组合框1->clear();
    // The lists and the grid are read together.
    ResultsEventRead read = ReadResultsEvent(Session::DbConnection, CurrentCategoryCode(), code, m_selection);
    // The "全部" row is always top-level item 0, which ResultsGroupSelected treats as no group
    // condition.
    AddListRow(groups, {QStringLiteral("0"), QStringLiteral("全部")});
    for (int zb : read.groups)
        AddListRow(groups, {QString::number(zb), GroupCodeNames(zb)});
    // Selecting "全部" here is silent because the group condition was already lifted above.
    groups->setCurrentItem(groups->topLevelItem(0));

    ui->定点单位_成绩统计_组合框1->addItem(QStringLiteral("全部"));
    ui->定点单位_成绩统计_组合框1->addItems(read.designatedUnits);
    ui->定点单位_成绩统计_组合框1->setCurrentIndex(0);

    ui->学校_成绩统计_组合框1->addItem(QStringLiteral("全部"));
    ui->学校_成绩统计_组合框1->addItems(read.schools);
    ui->学校_成绩统计_组合框1->setCurrentIndex(0);

    // 单选框6 is the button wired to ResultsSexAll, so it matches the sex condition cleared above.
    ui->成绩统计_单选框6->setChecked(true);
    // Unlike ShowResultsGridRows, this takes the read's definition without checking found.
    m_event = read.event;
    QTableWidget* grid = ui->成绩统计__高级表格1;
    {
        const QSignalBlocker block(grid);
        ShowResultsGrid(grid, read.event, read.rows, m_selection);
    }
    SetGridEventSettings(grid, {m_selection.ResultsRawScoreCount, m_selection.ResultsMaskEntryNumber});
}

void ScoreStatsPage::ResultsGroupSelected()
{
    QTreeWidget* groups = ui->组别_成绩统计_超级列表框1;
    QTreeWidgetItem* item = groups->currentItem();
    if (!item)
        return;
    ShowIndividualResults();
    // Item 0 is the "全部" row added by ResultsEventSelected.
    if (groups->indexOfTopLevelItem(item) == 0)
        m_selection.ChooseGroup(std::nullopt, QString());
    else
        m_selection.ChooseGroup(item->text(0), item->text(1));
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsDesignatedUnitSelected()
{
    QComboBox* box = ui->定点单位_成绩统计_组合框1;
    // Index -1 arrives when the box is empty, for example right after clear(); the condition is
    // left alone then.
    if (box->currentIndex() < 0)
        return;
    ShowIndividualResults();
    // Index 0 is "全部", which means no designated-unit condition. Any other index uses the shown
    // text.
    m_selection.Chosen.designatedUnit =
        box->currentIndex() == 0 ? std::nullopt : std::optional<QString>(box->currentText());
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsSchoolSelected()
{
    QComboBox* box = ui->学校_成绩统计_组合框1;
    if (box->currentIndex() < 0)
        return;
    ShowIndividualResults();
    // Same rule as the designated-unit box: index 0 lifts the school condition.
    m_selection.Chosen.school = box->currentIndex() == 0 ? std::nullopt : std::optional<QString>(box->currentText());
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsSexAll() { ChooseSex(QString()); }
void ScoreStatsPage::ResultsSexMale() { ChooseSex(QStringLiteral("男")); }
void ScoreStatsPage::ResultsSexFemale() { ChooseSex(QStringLiteral("女")); }

// An empty sex lifts the condition; "男" and "女" restrict it.
void ScoreStatsPage::ChooseSex(const QString& sex)
{
    ShowIndividualResults();
    m_selection.ChooseSex(sex);
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsTabChanged(int index)
{
    // The team grid is refilled on every switch to tab 1. Tab 0 needs nothing, because each filter
    // change already refreshes the individual grid.
    if (index == 1)
        FillTeamResultsGrid();
}

// Grid row -1 (no cursor) maps to 0, and grid row 0 maps to 1.
void ScoreStatsPage::ResultsGridCursorMoved(int row) { m_selection.ResultsGridRow = row < 0 ? 0 : row + 1; }

void ScoreStatsPage::ResultsGridDoubleClick()
{
    // The row is read again here because refills block currentCellChanged, which could leave
    // ResultsGridRow behind the highlighted row.
    ResultsGridCursorMoved(ui->成绩统计__高级表格1->currentRow());
    OpenScoreEditDialog();
}

void ScoreStatsPage::TeamGridDoubleClick()
{
    const int row = ui->成绩统计__高级表格2->currentRow();
    // The team grid uses the same 1-based mapping, with 0 meaning none.
    m_selection.TeamGridRow = row < 0 ? 0 : row + 1;
    OpenTeamScoreEditDialog();
}

void ScoreStatsPage::OpenScoreEditDialog()
{
    QTableWidget* grid = ui->成绩统计__高级表格1;
    const int row = m_selection.ResultsGridRow;
    ScoreEditKey key;
    // The athlete key comes from column 1 and the unit account from the last column; the codes
    // come from the current list items.
    key.athleteKey = gridRowText(grid, row, 1);
    key.unitAccount = gridRowText(grid, row, grid->columnCount() - 1);
    key.categoryCode = CurrentCategoryCode();
    key.eventCode = CurrentEventCode();
    ScoreEditDialog dialog(key, window());
    if (dialog.exec() == QDialog::Accepted)
        ApplyScoreCorrection(row, dialog.SavedCorrection());
}

void ScoreStatsPage::ApplyScoreCorrection(int gridRow, const ScoreCorrection& saved)
{
    QTableWidget* grid = ui->成绩统计__高级表格1;
    // This drops rows that have gone since the dialog opened, and row 0 (none chosen).
    if (gridRow < 1 || gridRow > grid->rowCount())
        return;
    const int row = gridRow - 1;
    // The last column holds the unit account, so place and award name sit just before it. With 13
    // columns, place is column 10 and award name is column 11.
    const int placeColumn = grid->columnCount() - 3;
    // Score writes stop before the place column, so extra saved scores cannot overwrite the result
    // columns.
    for (int k = 0; k < saved.scores.size() && 6 + k < placeColumn; ++k)
        SetCellText(grid, row, 6 + k, saved.scores[k]);
    SetCellText(grid, row, placeColumn, saved.place);
    SetCellText(grid, row, placeColumn + 1, saved.awardName);
}

void ScoreStatsPage::OpenTeamScoreEditDialog()
{
    TeamEditKey key;
    // Column 9 of the team grid holds the unit account.
    key.unitAccount = gridRowText(ui->成绩统计__高级表格2, m_selection.TeamGridRow, 9);
    key.categoryCode = CurrentCategoryCode();
    key.eventCode = CurrentEventCode();
    TeamScoreEditDialog dialog(key, window());
    if (dialog.exec() == QDialog::Accepted)
        ApplyTeamCorrection(key.unitAccount, dialog.SavedCorrection());
}

void ScoreStatsPage::ApplyTeamCorrection(const QString& unitAccount, const TeamCorrection& saved)
{
    QTableWidget* grid = ui->成绩统计__高级表格2;
    // Every team row carrying this unit account gets the saved values, not just the first.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (CellText(grid, r, 9) != unitAccount)
            continue;
        SetCellText(grid, r, 6, saved.sumOfPlaces);
        SetCellText(grid, r, 7, saved.teamPlace);
        SetCellText(grid, r, 8, saved.teamAward);
    }
}

void ScoreStatsPage::ComputeCompositeScores()
{
    if (!ConfirmForCurrentEvent(QStringLiteral("是否对当前项目："), QStringLiteral("，进行排序吗？")))
        return;
    QString error;
    const DbWriteFate fate;
    // The refill is built before the write so the grid can be shown again whatever happens.
    FollowingReads refill = GridRefillReads();
    if (!ComputeEventCompositeScores(m_selection.Printed.categoryCode, m_selection.Printed.eventCode, &error,
                                     &refill, &m_event, [this] { ClearResultsGridWhileWaiting(); })) {
        ShowGridRefill(refill);
        logFailure("composite scores not computed:", error);
        FateKnownMessage(fate, QStringLiteral("综合成绩统计失败，原有综合成绩未改变！"), Dialogs::Icon::Warning);
        return;
    }
    ShowGridRefill(refill);
    Dialogs::Message(QStringLiteral("综合成绩统计成功！"));
}

void ScoreStatsPage::StartEventRanking()
{
    if (!ConfirmForCurrentEvent(QStringLiteral("是否要对当前项目："), QStringLiteral("，进行排名吗？")))
        return;
    // The label is set before the work starts; RankingPageWork repaints it while reading.
    ui->透明标签80->setText(QStringLiteral("* 正在排名请稍候……"));
    const DbWriteFate fate;
    FollowingReads refill = GridRefillReads();
    RankingWork work = RankingPageWork();
    const EventRankingResult result = RankEventAsDefined(m_selection.Printed.categoryCode,
                                                         m_selection.Printed.eventCode, m_event, &refill, &work);
    // FinishRanking decides which grid stays shown, clears the label and reports.
    FinishRanking(fate, result, refill, work);
}

void ScoreStatsPage::RankEventEntries(const QString& orderBy, int scope, int partition)
{
    const DbWriteFate fate;
    FollowingReads refill = GridRefillReads();
    RankingWork work = RankingPageWork();
    // The explicit ordering, scope and partition go straight to the free function, instead of the
    // event's own definition as in StartEventRanking.
    const EventRankingResult result = ::RankEventEntries(m_selection.Printed.categoryCode,
                                                         m_selection.Printed.eventCode, orderBy, scope, partition,
                                                         &refill, &work);
    FinishRanking(fate, result, refill, work);
}

void ScoreStatsPage::ClearResultsGridWhileWaiting()
{
    const QSignalBlocker block(ui->成绩统计__高级表格1);
    ClearResultsGrid(ui->成绩统计__高级表格1);
}

// whileReading is always set. reads and whileWriting are set only when the Chosen and current
// items match the event being ranked, so a grid built ahead never shows another event's rows.
RankingWork ScoreStatsPage::RankingPageWork()
{
    RankingWork work;
    work.whileReading = [this] {
        // repaint() draws at once, so the waiting text shows even while the call blocks the event
        // loop.
        ui->透明标签80->repaint();
        ClearResultsGridWhileWaiting();
    };
    const QString cat = m_selection.Printed.categoryCode, event = m_selection.Printed.eventCode;
    // Places are known for the ranked event's rows only.
    if (m_selection.Chosen.categoryCode != cat || m_selection.Chosen.eventCode != event || CurrentCategoryCode() != cat
        || CurrentEventCode() != event)
        return work;
    // m_selection is copied into the lambda, so later filter changes do not alter these reads.
    work.reads = [cat, event, selection = m_selection](const DbStatement& onlyWhile) {
        return ResultsGridReadsBeforeRanking(cat, event, selection, onlyWhile);
    };
    work.whileWriting = [this](std::vector<DbRows>& rows, const EntryPlaces& places) {
        ShowResultsGridRows(rows, &places);
    };
    return work;
}

void ScoreStatsPage::FinishRanking(const DbWriteFate& fate, const EventRankingResult& result,
                                   FollowingReads& refill, const RankingWork& work)
{
    // A grid built ahead stands only when its places were committed.
    if (!(result.ok && work.wroteAhead))
        ShowGridRefill(refill);
    // The waiting text goes away on both outcomes.
    ui->透明标签80->clear();
    if (!result.ok) {
        logFailure("event not ranked:", result.error);
        FateKnownMessage(fate, QStringLiteral("成绩排名失败，原有名次和奖级未改变！"), Dialogs::Icon::Warning);
        return;
    }
    Dialogs::Message(EventRankingMessage(result),
                     result.withoutComposite > 0 ? Dialogs::Icon::Warning : Dialogs::Icon::None);
}

void ScoreStatsPage::StartTeamTotals()
{
    if (!ConfirmForCurrentEvent(QStringLiteral("是否要对当前项目："), QStringLiteral("，进行团体排名吗？")))
        return;
    const TeamEventDefinition d =
        ReadTeamEventDefinition(m_selection.Printed.categoryCode, m_selection.Printed.eventCode);
    // An sftt of "N" ends with a message before anything is written.
    if (d.sftt == QLatin1String("N")) {
        Dialogs::Message(QStringLiteral("当前项目团体成绩无需统计！"));
        return;
    }
    const DbWriteFate fate;
    const TeamTotalsResult result = ComputeTeamTotals(m_selection.Printed.categoryCode, m_selection.Printed.eventCode,
                                                      d.hhtt, d.boytt, d.girltt, d.pmfs);
    if (!result.ok) {
        logFailure("team totals not computed:", result.error);
        FateKnownMessage(fate, QStringLiteral("统计团体失败，原有团体成绩未改变！"), Dialogs::Icon::Warning);
    } else if (result.teams > 0) {
        Dialogs::Message(QStringLiteral("统计团体成功！"));
    } else {
        Dialogs::Message(QStringLiteral("无团体队，统计团体不成功！"));
    }
}

void ScoreStatsPage::RankTeams()
{
    const DbWriteFate fate;
    const TeamRankingResult result = RankEventTeams(m_selection.Printed.categoryCode, m_selection.Printed.eventCode);
    if (!result.ok)
        logFailure("teams not ranked:", result.error);
    // Success needs ok and updated > 0. ok with no team rows gives its own message, and ok with
    // team rows but no updates falls through to the failure message.
    if (result.ok && result.teamRows == 0)
        Dialogs::Message(QStringLiteral("无团体单位排名！！！"));
    else if (result.ok && result.updated > 0)
        Dialogs::Message(QStringLiteral("团体排名成功"));
    else
        FateKnownMessage(fate, QStringLiteral("团体排名失败"));
}

void ScoreStatsPage::ClearCompositeScores()
{
    // The fields are in this order: prompt before, prompt after, reset, log text, success text,
    // refresh flag, failure text.
    ResetCurrentEvent({"是否要删除当前项目：", "，的综合成绩吗？", ClearEventCompositeScores, "composite scores not cleared:",
                       "删除综合成绩成功！", true, "删除综合成绩失败，原有综合成绩未改变！"});
}

void ScoreStatsPage::ClearRanking()
{
    ResetCurrentEvent({"确实要删除当前项目：", "，的排名吗？", ClearEventRanking, "places not cleared:",
                       "删除排名成功！！！", true, "删除排名失败，原有名次和奖级未改变！"});
}

void ScoreStatsPage::ClearTeamResults()
{
    // The team clear leaves the individual grid as shown (refreshGrid false).
    ResetCurrentEvent({"是否要对当前项目：", "，删除团体排名吗？", ClearEventTeamResults, "team results not cleared:",
                       "删除团体成绩成功！", false, "删除团体成绩失败，原有团体成绩未改变！"});
}

void ScoreStatsPage::DeleteSelectedScore()
{
    QTableWidget* grid = ui->成绩统计__高级表格1;
    // An empty grid is reported before the row check, so the user gets the more specific message.
    if (grid->rowCount() == 0) {
        Dialogs::Message(QStringLiteral("当前竞赛成绩为空表，不得删除！"), Dialogs::Icon::Warning);
        return;
    }
    const int row = m_selection.ResultsGridRow;
    if (row < 1 || row > grid->rowCount()) {
        Dialogs::Message(QStringLiteral("请选择要删除成绩的行！"), Dialogs::Icon::Warning);
        return;
    }
    // Column 1 gives the entry number and the last column the unit account; together with the
    // Printed codes they address one score row.
    const QString entryNumber = CellText(grid, row - 1, 1);
    if (!Dialogs::Confirm(QStringLiteral("是否真的要删除当前") + entryNumber + QStringLiteral(",的成绩吗?!!!")))
        return;
    QString error;
    const DbWriteFate fate;
    if (!DeleteAthleteScoreRow(m_selection.Printed.categoryCode, m_selection.Printed.eventCode,
                               CellText(grid, row - 1, grid->columnCount() - 1), entryNumber, &error)) {
        logFailure("score row not deleted:", error);
        FateKnownMessage(fate, QStringLiteral("删除失败，") + entryNumber + QStringLiteral("的成绩未删除！"),
                         Dialogs::Icon::Warning);
        return;
    }
    {
        const QSignalBlocker block(grid);
        // The row is removed locally instead of re-reading, and column 0 is renumbered from 1. For
        // example, deleting row 2 of 4 makes the old row 3 read "2".
        grid->removeRow(row - 1);
        for (int r = 0; r < grid->rowCount(); ++r)
            SetCellText(grid, r, 0, QString::number(r + 1));
    }
    // The cursor goes to the row above (none above the first) and the chosen
    // row follows it, so the next action addresses the highlighted athlete.
    grid->setCurrentCell(row - 2, 0);
    // Deleting row 1 calls setCurrentCell(-1, 0), which leaves no current row, so ResultsGridRow
    // becomes 0.
    ResultsGridCursorMoved(grid->currentRow());
}

void ScoreStatsPage::DeleteFilteredScores()
{
    if (!Dialogs::Confirm(QStringLiteral("是否真的要删除当前表格中的所有成绩吗?")))
        return;
    QString error;
    const DbWriteFate fate;
    // The delete uses the Printed codes and the selection's filters, so it covers the rows the
    // current filters select, not only the rows shown.
    if (!DeleteFilteredScoreRows(m_selection.Printed.categoryCode, m_selection.Printed.eventCode, m_selection, &error)) {
        logFailure("score rows not deleted:", error);
        FateKnownMessage(fate, QStringLiteral("删除失败，成绩未删除！"), Dialogs::Icon::Warning);
        return;
    }
    {
        // The grid is emptied without a re-read, since the rows it showed were the ones matched by
        // the delete.
        const QSignalBlocker block(ui->成绩统计__高级表格1);
        ClearResultsGrid(ui->成绩统计__高级表格1);
    }
    Dialogs::Message(QStringLiteral("删除成功！"));
}

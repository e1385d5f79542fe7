/*
 * Hosts the report page's tab widget and drives its sub-pages: the order book and data statistics
 * as embedded forms, and entry passes, roll-call sheets, score record sheets and staff passes
 * handled here. The roll-call and record-sheet tabs share one set of handlers, chosen by Sheet
 * through ControlsOf and StateOf, so each per-sheet slot only forwards. Choosing a category fills
 * its events; choosing an event resets group, school, sex and sort and reads the lists and the
 * grid in one round trip; later group, school, sex or sort changes update the stored
 * EntrySelection and reread the grid. Printing reads back the grids' texts and builds a PrintTable
 * from them.
 */
#include "reports/reports_page.h"

#include "reports/order_book_page.h"

#include "ui_reports_page.h"

#include "common/competition/code_name_lists.h"
#include "common/db/session.h"
#include "common/export/export_job.h"
#include "common/export/grid_sheet_export.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"
#include "reports/data_stats_page.h"
#include "reports/report_exports.h"
#include "reports/report_widgets.h"
#include "scoring/sort_orders.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <memory>

using namespace ReportWidgets;

namespace {

// The list is filled silently, so clearing and refilling it fires no category handler with a
// half-built list.
void FillCategoryList(QTreeWidget* list)
{
    const QSignalBlocker block(list);
    list->clear();
    for (const DbCodeName& c : ReadCategoryCodeNames(Session::DbConnection, {.enabledOnly = true}))
        AddListRow(list, {c.code, c.name});
}

QString PrintDate()
{
    // The server time is refreshed first, so the printed date is the server's at print time rather
    // than a stored earlier value.
    Session::RefreshServerNow();
    return DbDateText(Session::ServerNow, 10);
}

}   // namespace

ReportsPage::ReportsPage(QWidget* parent) : Page(parent), ui(new Ui::ReportsPage)
{
    ui->setupUi(this);
    // Sub-pages 0 (the order book) and 5 (data statistics) are forms of their own.
    m_orderBook = new OrderBookPage;
    ui->高级选择夹2->insertTab(0, m_orderBook, QStringLiteral("打印秩序册"));
    m_dataStats = new DataStatsPage;
    ui->高级选择夹2->addTab(m_dataStats, QStringLiteral("数据统计"));
    ui->高级选择夹2->setCurrentIndex(0);

    // Both control sets are listed in the same member order, so the shared Sheet handlers work on
    // either one alike; the three radio buttons go all, male, female, matching the sex slots
    // connected below.
    m_rollCallControls = {ui->模型类别_打印检录单超级列表框, ui->模型项目_超级列表框4, ui->组别_超级列表框6,
                          ui->学校_组合框2, ui->单选框9, ui->单选框8, ui->单选框7, ui->排序_组合框1,
                          ui->检录单_高级表格5};
    m_recordSheetControls = {ui->模型类别_打印成绩记录单超级列表框1, ui->模型项目_成绩记录表_超级列表框1,
                             ui->组别_成绩记录表_超级列表框1, ui->学校_成绩记录表_组合框1,
                             ui->成绩记录表_单选框12, ui->成绩记录表_单选框11, ui->成绩记录表_单选框10,
                             ui->排序_成绩记录表_组合框2, ui->成绩记录表__高级表格1};
    for (const SheetControls* c : {&m_rollCallControls, &m_recordSheetControls}) {
        SetListWidths(c->categories, {55, 200});
        SetListWidths(c->events, {55, 300});
        SetListWidths(c->groups, {55, 120});
        c->grid->verticalHeader()->hide();
    }
    SetListWidths(ui->模型类别_打印参赛证, {68, 200});
    // The width 0 hides column 1, which holds the unit's account read back by
    // EntryPassUnitSelected.
    SetListWidths(ui->参赛学校_打印参赛证, {300, 0});
    SetListWidths(ui->领队教练_超级列表框1, {50, 300, 80, 100, 150, 100, 150});
    ui->高级表格4->verticalHeader()->hide();
    SetupEntryPassGrid();
    // Sheet grids start with no columns until an event is chosen; PrintScoreRecordSheet clamps its
    // score count to 0 for this case.
    SetUpGrid(ui->检录单_高级表格5, {}, {});
    SetUpGrid(ui->成绩记录表__高级表格1, {}, {});

    connect(ui->高级选择夹2, &QTabWidget::currentChanged, this, &ReportsPage::ReportTabSwitch);

    connect(ui->模型类别_打印检录单超级列表框, &QTreeWidget::currentItemChanged, this,
            &ReportsPage::RollCallCategorySelected);
    connect(ui->模型项目_超级列表框4, &QTreeWidget::currentItemChanged, this, &ReportsPage::RollCallEventSelected);
    connect(ui->组别_超级列表框6, &QTreeWidget::currentItemChanged, this, &ReportsPage::RollCallGroupSelected);
    connect(ui->学校_组合框2, &QComboBox::currentIndexChanged, this, &ReportsPage::RollCallSchoolSelected);
    connect(ui->单选框9, &QRadioButton::clicked, this, &ReportsPage::RollCallSexAll);
    connect(ui->单选框8, &QRadioButton::clicked, this, &ReportsPage::RollCallSexMale);
    connect(ui->单选框7, &QRadioButton::clicked, this, &ReportsPage::RollCallSexFemale);
    connect(ui->排序_组合框1, &QComboBox::currentIndexChanged, this, &ReportsPage::RollCallSortChanged);
    connect(ui->自定义序列_按钮, &QPushButton::clicked, this, &ReportsPage::ProduceCustomOrder);
    connect(ui->保存自定义序列_按钮34, &QPushButton::clicked, this, &ReportsPage::SaveCustomOrder);
    // The lambdas drop the clicked argument and call the print and export methods without a path.
    connect(ui->按钮1, &QPushButton::clicked, this, [this] { PrintRollCallSheet(); });
    connect(ui->按钮2, &QPushButton::clicked, this, [this] { StartRollCallExport(); });

    connect(ui->模型类别_打印成绩记录单超级列表框1, &QTreeWidget::currentItemChanged, this,
            &ReportsPage::RecordSheetCategorySelected);
    connect(ui->模型项目_成绩记录表_超级列表框1, &QTreeWidget::currentItemChanged, this,
            &ReportsPage::RecordSheetEventSelected);
    connect(ui->组别_成绩记录表_超级列表框1, &QTreeWidget::currentItemChanged, this,
            &ReportsPage::RecordSheetGroupSelected);
    connect(ui->学校_成绩记录表_组合框1, &QComboBox::currentIndexChanged, this,
            &ReportsPage::RecordSheetSchoolSelected);
    connect(ui->成绩记录表_单选框12, &QRadioButton::clicked, this, &ReportsPage::RecordSheetSexAll);
    connect(ui->成绩记录表_单选框11, &QRadioButton::clicked, this, &ReportsPage::RecordSheetSexMale);
    connect(ui->成绩记录表_单选框10, &QRadioButton::clicked, this, &ReportsPage::RecordSheetSexFemale);
    connect(ui->排序_成绩记录表_组合框2, &QComboBox::currentIndexChanged, this,
            &ReportsPage::RecordSheetSortChanged);
    connect(ui->成绩记录表_按钮4, &QPushButton::clicked, this, [this] { PrintScoreRecordSheet(); });
    connect(ui->成绩记录表_按钮5, &QPushButton::clicked, this, [this] { StartScoreRecordExport(); });

    connect(ui->模型类别_打印参赛证, &QTreeWidget::currentItemChanged, this,
            &ReportsPage::EntryPassCategorySelected);
    connect(ui->参赛学校_打印参赛证, &QTreeWidget::currentItemChanged, this, &ReportsPage::EntryPassUnitSelected);
    connect(ui->打印参赛证, &QPushButton::clicked, this, [this] { PrintEntryPasses(); });

    connect(ui->生成领队_按钮6, &QPushButton::clicked, this, &ReportsPage::ListLeadersAndCoaches);
    connect(ui->打印证件_按钮17, &QPushButton::clicked, this, [this] { PrintStaffPasses(); });
}

// The sub-pages put into the tab widget are reparented to it and deleted with it, so only ui is
// deleted here.
ReportsPage::~ReportsPage() { delete ui; }

void ReportsPage::Enter()
{
    // Coming back to a page already on sub-page 0 changes no tab, so load it here.
    if (ui->高级选择夹2->currentIndex() == 0)
        ReportTabSwitch(0);
    else
        ui->高级选择夹2->setCurrentIndex(0);
}

void ReportsPage::ReportTabSwitch(int index)
{
    switch (index) {
    case 0:
        m_orderBook->InitOrderBookPage();
        break;
    case 1:
        InitEntryPassPage();
        break;
    case 2:
        ResetSheetPage(Sheet::RollCall);
        InitRollCallPage();
        break;
    case 3:
        ResetSheetPage(Sheet::RecordSheet);
        InitScoreRecordPage();
        break;
    // Each item reads "code、name": ListLeadersAndCoaches takes the text before the first "、" as
    // the category code, PrintStaffPasses the text after the last one as its name.
    case 4: {
        const QSignalBlocker block(ui->模型类别_组合框2);
        ui->模型类别_组合框2->clear();
        ui->领队教练_超级列表框1->clear();
        for (const DbCodeName& c : ReadCategoryCodeNames(Session::DbConnection, {.enabledOnly = true}))
            ui->模型类别_组合框2->addItem(c.code + QStringLiteral("、") + c.name);
        break;
    }
    case 5:
        m_dataStats->InitDataStatisticsPage();
        break;
    default:
        break;
    }
}

// --- entry passes ---

void ReportsPage::SetupEntryPassGrid()
{
    SetUpGrid(ui->高级表格4,
              {{"序号", 40}, {"参赛证号", 80}, {"姓名", 60}, {"性别", 40}, {"单位", 250}, {"组别", 50},
               {"参赛项目", 300}});
}

void ReportsPage::InitEntryPassPage()
{
    {
        // The inner scope ends the blocker right after the clear; FillCategoryList blocks its own
        // list.
        const QSignalBlocker block(ui->参赛学校_打印参赛证);
        ui->参赛学校_打印参赛证->clear();
    }
    SetupEntryPassGrid();
    FillCategoryList(ui->模型类别_打印参赛证);
}

void ReportsPage::EntryPassCategorySelected()
{
    const QTreeWidgetItem* category = ui->模型类别_打印参赛证->currentItem();
    if (!category)
        return;
    QTreeWidget* units = ui->参赛学校_打印参赛证;
    const QSignalBlocker block(units);
    units->clear();
    // Each row holds the unit name in column 0 and the account in hidden column 1.
    for (const DbCodeName& u : ListEntryPassUnits(Session::DbConnection, category->text(0), Session::CurrentDesignatedUnit))
        AddListRow(units, {u.name, u.code});
}

void ReportsPage::EntryPassUnitSelected()
{
    const QTreeWidgetItem* unit = ui->参赛学校_打印参赛证->currentItem();
    if (!unit)
        return;
    SetupEntryPassGrid();
    QList<PassAthlete> athletes;
    // A failed read leaves the list empty, so the grid is then shown with its headings and no
    // rows.
    ListPassAthletes(Session::DbConnection, unit->text(0), unit->text(1), CurrentText(ui->模型类别_打印参赛证, 0), &athletes);
    QTableWidget* grid = ui->高级表格4;
    grid->setRowCount(int(athletes.size()));
    for (int i = 0; i < athletes.size(); ++i) {
        const PassAthlete& a = athletes[i];
        const QStringList cells = {QString::number(i + 1), a.sfzh, a.name, a.sex, a.unit,
                                   GroupName(a.groupCode), a.events};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

bool ReportsPage::PrintEntryPasses(QString* pdfPath)
{
    QList<EntryPassTexts> athletes;
    const QTableWidget* grid = ui->高级表格4;
    // Columns 1 to 6 are read; column 0 is only the row number.
    for (int r = 0; r < grid->rowCount(); ++r)
        athletes.append({CellText(grid, r, 1), CellText(grid, r, 2), CellText(grid, r, 3), CellText(grid, r, 4),
                         CellText(grid, r, 5), CellText(grid, r, 6)});
    BuildEntryPasses(m_entryPassTable, athletes, Session::CurrentDesignatedUnit);
    // The file name takes the first row's unit; an empty grid gives "参赛证_" with nothing after it.
    const QString unit = athletes.isEmpty() ? QString() : athletes.first().unit;
    return m_entryPassTable.Print(QStringLiteral("参赛证_") + unit, pdfPath);
}

// --- the twin sheet pages ---

ReportsPage::SheetControls& ReportsPage::ControlsOf(Sheet sheet)
{
    return sheet == Sheet::RollCall ? m_rollCallControls : m_recordSheetControls;
}

ReportsPage::SheetState& ReportsPage::StateOf(Sheet sheet)
{
    return sheet == Sheet::RollCall ? m_rollCall : m_recordSheet;
}

void ReportsPage::ResetSheetPage(Sheet sheet)
{
    SheetControls& c = ControlsOf(sheet);
    // The stored conditions are cleared with the controls, so no old category or event carries
    // into the refilled page.
    StateOf(sheet).selection.chosen.Clear();
    // All five controls are cleared silently, so none of their handlers runs against a
    // half-cleared page.
    const QSignalBlocker b1(c.categories), b2(c.events), b3(c.groups), b4(c.schools), b5(c.sorts);
    c.categories->clear();
    c.events->clear();
    c.groups->clear();
    c.schools->clear();
    c.sorts->clear();
    SetUpGrid(c.grid, {}, {});
}

void ReportsPage::InitRollCallPage()
{
    FillCategoryList(ui->模型类别_打印检录单超级列表框);
}

void ReportsPage::InitScoreRecordPage()
{
    FillCategoryList(ui->模型类别_打印成绩记录单超级列表框1);
}

void ReportsPage::SheetCategorySelected(Sheet sheet)
{
    SheetControls& c = ControlsOf(sheet);
    const QTreeWidgetItem* category = c.categories->currentItem();
    if (!category)
        return;
    SheetState& state = StateOf(sheet);
    const QSignalBlocker b1(c.events), b2(c.groups), b3(c.schools);
    c.events->clear();
    c.groups->clear();
    c.schools->clear();
    // setChecked does not emit clicked, so no sex handler runs here.
    c.all->setChecked(true);
    if (sheet == Sheet::RollCall)
        ui->标签54->clear();
    state.selection.chosen.categoryCode = category->text(0);
    // The category name is kept for the sheet title and the print file name.
    state.title = category->text(1);
    for (const DbCodeName& e : ReadCategoryEventCodeNames(Session::DbConnection, category->text(0)))
        AddListRow(c.events, {e.code, e.name});
}

void ReportsPage::SheetEventSelected(Sheet sheet)
{
    SheetControls& c = ControlsOf(sheet);
    const QTreeWidgetItem* event = c.events->currentItem();
    if (!event)
        return;
    SheetState& state = StateOf(sheet);
    const QString category = CurrentText(c.categories, 0);
    const QString eventCode = event->text(0);
    // The controls are rebuilt silently; the grid is refilled once at the end.
    const QSignalBlocker b1(c.groups), b2(c.schools), b3(c.sorts);
    c.groups->clear();
    c.sorts->clear();
    SelectionConditions& chosen = state.selection.chosen;
    // A new event drops the group, school and sex conditions of the previous one, so the lists
    // below start at "全部".
    chosen.groupCode.reset();
    chosen.school.reset();
    chosen.sex.reset();
    state.sexLabel = QStringLiteral("全部");
    chosen.eventCode = eventCode;
    state.eventLabel = eventCode + QStringLiteral("、") + event->text(1);

    c.schools->clear();
    c.sorts->addItems(EntrySortItems());
    c.sorts->setCurrentIndex(0);
    // The order is set before the read because ReadSheetEvent reads the grid with the selection as
    // it stands.
    state.selection.orderBy = EntrySortOrder(0);

    // The lists and the grid are read together.
    const SheetEventRead read =
        ReadSheetEvent(Session::DbConnection, category, eventCode, state.selection, Session::CurrentDesignatedUnit, sheet == Sheet::RecordSheet);
    // Row 0 is "全部" with code "0"; SheetGroupSelected treats index 0 as no group condition.
    AddListRow(c.groups, {QStringLiteral("0"), QStringLiteral("全部")});
    for (const QString& code : read.groups)
        AddListRow(c.groups, {code, GroupName(code.toInt())});
    // Selecting row 0 runs under the blocker, so the group handler does not reread the grid here.
    c.groups->setCurrentItem(c.groups->topLevelItem(0));

    c.schools->addItem(QStringLiteral("全部"));
    c.schools->addItems(read.schools);
    c.schools->setCurrentIndex(0);

    c.all->setChecked(true);
    // The grid comes from the batch already read, with no second query.
    ShowSheetGrid(sheet, read.grid);
}

void ReportsPage::SheetGroupSelected(Sheet sheet)
{
    SheetControls& c = ControlsOf(sheet);
    QTreeWidgetItem* group = c.groups->currentItem();
    if (!group)
        return;
    // The top row means all groups, so the condition is dropped rather than set to code 0.
    const bool all = c.groups->indexOfTopLevelItem(group) == 0;
    ChooseGroupOrSchool(sheet, all ? std::nullopt : std::optional<QString>(group->text(0)), std::nullopt);
}

void ReportsPage::SheetSchoolSelected(Sheet sheet)
{
    SheetControls& c = ControlsOf(sheet);
    const int index = c.schools->currentIndex();
    if (index < 0)
        return;
    // Index 0 is "全部", so it drops the school condition; index -1 (an empty box) changes nothing.
    ChooseGroupOrSchool(sheet, std::nullopt,
                        index == 0 ? std::nullopt : std::optional<QString>(c.schools->currentText()));
}

void ReportsPage::ChooseGroupOrSchool(Sheet sheet, const std::optional<QString>& groupCode,
                                      const std::optional<QString>& school)
{
    // One condition serves both lists: the later choice replaces the other.
    SelectionConditions& chosen = StateOf(sheet).selection.chosen;
    chosen.groupCode = groupCode;
    chosen.school = school;
    FillSheetGrid(sheet);
}

void ReportsPage::SheetSexChosen(Sheet sheet, QRadioButton* button, const QString& sex)
{
    // clicked can fire on a button that ends unchecked, so only a checked button applies its
    // choice.
    if (!button->isChecked())
        return;
    SheetState& state = StateOf(sheet);
    // "全部" gives no condition, while the label keeps the chosen text for the printed sheet.
    state.selection.chosen.sex = ChosenSex(sex);
    state.sexLabel = sex;
    FillSheetGrid(sheet);
}

void ReportsPage::SheetSortChanged(Sheet sheet)
{
    SheetControls& c = ControlsOf(sheet);
    SheetState& state = StateOf(sheet);
    const int index = c.sorts->currentIndex();
    // Standard orders apply at once. The custom order applies only when no listed entry lacks one:
    // a positive count warns and returns with the grid and order unchanged, and a failed count
    // (-1) keeps the previous order but still rereads the grid.
    if (index >= 0 && index < kCustomSortIndex) {
        state.selection.orderBy = EntrySortOrder(index);
    } else if (index == kCustomSortIndex) {
        const int missing = CountEntriesWithoutCustomOrder(Session::DbConnection, state.selection, Session::CurrentDesignatedUnit);
        if (missing > 0) {
            Dialogs::Message(CustomOrderMissingMessage(), Dialogs::Icon::Warning);
            return;
        }
        if (missing == 0)
            state.selection.orderBy = EntrySortOrder(kCustomSortIndex);
    }
    FillSheetGrid(sheet);
}

void ReportsPage::FillSheetGrid(Sheet sheet)
{
    if (sheet == Sheet::RollCall)
        FillRollCallGrid();
    else
        FillScoreRecordGrid();
}

void ReportsPage::ShowSheetGrid(Sheet sheet, const SheetGridRead& read)
{
    if (sheet == Sheet::RollCall)
        ShowRollCallGrid(read.entries);
    else
        ShowScoreRecordGrid(read);
}

SheetChoices ReportsPage::Choices(Sheet sheet)
{
    const SheetControls& c = ControlsOf(sheet);
    const SheetState& state = StateOf(sheet);
    SheetChoices choices;
    choices.title = state.title;
    choices.eventLabel = state.eventLabel;
    choices.categoryCode = CurrentText(c.categories, 0);
    choices.eventCode = CurrentText(c.events, 0);
    // Column 1 of the group list holds the group's name, so the sheet prints the name rather than
    // the code.
    choices.groupName = CurrentText(c.groups, 1);
    choices.school = c.schools->currentText();
    choices.sexLabel = state.sexLabel;
    choices.sortItem = c.sorts->currentText();
    return choices;
}

bool ReportsPage::SheetEventChosen(Sheet sheet)
{
    const SheetControls& c = ControlsOf(sheet);
    // Both a category and an event must be current; a missing one shows the warning and stops the
    // print or save.
    if (c.categories->currentItem() && c.events->currentItem())
        return true;
    Dialogs::Message(QStringLiteral("请选择模型子项目！"), Dialogs::Icon::Warning);
    return false;
}

// --- roll-call sheets ---

void ReportsPage::RollCallCategorySelected() { SheetCategorySelected(Sheet::RollCall); }
void ReportsPage::RollCallEventSelected() { SheetEventSelected(Sheet::RollCall); }
void ReportsPage::RollCallGroupSelected() { SheetGroupSelected(Sheet::RollCall); }
void ReportsPage::RollCallSchoolSelected() { SheetSchoolSelected(Sheet::RollCall); }
void ReportsPage::RollCallSexAll() { SheetSexChosen(Sheet::RollCall, ui->单选框9, QStringLiteral("全部")); }
void ReportsPage::RollCallSexMale() { SheetSexChosen(Sheet::RollCall, ui->单选框8, QStringLiteral("男")); }
void ReportsPage::RollCallSexFemale() { SheetSexChosen(Sheet::RollCall, ui->单选框7, QStringLiteral("女")); }
void ReportsPage::RollCallSortChanged() { SheetSortChanged(Sheet::RollCall); }

void ReportsPage::FillRollCallGrid()
{
    ShowRollCallGrid(ReadSheetGrid(Session::DbConnection, m_rollCall.selection, Session::CurrentDesignatedUnit).entries);
}

void ReportsPage::ShowRollCallGrid(const QList<SelectedEntry>& entries)
{
    // The status label is cleared because it also shows the running count of a roll-call export.
    ui->标签54->clear();
    QTableWidget* grid = ui->检录单_高级表格5;
    // Column 9 "yh" is hidden by its width 0 and holds each entry's account, which SaveCustomOrder
    // reads back with the sfzh of column 1.
    SetUpGrid(grid,
              {{"序号", 40}, {"参赛编号", 100}, {"姓名", 60}, {"性别", 40}, {"单位", 180}, {"组别", 40},
               {"项目", 160}, {"备注", 50}, {"自定义序", 60}, {"yh", 0}});
    const QSignalBlocker block(grid);
    grid->setRowCount(int(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        const SelectedEntry& e = entries[i];
        const QStringList fixed = {QString::number(i + 1), e.sfzh, e.name, e.sex, e.unit, GroupName(e.groupCode),
                                   e.eventCode + QStringLiteral("、") + e.eventName};
        for (int c = 0; c < fixed.size(); ++c)
            grid->setItem(i, c, ReadOnlyItem(fixed[c]));
        // Column 7 (备注) is an empty editable cell for writing on the grid before printing.
        grid->setItem(i, 7, new QTableWidgetItem);
        // Column 8 stays editable for the custom order; 0, meaning not set, shows as blank, which
        // the save counts as empty.
        grid->setItem(i, 8, new QTableWidgetItem(e.customOrder != 0 ? QString::number(e.customOrder) : QString()));
        grid->setItem(i, 9, ReadOnlyItem(e.account));
    }
}

void ReportsPage::ProduceCustomOrder()
{
    if (!Dialogs::Confirm(QStringLiteral("是否以当前排序产生自定义序列!")))
        return;
    QTableWidget* grid = ui->检录单_高级表格5;
    // Numbers go up by 10 in the current row order: rows 1, 2, 3 get 10, 20, 30, which leaves room
    // for a later 15 between the first two. Nothing is written until SaveCustomOrder.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setItem(r, 8, new QTableWidgetItem(QString::number((r + 1) * 10)));
}

void ReportsPage::SaveCustomOrder()
{
    // The numbers belong to the event the grid was filled for.
    if (!SheetEventChosen(Sheet::RollCall))
        return;
    if (!Dialogs::Confirm(QStringLiteral("是否保存当前自定义序列!")))
        return;
    const QTableWidget* grid = ui->检录单_高级表格5;
    QList<CustomOrderRow> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append({CellText(grid, r, 9), CellText(grid, r, 1), CellText(grid, r, 8)});
    const CustomOrderSaveResult result =
        SaveCustomOrderRows(Session::DbConnection, CurrentText(ui->模型类别_打印检录单超级列表框, 0), CurrentText(ui->模型项目_超级列表框4, 0), rows);
    const QString message = CustomOrderSaveMessage(result);
    // The information icon is used only when no row was left out; any skipped row shows a warning.
    const bool clean = result.empty + result.notWhole + result.missing == 0;
    if (!message.isEmpty())
        Dialogs::Message(message, clean ? Dialogs::Icon::Information : Dialogs::Icon::Warning);
}

bool ReportsPage::PrintRollCallSheet(QString* pdfPath)
{
    // The path is cleared first, so a caller finds it empty whenever nothing was printed.
    if (pdfPath)
        pdfPath->clear();
    if (!SheetEventChosen(Sheet::RollCall))
        return false;
    const QTableWidget* grid = ui->检录单_高级表格5;
    // Columns 0 to 7 are read, up to 备注, leaving out the custom order and the hidden account.
    const QList<QStringList> rows = GridRowTexts(grid, 8);
    const SheetChoices choices = Choices(Sheet::RollCall);
    BuildRollCallSheet(m_rollCallTable, rows, choices);
    return m_rollCallTable.Print(QStringLiteral("检录单_") + choices.title + QLatin1Char('_') + choices.eventLabel,
                                 pdfPath);
}

bool ReportsPage::StartRollCallExport()
{
    JobSlot& slot = JobSlots::Current()->Checkin;
    return StartSheetExport(slot, [this, &slot](const QString& path) {
        // Nine columns go to the export, the custom order included; the worker gets its own copy
        // of the texts and does not read the grid.
        const RollCallInput input{path, GridRowTexts(ui->检录单_高级表格5, 9)};
        // The running count goes to the status label for this export only.
        FollowJobProgress(slot, ui->标签54);
        return ExportWork([input](JobContext& job) { return ExportRollCallWorker(input, &job); });
    });
}

// --- score record sheets ---

void ReportsPage::RecordSheetCategorySelected() { SheetCategorySelected(Sheet::RecordSheet); }
void ReportsPage::RecordSheetEventSelected() { SheetEventSelected(Sheet::RecordSheet); }
void ReportsPage::RecordSheetGroupSelected() { SheetGroupSelected(Sheet::RecordSheet); }
void ReportsPage::RecordSheetSchoolSelected() { SheetSchoolSelected(Sheet::RecordSheet); }
void ReportsPage::RecordSheetSexAll()
{
    SheetSexChosen(Sheet::RecordSheet, ui->成绩记录表_单选框12, QStringLiteral("全部"));
}
void ReportsPage::RecordSheetSexMale()
{
    SheetSexChosen(Sheet::RecordSheet, ui->成绩记录表_单选框11, QStringLiteral("男"));
}
void ReportsPage::RecordSheetSexFemale()
{
    SheetSexChosen(Sheet::RecordSheet, ui->成绩记录表_单选框10, QStringLiteral("女"));
}
void ReportsPage::RecordSheetSortChanged() { SheetSortChanged(Sheet::RecordSheet); }

void ReportsPage::FillScoreRecordGrid()
{
    ShowScoreRecordGrid(ReadRecordSheetGrid(Session::DbConnection, m_recordSheet.selection, Session::CurrentDesignatedUnit,
                                            CurrentText(ui->模型类别_打印成绩记录单超级列表框1, 0),
                                            CurrentText(ui->模型项目_成绩记录表_超级列表框1, 0)));
}

void ReportsPage::ShowScoreRecordGrid(const SheetGridRead& read)
{
    QTableWidget* grid = ui->成绩记录表__高级表格1;
    const EventScoring& scoring = read.scoring;
    const QList<SelectedEntry>& entries = read.entries;
    QStringList headings = {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                            QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
    QList<int> widths = {40, 100, 60, 40, 180, 50};
    // With a score count of 3, columns 6 to 8 hold the scores and column 9 the signature, for 10
    // columns in all.
    for (int k = 0; k < scoring.scoreCount; ++k) {
        headings << scoring.headings.value(k);
        widths << 50;
    }
    headings << QStringLiteral("签名");
    widths << 80;
    SetUpGrid(grid, headings, widths);
    // A score heading wider than its column is widened to stay readable.
    for (int k = 0; k < scoring.scoreCount; ++k)
        grid->setColumnWidth(6 + k, std::max(50, grid->horizontalHeader()->sectionSizeHint(6 + k)));

    const QSignalBlocker block(grid);
    // Only the six fixed columns get items; the score and signature cells stay empty for writing
    // by hand.
    grid->setRowCount(int(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        const SelectedEntry& e = entries[i];
        const QStringList cells = {QString::number(i + 1), e.sfzh, e.name, e.sex, e.unit, GroupName(e.groupCode)};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

bool ReportsPage::PrintScoreRecordSheet(QString* pdfPath)
{
    if (pdfPath)
        pdfPath->clear();
    if (!SheetEventChosen(Sheet::RecordSheet))
        return false;
    const QTableWidget* grid = ui->成绩记录表__高级表格1;
    // The score count is read back from the grid: 6 fixed columns plus the signature, so 10
    // columns give 3 scores; an empty grid with no columns gives 0 instead of -7.
    const int scores = std::max(0, grid->columnCount() - 7);
    QStringList headings;
    for (int k = 0; k < scores; ++k) {
        const QTableWidgetItem* h = grid->horizontalHeaderItem(6 + k);
        headings << (h ? h->text() : QString());
    }
    // Only the six fixed columns are printed from the grid; the score columns are blank on the
    // sheet.
    const QList<QStringList> rows = GridRowTexts(grid, 6);
    const SheetChoices choices = Choices(Sheet::RecordSheet);
    BuildScoreRecordSheet(m_recordSheetTable, rows, headings, choices, Session::CurrentDesignatedUnit, PrintDate());
    return m_recordSheetTable.Print(
        QStringLiteral("成绩记录单_") + choices.title + QLatin1Char('_') + choices.eventLabel, pdfPath);
}

bool ReportsPage::StartScoreRecordExport()
{
    // The category and the event are checked one by one so each missing choice gets its own
    // message.
    if (!ui->模型类别_打印成绩记录单超级列表框1->currentItem()) {
        Dialogs::Message(QStringLiteral("请选择模型类别！"));
        return false;
    }
    if (!ui->模型项目_成绩记录表_超级列表框1->currentItem()) {
        Dialogs::Message(QStringLiteral("请选择模型子项目！"));
        return false;
    }
    return StartSheetExport(JobSlots::Current()->Checkin, [this](const QString& path) {
        const ScoreRecordInput input{path, CurrentText(ui->模型类别_打印成绩记录单超级列表框1, 0),
                                     CurrentText(ui->模型项目_成绩记录表_超级列表框1, 0),
                                     GridRowTexts(ui->成绩记录表__高级表格1, 6)};
        // The worker reads through the job's own connection.
        return ExportWork([input](JobContext& job) { return ExportScoreRecordWorker(job.Db(), input); });
    });
}

// --- passes of leaders, coaches and referees ---

void ReportsPage::ListLeadersAndCoaches()
{
    QTreeWidget* list = ui->领队教练_超级列表框1;
    list->clear();
    const QString text = ui->模型类别_组合框2->currentText();
    // The category code is the text before the first "、"; an empty box gives an empty code and an
    // empty list.
    const QString category = text.section(QStringLiteral("、"), 0, 0);
    QList<StaffRegistration> registrations;
    // A failed read leaves the list cleared.
    if (!ListStaffRegistrations(Session::DbConnection, category, Session::CurrentDesignatedUnit, &registrations))
        return;
    for (int i = 0; i < registrations.size(); ++i) {
        const StaffRegistration& r = registrations[i];
        AddListRow(list, {QString::number(i + 1), r.unit, r.entrants, r.leaders, r.leaderPhone, r.coaches,
                           r.coachPhone});
    }
}

bool ReportsPage::PrintStaffPasses(QString* pdfPath)
{
    // The category name is the text after the last "、" of the combo item.
    const QString categoryName = ui->模型类别_组合框2->currentText().section(QStringLiteral("、"), -1);
    const QTreeWidget* list = ui->领队教练_超级列表框1;
    QList<StaffListRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Each row takes column 1 (unit), column 3 (leaders) and column 5 (coaches) of the list.
        rows.append({item->text(1), item->text(3), item->text(5)});
    }
    // The referee names are the typed text of the edit box, placed after all leaders and coaches.
    const QList<StaffPerson> persons = StaffPersons(rows, ui->裁判_编辑框4->toPlainText());
    BuildStaffPasses(m_staffPassTable, persons, categoryName, Session::CurrentDesignatedUnit, PrintDate());
    return m_staffPassTable.Print(QStringLiteral("领队教练裁判证_") + categoryName, pdfPath);
}

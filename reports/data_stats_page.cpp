/*
 * Filters registrations by category, group, event, designated unit, team, sex and check-in, then
 * lists the matching teams and athletes and exports them. Each choice writes into m_conditions,
 * which ReadStatsCategory, ListStatsAthletes and StatsExportQuery all read, so the lists, the grid
 * and the student export follow one filter. The category choice comes first: it clears the
 * narrower choices, settles the designated unit by account type and refills the lists while
 * DataStatsBusy keeps their own handlers from reading. Group and designated unit choices reread
 * the team list and the grid; team, event, sex and check-in choices reread only the athlete grid.
 */
#include "reports/data_stats_page.h"

#include "ui_data_stats_page.h"

#include "common/competition/code_name_lists.h"
#include "common/db/session.h"
#include "common/export/export_job.h"
#include "common/ui/page.h"
#include "common/ui/dialogs.h"
#include "reports/participation_window.h"
#include "reports/report_exports.h"
#include "reports/report_widgets.h"

#include <QHeaderView>
#include <QSignalBlocker>

using namespace ReportWidgets;

namespace {

// The text of row 0 of each list and of index 0 of the combo box; choosing it removes that
// column's condition.
const QString kAllText = QStringLiteral("全部");

}   // namespace

DataStatsPage::DataStatsPage(QWidget* parent) : QWidget(parent), ui(new Ui::DataStatsPage)
{
    ui->setupUi(this);
    SetListWidths(ui->模型类别_超级列表框6, {55, 120});
    SetListWidths(ui->组别_数据统计_超级列表框2, {55, 120});
    SetListWidths(ui->模型项目_数据统计_超级列表框2, {55, 300});
    // Twenty-five widths, one per column that FillStatisticsUnitList writes; the last gives column
    // 24, the account that DataStatsUnitSelected reads, a width of 0.
    SetListWidths(ui->超级列表框3, {40, 160, 160, 60, 90, 60, 50, 60, 60, 60, 120, 70, 90, 70, 90,
                                     100, 110, 100, 110, 80, 90, 80, 90, 50, 0});
    ui->高级表格6->verticalHeader()->setDefaultSectionSize(22);
    // The grid shows its headers before any category has been chosen.
    EmptyAthleteGrid();

    connect(ui->模型类别_超级列表框6, &QTreeWidget::currentItemChanged, this, &DataStatsPage::DataStatsCategorySelected);
    connect(ui->组别_数据统计_超级列表框2, &QTreeWidget::currentItemChanged, this, &DataStatsPage::DataStatsGroupSelected);
    connect(ui->模型项目_数据统计_超级列表框2, &QTreeWidget::currentItemChanged, this,
            &DataStatsPage::DataStatsEventSelected);
    connect(ui->定点单位_数据统计_组合框2, &QComboBox::currentIndexChanged, this,
            &DataStatsPage::DataStatsDesignatedUnitSelected);
    connect(ui->超级列表框3, &QTreeWidget::currentItemChanged, this, &DataStatsPage::DataStatsUnitSelected);
    connect(ui->数据统计_单选框3, &QRadioButton::clicked, this, &DataStatsPage::DataStatsSexAll);
    connect(ui->数据统计_单选框2, &QRadioButton::clicked, this, &DataStatsPage::DataStatsSexMale);
    connect(ui->数据统计_单选框1, &QRadioButton::clicked, this, &DataStatsPage::DataStatsSexFemale);
    connect(ui->数据统计_单选框6, &QRadioButton::clicked, this, &DataStatsPage::DataStatsCheckinAll);
    connect(ui->数据统计_单选框5, &QRadioButton::clicked, this, &DataStatsPage::DataStatsCheckinYes);
    connect(ui->数据统计_单选框4, &QRadioButton::clicked, this, &DataStatsPage::DataStatsCheckinNo);
    connect(ui->按钮31, &QPushButton::clicked, this, &DataStatsPage::OpenParticipationStats);
    // The lambdas drop the bool results of the exports.
    connect(ui->按钮32, &QPushButton::clicked, this, [this] { ExportSchoolEntries(); });
    connect(ui->按钮33, &QPushButton::clicked, this, [this] { StartStudentEntriesExport(); });
}

DataStatsPage::~DataStatsPage() { delete ui; }

// A unit account (type "1") bound to one designated unit sees only that unit, and its combo box is
// then locked to it.
bool DataStatsPage::FixedDesignatedUnit() const
{
    return Session::CurrentUserType == QStringLiteral("1") && !Session::CurrentDesignatedUnit.isEmpty();
}

void DataStatsPage::EmptyAthleteGrid()
{
    SetUpGrid(ui->高级表格6,
              {{"序号", 30}, {"参赛编号", 140}, {"姓名", 50}, {"性别", 32}, {"单位", 170}, {"组别", 40},
               {"定点单位", 170}, {"模型类别", 60}, {"项目", 40}, {"备注", 40}, {"同组", 60}, {"辅导员", 50}});
}

void DataStatsPage::InitDataStatisticsPage()
{
    QTreeWidget* categories = ui->模型类别_超级列表框6;
    {
        // Signals are blocked so that no selection handler runs while the list is rebuilt.
        const QSignalBlocker block(categories);
        categories->clear();
        AddListRow(categories, {kAllText, kAllText});
        // A unit account works with the enabled categories; referees and super users see every one.
        const bool unitAccount = Session::CurrentUserType == QStringLiteral("1");
        for (const DbCodeName& c : ReadCategoryCodeNames(Session::DbConnection, {.enabledOnly = unitAccount}))
            AddListRow(categories, {c.code, c.name});
    }
    ui->定点单位_数据统计_组合框2->setEnabled(true);
    // The export query stays empty until a category choice builds one.
    m_exportQuery = DbStatement();

    QTreeWidget* groups = ui->组别_数据统计_超级列表框2;
    {
        const QSignalBlocker block(groups);
        groups->clear();
        AddListRow(groups, {kAllText, kAllText});
        // Group codes are single bits, 1 up to 256, and each name comes from GroupName.
        for (const QString& code : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                                    QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                                    QStringLiteral("128"), QStringLiteral("256")})
            AddListRow(groups, {code, GroupName(code.toInt())});
    }
    {
        const QSignalBlocker block(ui->超级列表框3);
        ui->超级列表框3->clear();
    }
    EmptyAthleteGrid();
}

void DataStatsPage::DataStatsCategorySelected()
{
    QTreeWidgetItem* category = ui->模型类别_超级列表框6->currentItem();
    if (!category)
        return;
    // With DataStatsBusy at 1 the group, event, team and designated unit handlers return at once,
    // so the single batched read below is the only read.
    DataStatsBusy = 1;
    // From now on sex and check-in choices take effect.
    m_noCategoryYet = false;
    const bool all = ui->模型类别_超级列表框6->indexOfTopLevelItem(category) == 0;
    const QString code = category->text(0);
    // 全部 lists the registrations of every category.
    SelectionConditions& chosen = m_conditions.chosen;
    if (all)
        chosen.categoryCode.reset();
    else
        chosen.categoryCode = code;
    // Group, event, sex, check-in and team choices are cleared to match the lists, radio buttons
    // and team list reset to 全部 below.
    chosen.groupCode.reset();
    chosen.eventCode.reset();
    // The unit is settled before the read, which filters by it; the result says whether the read
    // also lists the designated units.
    const bool listDesignatedUnits = SettleDesignatedUnit();
    chosen.sex.reset();
    chosen.teamCheckedIn.reset();
    chosen.teamRegistration.reset();

    // The lists, the units and the athletes are read together.
    const StatsCategoryRead read = ReadStatsCategory(Session::DbConnection, m_conditions, true, listDesignatedUnits);

    QTreeWidget* groups = ui->组别_数据统计_超级列表框2;
    QTreeWidget* events = ui->模型项目_数据统计_超级列表框2;
    {
        const QSignalBlocker b1(groups), b2(events);
        groups->clear();
        AddListRow(groups, {kAllText, kAllText});
        events->clear();
        AddListRow(events, {kAllText, kAllText});
        for (int g : read.groups)
            AddListRow(groups, {QString::number(g), GroupName(g)});
        for (const DbCodeName& e : read.events)
            AddListRow(events, {e.code, e.name});
        // Row 0 is made current while signals are blocked, so the group and event conditions stay
        // as reset above.
        events->setCurrentItem(events->topLevelItem(0));
        groups->setCurrentItem(groups->topLevelItem(0));
    }

    FillStatisticsDesignatedUnits(read.designatedUnits);

    // setChecked emits no clicked signal, so these only show 全部 for the conditions reset above.
    ui->数据统计_单选框3->setChecked(true);
    ui->数据统计_单选框6->setChecked(true);

    ShowUnitChoice(read);
    DataStatsBusy = 0;
}

// Types "2" and "3" choose among the designated units, starting from 全部, and get true; a
// fixed-unit account is held to its own unit. Both count as settled.
bool DataStatsPage::SettleDesignatedUnit()
{
    if (FixedDesignatedUnit()) {
        m_conditions.chosen.designatedUnit = Session::CurrentDesignatedUnit;
        m_conditions.designatedUnitSettled = true;
        return false;
    }
    if (Session::CurrentUserType == QStringLiteral("2") || Session::CurrentUserType == QStringLiteral("3")) {
        m_conditions.chosen.designatedUnit.reset();
        m_conditions.designatedUnitSettled = true;
        return true;
    }
    // Any other account keeps the list and the conditions it has (nothing, at first).
    return false;
}

void DataStatsPage::FillStatisticsDesignatedUnits(const QStringList& units)
{
    QComboBox* box = ui->定点单位_数据统计_组合框2;
    const QSignalBlocker block(box);
    if (FixedDesignatedUnit()) {
        box->setEnabled(false);
        box->clear();
        box->addItem(Session::CurrentDesignatedUnit);
        box->setCurrentIndex(0);
    } else if (Session::CurrentUserType == QStringLiteral("2") || Session::CurrentUserType == QStringLiteral("3")) {
        box->setEnabled(true);
        box->clear();
        box->addItem(kAllText);
        box->addItems(units);
        box->setCurrentIndex(0);
    }
}

void DataStatsPage::ResetUnitChoice()
{
    m_conditions.chosen.teamRegistration.reset();
    // Only the teams and athletes of this read are used; the group and event lists stay.
    ShowUnitChoice(ReadStatsCategory(Session::DbConnection, m_conditions, false, false));
}

void DataStatsPage::ShowUnitChoice(const StatsCategoryRead& read)
{
    {
        const QSignalBlocker block(ui->超级列表框3);
        ui->超级列表框3->clear();
    }
    EmptyAthleteGrid();
    // A failed read leaves the list or the grid empty, while the export query is rebuilt either
    // way.
    if (read.teamsRead)
        FillStatisticsUnitList(read.teams);
    m_exportQuery = StatsExportQuery(m_conditions);
    if (read.athletesRead)
        ShowStatisticsAthleteGrid(read.athletes);
}

void DataStatsPage::DataStatsGroupSelected()
{
    QTreeWidget* groups = ui->组别_数据统计_超级列表框2;
    QTreeWidgetItem* group = groups->currentItem();
    // Busy means the category handler is rebuilding the lists.
    if (DataStatsBusy == 1 || !group)
        return;
    if (groups->indexOfTopLevelItem(group) == 0)
        m_conditions.chosen.groupCode.reset();
    else
        m_conditions.chosen.groupCode = group->text(0);
    ResetUnitChoice();
}

void DataStatsPage::DataStatsDesignatedUnitSelected()
{
    const QComboBox* box = ui->定点单位_数据统计_组合框2;
    if (DataStatsBusy == 1 || box->currentIndex() < 0)
        return;
    // Index 0 is 全部.
    if (box->currentIndex() == 0)
        m_conditions.chosen.designatedUnit.reset();
    else
        m_conditions.chosen.designatedUnit = box->currentText();
    // A choice by hand settles the unit for every account type, including those
    // SettleDesignatedUnit leaves unsettled.
    m_conditions.designatedUnitSettled = true;
    ResetUnitChoice();
}

void DataStatsPage::DataStatsUnitSelected()
{
    const QTreeWidgetItem* unit = ui->超级列表框3->currentItem();
    if (DataStatsBusy == 1 || !unit)
        return;
    // The group code is kept with its name, so a code without a name still selects its entries.
    m_conditions.chosen.teamRegistration =
        TeamRegistrationKey{unit->text(24), unit->text(5), unit->data(6, Qt::UserRole).toInt()};
    EmptyAthleteGrid();
    FillStatisticsAthleteGrid();
}

void DataStatsPage::DataStatsEventSelected()
{
    QTreeWidget* events = ui->模型项目_数据统计_超级列表框2;
    QTreeWidgetItem* event = events->currentItem();
    if (DataStatsBusy == 1 || !event)
        return;
    if (events->indexOfTopLevelItem(event) == 0)
        m_conditions.chosen.eventCode.reset();
    else
        m_conditions.chosen.eventCode = event->text(0);
    // An event narrows only the athletes; the team list stays as it is.
    EmptyAthleteGrid();
    FillStatisticsAthleteGrid();
}

void DataStatsPage::SexChosen(QRadioButton* button, const QString& sex)
{
    // Before the first category choice the designated unit is not yet
    // settled: nothing is listed.
    if (!button->isChecked() || m_noCategoryYet)
        return;
    // The sex text, 全部 included, goes through ChosenSex into the condition.
    m_conditions.chosen.sex = ChosenSex(sex);
    EmptyAthleteGrid();
    FillStatisticsAthleteGrid();
}

void DataStatsPage::CheckinChosen(QRadioButton* button, std::optional<bool> checkedIn)
{
    if (!button->isChecked() || m_noCategoryYet)
        return;
    // nullopt lists teams of either check-in state.
    m_conditions.chosen.teamCheckedIn = checkedIn;
    EmptyAthleteGrid();
    FillStatisticsAthleteGrid();
}

void DataStatsPage::DataStatsSexAll() { SexChosen(ui->数据统计_单选框3, kAllText); }
void DataStatsPage::DataStatsSexMale() { SexChosen(ui->数据统计_单选框2, QStringLiteral("男")); }
void DataStatsPage::DataStatsSexFemale() { SexChosen(ui->数据统计_单选框1, QStringLiteral("女")); }
void DataStatsPage::DataStatsCheckinAll() { CheckinChosen(ui->数据统计_单选框6, std::nullopt); }
void DataStatsPage::DataStatsCheckinYes() { CheckinChosen(ui->数据统计_单选框5, true); }
void DataStatsPage::DataStatsCheckinNo() { CheckinChosen(ui->数据统计_单选框4, false); }

void DataStatsPage::FillStatisticsUnitList(const QList<TeamRegistrationRow>& rows)
{
    QTreeWidget* list = ui->超级列表框3;
    const QSignalBlocker block(list);
    for (int i = 0; i < rows.size(); ++i) {
        const TeamRegistrationRow& t = rows[i];
        // Columns 0 to 14 come first, the eight lodging numbers fill 15 to 22, the check-in mark
        // 23 and the account 24; the school export copies the first 24.
        QStringList texts = {QString::number(i + 1), t.unit, t.address, t.postcode, t.phone, t.category,
                             GroupName(t.groupCode), QString::number(t.expected), QString::number(t.entrants),
                             QString::number(t.entries), t.designatedUnit, t.leader, t.leaderPhone, t.coach,
                             t.coachPhone};
        for (int k = 0; k < 8; ++k)
            texts << QString::number(t.lodging[k]);
        texts << t.checkedIn << t.account;
        QTreeWidgetItem* item = AddListRow(list, texts);
        // The group code is kept beside its shown name for DataStatsUnitSelected.
        item->setData(6, Qt::UserRole, t.groupCode);
    }
}

void DataStatsPage::FillStatisticsAthleteGrid()
{
    // The export query is rebuilt from the conditions before the read, so it matches them even
    // when the read fails and the grid stays empty.
    m_exportQuery = StatsExportQuery(m_conditions);
    QList<StatsAthlete> athletes;
    if (ListStatsAthletes(Session::DbConnection, m_conditions, &athletes))
        ShowStatisticsAthleteGrid(athletes);
}

void DataStatsPage::ShowStatisticsAthleteGrid(const QList<StatsAthlete>& athletes)
{
    QTableWidget* grid = ui->高级表格6;
    const QSignalBlocker block(grid);
    grid->setRowCount(int(athletes.size()));
    for (int i = 0; i < athletes.size(); ++i) {
        const StatsAthlete& a = athletes[i];
        const QStringList cells = {QString::number(i + 1), a.sfzh, a.name, a.sex, a.unit, GroupName(a.groupCode),
                                   a.designatedUnit, a.category, a.event, a.remark, a.sameGroup, a.coach};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// Collects the current choices for the participation window. On the 全部 group row the code text is
// 全部, which toInt turns into 0, as it does when no row is current.
ParticipationChoice DataStatsPage::ParticipationChoiceNow() const
{
    ParticipationChoice choice;
    QTreeWidgetItem* category = ui->模型类别_超级列表框6->currentItem();
    choice.categoryCode = category ? category->text(0) : QString();
    choice.categoryName = category ? category->text(1) : QString();
    choice.conditions = m_conditions;
    const QTreeWidgetItem* group = ui->组别_数据统计_超级列表框2->currentItem();
    choice.groupCode = group ? group->text(0).toInt() : 0;
    choice.designatedUnit = ui->定点单位_数据统计_组合框2->currentText();
    const QTreeWidgetItem* unit = ui->超级列表框3->currentItem();
    choice.unit = unit ? unit->text(1) : QString();
    return choice;
}

void DataStatsPage::OpenParticipationStats()
{
    QTreeWidget* categories = ui->模型类别_超级列表框6;
    QTreeWidgetItem* category = categories->currentItem();
    // Row 0 is 全部, and the window needs a single category.
    if (!category || categories->indexOfTopLevelItem(category) == 0) {
        Dialogs::Message(QStringLiteral("请选择模型类别!"), Dialogs::Icon::Warning);
        return;
    }
    // The window lives on the stack, so the pointer the signal hands out is valid only until exec
    // returns.
    ParticipationWindow window(ParticipationChoiceNow(), this);
    emit ParticipationWindowOpened(&window);
    window.exec();
}

bool DataStatsPage::ExportSchoolEntries()
{
    // Each team row's first 24 columns, without the account, are copied into an input that the
    // worker captures by value.
    return StartSheetExport(JobSlots::Current()->Checkin, [this](const QString& path) {
        SchoolEntriesInput input{path, {}};
        const QTreeWidget* list = ui->超级列表框3;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 24; ++c)
                cells << list->topLevelItem(i)->text(c);
            input.rows << cells;
        }
        return ExportWork([input](JobContext&) { return ExportSchoolEntriesWorker(input); });
    });
}

bool DataStatsPage::StartStudentEntriesExport()
{
    // A current category is required; the query exported is m_exportQuery, the one last built from
    // the conditions.
    if (!ui->模型类别_超级列表框6->currentItem()) {
        Dialogs::Message(QStringLiteral("请选择模型类别！"));
        return false;
    }
    return StartSheetExport(JobSlots::Current()->Registration, [this](const QString& path) {
        const StudentEntriesInput input{path, m_exportQuery};
        Page::ShowStatementText(input.query.shown());
        return ExportWork([input](JobContext& job) { return ExportStudentEntriesWorker(job.Db(), input); });
    });
}

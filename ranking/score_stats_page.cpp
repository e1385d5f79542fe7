#include "ranking/score_stats_page.h"

#include "ui_score_stats_page.h"

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/dialogs.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/results_grid.h"
#include "ranking/team_ranking.h"
#include "results/result_prints.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// Appends one row per result row to a two-column list view.
void appendRows(QTreeWidget* list, DbRes* r, const QString& col0, const QString& col1)
{
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{DbText(r, col0), DbText(r, col1)}));
    }
}

void appendTexts(QComboBox* box, const QString& sql, const QString& column)
{
    if (DbRes* r = DbQuery(Session::DbConnection, sql)) {
        for (qint64 i = 0; i < DbRowCount(r); ++i) {
            DbSeekRow(r, i);
            box->addItem(DbText(r, column));
        }
        DbFreeResult(r);
    }
}

}

ScoreStatsPage::ScoreStatsPage(QWidget* parent) : Page(parent), ui(new Ui::ScoreStatsPage)
{
    ui->setupUi(this);
    ui->模型类别_成绩统计_超级列表框1->setColumnWidth(0, 60);
    ui->模型项目_成绩统计_超级列表框1->setColumnWidth(0, 60);
    ui->组别_成绩统计_超级列表框1->setColumnWidth(0, 60);
    ui->成绩统计__高级表格1->verticalHeader()->setDefaultSectionSize(22);
    ui->成绩统计__高级表格2->verticalHeader()->setDefaultSectionSize(22);

    connect(ui->模型类别_成绩统计_超级列表框1, &QTreeWidget::currentItemChanged, this,
            &ScoreStatsPage::ResultsCategorySelected);
    connect(ui->模型项目_成绩统计_超级列表框1, &QTreeWidget::currentItemChanged, this,
            &ScoreStatsPage::ResultsEventSelected);
    connect(ui->组别_成绩统计_超级列表框1, &QTreeWidget::currentItemChanged, this,
            &ScoreStatsPage::ResultsGroupSelected);
    connect(ui->定点单位_成绩统计_组合框1, &QComboBox::currentIndexChanged, this,
            &ScoreStatsPage::ResultsDesignatedUnitSelected);
    connect(ui->学校_成绩统计_组合框1, &QComboBox::currentIndexChanged, this,
            &ScoreStatsPage::ResultsSchoolSelected);
    // A click counts only when the clicked button is now the chosen one.
    connect(ui->成绩统计_单选框6, &QRadioButton::clicked, this, [this](bool on) { if (on) ResultsSexAll(); });
    connect(ui->成绩统计_单选框5, &QRadioButton::clicked, this, [this](bool on) { if (on) ResultsSexMale(); });
    connect(ui->成绩统计_单选框4, &QRadioButton::clicked, this, [this](bool on) { if (on) ResultsSexFemale(); });
    connect(ui->高级选择夹5, &QTabWidget::currentChanged, this, &ScoreStatsPage::ResultsTabChanged);
    connect(ui->成绩统计__高级表格1, &QTableWidget::currentCellChanged, this,
            [this](int row) { ResultsGridCursorMoved(row); });
    connect(ui->成绩统计__高级表格1, &QTableWidget::cellDoubleClicked, this, &ScoreStatsPage::ResultsGridDoubleClick);
    connect(ui->成绩统计__高级表格2, &QTableWidget::cellDoubleClicked, this, &ScoreStatsPage::TeamGridDoubleClick);

    connect(ui->统计综合成绩_超级按钮5, &QPushButton::clicked, this, &ScoreStatsPage::ComputeCompositeScores);
    connect(ui->成绩排名_超级按钮6, &QPushButton::clicked, this, &ScoreStatsPage::StartEventRanking);
    connect(ui->统计团体_超级按钮15, &QPushButton::clicked, this, &ScoreStatsPage::StartTeamTotals);
    connect(ui->超级按钮17, &QPushButton::clicked, this, &ScoreStatsPage::RankTeams);
    connect(ui->打印成绩名次_按钮1, &QPushButton::clicked, this, [this] { PrintResults(ResultList::Places); });
    connect(ui->打印无名成绩_按钮2, &QPushButton::clicked, this, [this] { PrintResults(ResultList::NoPlaces); });
    connect(ui->打印成绩获奖_按钮2, &QPushButton::clicked, this, [this] { PrintResults(ResultList::Awards); });
    connect(ui->打印无名获奖_按钮1, &QPushButton::clicked, this,
            [this] { PrintResults(ResultList::AwardsNoPlaces); });
    connect(ui->打印团体获奖_按钮1, &QPushButton::clicked, this, [this] { PrintResults(ResultList::TeamAwards); });
}

void ScoreStatsPage::PrintResults(ResultList which)
{
    ResultsPrintSelection s;
    s.categoryCode = Selection.ResultsCategoryCode;
    s.categoryName = Selection.ResultsCategoryName;
    s.eventCode = Selection.ResultsEventCode;
    s.eventLabel = Selection.ResultsEventLabel;
    s.groupName = Selection.ResultsGroupName;
    s.sexValue = Selection.ResultsSexValue;
    switch (which) {
    case ResultList::Places: PrintResultsSheet(打印数据源7, ResultsGrid(), s); break;
    case ResultList::NoPlaces: PrintResultsSheetWithoutPlaces(打印数据源7, ResultsGrid(), s); break;
    case ResultList::Awards: PrintAwardList(打印数据源7, ResultsGrid(), s); break;
    case ResultList::AwardsNoPlaces: PrintAwardListWithoutPlaces(打印数据源7, ResultsGrid(), s); break;
    case ResultList::TeamAwards: PrintTeamAwardList(打印数据源7, TeamGrid(), s); break;
    }
}

ScoreStatsPage::~ScoreStatsPage() { delete ui; }

QTableWidget* ScoreStatsPage::ResultsGrid() const { return ui->成绩统计__高级表格1; }
QTableWidget* ScoreStatsPage::TeamGrid() const { return ui->成绩统计__高级表格2; }

void ScoreStatsPage::Enter()
{
    Selection.ResetGridConditions();
    {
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
    FillResultsCategoryList();
}

void ScoreStatsPage::FillResultsCategoryList()
{
    if (DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select lbdm,lbmc from wlh_mxlb order by scrq,lbdm "))) {
        const QSignalBlocker block(ui->模型类别_成绩统计_超级列表框1);
        appendRows(ui->模型类别_成绩统计_超级列表框1, r, QStringLiteral("lbdm"), QStringLiteral("lbmc"));
        DbFreeResult(r);
    }
}

void ScoreStatsPage::ShowIndividualResults() { ui->高级选择夹5->setCurrentIndex(0); }

void ScoreStatsPage::CurrentEvent(QString* code, QString* name) const
{
    if (QTreeWidgetItem* item = ui->模型项目_成绩统计_超级列表框1->currentItem()) {
        *code = item->text(0);
        *name = item->text(1);
    }
}

void ScoreStatsPage::RefreshResultsGrid()
{
    const QTreeWidgetItem* cat = ui->模型类别_成绩统计_超级列表框1->currentItem();
    const QTreeWidgetItem* event = ui->模型项目_成绩统计_超级列表框1->currentItem();
    // The chosen row number stays as it was while the grid is refilled.
    const QSignalBlocker block(ui->成绩统计__高级表格1);
    ::RefreshResultsGrid(ui->成绩统计__高级表格1, cat ? cat->text(0) : QString(),
                         event ? event->text(0) : QString(), Selection);
}

void ScoreStatsPage::FillTeamResultsGrid()
{
    const QSignalBlocker block(ui->成绩统计__高级表格2);
    ::FillTeamResultsGrid(ui->成绩统计__高级表格2, Selection);
}

void ScoreStatsPage::ResultsCategorySelected()
{
    QTreeWidgetItem* item = ui->模型类别_成绩统计_超级列表框1->currentItem();
    if (!item)
        return;
    ShowIndividualResults();
    {
        const QSignalBlocker b1(ui->模型项目_成绩统计_超级列表框1), b2(ui->成绩统计__高级表格1);
        ui->模型项目_成绩统计_超级列表框1->clear();
        ClearResultsGrid(ui->成绩统计__高级表格1);
    }
    const QString code = item->text(0);
    Selection.ResultsCategoryFilter = ResultsCategoryCondition(code);
    Selection.ResultsCategoryCode = code;
    Selection.ResultsCategoryName = item->text(1);
    if (DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select mxxm,xmmc from wlh_mxxm where lbdm='")
                                                      + Q(code) + QStringLiteral("' order by mxxm"))) {
        const QSignalBlocker block(ui->模型项目_成绩统计_超级列表框1);
        appendRows(ui->模型项目_成绩统计_超级列表框1, r, QStringLiteral("mxxm"), QStringLiteral("xmmc"));
        DbFreeResult(r);
    }
}

void ScoreStatsPage::ResultsEventSelected()
{
    QTreeWidgetItem* item = ui->模型项目_成绩统计_超级列表框1->currentItem();
    if (!item)
        return;
    ShowIndividualResults();
    const QString all = QStringLiteral(" 1=1 ");
    Selection.ResultsGroupFilter = all;
    Selection.ResultsDesignatedUnitFilter = all;
    Selection.ResultsSchoolFilter = all;
    Selection.ResultsSexFilter = all;
    Selection.SharedPageFilter1 = all;
    Selection.SharedPageFilter2 = all;

    const QString code = item->text(0);
    Selection.ResultsEventFilter = ResultsEventCondition(code);
    Selection.ResultsEventCode = code;
    Selection.ResultsEventLabel = code + QLatin1Char('.') + item->text(1);
    Selection.ResultsGroupName.clear();
    Selection.ResultsSexValue.clear();

    // The lists are refilled without running their handlers: the conditions
    // are already " 1=1 " and the grid is refreshed once at the end.
    const QSignalBlocker b1(ui->组别_成绩统计_超级列表框1), b2(ui->定点单位_成绩统计_组合框1),
        b3(ui->学校_成绩统计_组合框1), b4(ui->成绩统计_单选框4), b5(ui->成绩统计_单选框5), b6(ui->成绩统计_单选框6);
    QTreeWidget* groups = ui->组别_成绩统计_超级列表框1;
    groups->clear();
    ui->定点单位_成绩统计_组合框1->clear();
    ui->学校_成绩统计_组合框1->clear();
    groups->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("0"), QStringLiteral("全部")}));
    if (DbRes* r = DbQuery(Session::DbConnection,
                           QStringLiteral("select  distinct wlh_xsbm.zb zb from wlh_bmxxb,wlh_xsbm where "
                                          "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_xsbm.mxxm='")
                               + Q(code) + QStringLiteral("'"))) {
        for (qint64 i = 0; i < DbRowCount(r); ++i) {
            DbSeekRow(r, i);
            const int zb = DbInt(r, QStringLiteral("zb"));
            groups->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(zb), GroupCodeNames(zb)}));
        }
        DbFreeResult(r);
    }
    groups->setCurrentItem(groups->topLevelItem(0));

    ui->定点单位_成绩统计_组合框1->addItem(QStringLiteral("全部"));
    appendTexts(ui->定点单位_成绩统计_组合框1,
                QStringLiteral("select  distinct wlh_bmxxb.dddw from wlh_bmxxb,wlh_xsbm where "
                               "wlh_bmxxb.yhm=wlh_xsbm.yhm and ")
                    + Selection.ResultsCategoryFilter + QStringLiteral(" and wlh_xsbm.mxxm='") + Q(code)
                    + QStringLiteral("' order by wlh_bmxxb.dddw"),
                QStringLiteral("dddw"));
    ui->定点单位_成绩统计_组合框1->setCurrentIndex(0);

    ui->学校_成绩统计_组合框1->addItem(QStringLiteral("全部"));
    appendTexts(ui->学校_成绩统计_组合框1,
                QStringLiteral("select  distinct wlh_bmxxb.xx from wlh_bmxxb,wlh_xsbm where "
                               "wlh_bmxxb.yhm=wlh_xsbm.yhm and ")
                    + Selection.ResultsCategoryFilter + QStringLiteral("and wlh_xsbm.mxxm='") + Q(code)
                    + QStringLiteral("' order by wlh_bmxxb.xx"),
                QStringLiteral("xx"));
    ui->学校_成绩统计_组合框1->setCurrentIndex(0);

    ui->成绩统计_单选框6->setChecked(true);
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsGroupSelected()
{
    QTreeWidget* groups = ui->组别_成绩统计_超级列表框1;
    QTreeWidgetItem* item = groups->currentItem();
    if (!item)
        return;
    ShowIndividualResults();
    if (groups->indexOfTopLevelItem(item) == 0) {
        Selection.ResultsGroupFilter = QStringLiteral(" 1=1 ");
        Selection.SharedPageFilter1 = QStringLiteral(" 1=1 ");
        Selection.ResultsGroupName.clear();
    } else {
        const QString code = item->text(0);
        Selection.ResultsGroupFilter = ResultsGroupCondition(code);
        Selection.SharedPageFilter1 = QStringLiteral(" zb='") + Q(code) + QStringLiteral("' ");
        Selection.ResultsGroupName = item->text(1);
    }
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsDesignatedUnitSelected()
{
    QComboBox* box = ui->定点单位_成绩统计_组合框1;
    if (box->currentIndex() < 0)
        return;
    ShowIndividualResults();
    Selection.ResultsDesignatedUnitFilter = box->currentIndex() == 0
                                                ? QStringLiteral(" 1=1 ")
                                                : ResultsDesignatedUnitCondition(box->currentText());
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsSchoolSelected()
{
    QComboBox* box = ui->学校_成绩统计_组合框1;
    if (box->currentIndex() < 0)
        return;
    ShowIndividualResults();
    Selection.ResultsSchoolFilter =
        box->currentIndex() == 0 ? QStringLiteral(" 1=1 ") : ResultsSchoolCondition(box->currentText());
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsSexAll()
{
    ShowIndividualResults();
    Selection.ResultsSexFilter = QStringLiteral(" 1=1 ");
    Selection.SharedPageFilter2 = QStringLiteral(" 1=1 ");
    Selection.ResultsSexValue.clear();
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsSexMale()
{
    ShowIndividualResults();
    Selection.ResultsSexFilter = ResultsSexCondition(QStringLiteral("男"));
    Selection.SharedPageFilter2 = QStringLiteral(" xb='男' ");
    Selection.ResultsSexValue = QStringLiteral("男");
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsSexFemale()
{
    ShowIndividualResults();
    Selection.ResultsSexFilter = ResultsSexCondition(QStringLiteral("女"));
    Selection.SharedPageFilter2 = QStringLiteral(" xb='女' ");
    Selection.ResultsSexValue = QStringLiteral("女");
    RefreshResultsGrid();
}

void ScoreStatsPage::ResultsTabChanged(int index)
{
    if (index == 1)
        FillTeamResultsGrid();
}

void ScoreStatsPage::ResultsGridCursorMoved(int row) { Selection.ResultsGridRow = row < 0 ? 0 : row + 1; }

void ScoreStatsPage::ResultsGridDoubleClick()
{
    ResultsGridCursorMoved(ui->成绩统计__高级表格1->currentRow());
    emit ScoreEditRequested();
}

void ScoreStatsPage::TeamGridDoubleClick()
{
    const int row = ui->成绩统计__高级表格2->currentRow();
    Selection.TeamGridRow = row < 0 ? 0 : row + 1;
    emit TeamScoreEditRequested();
}

void ScoreStatsPage::ComputeCompositeScores()
{
    QString code, name;
    CurrentEvent(&code, &name);
    if (!Dialogs::Confirm(QStringLiteral("是否对当前项目：") + code + QStringLiteral("、") + name
                          + QStringLiteral("，进行排序吗？")))
        return;
    QString error;
    if (!ComputeEventCompositeScores(Selection.ResultsCategoryCode, Selection.ResultsEventCode, &error)) {
        Dialogs::Message(QStringLiteral("综合成绩统计失败，原有综合成绩未改变！\n") + error, Dialogs::Icon::Warning);
        return;
    }
    RefreshResultsGrid();
    Dialogs::Message(QStringLiteral("综合成绩统计成功！"));
}

void ScoreStatsPage::StartEventRanking()
{
    QString code, name;
    CurrentEvent(&code, &name);
    if (!Dialogs::Confirm(QStringLiteral("是否要对当前项目：") + code + QStringLiteral("、") + name
                          + QStringLiteral("，进行排名吗？")))
        return;
    QString pmfs;
    int scope = 0, partition = 0;
    if (DbRes* r = DbQuery(Session::DbConnection,
                           QStringLiteral("select pmfs,pmfs1,pmfs2 from wlh_mxxm where lbdm='")
                               + Q(Selection.ResultsCategoryCode) + QStringLiteral("' and mxxm='")
                               + Q(Selection.ResultsEventCode) + QStringLiteral("'"))) {
        DbReadField(r, QStringLiteral("pmfs"), pmfs);
        DbReadField(r, QStringLiteral("pmfs1"), scope);
        DbReadField(r, QStringLiteral("pmfs2"), partition);
        DbFreeResult(r);
    }
    ui->透明标签80->setText(QStringLiteral("* 正在排名请稍候……"));
    ui->透明标签80->repaint();
    RankEventEntries(pmfs, scope, partition);
}

void ScoreStatsPage::RankEventEntries(const QString& orderBy, int scope, int partition)
{
    const EventRankingResult result =
        ::RankEventEntries(Selection.ResultsCategoryCode, Selection.ResultsEventCode, orderBy, scope, partition);
    RefreshResultsGrid();
    ui->透明标签80->clear();
    if (!result.ok) {
        Dialogs::Message(QStringLiteral("成绩排名失败，原有名次和奖级未改变！\n") + result.error, Dialogs::Icon::Warning);
        return;
    }
    Dialogs::Message(QString::number(result.updated));
}

void ScoreStatsPage::StartTeamTotals()
{
    QString code, name;
    CurrentEvent(&code, &name);
    if (!Dialogs::Confirm(QStringLiteral("是否要对当前项目：") + code + QStringLiteral("、") + name
                          + QStringLiteral("，进行团体排名吗？")))
        return;
    const TeamEventDefinition d = ReadTeamEventDefinition(Selection.ResultsCategoryCode, Selection.ResultsEventCode);
    if (d.sftt == QLatin1String("N")) {
        Dialogs::Message(QStringLiteral("当前项目团体成绩无需统计！"));
        return;
    }
    const TeamTotalsResult result = ComputeTeamTotals(Selection.ResultsCategoryCode, Selection.ResultsEventCode,
                                                      d.hhtt, d.boytt, d.girltt, d.pmfs);
    if (!result.ok)
        Dialogs::Message(QStringLiteral("统计团体失败，原有团体成绩未改变！\n") + result.error, Dialogs::Icon::Warning);
    else if (result.teams > 0)
        Dialogs::Message(QStringLiteral("统计团体成功！"));
    else
        Dialogs::Message(QStringLiteral("无团体队，统计团体不成功！"));
}

void ScoreStatsPage::RankTeams()
{
    const TeamRankingResult result = RankEventTeams(Selection.ResultsCategoryCode, Selection.ResultsEventCode);
    if (result.ok && result.teamRows == 0)
        Dialogs::Message(QStringLiteral("无团体单位排名！！！"));
    else if (result.ok && result.updated > 0)
        Dialogs::Message(QStringLiteral("团体排名成功"));
    else
        Dialogs::Message(QStringLiteral("团体排名失败"));
}

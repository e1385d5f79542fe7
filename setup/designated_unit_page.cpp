/*
 * Resets the designated-unit editor on each entry to the page. It empties every box, refills the
 * unit list, the region combo and the account link combo from the session connection, and sets up
 * the team grid.
 */
#include "setup/designated_unit_page.h"

#include "ui_designated_unit_page.h"

#include "common/db/session.h"
#include "setup/setup_queries.h"
#include "setup/team_grid.h"

#include <QHeaderView>

DesignatedUnitPage::DesignatedUnitPage(QWidget* parent) : Page(parent), ui(new Ui::DesignatedUnitPage)
{
    ui->setupUi(this);
}

DesignatedUnitPage::~DesignatedUnitPage() { delete ui; }

void DesignatedUnitPage::Enter()
{
    ClearDesignatedUnitEditor();
    FillDesignatedUnitList();
    FillRegionCombo();
    SetupDesignatedUnitTeamGrid();
}

void DesignatedUnitPage::ClearDesignatedUnitEditor()
{
    ui->单位名称_编辑框1->setEnabled(true);
    ui->单位名称_编辑框1->clear();
    ui->单位地址_编辑框3->clear();
    ui->学校负责_编辑框4->clear();
    ui->学校电话_编辑框5->clear();
    ui->竞赛负责_编辑框6->clear();
    ui->竞赛电话_编辑框7->clear();
    ui->学校简介_编辑框8->clear();
    ui->区域_组合框1->setCurrentIndex(-1);
    // Clearing before FillAccountLinkCombo matters because that method only appends, so repeated
    // visits would otherwise stack duplicate items.
    ui->定点单位关联_组合框2->clear();
    FillAccountLinkCombo();
}

void DesignatedUnitPage::FillAccountLinkCombo()
{
    // "无" always comes first, ahead of the approved unit account links.
    ui->定点单位关联_组合框2->addItem(QStringLiteral("无"));
    ui->定点单位关联_组合框2->addItems(ApprovedUnitAccountLinks(Session::DbConnection));
}

void DesignatedUnitPage::FillDesignatedUnitList()
{
    ui->列表框1->clear();
    ui->列表框1->addItems(DesignatedUnitNames(Session::DbConnection));
}

void DesignatedUnitPage::FillRegionCombo()
{
    ui->区域_组合框1->clear();
    ui->区域_组合框1->addItems(RegionNames(Session::DbConnection));
    // Filling selects nothing: the editor starts without a region.
    ui->区域_组合框1->setCurrentIndex(-1);
}

void DesignatedUnitPage::SetupDesignatedUnitTeamGrid() { SetupTeamGrid(ui->高级表格3); }

#include "registration/athlete_list_panel.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"
#include "registration/athlete_list.h"
#include "registration/entry_grid.h"

#include <QLineEdit>
#include <QTableWidget>

AthleteListPanel::AthleteListPanel(const Controls& controls, std::function<EntryOpenerTeam()> team,
                                   std::function<void()> refill)
    : m_controls(controls), m_team(std::move(team)), m_refill(std::move(refill))
{
}

void AthleteListPanel::ClearGrid(int rows)
{
    m_maps.clear();
    m_controls.Grid->clear();
    m_controls.Grid->setColumnCount(0);
    m_controls.Grid->setRowCount(rows);
}

bool AthleteListPanel::BuildHeader(const QString& categoryCode, int groupCode)
{
    return BuildEntryGridHeader(m_controls.Grid, categoryCode, groupCode, &m_maps);
}

void AthleteListPanel::StartPages(int athletes)
{
    StartListPages(athletes, m_pageNumber, m_pageCount, m_controls.PageBox, m_controls.PageCountBox);
}

bool AthleteListPanel::FillPage()
{
    const EntryOpenerTeam team = m_team();
    return FillEntryGrid(m_controls.Grid, team.Account, team.CategoryCode, m_pageNumber, m_maps);
}

void AthleteListPanel::PreviousPage()
{
    if (PreviousListPage(m_pageNumber, m_controls.PageBox))
        m_refill();
}

void AthleteListPanel::NextPage()
{
    if (NextListPage(m_pageNumber, m_pageCount, m_controls.PageBox))
        m_refill();
}

void AthleteListPanel::GoToTypedPage()
{
    if (GoToTypedListPage(m_pageNumber, m_pageCount, m_controls.PageBox))
        m_refill();
}

void AthleteListPanel::CursorMoved(int row) { m_row = row > 0 ? row : 0; }

bool AthleteListPanel::ChooseCurrentRow()
{
    // The headings row holds no athlete.
    const int row = m_controls.Grid->currentRow();
    if (row < 1)
        return false;
    m_row = row;
    return true;
}

bool AthleteListPanel::RowChosenForChange() const
{
    if (m_row != 0)
        return true;
    Dialogs::Message(QStringLiteral("请选择需要修改的运动员！"), Dialogs::Icon::Warning);
    return false;
}

void AthleteListPanel::DeleteChosenAthlete()
{
    const EntryOpenerTeam team = m_team();
    if (DeleteListedAthlete(team.Account, team.CategoryCode, team.CategoryName, m_controls.Grid, m_row,
                            m_controls.CountBox))
        m_refill();
}

void AthleteListPanel::DeleteAllAthletes()
{
    const EntryOpenerTeam team = m_team();
    DeleteAllListedAthletes(team.Account, team.CategoryCode, team.CategoryName, m_controls.Grid,
                            m_controls.CountBox);
}

bool AthleteListPanel::AddAllowed() const
{
    const EntryOpenerTeam team = m_team();
    return AthleteAddAllowed(team.Account, team.CategoryCode);
}

EntryDialogContext AthleteListPanel::DialogContext(int mode) const
{
    return MakeEntryDialogContext(mode, m_team(), m_controls.Grid, m_row, m_maps);
}

void AthleteListPanel::ShowSaved(const SavedAthlete& saved)
{
    ApplySavedAthlete(m_controls.Grid, m_controls.CountBox, m_maps, saved);
}

void AthleteListPanel::ShowUnitName(const QString& unit)
{
    QTableWidget* grid = m_controls.Grid;
    for (int row = 1; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* cell = grid->item(row, 4))
            cell->setText(unit);
}

EntryFormPrint AthleteListPanel::PrintedPage(const QString& title) const
{
    EntryFormPrint form;
    form.Title = title;
    form.DateText = DbDateText(Session::ServerNow, 10);
    form.PageText = m_controls.PageBox->text();
    form.PageCountText = m_controls.PageCountBox->text();
    form.Grid = GridRowTexts(m_controls.Grid);   // the headings row first
    return form;
}

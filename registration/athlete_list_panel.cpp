/*
 * Keeps the athlete list of a team page working on the controls it finds once, by property, when
 * it is built, along with its own state: the page number and page count, the chosen grid row and
 * the grid's event column maps (m_maps). Each action checks its preconditions first: the chosen
 * category, the page's shown category and the periods. It then hands the work to the shared list
 * functions or the entry grid functions, always passing m_maps so that headings and rows agree.
 * The team is asked of m_team at each action, so it is the page's team as it stands then, and the
 * entry dialog's saves come back through ShowSaved.
 */
#include "registration/athlete_list_panel.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"
#include "common/ui/grid_fill.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/athlete_list.h"
#include "registration/entry_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The control of `page` whose "athleteList" property is `part`, or null.
template <class T>
T* part(const QWidget* page, const char* name)
{
    // findChildren searches the whole tree below the page; the first control whose property
    // matches wins, and none found gives null, which Complete then reports.
    for (T* w : page->findChildren<T*>())
        if (w->property("athleteList").toString() == QLatin1String(name))
            return w;
    return nullptr;
}

}

AthleteListPanel::Controls AthleteListPanel::FindControls(const QWidget* page)
{
    Controls c;
    // Each part is looked up with its own type, so a control that carries the right property but
    // has another type stays null.
    c.CategoryList = part<QTreeWidget>(page, "CategoryList");
    c.Grid = part<QTableWidget>(page, "Grid");
    c.PageBox = part<QLineEdit>(page, "PageBox");
    c.PageCountBox = part<QLineEdit>(page, "PageCountBox");
    c.CountBox = part<QLineEdit>(page, "CountBox");
    c.AddButton = part<QPushButton>(page, "AddButton");
    c.DeleteButton = part<QPushButton>(page, "DeleteButton");
    c.ModifyButton = part<QPushButton>(page, "ModifyButton");
    c.DeleteAllButton = part<QPushButton>(page, "DeleteAllButton");
    return c;
}

bool AthleteListPanel::Controls::Complete() const
{
    // All nine controls are required; the actions below use them without checking for null.
    return CategoryList && Grid && PageBox && PageCountBox && CountBox && AddButton && DeleteButton && ModifyButton
           && DeleteAllButton;
}

// Being a child of the page, the panel is deleted with it; the controls are looked up only here,
// so controls added to the page later are never found.
AthleteListPanel::AthleteListPanel(QWidget* page, std::function<EntryOpenerTeam()> team, Periods periods,
                                   DialogModes modes)
    : QObject(page), m_controls(FindControls(page)), m_team(std::move(team)), m_periods(std::move(periods)),
      m_modes(modes)
{
}

bool AthleteListPanel::CategoryChosen() const
{
    const QTreeWidgetItem* chosen = SelectedListRow(m_controls.CategoryList);
    if (!chosen) {
        Dialogs::Message(QStringLiteral("请选择模型类别！"), Dialogs::Icon::Warning);
        return false;
    }
    // While m_shown is unset, any chosen row passes; once it is set, the chosen row's first column
    // must equal it.
    if (m_shown && chosen->text(0) != *m_shown) {
        Dialogs::Message(QStringLiteral("当前模型类别的信息未能读出，请重新选择模型类别！"), Dialogs::Icon::Warning);
        return false;
    }
    return true;
}

bool AthleteListPanel::changesOpen() const
{
    // Without a category there are no dates to check against.
    return m_periods.RegistrationOpen() && CategoryChosen() && m_periods.CategoryOpen();
}

// ---------------------------------------------------------------- paging

void AthleteListPanel::ShowPage()
{
    if (!CategoryChosen())
        return;
    // The team is read at the time of the action, not when the panel was built.
    const EntryOpenerTeam team = m_team();
    FillEntryGrid(m_controls.Grid, team.Account, team.CategoryCode, m_pageNumber, m_maps);
}

bool AthleteListPanel::PreviousPage() { return PreviousListPage(m_pageNumber, m_controls.PageBox); }

bool AthleteListPanel::NextPage() { return NextListPage(m_pageNumber, m_pageCount, m_controls.PageBox); }

bool AthleteListPanel::GoToTypedPage() { return GoToTypedListPage(m_pageNumber, m_pageCount, m_controls.PageBox); }

void AthleteListPanel::StartPages(int athletes)
{
    StartListPages(athletes, m_pageNumber, m_pageCount, m_controls.PageBox, m_controls.PageCountBox);
}

// ---------------------------------------------------------------- athletes

void AthleteListPanel::CursorMoved(int row) { m_row = row > 0 ? row : 0; }

void AthleteListPanel::Add()
{
    const EntryOpenerTeam team = m_team();
    // changesOpen goes first, so the head-count read and its limit message come only once the
    // category and the periods pass.
    if (changesOpen() && AthleteAddAllowed(team.Account, team.CategoryCode))
        openEntryDialog(m_modes.Add);
}

void AthleteListPanel::Modify()
{
    // Unlike changesOpen, the row is checked before the category, so a missing row is reported
    // first.
    if (!m_periods.RegistrationOpen())
        return;
    if (m_row == 0) {
        Dialogs::Message(QStringLiteral("请选择需要修改的运动员！"), Dialogs::Icon::Warning);
        return;
    }
    if (CategoryChosen() && m_periods.CategoryOpen())
        openEntryDialog(m_modes.Modify);
}

void AthleteListPanel::DoubleClick()
{
    if (!changesOpen())
        return;
    // The headings row holds no athlete.
    const int row = m_controls.Grid->currentRow();
    // A result of -1 (no current row) is rejected here as well.
    if (row < 1)
        return;
    // Set before the dialog opens, because DialogContext reads the chosen row from m_row.
    m_row = row;
    openEntryDialog(m_modes.Modify);
}

bool AthleteListPanel::Delete()
{
    if (!changesOpen())
        return false;
    const EntryOpenerTeam team = m_team();
    // m_row is 0 when no athlete is chosen, and DeleteListedAthlete then asks the user to choose
    // one.
    return DeleteListedAthlete(team.Account, team.CategoryCode, team.CategoryName, m_controls.Grid, m_row,
                               m_controls.CountBox);
}

void AthleteListPanel::DeleteAll()
{
    // The category first: without one, that is what the user is told.
    if (!CategoryChosen() || !m_periods.RegistrationOpen() || !m_periods.CategoryOpen())
        return;
    const EntryOpenerTeam team = m_team();
    DeleteAllListedAthletes(team.Account, team.CategoryCode, team.CategoryName, m_controls.Grid,
                            m_controls.CountBox);
}

void AthleteListPanel::openEntryDialog(int mode)
{
    // Built before either hook, so a test sees exactly what the dialog would be given.
    const EntryDialogContext context = DialogContext(mode);
    if (EntryContextHook) {
        EntryContextHook(context);
        return;
    }
    AthleteEntryDialog dialog(context, m_controls.Grid->window());
    // Connected before EntryDialogHook runs, so saves made through the hook also reach the grid.
    connect(&dialog, &AthleteEntryDialog::AthleteSaved, this, &AthleteListPanel::ShowSaved);
    if (EntryDialogHook) {
        EntryDialogHook(&dialog);
        return;
    }
    // The dialog lives on the stack, and its connection ends with it once exec returns.
    dialog.exec();
}

void AthleteListPanel::ShowSaved(const SavedAthlete& saved)
{
    ApplySavedAthlete(m_controls.Grid, m_controls.CountBox, m_maps, saved);
}

// ---------------------------------------------------------------- the page's part

void AthleteListPanel::ClearGrid(int rows)
{
    // The maps are cleared along with the grid, so no stale event columns remain to map cells.
    m_maps.clear();
    m_controls.Grid->clear();
    m_controls.Grid->setColumnCount(0);
    m_controls.Grid->setRowCount(rows);
}

bool AthleteListPanel::BuildHeader(const QString& categoryCode, int groupCode)
{
    return BuildEntryGridHeader(m_controls.Grid, categoryCode, groupCode, &m_maps);
}

bool AthleteListPanel::ShowHeader(const std::optional<QList<EventDefinition>>& offered)
{
    return ShowEntryGridHeader(m_controls.Grid, offered, &m_maps);
}

void AthleteListPanel::ShowFirstPage(const EntryGridPage& page)
{
    // The page read with the category's facts is page 1 only; on any other page the current page
    // is read again instead.
    if (m_pageNumber != 1) {
        ShowPage();
        return;
    }
    if (CategoryChosen())
        ShowEntryGridPage(m_controls.Grid, page, m_maps);
}

void AthleteListPanel::SetButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {m_controls.AddButton, m_controls.DeleteButton, m_controls.ModifyButton,
                           m_controls.DeleteAllButton})
        b->setEnabled(enabled);
}

void AthleteListPanel::ShowUnitName(const QString& unit)
{
    QTableWidget* grid = m_controls.Grid;
    // Row 0 holds the headings; column 4 holds the unit, and rows without a cell there are
    // skipped.
    for (int row = 1; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* cell = grid->item(row, 4))
            cell->setText(unit);
}

EntryDialogContext AthleteListPanel::DialogContext(int mode) const
{
    // With no athlete chosen, row 0 is passed to the dialog's context.
    return MakeEntryDialogContext(mode, m_team(), m_controls.Grid, m_row, m_maps);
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

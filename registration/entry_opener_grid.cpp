/*
 * Writes an entry dialog's saved result back into the opener's athlete grid, and builds the
 * context the dialog starts from. ApplySavedAthlete either appends a row (modes 1 and 3) or
 * updates the row the dialog was opened on. For each event row it compares the loaded and current
 * selection to mark, clear or change that event. Those helpers find the event's columns through
 * the EntryGridMaps built with the header. All cell writes go through SetEntryGridCell, which
 * ignores positions outside the grid and creates missing items.
 */
#include "registration/entry_opener_grid.h"

#include "registration/team_counts.h"

#include <QLineEdit>
#include <QTableWidget>

void SetEntryGridCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // A null grid and positions out of range are ignored, so the offsets c + 1 and c + 2 past the
    // last column write nothing.
    if (!grid || row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount())
        return;
    QTableWidgetItem* item = grid->item(row, column);
    // An existing item is reused with its flags and alignment; only a missing cell gets a new
    // item.
    if (!item) {
        // Shown like the list's own cells: read-only, numbers and marks centred.
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (column == 0 || column >= 6)
            item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

QList<int> EntryGridEventPositions(const EntryGridMaps& maps, const QString& code)
{
    QList<int> out;
    // Every matching position is returned, so a code listed twice is handled at each of its
    // columns. The loop stops at the shorter of the two lists.
    for (int j = 0; j < maps.EventCodes.size() && j < maps.EventColumns.size(); ++j)
        if (maps.EventCodes.at(j) == code)
            out << j;
    return out;
}

// A remark column, when the event has one, comes right after the event's
// column and a same-group column after that; without a remark column the
// same-group column follows the event's column directly.
static bool RemarkFirst(const EntryGridMaps& maps, int j)
{
    return j < maps.RemarkFlags.size() && maps.RemarkFlags.at(j) == QLatin1String("Y");
}

// A same-group value stored for an event that shows no 同组 column (the
// event's flag changed after entries were made) must not land in the next
// event's column.
static bool HasSameGroupColumn(const EntryGridMaps& maps, int j)
{
    // An index past the flag list counts as having a same-group column.
    return j >= maps.SameGroupFlags.size() || maps.SameGroupFlags.at(j) == QLatin1String("Y");
}

void MarkEntryGridEvent(QTableWidget* grid, int row, const EntryGridMaps& maps,
                        const QString& code, const QString& remark, const QString& sameGroup)
{
    for (int j : EntryGridEventPositions(maps, code)) {
        const int c = maps.EventColumns.at(j);
        SetEntryGridCell(grid, row, c, QStringLiteral("√"));
        if (RemarkFirst(maps, j)) {
            // Empty values are not written when marking, so the cell keeps what it held.
            if (!remark.isEmpty())
                SetEntryGridCell(grid, row, c + 1, remark);
            if (!sameGroup.isEmpty() && HasSameGroupColumn(maps, j))
                SetEntryGridCell(grid, row, c + 2, sameGroup);
        } else if (!sameGroup.isEmpty() && HasSameGroupColumn(maps, j)) {
            SetEntryGridCell(grid, row, c + 1, sameGroup);
        }
    }
}

void ClearEntryGridEvent(QTableWidget* grid, int row, const EntryGridMaps& maps,
                         const QString& code, const QString& loadedRemark,
                         const QString& loadedSameGroup)
{
    for (int j : EntryGridEventPositions(maps, code)) {
        const int c = maps.EventColumns.at(j);
        SetEntryGridCell(grid, row, c, QString());
        if (RemarkFirst(maps, j)) {
            // The event cell is always emptied; the remark and same-group cells are emptied only
            // when a value was loaded for them.
            if (!loadedRemark.isEmpty())
                SetEntryGridCell(grid, row, c + 1, QString());
            if (!loadedSameGroup.isEmpty() && HasSameGroupColumn(maps, j))
                SetEntryGridCell(grid, row, c + 2, QString());
        } else if (!loadedSameGroup.isEmpty() && HasSameGroupColumn(maps, j)) {
            SetEntryGridCell(grid, row, c + 1, QString());
        }
    }
}

void ChangeEntryGridEvent(QTableWidget* grid, int row, const EntryGridMaps& maps,
                          const QString& code, bool remarkChanged, const QString& remark,
                          bool sameGroupChanged, const QString& sameGroup)
{
    for (int j : EntryGridEventPositions(maps, code)) {
        const int c = maps.EventColumns.at(j);
        // Only the values flagged as changed are rewritten; the √ mark is left as it is.
        if (RemarkFirst(maps, j)) {
            if (remarkChanged)
                SetEntryGridCell(grid, row, c + 1, remark);
            if (sameGroupChanged && HasSameGroupColumn(maps, j))
                SetEntryGridCell(grid, row, c + 2, sameGroup);
        } else if (sameGroupChanged && HasSameGroupColumn(maps, j)) {
            SetEntryGridCell(grid, row, c + 1, sameGroup);
        }
    }
}

void ApplySavedAthlete(QTableWidget* grid, QLineEdit* countBox, const EntryGridMaps& maps,
                       const SavedAthlete& saved)
{
    // The count box is updated before the grid check, so it changes even without a grid.
    if (countBox)
        countBox->setText(TeamCountText(saved.Csrs, saved.User6));
    if (!grid)
        return;
    if (saved.EntryDialogMode == 1 || saved.EntryDialogMode == 3) {
        // Add modes append after the grid's last row, and 序号 shows the saved count Csrs rather
        // than the row number.
        const int row = grid->rowCount();
        grid->insertRow(row);
        const QStringList fixed{QString::number(saved.Csrs), saved.Number, saved.Name, saved.Sex,
                                saved.School, saved.GroupName};
        for (int c = 0; c < fixed.size(); ++c)
            SetEntryGridCell(grid, row, c, fixed.at(c));
        for (const SavedEntryRow& s : saved.AddedRows)
            if (!s.Code.isEmpty())
                MarkEntryGridEvent(grid, row, maps, s.Code, s.Remark, s.SameGroup);
        return;
    }
    // Modify modes rewrite number, name and sex in place at the row the dialog was opened on; unit
    // and group stay as shown.
    const int row = saved.GridRow;
    SetEntryGridCell(grid, row, 1, saved.Number);
    SetEntryGridCell(grid, row, 2, saved.Name);
    SetEntryGridCell(grid, row, 3, saved.Sex);
    for (const EntryEventRow& r : saved.Rows) {
        const QString& L = r.LoadedSelection;
        const QString& C = r.CurrentSelection;
        // An empty loaded code with a current one marks the event, and a loaded code with an empty
        // current one clears it. The same code on both sides updates its remark and same-group
        // values. A row switched from one code to another matches none of these cases and leaves
        // the grid as it was.
        if (L.isEmpty() && !C.isEmpty())
            MarkEntryGridEvent(grid, row, maps, C, r.CurrentRemark, r.CurrentSameGroup);
        else if (!L.isEmpty() && C.isEmpty())
            ClearEntryGridEvent(grid, row, maps, L, r.LoadedRemark, r.LoadedSameGroup);
        else if (!L.isEmpty() && L == C)
            ChangeEntryGridEvent(grid, row, maps, C, r.CurrentRemark != r.LoadedRemark,
                                 r.CurrentRemark, r.CurrentSameGroup != r.LoadedSameGroup,
                                 r.CurrentSameGroup);
    }
}

EntryDialogContext MakeEntryDialogContext(int mode, const EntryOpenerTeam& team, const QTableWidget* grid,
                                          int gridRow, const EntryGridMaps& maps)
{
    EntryDialogContext c;
    c.EntryDialogMode = mode;
    c.SelectedCategoryCode = team.CategoryCode;
    c.SelectedCategoryName = team.CategoryName;
    c.TeamGroupCode = team.GroupCode;
    c.CurrentUnitName = team.UnitName;
    c.CategoryMembersOnly = team.MembersOnly;
    c.CategoryMaxEvents = team.MaxEvents;
    c.EntryAccount = team.Account;
    c.GridRow = gridRow;
    // Only modify modes read the athlete number, from column 1 of the given row; a null grid or a
    // missing item leaves it empty.
    if (mode == 2 || mode == 4)
        if (const QTableWidgetItem* cell = grid ? grid->item(gridRow, 1) : nullptr)
            c.AthleteNumber = cell->text();
    c.Maps = maps;
    return c;
}

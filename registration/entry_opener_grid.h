#pragma once
// Keeping the opener page's athlete grid in step with a save of the entry
// dialog (the page does this itself when the dialog reports the save): a "√" under each entered event, the remark and same-group values in
// the columns that follow it.

#include "registration/entry_context.h"
#include "registration/entry_state.h"

class QLineEdit;
class QTableWidget;

// What a page hands the entry dialog: its chosen category, the loaded team
// (group, unit name, category facts), the account the entries belong to, and
// in the modify modes (2, 4) the grid row and the number it shows.
struct EntryOpenerTeam {
    QString CategoryCode, CategoryName;
    int GroupCode = 0;
    QString UnitName;
    QString MembersOnly;
    int MaxEvents = 0;
    QString Account;
};
EntryDialogContext MakeEntryDialogContext(int mode, const EntryOpenerTeam& team, const QTableWidget* grid,
                                          int gridRow, const EntryGridMaps& maps);

// A save of the entry dialog shown on the opener's grid and count box: a new
// row for an added athlete (numbered by the team's head count, as the dialog
// always did), the changed fields and marks on the modified athlete's row.
void ApplySavedAthlete(QTableWidget* grid, QLineEdit* countBox, const EntryGridMaps& maps,
                       const SavedAthlete& saved);

// Writes a cell, creating its item; a cell outside the grid is left alone.
void SetEntryGridCell(QTableWidget* grid, int row, int column, const QString& text);

// Positions of `code` among the grid's event columns (an event may be listed
// once; a code without a column has none).
QList<int> EntryGridEventPositions(const EntryGridMaps& maps, const QString& code);

// The event is entered: "√", and the remark / same-group value where given.
void MarkEntryGridEvent(QTableWidget* grid, int row, const EntryGridMaps& maps,
                        const QString& code, const QString& remark, const QString& sameGroup);
// The event is no longer entered: its mark and the values that were shown.
void ClearEntryGridEvent(QTableWidget* grid, int row, const EntryGridMaps& maps,
                         const QString& code, const QString& loadedRemark,
                         const QString& loadedSameGroup);
// The entry stays and its remark and/or same-group value changed.
void ChangeEntryGridEvent(QTableWidget* grid, int row, const EntryGridMaps& maps,
                          const QString& code, bool remarkChanged, const QString& remark,
                          bool sameGroupChanged, const QString& sameGroup);

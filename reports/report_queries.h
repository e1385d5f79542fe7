#pragma once
// The statements of the page 打印报表: the lists of its selections, the
// athletes of a chosen event at the user's designated unit, the entry pass
// athletes, the custom order and the team leaders and coaches. Every value is
// bound to its statement; results come back as plain structs.

#include "common/db/db.h"
#include "common/db/db_lists.h"
#include "common/competition/selection_conditions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The selection of the roll-call page and of the record sheet page: the
// category, the event, a group or a school (one replaces the other: the later
// choice applies) and the sex. The designated unit is the user's, added when
// the entries are read.
struct EntrySelection {
    SelectionConditions chosen;
    DbStatement orderBy;   // empty before the first event is chosen
};

// The condition of a sex choice: "男" or "女"; anything else is unrestricted.
std::optional<QString> ChosenSex(const QString& choice);
// The chosen conditions, limited to the designated unit.
DbStatement EntrySelectionConditions(const EntrySelection& selection, const QString& designatedUnit);

// The listed entries without a custom order; -1 when the count fails.
int CountEntriesWithoutCustomOrder(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit);

// One athlete entry of the selection.
struct SelectedEntry {
    QString sfzh;
    QString name;
    QString sex;
    QString unit;        // wlh_bmxxb.xx
    int groupCode = 0;   // wlh_xsbm.zb
    QString eventCode;
    QString eventName;
    int customOrder = 0; // user4, 0 = not set
    QString account;     // wlh_xsbm.yhm
};
// The entries of the selection in its order; false when the query fails.
bool ListSelectedEntries(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit,
                         QList<SelectedEntry>* entries);

// An event's raw score count (cjs, 0 when unreadable or below 0, at most 10)
// and the headings of its raw scores (cjbt before "|", split at ",").
struct EventScoring {
    int scoreCount = 0;
    QStringList headings;
};

// What a sheet's grid shows: the entries of the selection (as
// ListSelectedEntries) and, for the score record sheet, the scoring of the
// event, read with them in one round trip.
struct SheetGridRead {
    EventScoring scoring;
    bool entriesRead = false;
    QList<SelectedEntry> entries;
};
SheetGridRead ReadSheetGrid(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit);
SheetGridRead ReadRecordSheetGrid(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit,
                                  const QString& categoryCode, const QString& eventCode);
// What a click on an event of a sheet's list reads, in one round trip: the
// distinct group codes of its entries made with the designated unit and the
// distinct unit names of its registrations there, by name, and the grid,
// with the scoring of the event when `withScoring`.
struct SheetEventRead {
    QStringList groups;
    QStringList schools;
    SheetGridRead grid;
};
SheetEventRead ReadSheetEvent(DbConn* conn, const QString& categoryCode, const QString& eventCode, const EntrySelection& selection,
                              const QString& designatedUnit, bool withScoring);

// The units registered in a category with the designated unit whose account
// has athlete entries (code = account, name = unit name), by name.
QList<DbCodeName> ListEntryPassUnits(DbConn* conn, const QString& categoryCode, const QString& designatedUnit);

struct PassAthlete {
    QString sfzh;
    QString name;
    QString sex;
    QString unit;
    int groupCode = 0;
    QString events;   // the athlete's event codes, each followed by one blank
};
// A unit's athletes of a category, each once, with their events; two
// statements whatever the number of athletes. False when the athlete query fails.
bool ListPassAthletes(DbConn* conn, const QString& unitName, const QString& account, const QString& categoryCode,
                      QList<PassAthlete>* athletes);

// One row of the roll-call grid for the custom order save.
struct CustomOrderRow {
    QString account;
    QString sfzh;
    QString typed;   // the 自定义序 cell as typed
};
struct CustomOrderSaveResult {
    int stored = 0;     // entries whose custom order was written
    int empty = 0;      // rows left out: the cell is empty
    int notWhole = 0;   // rows left out: the cell holds no whole number
    int missing = 0;    // rows left out: the entry is no longer in the event
    bool failed = false;   // nothing written: a statement failed
};
// What a save tells the user: "保存成功!" when every row was written, how
// many rows were not saved and why when some were left out, nothing when a
// statement failed (the connection notice speaks then) or there were no rows.
QString CustomOrderSaveMessage(const CustomOrderSaveResult& result);
// A whole number that fits the column, or nothing (ok=false) for an empty or
// other text.
int CustomOrderNumber(const QString& typed, bool* ok);
// Writes the typed custom order of every row that holds a whole number and
// names an entry of the event; one statement for all of them.
CustomOrderSaveResult SaveCustomOrderRows(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                                          const QList<CustomOrderRow>& rows);

// One registration's leaders and coaches (list of the staff pass page).
struct StaffRegistration {
    QString unit;
    QString entrants;   // csrs as text
    QString leaders;
    QString leaderPhone;
    QString coaches;
    QString coachPhone;
};
// The registrations of a category at the designated unit, in the server's
// order; false when the query fails.
bool ListStaffRegistrations(DbConn* conn, const QString& categoryCode, const QString& designatedUnit,
                            QList<StaffRegistration>* registrations);

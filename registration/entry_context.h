#pragma once
// What the athlete entry dialog takes from the page that opens it: the
// registration page (modes 1 add, 2 modify) or the check-in page (modes 3, 4).

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// One element per event column of an athlete grid, built with its header.
struct EntryGridMaps {
    QStringList EventCodes;        // event code `mxxm`
    QList<int> EventColumns;       // its 0-based grid column
    QStringList RemarkFlags;       // "Y" when a 备注 column follows it
    QStringList SameGroupFlags;    // "Y" when a 同组 column follows it (or its 备注)
    void clear()
    {
        EventCodes.clear();
        EventColumns.clear();
        RemarkFlags.clear();
        SameGroupFlags.clear();
    }
};

struct EntryDialogContext {
    int EntryDialogMode = 0;           // 1, 2 registration; 3, 4 check-in
    QString SelectedCategoryCode;
    QString SelectedCategoryName;
    int TeamGroupCode = 0;
    QString CurrentUnitName;
    QString CategoryMembersOnly;       // hyz of the category
    int CategoryMaxEvents = 0;         // zdxzxm of the category
    QString EntryAccount;              // yhm the entries belong to
    int GridRow = 0;                   // modify modes: the athlete's row in the opener's grid
    QString AthleteNumber;             // modify modes: the number that row shows (参赛证号)
    EntryGridMaps Maps;
};

// Builds an athlete grid's columns for a category and group: the fixed
// columns, then one column per event open to the group, each followed by its
// 备注 and 同组 columns where the event has them. The headings are written into
// grid row 0 (the table's own header is hidden), so athletes occupy rows 1 to
// 20 and a grid row number is the athlete's row. False when the event query
// fails (the grid is then left cleared).
bool BuildEntryGridHeader(QTableWidget* grid, const QString& categoryCode, int groupCode,
                          EntryGridMaps* maps);

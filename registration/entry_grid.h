#pragma once
// The athlete grid of a team (registration and check-in pages): row 0 holds
// the headings (序号, 参赛证号, 姓名, 性别, 单位, 组别, then the event columns built
// by BuildEntryGridHeader), data rows 1 to 20 one athlete each. A grid row
// number therefore names the athlete directly; 0 means "no athlete".

#include "common/competition/event_definition.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "registration/entry_context.h"

#include <QList>
#include <QString>
#include <optional>

class QTableWidget;

// Athletes shown on one grid page.
constexpr int kAthletesPerPage = 20;

// Pages needed for `athletes` athletes (0 for none).
int EntryPageCount(int athletes);

// Leaves only the headings row (or nothing when no heading was built).
void ClearEntryGridRows(QTableWidget* grid);

// Fills the rows of page `pageNumber` (1-based) with the athletes of `account`
// in the category, in entry order: number, participant number, name, sex, the
// unit of the team record, group name, and "√" (with remark and same-group
// value where the grid has those columns) under each event entered. Events
// without a column are not shown. False when the page query fails; the grid
// then keeps its headings row only.
bool FillEntryGrid(QTableWidget* grid, const QString& account, const QString& categoryCode,
                   int pageNumber, const EntryGridMaps& maps);

// The headings of BuildEntryGridHeader from the events offered to the group
// read already (EventsOpenTo); without them (the read failed) the grid is
// left cleared and the answer is false.
bool ShowEntryGridHeader(QTableWidget* grid, const std::optional<QList<EventDefinition>>& offered,
                         EntryGridMaps* maps);

// One page of a team's athletes as read for the grid: the athletes in entry
// order and the event rows they hold.
struct EntryGridPage {
    bool Read = false;   // false: the page's query failed
    qint64 Offset = 0;   // athletes on the pages before
    struct Athlete {
        QString Number, Name, Sex, Unit;   // sfzh, xsxm, xb, xx of the team record
        int Group = 0;                     // zb
    };
    QList<Athlete> Athletes;
    struct Entry {
        QString NumberKey;   // ServerTextKey of sfzh
        QString Code, Remark, SameGroup;   // mxxm, xmpl, tzbz
    };
    QList<Entry> Entries;
};
// FillEntryGrid in parts, for a page that reads the grid's page together
// with its other reads: the page's two statements (the athletes, then
// their event rows), sent in one round trip, and the page their rows hold.
QList<DbStatement> EntryGridPageStatements(const QString& account, const QString& categoryCode, int pageNumber);
EntryGridPage EntryGridPageOf(DbRows& athletes, DbRows& entries, int pageNumber);
// Shows a page read; false (headings row only) when its query failed.
bool ShowEntryGridPage(QTableWidget* grid, const EntryGridPage& page, const EntryGridMaps& maps);

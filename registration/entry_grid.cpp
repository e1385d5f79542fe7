/*
 * Builds and fills the athlete grid. ShowEntryGridHeader lays out the fixed and event columns from
 * the events offered. It records each event's code, column, and whether a remark and a same-group
 * column follow it in EntryGridMaps. A page fill then reads one page of athletes and their event
 * rows as a batch of two statements, and writes each athlete's cells, using those maps to place
 * the √ marks. The header must be built before a page is shown, since row clearing and event
 * placement rely on its columns and maps.
 */
#include "registration/entry_grid.h"

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "registration/athlete_entry_queries.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

struct Column {
    QString heading;
    int width;
};

// Heading cells are enabled but neither selectable nor editable, and are bold, centred and shaded.
QTableWidgetItem* headingItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setBackground(QColor(0xE4, 0xE8, 0xEE));
    return item;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // Writes outside the built columns are dropped.
    if (column < 0 || column >= grid->columnCount())
        return;
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Column 0 (序号) and every column from 6 on are centred; text columns 1 to 5 keep the default
    // alignment.
    if (column == 0 || column >= 6)
        item->setTextAlignment(Qt::AlignCenter);
    grid->setItem(row, column, item);
}

}

int EntryPageCount(int athletes)
{
    if (athletes <= 0)
        return 0;
    // Ceiling division: 41 athletes give (41 + 19) / 20 = 3 pages.
    return (athletes + kAthletesPerPage - 1) / kAthletesPerPage;
}

void ClearEntryGridRows(QTableWidget* grid)
{
    // Row 0 is kept only when the grid has columns, that is, when a header was built.
    grid->setRowCount(grid->columnCount() > 0 ? 1 : 0);
}

bool BuildEntryGridHeader(QTableWidget* grid, const QString& categoryCode, int groupCode,
                          EntryGridMaps* maps)
{
    bool read = false;
    const QList<EventDefinition> events = ReadOfferedEvents(Session::DbConnection, categoryCode, groupCode, &read);
    // A failed read becomes nullopt, so the grid ends cleared and false is returned.
    return ShowEntryGridHeader(grid, read ? std::optional(events) : std::nullopt, maps);
}

bool ShowEntryGridHeader(QTableWidget* grid, const std::optional<QList<EventDefinition>>& offered,
                         EntryGridMaps* maps)
{
    // The maps are cleared together with the grid, so a failed read leaves no stale columns or map
    // entries.
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(0);
    maps->clear();
    if (!offered)
        return false;

    QList<Column> columns = {{QStringLiteral("序号"), 35},  {QStringLiteral("参赛证号"), 120},
                             {QStringLiteral("姓名"), 60},  {QStringLiteral("性别"), 40},
                             {QStringLiteral("单位"), 120}, {QStringLiteral("组别"), 50}};
    for (const EventDefinition& event : *offered) {
        maps->EventCodes << event.eventCode;
        // The index is taken before the event's column is appended, so it is that column's 0-based
        // position. The first event is at 6, and if it has both flags, the next event is at 9.
        maps->EventColumns << int(columns.size());
        columns << Column{event.eventCode, 30};
        const bool remark = event.remarkField == QLatin1String("Y");
        maps->RemarkFlags << (remark ? QStringLiteral("Y") : QStringLiteral("N"));
        if (remark)
            columns << Column{QStringLiteral("备注"), 40};
        const bool sameGroup = event.sameGroupField == QLatin1String("Y");
        maps->SameGroupFlags << (sameGroup ? QStringLiteral("Y") : QStringLiteral("N"));
        if (sameGroup)
            columns << Column{QStringLiteral("同组"), 60};
    }

    // The headings live in row 0 so that grid rows and athlete rows share numbers.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setColumnCount(int(columns.size()));
    grid->setRowCount(1);
    for (int c = 0; c < columns.size(); ++c) {
        grid->setItem(0, c, headingItem(columns[c].heading));
        grid->setColumnWidth(c, columns[c].width);
    }
    return true;
}

QList<DbStatement> EntryGridPageStatements(const QString& account, const QString& categoryCode, int pageNumber)
{
    // Page 1 starts at offset 0; a page number of 0 or below is held at offset 0.
    const qint64 offset = qMax<qint64>(qint64(pageNumber - 1) * kAthletesPerPage, 0);
    // Athletes of one sequence number stand in the order of their numbers:
    // the page is then the same each time it is read, so that pages do not
    // overlap and the second statement finds the athletes of the first.
    const DbStatement athletes =
        "select distinct sfzh,xsxm,xb,xx,wlh_xsbm.zb from wlh_bmxxb,wlh_xsbm where "
        "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_xsbm.yhm=? and wlh_xsbm.lbdm=? "
        "and wlh_xsbm.lbdm=wlh_bmxxb.mxlb order by wlh_xsbm.user3,sfzh LIMIT ?,?";
    DbStatement page = athletes;
    // Placeholders bind in order: account, category, offset, page size.
    page.text(account).text(categoryCode).integer(offset).integer(kAthletesPerPage);
    // The event rows of the same page's athletes, found by the page's own
    // query inside this one, so that both travel together although the
    // second needs the numbers the first finds.
    DbStatement entries = "select sfzh,mxxm,xmpl,tzbz from wlh_xsbm where yhm=? and lbdm=? and sfzh in "
                          "(select sfzh from (" + athletes + ") page_of_athletes) order by mxxm";
    // The outer account and category come first, then the embedded athletes query's own four
    // values, so both statements select the same page.
    entries.text(account).text(categoryCode).text(account).text(categoryCode).integer(offset).integer(
        kAthletesPerPage);
    return {page, entries};
}

EntryGridPage EntryGridPageOf(DbRows& athletes, DbRows& entries, int pageNumber)
{
    EntryGridPage page;
    // Read is taken from the athletes statement alone.
    page.Read = athletes.ok();
    // The same clamping as in EntryGridPageStatements, so 序号 matches the rows the query returned.
    page.Offset = qMax<qint64>(qint64(pageNumber - 1) * kAthletesPerPage, 0);
    while (athletes.next())
        page.Athletes << EntryGridPage::Athlete{athletes.text(QStringLiteral("sfzh")),
                                                athletes.text(QStringLiteral("xsxm")),
                                                athletes.text(QStringLiteral("xb")),
                                                athletes.text(QStringLiteral("xx")),
                                                athletes.toInt(QStringLiteral("zb"))};
    while (entries.next())
        page.Entries << EntryGridPage::Entry{ServerTextKey(entries.text(QStringLiteral("sfzh"))),
                                             entries.text(QStringLiteral("mxxm")),
                                             entries.text(QStringLiteral("xmpl")),
                                             entries.text(QStringLiteral("tzbz"))};
    return page;
}

bool FillEntryGrid(QTableWidget* grid, const QString& account, const QString& categoryCode,
                   int pageNumber, const EntryGridMaps& maps)
{
    std::vector<DbRows> rows = DbSelectBatch(Session::DbConnection,
                                             EntryGridPageStatements(account, categoryCode, pageNumber));
    // rows[0] and rows[1] follow the order of the returned statements: athletes first, then their
    // event rows.
    return ShowEntryGridPage(grid, EntryGridPageOf(rows[0], rows[1], pageNumber), maps);
}

bool ShowEntryGridPage(QTableWidget* grid, const EntryGridPage& page, const EntryGridMaps& maps)
{
    ClearEntryGridRows(grid);
    if (!page.Read)
        return false;
    const int n = int(page.Athletes.size());
    // Row 0 stays the headings row, so athlete i sits at grid row i.
    grid->setRowCount(1 + n);
    for (int i = 1; i <= n; ++i) {
        const EntryGridPage::Athlete& a = page.Athletes.at(i - 1);
        // 序号 continues across pages: on page 2 the first athlete shows 21.
        setCell(grid, i, 0, QString::number(page.Offset + i));
        setCell(grid, i, 1, a.Number);
        setCell(grid, i, 2, a.Name);
        setCell(grid, i, 3, a.Sex);
        setCell(grid, i, 4, a.Unit);
        setCell(grid, i, 5, GroupCodeNames(a.Group));
        for (int c = 6; c < grid->columnCount(); ++c)
            setCell(grid, i, c, QString());   // every cell exists for the entry dialog's write-back
    }
    // The event rows are handed to the athletes' rows by participant number
    // as the server would match them.
    for (int i = 1; i <= n; ++i) {
        // Both sides go through ServerTextKey, matching the keys built in EntryGridPageOf.
        const QString key = ServerTextKey(page.Athletes.at(i - 1).Number);
        for (const EntryGridPage::Entry& e : page.Entries) {
            if (e.NumberKey != key)
                continue;
            const int k = maps.EventCodes.indexOf(e.Code);
            // Event rows whose code has no column in this header are skipped.
            if (k < 0)
                continue;
            int column = maps.EventColumns.value(k);
            // Remark and same-group cells follow the event column in that order. Each set flag
            // moves one cell on, so a same-group value lands at column + 1 without a remark column
            // and at column + 2 with one.
            setCell(grid, i, column, QStringLiteral("√"));
            if (maps.RemarkFlags.value(k) == QLatin1String("Y"))
                setCell(grid, i, ++column, e.Remark);
            if (maps.SameGroupFlags.value(k) == QLatin1String("Y"))
                setCell(grid, i, ++column, e.SameGroup);
        }
    }
    return true;
}

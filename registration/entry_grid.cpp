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
    if (column < 0 || column >= grid->columnCount())
        return;
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (column == 0 || column >= 6)
        item->setTextAlignment(Qt::AlignCenter);
    grid->setItem(row, column, item);
}

}

int EntryPageCount(int athletes)
{
    if (athletes <= 0)
        return 0;
    return (athletes + kAthletesPerPage - 1) / kAthletesPerPage;
}

void ClearEntryGridRows(QTableWidget* grid)
{
    grid->setRowCount(grid->columnCount() > 0 ? 1 : 0);
}

bool BuildEntryGridHeader(QTableWidget* grid, const QString& categoryCode, int groupCode,
                          EntryGridMaps* maps)
{
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(0);
    maps->clear();

    QList<Column> columns = {{QStringLiteral("序号"), 35},  {QStringLiteral("参赛证号"), 120},
                             {QStringLiteral("姓名"), 60},  {QStringLiteral("性别"), 40},
                             {QStringLiteral("单位"), 120}, {QStringLiteral("组别"), 50}};
    bool read = false;
    const QList<EventDefinition> events = ReadOfferedEvents(Session::DbConnection, categoryCode, groupCode, &read);
    if (!read)
        return false;
    for (const EventDefinition& event : events) {
        maps->EventCodes << event.eventCode;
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

bool FillEntryGrid(QTableWidget* grid, const QString& account, const QString& categoryCode,
                   int pageNumber, const EntryGridMaps& maps)
{
    ClearEntryGridRows(grid);
    const qint64 offset = qint64(pageNumber - 1) * kAthletesPerPage;
    DbConn* conn = Session::DbConnection;
    DbRows r = DbSelect(conn, DbStatement("select distinct sfzh,xsxm,xb,xx,wlh_xsbm.zb from wlh_bmxxb,wlh_xsbm where "
                                          "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_xsbm.yhm=? and wlh_xsbm.lbdm=? "
                                          "and wlh_xsbm.lbdm=wlh_bmxxb.mxlb order by wlh_xsbm.user3 LIMIT ?,?")
                                  .text(account)
                                  .text(categoryCode)
                                  .integer(qMax<qint64>(offset, 0))
                                  .integer(kAthletesPerPage));
    if (!r.ok())
        return false;
    const int n = int(r.count());
    grid->setRowCount(1 + n);
    QStringList numbers;
    for (int i = 1; r.next(); ++i) {
        const QString sfzh = r.text(QStringLiteral("sfzh"));
        numbers << sfzh;
        setCell(grid, i, 0, QString::number(offset + i));
        setCell(grid, i, 1, sfzh);
        setCell(grid, i, 2, r.text(QStringLiteral("xsxm")));
        setCell(grid, i, 3, r.text(QStringLiteral("xb")));
        setCell(grid, i, 4, r.text(QStringLiteral("xx")));
        setCell(grid, i, 5, GroupCodeNames(r.toInt(QStringLiteral("zb"))));
        for (int c = 6; c < grid->columnCount(); ++c)
            setCell(grid, i, c, QString());   // every cell exists for the entry dialog's write-back
    }
    if (numbers.isEmpty())
        return true;

    // The event rows of the whole page in one statement (the server may be
    // far away), handed to the athletes' rows by participant number as the
    // server would match them.
    QStringList marks;
    for (int k = 0; k < numbers.size(); ++k)
        marks << QStringLiteral("?");
    DbStatement entriesOfPage("select sfzh,mxxm,xmpl,tzbz from wlh_xsbm where yhm=? and lbdm=? and sfzh in ("
                              + marks.join(QLatin1Char(',')) + ") order by mxxm");
    entriesOfPage.text(account).text(categoryCode);
    for (const QString& number : numbers)
        entriesOfPage.text(number);
    DbRows entries = DbSelect(conn, entriesOfPage);
    struct Entry {
        QString numberKey, code, remark, sameGroup;
    };
    QList<Entry> read;
    while (entries.next())
        read << Entry{ServerTextKey(entries.text(QStringLiteral("sfzh"))), entries.text(QStringLiteral("mxxm")),
                      entries.text(QStringLiteral("xmpl")), entries.text(QStringLiteral("tzbz"))};
    for (int i = 1; i <= n; ++i) {
        const QString key = ServerTextKey(numbers.at(i - 1));
        for (const Entry& e : read) {
            if (e.numberKey != key)
                continue;
            const int k = maps.EventCodes.indexOf(e.code);
            if (k < 0)
                continue;
            int column = maps.EventColumns.value(k);
            setCell(grid, i, column, QStringLiteral("√"));
            if (maps.RemarkFlags.value(k) == QLatin1String("Y"))
                setCell(grid, i, ++column, e.remark);
            if (maps.SameGroupFlags.value(k) == QLatin1String("Y"))
                setCell(grid, i, ++column, e.sameGroup);
        }
    }
    return true;
}

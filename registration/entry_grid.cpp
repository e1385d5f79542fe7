#include "registration/entry_grid.h"

#include "common/db/session.h"
#include "common/groups/groups.h"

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
    DbRes* r = DbQuery(Session::DbConnection,
                       "select * from wlh_mxxm where lbdm='" + Q(categoryCode) + "' order by mxxm");
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        if (!EventEligibilityRule(DbInt(r, QStringLiteral("xmdyzb")), groupCode))
            continue;
        const QString code = DbText(r, QStringLiteral("mxxm"));
        maps->EventCodes << code;
        maps->EventColumns << int(columns.size());
        columns << Column{code, 30};
        const bool remark = DbText(r, QStringLiteral("xmpl")) == QLatin1String("Y");
        maps->RemarkFlags << (remark ? QStringLiteral("Y") : QStringLiteral("N"));
        if (remark)
            columns << Column{QStringLiteral("备注"), 40};
        const bool sameGroup = DbText(r, QStringLiteral("tzbz")) == QLatin1String("Y");
        maps->SameGroupFlags << (sameGroup ? QStringLiteral("Y") : QStringLiteral("N"));
        if (sameGroup)
            columns << Column{QStringLiteral("同组"), 60};
    }
    DbFreeResult(r);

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
    const QString who = Q(account);
    const QString category = Q(categoryCode);
    DbRes* r = DbQuery(Session::DbConnection,
        "select distinct sfzh,xsxm,xb,xx,wlh_xsbm.zb from wlh_bmxxb,wlh_xsbm where "
        "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_xsbm.yhm='" + who + "' and wlh_xsbm.lbdm='" + category
        + "' and wlh_xsbm.lbdm=wlh_bmxxb.mxlb order by wlh_xsbm.user3 LIMIT "
        + QString::number(qMax<qint64>(offset, 0)) + "," + QString::number(kAthletesPerPage));
    if (!r)
        return false;
    const int n = int(DbRowCount(r));
    grid->setRowCount(1 + n);
    QStringList numbers;
    for (int i = 1; i <= n; ++i) {
        DbSeekRow(r, i - 1);
        const QString sfzh = DbText(r, QStringLiteral("sfzh"));
        numbers << "'" + Q(sfzh) + "'";
        setCell(grid, i, 0, QString::number(offset + i));
        setCell(grid, i, 1, sfzh);
        setCell(grid, i, 2, DbText(r, QStringLiteral("xsxm")));
        setCell(grid, i, 3, DbText(r, QStringLiteral("xb")));
        setCell(grid, i, 4, DbText(r, QStringLiteral("xx")));
        setCell(grid, i, 5, GroupCodeNames(DbInt(r, QStringLiteral("zb"))));
        for (int c = 6; c < grid->columnCount(); ++c)
            setCell(grid, i, c, QString());   // every cell exists for the entry dialog's write-back
    }
    DbFreeResult(r);
    if (numbers.isEmpty())
        return true;

    // The event rows of the whole page in one statement (the server may be
    // far away), handed to the athletes' rows by participant number. The
    // server compares numbers without regard to case or trailing blanks, so
    // the rows are matched the same way.
    const auto numberKey = [](const QString& sfzh) {
        QString key = sfzh.toCaseFolded();
        while (key.endsWith(QLatin1Char(' ')))
            key.chop(1);
        return key;
    };
    DbRes* entries = DbQuery(Session::DbConnection,
        "select sfzh,mxxm,xmpl,tzbz from wlh_xsbm where yhm='" + who + "' and lbdm='" + category
        + "' and sfzh in (" + numbers.join(QLatin1Char(',')) + ") order by mxxm");
    if (!entries)
        return true;
    for (int i = 1; i <= n; ++i) {
        const QString key = numberKey(grid->item(i, 1)->text());
        for (qint64 e = 0; e < DbRowCount(entries); ++e) {
            DbSeekRow(entries, e);
            if (numberKey(DbText(entries, QStringLiteral("sfzh"))) != key)
                continue;
            const int k = maps.EventCodes.indexOf(DbText(entries, QStringLiteral("mxxm")));
            if (k < 0)
                continue;
            int column = maps.EventColumns.value(k);
            setCell(grid, i, column, QStringLiteral("√"));
            if (maps.RemarkFlags.value(k) == QLatin1String("Y"))
                setCell(grid, i, ++column, DbText(entries, QStringLiteral("xmpl")));
            if (maps.SameGroupFlags.value(k) == QLatin1String("Y"))
                setCell(grid, i, ++column, DbText(entries, QStringLiteral("tzbz")));
        }
    }
    DbFreeResult(entries);
    return true;
}

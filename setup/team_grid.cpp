#include "setup/team_grid.h"

#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/headed_grid.h"

#include <QTableWidget>

void SetupTeamGrid(QTableWidget* grid)
{
    SetupHeadedGrid(grid, {{"序号", 36},     {"参赛单位", 150}, {"组别", 36},     {"联系电话", 80}, {"领队姓名", 60},
                           {"领队电话", 80}, {"教练姓名", 60},  {"教练电话", 80}, {"参赛人数", 60}});
}

void FillTeamGrid(QTableWidget* grid, const QString& unit, const QString& categoryCode)
{
    SetupTeamGrid(grid);
    DbRes* r = DbQuery(Session::DbConnection,
                       "select xx," + GroupNameCaseSql("zb") + " zbmc,lxdh,ldxm,lddh,jlxm,jldh,csrs from wlh_bmxxb "
                       "where dddw='" + Q(unit) + "' and mxlb='" + Q(categoryCode) + "' order by zb,xx");
    if (!r)
        return;
    const qint64 n = DbRowCount(r);
    grid->setRowCount(int(n));
    static const char* const fields[] = {"xx", "zbmc", "lxdh", "ldxm", "lddh", "jlxm", "jldh", "csrs"};
    for (qint64 i = 0; i < n; ++i) {
        DbSeekRow(r, i);
        grid->setItem(int(i), 0, new QTableWidgetItem(QString::number(i + 1)));
        for (int c = 0; c < 8; ++c)
            grid->setItem(int(i), c + 1, new QTableWidgetItem(DbText(r, QString::fromLatin1(fields[c]))));
    }
    DbFreeResult(r);
}

/*
 * Lays out and fills the nine-column team grid that shows a designated unit's teams. FillTeamGrid
 * resets the grid through SetupTeamGrid before reading, so a failed read leaves the headings and
 * no rows.
 */
#include "setup/team_grid.h"

#include "common/db/session.h"
#include "common/ui/headed_grid.h"
#include "setup/designated_unit_queries.h"

#include <QTableWidget>

void SetupTeamGrid(QTableWidget* grid)
{
    // Each pair is a heading and its width. FillTeamGrid writes its cells in this same column
    // order.
    SetupHeadedGrid(grid, {{"序号", 36},     {"参赛单位", 150}, {"组别", 36},     {"联系电话", 80}, {"领队姓名", 60},
                           {"领队电话", 80}, {"教练姓名", 60},  {"教练电话", 80}, {"参赛人数", 60}});
}

void FillTeamGrid(QTableWidget* grid, const QString& unit, const QString& categoryCode)
{
    SetupTeamGrid(grid);
    QList<UnitTeamRow> teams;
    if (!ReadUnitTeams(Session::DbConnection, unit, categoryCode, &teams))
        return;
    grid->setRowCount(int(teams.size()));
    for (int i = 0; i < teams.size(); ++i) {
        const UnitTeamRow& t = teams[i];
        // The first column is a running number starting at 1, not a stored value.
        const QString cells[] = {QString::number(i + 1), t.unit,  t.group,      t.phone,   t.leader,
                                 t.leaderPhone,          t.coach, t.coachPhone, t.athletes};
        // 9 must match both the size of cells and the number of headed columns.
        for (int c = 0; c < 9; ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

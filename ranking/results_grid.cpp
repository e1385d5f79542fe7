#include "ranking/results_grid.h"

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/page.h"
#include "common/ui/column_widths.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// A cell of ordinary text; `editable` false makes it read-only.
QTableWidgetItem* textCell(const QString& text, bool editable = true)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void setHeadings(QTableWidget* grid, const QStringList& headings, const QList<int>& widths)
{
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c) {
        grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
        grid->setColumnWidth(c, widths.value(c));
        grid->setColumnHidden(c, widths.value(c) == 0);
    }
    WidenColumnsToText(grid);
}

// A real as the grid shows it; NULL (no value) gives the empty text.
QString realText(DbRes* r, const QString& column, bool* present = nullptr, float* value = nullptr)
{
    const QString raw = DbText(r, column);
    if (present)
        *present = !raw.isEmpty();
    if (raw.isEmpty())
        return QString();
    const float v = raw.toFloat();
    if (value)
        *value = v;
    return DbShowReal(v);
}

}

ScoreTitles SplitScoreTitles(const QString& cjbt)
{
    ScoreTitles t;
    const int bar = int(cjbt.indexOf(QLatin1Char('|')));
    if (bar < 0) {
        t.raw = cjbt.split(QLatin1Char(','));
        return t;
    }
    t.raw = cjbt.left(bar).split(QLatin1Char(','));
    t.composite = cjbt.mid(bar + 1).split(QLatin1Char(','));
    return t;
}

QString ResultsScoreColumnList(int rawCount, int compositeCount)
{
    if (rawCount < 1 || rawCount > 10)
        return QString();
    QStringList cols;
    for (int i = 1; i <= rawCount; ++i)
        cols << QStringLiteral("cj%1").arg(i);
    if (compositeCount >= 1 && compositeCount <= 6)
        for (int i = 1; i <= compositeCount; ++i)
            cols << QStringLiteral("cj%1").arg(10 + i);
    return cols.join(QLatin1Char(','));
}

QString ResultsRowsSql(const QString& scoreColumns, const ResultsSelection& s)
{
    return QStringLiteral(
               "select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,wlh_bmxxb.xx xx,"
               "wlh_xsbm.zb zb,wlh_xsbm.mxxm mxxm,wlh_mxxm.xmmc xmmc,")
           + scoreColumns
           + QStringLiteral(
               ",pm,jjm,sfyx,wlh_xsbm.yhm yhm from wlh_mxxm,wlh_bmxxb,wlh_xsbm left join wlh_cjb "
               "on wlh_xsbm.yhm=wlh_cjb.yhm and wlh_xsbm.sfzh=wlh_cjb.sfzh and "
               "wlh_xsbm.lbdm=wlh_cjb.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm where "
               "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
               "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and "
               "wlh_cjb.sfyx='Y' and ")
           + s.ResultsCategoryFilter + QStringLiteral("and") + s.ResultsEventFilter
           + QStringLiteral("and") + s.ResultsGroupFilter + QStringLiteral("and")
           + s.ResultsDesignatedUnitFilter + QStringLiteral("and") + s.ResultsSchoolFilter
           + QStringLiteral("and") + s.ResultsSexFilter
           + QStringLiteral(
               " order by pm,wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.zb,wlh_bmxxb.xx,wlh_xsbm.xb,"
               "wlh_xsbm.sfzh");
}

void ClearResultsGrid(QTableWidget* grid)
{
    grid->clearContents();
    grid->setRowCount(0);
}

void RefreshResultsGrid(QTableWidget* grid, const QString& categoryCode, const QString& eventCode,
                        ResultsSelection& s)
{
    ClearResultsGrid(grid);
    DbConn* c = Session::DbConnection;

    int rawCount = 0;
    QString cjbt;
    DbRes* ev = DbQuery(c, QStringLiteral("select cjs,cjbt,user1 from wlh_mxxm where lbdm='") + Q(categoryCode)
                               + QStringLiteral("' and mxxm='") + Q(eventCode) + QStringLiteral("'"));
    if (ev) {
        DbReadField(ev, QStringLiteral("cjs"), rawCount);
        DbReadField(ev, QStringLiteral("cjbt"), cjbt);
        DbReadField(ev, QStringLiteral("user1"), s.ResultsMaskEntryNumber);
        DbFreeResult(ev);
    }

    const ScoreTitles titles = SplitScoreTitles(cjbt);
    const QStringList all = titles.all();
    const int T = int(all.size());
    const int C = T - rawCount;
    s.ResultsRawScoreCount = rawCount;
    s.ResultsCompositeCount = C;

    QStringList headings{QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                         QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
    QList<int> widths{40, 100, 60, 35, 180, 40};
    for (const QString& t : all) {
        headings << t;
        widths << 55;
    }
    headings << QStringLiteral("名次") << QStringLiteral("奖级") << QStringLiteral("用户名");
    widths << 40 << 70 << 0;
    setHeadings(grid, headings, widths);

    // An event without a usable number of raw scores has no statement to run.
    const QString columns = ResultsScoreColumnList(rawCount, C);
    if (columns.isEmpty())
        return;
    DbRes* r = DbQuery(c, ResultsRowsSql(columns, s));
    if (!r)
        return;

    const QBrush compositeBrush(QColor(CompositeCellRed, CompositeCellGreen, CompositeCellBlue));
    const int rows = int(DbRowCount(r));
    grid->setRowCount(rows);
    const int placeCol = T + 6;
    for (int i = 0; i < rows; ++i) {
        DbSeekRow(r, i);
        grid->setItem(i, 0, textCell(QString::number(i + 1)));
        grid->setItem(i, 1, textCell(DbText(r, QStringLiteral("sfzh"))));
        grid->setItem(i, 2, textCell(DbText(r, QStringLiteral("xsxm"))));
        grid->setItem(i, 3, textCell(DbText(r, QStringLiteral("xb"))));
        grid->setItem(i, 4, textCell(DbText(r, QStringLiteral("xx"))));
        grid->setItem(i, 5, textCell(GroupCodeNames(DbInt(r, QStringLiteral("zb")))));

        if (DbText(r, QStringLiteral("sfyx")) == QLatin1String("Y")) {
            // Scores already taken (not below zero) are not changed in this grid.
            bool scored = false;
            QList<QTableWidgetItem*> cells;
            for (int k = 1; k <= rawCount; ++k) {
                bool present = false;
                float v = 0;
                const QString text = realText(r, QStringLiteral("cj%1").arg(k), &present, &v);
                if (present && v >= -0.0000001f)
                    scored = true;
                if (5 + k < placeCol) {
                    auto* cell = textCell(text);
                    grid->setItem(i, 5 + k, cell);
                    cells << cell;
                }
            }
            if (scored)
                for (QTableWidgetItem* cell : cells)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        }
        if (C >= 1 && C <= 6)
            for (int k = 1; k <= C; ++k) {
                auto* cell = textCell(realText(r, QStringLiteral("cj%1").arg(10 + k)));
                cell->setBackground(compositeBrush);
                grid->setItem(i, 5 + rawCount + k, cell);
            }
        grid->setItem(i, placeCol, textCell(QString::number(DbInt(r, QStringLiteral("pm")))));
        grid->setItem(i, placeCol + 1, textCell(DbText(r, QStringLiteral("jjm"))));
        grid->setItem(i, placeCol + 2, textCell(DbText(r, QStringLiteral("yhm")), false));
    }
    DbFreeResult(r);
}

QString TeamResultsSql(const ResultsSelection& s, const QString& order)
{
    return QStringLiteral(
               "select wlh_cjb.sfzh,wlh_cjb.xsxm,wlh_cjb.xb,xx,wlh_cjb.zb,pm,ttmch,ttmc,ttjj,"
               "wlh_cjb.yhm from wlh_cjb,wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_cjb.yhm and "
               "wlh_cjb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_cjb.lbdm and "
               "wlh_cjb.lbdm=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm and "
               "wlh_xsbm.sfzh=wlh_cjb.sfzh  and ttmch<>0 and ")
           + s.ResultsCategoryFilter + QStringLiteral("and") + s.ResultsEventFilter
           + QStringLiteral("and") + s.ResultsGroupFilter + order;
}

void FillTeamResultsGrid(QTableWidget* grid, const ResultsSelection& s)
{
    ClearResultsGrid(grid);
    setHeadings(grid,
                {QStringLiteral("参赛编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                 QStringLiteral("单位"), QStringLiteral("组别"), QStringLiteral("名次"),
                 QStringLiteral("名次和"), QStringLiteral("团体名次"), QStringLiteral("团体奖级"),
                 QStringLiteral("用户名")},
                {150, 60, 35, 180, 40, 40, 70, 70, 70, 0});

    Page::ShowStatementText(TeamResultsSql(s, QStringLiteral(" order by wlh_cjb.zb,ttpm,xx,pm")));
    DbRes* r = DbQuery(Session::DbConnection,
                       TeamResultsSql(s, QStringLiteral(" order by wlh_cjb.zb,ttmc,ttmch,xx,pm")));
    if (!r)
        return;
    const int rows = int(DbRowCount(r));
    grid->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        DbSeekRow(r, i);
        const QStringList values{DbTextAt(r, 0),
                                 DbTextAt(r, 1),
                                 DbTextAt(r, 2),
                                 DbTextAt(r, 3),
                                 GroupCodeNames(DbTextAt(r, 4).toInt()),
                                 QString::number(DbTextAt(r, 5).toInt()),
                                 QString::number(DbTextAt(r, 6).toInt()),
                                 QString::number(DbTextAt(r, 7).toInt()),
                                 DbTextAt(r, 8),
                                 DbTextAt(r, 9)};
        for (int col = 0; col < values.size(); ++col) {
            auto* cell = textCell(values[col]);
            if (col >= 4)
                cell->setTextAlignment(Qt::AlignCenter);
            grid->setItem(i, col, cell);
        }
    }
    DbFreeResult(r);
}

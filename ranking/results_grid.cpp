/*
 * Builds the statements that read an event's definition and its valid score rows, and fills the
 * individual and team results grids from those rows. ResultsGridReads and
 * ResultsGridReadsBeforeRanking pair the definition query with a rows statement;
 * ShowResultsGridReads takes the two row sets apart in that order, and ShowResultsGrid lays out
 * headings from the definition's score titles before it fills the cells. Building the grid writes
 * the raw and composite counts and the entry-number mask back into the ResultsSelection. When
 * EntryPlaces are given, the places and awards being written by a ranking replace the stored ones,
 * and the rows are reordered by those places.
 */
#include "ranking/results_grid.h"

#include "common/competition/event_definition.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/grid_fill.h"
#include "common/ui/page.h"
#include "common/ui/column_widths.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Each call allocates a new item; once setItem places it, the grid owns it.
QTableWidgetItem* textCell(const QString& text) { return new QTableWidgetItem(text); }

// A real as the grid shows it; NULL (no value) gives the empty text.
QString realText(const DbRows& r, int column, bool* present = nullptr, float* value = nullptr)
{
    // An empty text stands for NULL. *present is set before the early return, so a caller sees
    // false for NULL while *value keeps whatever it held.
    const QString raw = r.textAt(column);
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

// The text is split at the first "|" only. "t1,t2|c1" gives raw {t1,t2} and composite {c1}. An
// empty text gives raw {""}, which is one empty title, and no composite titles.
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

// (3, 2) gives cj1,cj2,cj3,cj11,cj12. A composite count outside 1..6 only drops the composite
// columns; it does not empty the list.
DbStatement ResultsScoreColumnList(int rawCount, int compositeCount)
{
    if (rawCount < 1 || rawCount > 10)
        return DbStatement();
    QStringList cols;
    for (int i = 1; i <= rawCount; ++i)
        cols << QStringLiteral("cj%1").arg(i);
    if (compositeCount >= 1 && compositeCount <= 6)
        for (int i = 1; i <= compositeCount; ++i)
            cols << QStringLiteral("cj%1").arg(10 + i);
    return DbNameList(cols);
}

namespace {
// The grid's rows: `extra` columns after the usual ones; ordered by the
// place first when `placeFirst`, else by the columns that follow it.
DbStatement resultsRows(const DbStatement& scoreColumns, const ResultsSelection& s, const DbStatement& extra,
                        bool placeFirst, const DbStatement& onlyWhile = DbStatement())
{
    // Only score rows marked valid (sfyx='Y') are listed: the where clause applies that condition
    // to the joined wlh_cjb columns. onlyWhile is added with its own " and ", and placeFirst only
    // puts pm ahead of the fixed order tail.
    return DbStatement(
               "select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,wlh_bmxxb.xx xx,"
               "wlh_xsbm.zb zb,wlh_xsbm.mxxm mxxm,wlh_mxxm.xmmc xmmc,")
           + scoreColumns
           + ",pm,jjm,sfyx,wlh_xsbm.yhm yhm" + extra + " from wlh_mxxm,wlh_bmxxb,wlh_xsbm left join wlh_cjb "
               "on wlh_xsbm.yhm=wlh_cjb.yhm and wlh_xsbm.sfzh=wlh_cjb.sfzh and "
               "wlh_xsbm.lbdm=wlh_cjb.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm where "
               "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
               "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and "
               "wlh_cjb.sfyx='Y' and "
           + s.Chosen.Where() + (onlyWhile.isEmpty() ? DbStatement() : " and " + onlyWhile)
           + (placeFirst ? DbStatement(" order by pm,") : DbStatement(" order by "))
           + "wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.zb,wlh_bmxxb.xx,wlh_xsbm.xb,wlh_xsbm.sfzh";
}

// The score row's key in the rows read before a ranking.
constexpr const char* kEntryAccount = "entry_account";
// ShowResultsGrid looks both aliases up by name, but reads their values only when places are
// given, so they are needed only in the rows of ResultsGridReadsBeforeRanking.
constexpr const char* kEntryNumber = "entry_number";
}

// Place comes first, so the grid shows the rows in place order without sorting them again.
DbStatement ResultsRowsSql(const DbStatement& scoreColumns, const ResultsSelection& s)
{
    return resultsRows(scoreColumns, s, DbStatement(), true);
}

void ClearResultsGrid(QTableWidget* grid) { ClearGridRows(grid); }

DbStatement ResultsAllRowsSql(const ResultsSelection& s)
{
    return ResultsRowsSql(ResultsScoreColumnList(10, 6), s);
}

QList<DbStatement> ResultsGridReads(const QString& categoryCode, const QString& eventCode, const ResultsSelection& s)
{
    // The order matters: ShowResultsGridReads reads the definition from the first row set and the
    // grid rows from the second.
    return {EventDefinitionQuery(categoryCode, eventCode), ResultsAllRowsSql(s)};
}

QList<DbStatement> ResultsGridReadsBeforeRanking(const QString& categoryCode, const QString& eventCode,
                                                 const ResultsSelection& s, const DbStatement& onlyWhile)
{
    // The score row's own key (the ranking writes by it), whatever case or
    // trailing spaces the entry's copy of it has.
    const DbStatement key = DbStatement(",wlh_cjb.yhm ") + DbStatement(DbIdentifier(kEntryAccount))
                            + ",wlh_cjb.sfzh " + DbStatement(DbIdentifier(kEntryNumber));
    // The key comes from wlh_cjb, not from the entry's copy, so it matches the places keyed by the
    // score row. The rows are not ordered by place first, so the stable sort in ShowResultsGrid,
    // run with the new places, gives the order the server would read after the commit.
    return {EventDefinitionQuery(categoryCode, eventCode),
            resultsRows(ResultsScoreColumnList(10, 6), s, key, false, onlyWhile)};
}

EventDefinition ShowResultsGridReads(QTableWidget* grid, std::vector<DbRows>& r, ResultsSelection& s,
                                     const EntryPlaces* places)
{
    // Any result other than exactly two row sets shows the grid built from an empty definition and
    // empty rows, and returns an empty definition.
    if (r.size() != 2) {
        DbRows none;
        ShowResultsGrid(grid, EventDefinition(), none, s);
        return EventDefinition();
    }
    const EventDefinition event = EventDefinitionFrom(r[0]);
    ShowResultsGrid(grid, event, r[1], s, places);
    return event;
}

void RefreshResultsGrid(QTableWidget* grid, const QString& categoryCode, const QString& eventCode,
                        ResultsSelection& s)
{
    // Both reads go in one round trip; ShowResultsGridReads deals with a result that is not two
    // row sets.
    std::vector<DbRows> r = DbSelectBatch(Session::DbConnection, ResultsGridReads(categoryCode, eventCode, s));
    ShowResultsGridReads(grid, r, s);
}

void ShowResultsGrid(QTableWidget* grid, const EventDefinition& event, DbRows& r, ResultsSelection& s,
                     const EntryPlaces* places)
{
    // The grid is cleared first, so an earlier event's rows never stay when the new rows are
    // missing.
    ClearResultsGrid(grid);
    const int rawCount = event.rawScoreCount;
    // The mask is replaced only when the definition was found; otherwise it keeps its previous
    // value. The two counts are always written.
    if (event.found)
        s.ResultsMaskEntryNumber = event.masksEntryNumber;

    const ScoreTitles titles = SplitScoreTitles(event.scoreTitles);
    const QStringList all = titles.all();
    const int T = int(all.size());
    // C is the number of titles beyond the raw ones. For cjbt "a,b,c|x,y" with rawCount 3, T is 5
    // and C is 2. With fewer titles than rawCount, C goes negative and no composite columns are
    // read.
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
    SetGridHeadings(grid, headings, widths);
    WidenColumnsToText(grid);

    // An event without a usable number of raw scores shows no rows.
    if (ResultsScoreColumnList(rawCount, C).isEmpty() || !r)
        return;

    // The columns are found once, not for every cell of 2,000 rows.
    const auto at = [&r](const char* name) { return r.indexOf(QString::fromLatin1(name)); };
    const int sfzh = at("sfzh"), xsxm = at("xsxm"), xb = at("xb"), xx = at("xx"), zb = at("zb"), sfyx = at("sfyx"),
              pm = at("pm"), jjm = at("jjm"), yhm = at("yhm");
    QList<int> rawColumns, compositeColumns;
    for (int k = 1; k <= rawCount; ++k)
        rawColumns << r.indexOf(QStringLiteral("cj%1").arg(k));
    // With C above 6 no composite column is looked up, and the fill below skips composite cells as
    // well.
    for (int k = 1; k <= C && C <= 6; ++k)
        compositeColumns << r.indexOf(QStringLiteral("cj%1").arg(10 + k));
    const QBrush compositeBrush(QColor(CompositeCellRed, CompositeCellGreen, CompositeCellBlue));
    const int n = int(r.count());
    grid->setRowCount(n);
    // There are six fixed columns, then T title columns. With T = 5, the place goes in column 11,
    // the award in 12 and the user name in 13.
    const int placeCol = T + 6;

    // Each row's place and award as shown, and the order of the rows.
    std::vector<int> order(size_t(n), 0);
    // These three vectors and sortKeys are indexed by a row's position in r, not by its grid row.
    std::vector<QString> placeTexts(static_cast<size_t>(n)), awards(static_cast<size_t>(n));
    {
        const int account = at(kEntryAccount), number = at(kEntryNumber);
        std::vector<qint64> sortKeys(size_t(n), 0);
        // order starts as the identity; it is only changed when places are given.
        for (int i = 0; r.next(); ++i) {
            order[size_t(i)] = i;
            // The lookup uses the score row's own (account, number) pair. A row not named in
            // places keeps its stored place and award.
            const auto given = places ? places->constFind({r.textAt(account), r.textAt(number)})
                                      : EntryPlaces::const_iterator();
            if (places && given != places->constEnd()) {
                placeTexts[size_t(i)] = QString::number(given->place);
                awards[size_t(i)] = given->award;
                sortKeys[size_t(i)] = given->place;
            } else {
                placeTexts[size_t(i)] = QString::number(r.toIntAt(pm));
                awards[size_t(i)] = r.textAt(jjm);
                // The server orders a missing place before every place.
                sortKeys[size_t(i)] = r.textAt(pm).isEmpty() ? std::numeric_limits<qint64>::min() : r.toIntAt(pm);
            }
        }
        // The rows came in the grid's order after the place: a stable sort
        // by place gives the order the server would read.
        if (places)
            std::stable_sort(order.begin(), order.end(),
                             [&sortKeys](int a, int b) { return sortKeys[size_t(a)] < sortKeys[size_t(b)]; });
    }
    // Thousands of cells: the views hear of them once, at the end, not one
    // cell at a time.
    QuietGridFill quiet(grid);
    for (int i = 0; i < n; ++i) {
        const int source = order[size_t(i)];
        // Grid row i shows source row order[i]. Column 0 numbers the grid positions after the
        // reordering, not the source rows.
        r.seek(source);
        grid->setItem(i, 0, textCell(QString::number(i + 1)));
        grid->setItem(i, 1, textCell(r.textAt(sfzh)));
        grid->setItem(i, 2, textCell(r.textAt(xsxm)));
        grid->setItem(i, 3, textCell(r.textAt(xb)));
        grid->setItem(i, 4, textCell(r.textAt(xx)));
        grid->setItem(i, 5, textCell(GroupCodeNames(r.toIntAt(zb))));

        if (r.textAt(sfyx) == QLatin1String("Y")) {
            // Scores already taken (not below zero) are not changed in this grid.
            bool scored = false;
            QList<QTableWidgetItem*> cells;
            for (int k = 1; k <= rawCount; ++k) {
                bool present = false;
                float v = 0;
                const QString text = realText(r, rawColumns[k - 1], &present, &v);
                // The threshold sits just below zero, so a stored 0 counts as taken while -1 does
                // not. One taken score locks every raw cell of that row.
                if (present && v >= -0.0000001f)
                    scored = true;
                // Raw cells never spill into the place column when there are fewer titles than
                // rawCount. With T = 2 and rawCount = 3, placeCol is 8, so k = 3 (column 8) is not
                // placed.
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
                auto* cell = textCell(realText(r, compositeColumns[k - 1]));
                cell->setBackground(compositeBrush);
                // Composite cells follow the raw ones, at 5 + rawCount + k.
                grid->setItem(i, 5 + rawCount + k, cell);
            }
        // The place and award are read by source index, because they were gathered in r's order.
        grid->setItem(i, placeCol, textCell(placeTexts[size_t(source)]));
        grid->setItem(i, placeCol + 1, textCell(awards[size_t(source)]));
        grid->setItem(i, placeCol + 2, ReadOnlyItem(r.textAt(yhm)));
    }
}

// Only rows with a nonzero team sum of places (ttmch<>0) are listed. The caller's `order` is
// appended as it stands.
DbStatement TeamResultsSql(const ResultsSelection& s, const DbStatement& order)
{
    return DbStatement(
               "select wlh_cjb.sfzh,wlh_cjb.xsxm,wlh_cjb.xb,xx,wlh_cjb.zb,pm,ttmch,ttmc,ttjj,"
               "wlh_cjb.yhm from wlh_cjb,wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_cjb.yhm and "
               "wlh_cjb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_cjb.lbdm and "
               "wlh_cjb.lbdm=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm and "
               "wlh_xsbm.sfzh=wlh_cjb.sfzh  and ttmch<>0 and ")
           + s.Chosen.CategoryCondition() + "and" + s.Chosen.EventCondition()
           + "and" + s.Chosen.GroupCondition() + order;
}

void FillTeamResultsGrid(QTableWidget* grid, const ResultsSelection& s)
{
    ClearResultsGrid(grid);
    SetGridHeadings(grid,
                {QStringLiteral("参赛编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                 QStringLiteral("单位"), QStringLiteral("组别"), QStringLiteral("名次"),
                 QStringLiteral("名次和"), QStringLiteral("团体名次"), QStringLiteral("团体奖级"),
                 QStringLiteral("用户名")},
                {150, 60, 35, 180, 40, 40, 70, 70, 70, 0});
    WidenColumnsToText(grid);

    Page::ShowStatementText(TeamResultsSql(s, " order by wlh_cjb.zb,ttpm,xx,pm").shown());
    // The rows are read ordered by group, team place, sum of places, unit and place.
    DbRows r = DbSelect(Session::DbConnection,
                        TeamResultsSql(s, " order by wlh_cjb.zb,ttmc,ttmch,xx,pm"));
    if (!r)
        return;
    // The row count is set from count() first; the loop then fills the rows as next() walks them.
    grid->setRowCount(int(r.count()));
    for (int i = 0; r.next(); ++i) {
        // The values are read by position in TeamResultsSql's select list: 4 is zb, 5 pm, 6 ttmch,
        // 7 ttmc, 8 ttjj and 9 yhm. Numbers pass through toInt, so an empty text shows as "0".
        const QStringList values{r.textAt(0),
                                 r.textAt(1),
                                 r.textAt(2),
                                 r.textAt(3),
                                 GroupCodeNames(r.textAt(4).toInt()),
                                 QString::number(r.textAt(5).toInt()),
                                 QString::number(r.textAt(6).toInt()),
                                 QString::number(r.textAt(7).toInt()),
                                 r.textAt(8),
                                 r.textAt(9)};
        for (int col = 0; col < values.size(); ++col) {
            auto* cell = textCell(values[col]);
            // The columns from the group onward are centred.
            if (col >= 4)
                cell->setTextAlignment(Qt::AlignCenter);
            grid->setItem(i, col, cell);
        }
    }
}

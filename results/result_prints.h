#pragma once
// The five result and award list prints of the page 成绩统计: they print what
// the page's two results grids hold at that moment, as page blocks of a
// PrintTable (one printed page per block).
//
//   PrintResultsSheet               打印成绩名次   "竞赛成绩单", every score column, places
//   PrintResultsSheetWithoutPlaces  打印成绩无名   the same, place column at width 0
//   PrintAwardList                  打印成绩获奖   "获奖成绩", composite scores, place, award
//   PrintAwardListWithoutPlaces     打印获奖无名   the same, place column at width 0
//   PrintTeamAwardList              打印团体获奖   "获奖成绩" from the team grid
//
// The page passes its print data source (a PrintTable it keeps for these
// prints), the grid and its selection texts. The grids are read in either of
// two layouts: headings in row 0 with the data rows from row 1 (the page's
// layout), or headings in the horizontal header with data from row 0.
// A grid without data rows, and an event without the score columns a list
// needs, is refused with a message instead of printing an empty or broken list.

#include "common/print/print_table.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// The page's selection texts that the lists print.
struct ResultsPrintSelection {
    QString categoryCode;   // the event's settings are read with it
    QString categoryName;   // first title row
    QString eventCode;
    QString eventLabel;     // "mxxm.xmmc"
    QString groupName;      // "" when all groups
    QString sexValue;       // "", "男" or "女"
};

// What the lists take from the event definition (wlh_mxxm), read the way the
// results grid reads it.
struct ResultsEventSettings {
    int rawScoreCount = 0;      // S, cjs: raw score columns of the grid
    QString maskEntryNumber;    // user1: "Y" masks the printed participant numbers
};
ResultsEventSettings LoadResultsEventSettings(const QString& categoryCode, const QString& eventCode);

// The settings of the event a grid was filled for, kept with the grid: the
// prints mask and count columns by what the grid shows, not by the codes
// chosen since. A grid that carries none is printed with the settings read
// for the selection's codes.
void SetGridEventSettings(QTableWidget* grid, const ResultsEventSettings& settings);
bool GridEventSettings(const QTableWidget* grid, ResultsEventSettings* settings);

// A grid's headings and data rows as texts.
struct ResultsGridContent {
    int columnCount = 0;
    QStringList headings;
    QList<QStringList> rows;   // each row has columnCount texts
};
// `firstHeading` is the heading of column 0 ("序号" for the individual grid,
// "参赛编号" for the team grid): when row 0 holds it, row 0 is the header row.
ResultsGridContent ReadResultsGrid(const QTableWidget* grid, const QString& firstHeading);

// With mask "Y", characters 11 to 16 of the number become "******"; the
// grids, exports and database keep the full number.
QString MaskEntryNumber(const QString& number, const QString& mask);

// Builders: fill the table as the list is printed; return "" or the text of
// the refusal (nothing to print, no score column for the list).
QString BuildResultsSheet(PrintTable& table, const ResultsGridContent& grid,
                          const ResultsPrintSelection& selection,
                          const ResultsEventSettings& event, bool withPlaces);
QString BuildAwardList(PrintTable& table, const ResultsGridContent& grid,
                       const ResultsPrintSelection& selection,
                       const ResultsEventSettings& event, bool withPlaces);
QString BuildTeamAwardList(PrintTable& table, const ResultsGridContent& grid,
                           const ResultsPrintSelection& selection,
                           const ResultsEventSettings& event);

// The click handlers. Each refreshes Session::ServerNow, takes the event's
// settings kept with the grid, builds its list and prints it (PrintTable::Print: preview, or a PDF
// when ORVANTA_PRINT_PDF is set, its path then in *pdfPath). A refusal is shown
// with Dialogs::Message. Returns whether the list was printed.
// `grid` is 成绩统计__高级表格1 for the first four, 成绩统计__高级表格2 for the team list.
bool PrintResultsSheet(PrintTable& table, const QTableWidget* grid,
                       const ResultsPrintSelection& selection, QString* pdfPath = nullptr);
bool PrintResultsSheetWithoutPlaces(PrintTable& table, const QTableWidget* grid,
                                    const ResultsPrintSelection& selection, QString* pdfPath = nullptr);
bool PrintAwardList(PrintTable& table, const QTableWidget* grid,
                    const ResultsPrintSelection& selection, QString* pdfPath = nullptr);
bool PrintAwardListWithoutPlaces(PrintTable& table, const QTableWidget* grid,
                                 const ResultsPrintSelection& selection, QString* pdfPath = nullptr);
bool PrintTeamAwardList(PrintTable& table, const QTableWidget* teamGrid,
                        const ResultsPrintSelection& selection, QString* pdfPath = nullptr);

/*
 * Helpers for the score grid's layout. They parse the score titles, build the cj column list, work
 * out the score count and account column from the column count, and lock the cells of stored
 * scores.
 */
#include "scoring/score_grid.h"

#include <QTableWidget>

QStringList ScoreTitlesFromCjbt(const QString& cjbt)
{
    // For "a,b|c" this keeps "a,b" and returns ["a","b"]. An empty part returns an empty list
    // instead of [""].
    const QString raw = cjbt.section(QLatin1Char('|'), 0, 0);
    if (raw.isEmpty())
        return {};
    return raw.split(QLatin1Char(','));
}

DbStatement ScoreColumnList(int scoreCount)
{
    QStringList cols;
    // Capped at ten columns; a count of zero or less gives an empty list.
    for (int k = 1; k <= qMin(scoreCount, 10); ++k)
        cols << QStringLiteral("cj%1").arg(k);
    return DbNameList(cols);
}

int ScoreGridScoreCount(const QTableWidget* grid)
{
    // For example, 10 columns give 3 scores; a grid with fewer than 7 columns gives 0.
    return qMax(0, grid->columnCount() - kScoreGridExtraColumns);
}

int ScoreGridAccountColumn(const QTableWidget* grid)
{
    // With 3 scores this is column 9.
    return kScoreGridFirstScoreColumn + ScoreGridScoreCount(grid);
}

QColor LockedScoreColour(int scoreCount)
{
    // Darker grey for an event with exactly 5 scores, light grey for any other count.
    return scoreCount == 5 ? QColor(128, 128, 128) : QColor(230, 230, 230);
}

void LockScoreCell(QTableWidget* grid, int tableRow, int column, const QColor& colour)
{
    QTableWidgetItem* item = grid->item(tableRow, column);
    // Creates an item for an empty cell, so the lock holds even before any text is typed.
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(tableRow, column, item);
    }
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(colour);
}

bool IsScoreCellLocked(const QTableWidget* grid, int tableRow, int column)
{
    const QTableWidgetItem* item = grid->item(tableRow, column);
    // A cell with no item counts as unlocked.
    return item && !(item->flags() & Qt::ItemIsEditable);
}

QString ScoreGridRowLabel(int athleteNumber, const QString& sfzh, const QString& name)
{
    return QStringLiteral("第%1行（%2 %3）").arg(athleteNumber).arg(sfzh, name);
}

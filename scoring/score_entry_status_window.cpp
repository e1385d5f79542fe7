/*
 * A dialog that lists, for each unit in a category, its athletes, entries, stored score rows and
 * missing scores. The constructor builds the form, fixes the row height and fills the table at
 * once. The load reads the rows through LoadEntryStatusRows, narrowed by the category condition
 * and the user's designated unit.
 */
#include "scoring/score_entry_status_window.h"

#include "ui_score_entry_status_window.h"

#include "common/db/session.h"
#include "scoring/entry_status_queries.h"

#include <QHeaderView>

ScoreEntryStatusWindow::ScoreEntryStatusWindow(const QString& categoryName, const DbStatement& categoryCondition,
                                               QWidget* parent)
    : QDialog(parent), ui(new Ui::ScoreEntryStatusWindow), m_categoryCondition(categoryCondition)
{
    ui->setupUi(this);
    ui->高级表格1->verticalHeader()->setDefaultSectionSize(22);
    LoadScoreEntryStatus(categoryName);
}

ScoreEntryStatusWindow::~ScoreEntryStatusWindow() { delete ui; }

void ScoreEntryStatusWindow::LoadScoreEntryStatus(const QString& categoryName)
{
    setWindowTitle(categoryName + QStringLiteral("——成绩录入情况！"));
    QTableWidget* grid = ui->高级表格1;
    // clear() also removes the header labels, so the headings are set again below.
    grid->clear();
    grid->setRowCount(0);
    const QStringList headings{QStringLiteral("单位"), QStringLiteral("参赛人数"), QStringLiteral("参赛人项"),
                               QStringLiteral("已录成绩数"), QStringLiteral("未录入数")};
    const int widths[] = {300, 70, 70, 70, 70};
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c)
        grid->setColumnWidth(c, widths[c]);

    QList<EntryStatusRow> rows;
    // When the read fails, the table keeps its headings but has no rows.
    if (!LoadEntryStatusRows(Session::DbConnection, m_categoryCondition, StatusUnitCondition(Session::CurrentDesignatedUnit), &rows))
        return;
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const EntryStatusRow& row = rows[i];
        const QStringList values{row.school, QString::number(row.athletes), QString::number(row.entries),
                                 QString::number(row.scoreRows), QString::number(row.Missing())};
        for (int c = 0; c < values.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(values[c]));
        // Column 4 has an item, because setItem has just filled all five columns. Its text turns
        // red when any score is missing and stays black otherwise.
        grid->item(i, 4)->setForeground(row.Missing() > 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
}

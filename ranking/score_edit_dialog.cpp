/*
 * A one-row correction dialog for one athlete's score row. The constructor builds the grid, then
 * LoadScoreEditDialog sets the title, and FillScoreEditGrid reads the event's raw score count, the
 * score titles and the row addressed by m_key. The grid holds six identity columns, then up to ten
 * raw score columns, then three result columns. SaveScoreEdit reads the cells back at the same
 * positions, checks the award name and writes with SaveScoreCorrection. Success leaves the written
 * values in m_saved and accepts; failure rejects. m_loaded, set while filling, decides whether a
 * write is tried at all.
 */
#include "ranking/score_edit_dialog.h"

#include "ui_score_edit_dialog.h"

#include "common/groups/groups.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"
#include "common/ui/typed_boxes.h"
#include "common/ui/frozen_columns.h"
#include "common/ui/column_widths.h"
#include "ranking/results_grid.h"

#include <QDebug>
#include <QHeaderView>

namespace {

// Builds one grid cell. Clearing ItemIsEditable makes the identity cells read-only, while score
// and result cells keep the grid's normal editing. The grid owns the item once setItem has taken
// it.
QTableWidgetItem* cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}

ScoreEditDialog::ScoreEditDialog(const ScoreEditKey& key, QWidget* parent)
    : QDialog(parent), ui(new Ui::ScoreEditDialog), m_key(key)
{
    ui->setupUi(this);
    ui->修改成绩_高级表格1->verticalHeader()->setDefaultSectionSize(22);
    FreezeColumns(ui->修改成绩_高级表格1, 4);
    connect(ui->按钮1, &QPushButton::clicked, this, &ScoreEditDialog::SaveScoreEdit);
    connect(ui->按钮2, &QPushButton::clicked, this, &ScoreEditDialog::CloseScoreEditDialog);
    // Loading comes after setupUi because FillScoreEditGrid works on the ui grid.
    LoadScoreEditDialog();
}

ScoreEditDialog::~ScoreEditDialog() { delete ui; }

void ScoreEditDialog::LoadScoreEditDialog()
{
    setWindowTitle(m_key.athleteKey + QStringLiteral("的成绩修改"));
    FillScoreEditGrid();
}

void ScoreEditDialog::FillScoreEditGrid()
{
    QTableWidget* grid = ui->修改成绩_高级表格1;
    // clear() drops headings as well as items, so each fill starts from an empty grid.
    grid->clear();
    grid->setRowCount(1);
    const ScoreEditEvent event = ReadScoreEditEvent(m_key.categoryCode, m_key.eventCode);
    m_scoreCount = event.scoreCount;
    // The same 0..10 bound is used again in SaveScoreEdit, so both agree on the column positions.
    // A scoreCount of 12 gives 10 score columns; a scoreCount of -1 gives none.
    const int s = qBound(0, m_scoreCount, 10);

    QStringList headings{QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                         QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
    QList<int> widths{40, 100, 60, 35, 180, 40};
    for (int k = 0; k < s; ++k) {
        // value(k) returns an empty heading when the event has fewer titles than s.
        headings << event.rawTitles.value(k);
        widths << 55;
    }
    // With s = 3, the result columns are 9 (place), 10 (award name) and 11 (award number); these
    // are s+6, s+7 and s+8.
    headings << QStringLiteral("排名") << QStringLiteral("奖级") << QStringLiteral("奖号");
    widths << 40 << 80 << 40;
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c) {
        grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
        grid->setColumnWidth(c, widths[c]);
    }
    WidenColumnsToText(grid);

    const ScoreEditRow row = LoadScoreEditRow(m_key, m_scoreCount);
    m_loaded = row.found;
    // When no row is found, the grid keeps only its headings and no cell can be edited.
    // SaveScoreEdit then skips the write because m_loaded is false.
    if (!m_loaded) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    // The first columns say whose row it is; only the results are typed.
    const QStringList fixed{QStringLiteral("1"), row.entryNumber, row.name, row.sex, row.school,
                            GroupCodeNames(row.group)};
    for (int c = 0; c < fixed.size(); ++c)
        grid->setItem(0, c, cell(fixed[c], false));
    for (int k = 0; k < s; ++k)
        grid->setItem(0, 6 + k, cell(row.scores.value(k), true));
    // The three result cells share this background, which marks them apart from the raw scores.
    const QBrush marked(QColor(CompositeCellRed, CompositeCellGreen, CompositeCellBlue));
    const QStringList results{QString::number(row.place), row.awardName, QString::number(row.awardNumber)};
    for (int j = 0; j < results.size(); ++j) {
        QTableWidgetItem* item = cell(results[j], true);
        item->setBackground(marked);
        grid->setItem(0, s + 6 + j, item);
    }
}

void ScoreEditDialog::SaveScoreEdit()
{
    QTableWidget* grid = ui->修改成绩_高级表格1;
    // Moving the cursor away commits a cell still being typed in.
    grid->setCurrentItem(nullptr);

    // This text reaches the log only when nothing was loaded; otherwise SaveScoreCorrection gets
    // &error to fill.
    QString error = QStringLiteral("no score row is loaded");
    bool saved = false;
    // fate is created before any write, and FateKnownMessage receives it on the failure path.
    const DbWriteFate fate;
    if (m_loaded) {
        const int s = qBound(0, m_scoreCount, 10);
        ScoreCorrection typed;
        for (int k = 0; k < s; ++k)
            typed.scores << CellText(grid, 0, 6 + k);
        typed.place = CellText(grid, 0, s + 6);
        typed.awardName = CellText(grid, 0, s + 7);
        typed.awardNumber = CellText(grid, 0, s + 8);
        // The award-name column's heading becomes the label handed to TypedTextsAccepted. A
        // missing header item gives an empty label instead of a null dereference.
        const QTableWidgetItem* heading = grid->horizontalHeaderItem(s + 7);
        if (!TypedTextsAccepted({{heading ? heading->text() : QString(), typed.awardName,
                                  QStringLiteral("wlh_cjb.jjm"), false}}))
            return;   // the dialog stays open with what was typed
        // On success, SaveScoreCorrection leaves the written values in m_saved, which the caller
        // reads after accept().
        saved = SaveScoreCorrection(m_key, typed, &m_saved, &error);
    }
    // Both an unloaded row and a refused write end here. The dialog rejects, so the opener applies
    // nothing to its grid.
    if (!saved) {
        qWarning().noquote() << "score correction of" << m_key.athleteKey << "not saved:" << error;
        FateKnownMessage(fate, QStringLiteral("修改不成功!!!"), Dialogs::Icon::Warning);
        reject();
        return;
    }
    Dialogs::Message(QStringLiteral("修改成功!!!"), Dialogs::Icon::Information);
    // Accepting lets ScoreStatsPage::OpenScoreEditDialog copy SavedCorrection() into its grid row.
    accept();
}

void ScoreEditDialog::CloseScoreEditDialog() { reject(); }

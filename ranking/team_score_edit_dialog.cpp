/*
 * The dialog shows one unit team's correction in a one-row grid and writes it back. The
 * constructor builds the grid and loads the row through LoadTeamEditRow. When the key finds no
 * team, the grid is made read-only and m_loaded stays false. Saving reads the sum-of-places,
 * team-place and award cells, checks them with TeamCorrectionRefusal and TypedTextsAccepted, then
 * writes them with SaveTeamCorrection, which fills m_saved. Only a successful write accepts the
 * window.
 */
#include "ranking/team_score_edit_dialog.h"

#include "ui_team_score_edit_dialog.h"

#include "common/groups/groups.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"
#include "common/ui/typed_boxes.h"

#include <QDebug>
#include <QHeaderView>

TeamScoreEditDialog::TeamScoreEditDialog(const TeamEditKey& key, QWidget* parent)
    : QDialog(parent), ui(new Ui::TeamScoreEditDialog), m_key(key)
{
    ui->setupUi(this);
    ui->修改成绩_高级表格1->verticalHeader()->setDefaultSectionSize(22);
    connect(ui->按钮1, &QPushButton::clicked, this, &TeamScoreEditDialog::SaveTeamScoreEdit);
    connect(ui->按钮2, &QPushButton::clicked, this, &TeamScoreEditDialog::CloseTeamScoreEditDialog);
    LoadTeamScoreEditDialog();
}

TeamScoreEditDialog::~TeamScoreEditDialog() { delete ui; }

void TeamScoreEditDialog::LoadTeamScoreEditDialog()
{
    setWindowTitle(QStringLiteral("修改团体成绩"));
    QTableWidget* grid = ui->修改成绩_高级表格1;
    grid->clear();
    grid->setRowCount(1);
    const QStringList headings{QStringLiteral("单位"), QStringLiteral("组别"), QStringLiteral("名次和"),
                               QStringLiteral("团体名次"), QStringLiteral("团体奖级"), QStringLiteral("用户名")};
    // Widths pair with the headings by index, so a new heading needs a width here too. The unit
    // account column gets width 0 and is hidden as well, so it stays in the grid without showing.
    const int widths[] = {250, 40, 70, 70, 70, 0};
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c) {
        grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
        grid->setColumnWidth(c, widths[c]);
    }
    grid->setColumnHidden(5, true);

    const TeamEditRow row = LoadTeamEditRow(m_key);
    m_loaded = row.found;
    // With no row loaded, SaveTeamScoreEdit skips the checks and goes straight to the failure
    // branch, with the error text set at its start.
    if (!m_loaded) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    const QStringList values{row.school, GroupCodeNames(row.group), QString::number(row.sumOfPlaces),
                             QString::number(row.teamPlace), row.teamAward, row.unitAccount};
    // The group and account cells are read-only and the school cell stays editable, but only the
    // cells of columns 2 to 4 are read back on save.
    for (int c = 0; c < values.size(); ++c) {
        auto* item = new QTableWidgetItem(values[c]);
        if (c >= 1)
            item->setTextAlignment(Qt::AlignCenter);
        if (c == 1 || c == 5)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid->setItem(0, c, item);
    }
}

void TeamScoreEditDialog::SaveTeamScoreEdit()
{
    QTableWidget* grid = ui->修改成绩_高级表格1;
    // Moving the cursor away commits a cell still being typed in.
    grid->setCurrentItem(nullptr);
    // This text reaches the log only when no team is loaded, because the || below then never calls
    // SaveTeamCorrection.
    QString error = QStringLiteral("no unit team is loaded");
    TeamCorrection typed{CellText(grid, 0, 2), CellText(grid, 0, 3), CellText(grid, 0, 4)};
    if (m_loaded) {
        // A refused value keeps the window open with what was typed.
        if (const QString refusal = TeamCorrectionRefusal(typed); !refusal.isEmpty()) {
            Dialogs::Message(refusal, Dialogs::Icon::Warning);
            return;
        }
        // The award heading's text names the field if the award is refused; a missing header item
        // gives an empty name.
        const QTableWidgetItem* heading = grid->horizontalHeaderItem(4);
        if (!TypedTextsAccepted({{heading ? heading->text() : QString(), typed.teamAward,
                                  QStringLiteral("wlh_cjb.ttjj"), false}}))
            return;
    }
    // Made before the write, so FateKnownMessage can give the unconfirmed-write notice instead of
    // the failure text when the write's answer was lost.
    const DbWriteFate fate;
    if (!m_loaded || !SaveTeamCorrection(m_key, typed, &m_saved, &error)) {
        qWarning().noquote() << "team correction of" << m_key.unitAccount << "not saved:" << error;
        // The window stays as it was, for another try or 取消.
        FateKnownMessage(fate, QStringLiteral("修改团体成绩失败，原有团体成绩未改变！"), Dialogs::Icon::Warning);
        return;
    }
    Dialogs::Message(QStringLiteral("修改成功！"), Dialogs::Icon::Information);
    // m_saved now holds the written values that SavedCorrection returns to the opener.
    accept();
}

void TeamScoreEditDialog::CloseTeamScoreEditDialog() { reject(); }

#pragma once
// The correction window of one athlete's score row: raw scores, place, award
// name and award number in a one-row grid, written back with one UPDATE.

#include "ranking/score_corrections.h"

#include <QDialog>

namespace Ui { class ScoreEditDialog; }

class ScoreEditDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the row the key addresses (LoadScoreEditDialog). A key that finds
    // no valid score row leaves the grid without data; saving then writes
    // nothing.
    explicit ScoreEditDialog(const ScoreEditKey& key, QWidget* parent = nullptr);
    ~ScoreEditDialog() override;

    // 修改: checks and writes the row; success closes the window accepted
    // with the written values in SavedCorrection(), failure closes it
    // rejected with nothing written.
    void SaveScoreEdit();
    // 取消.
    void CloseScoreEditDialog();

    const ScoreCorrection& SavedCorrection() const { return m_saved; }

private:
    void LoadScoreEditDialog();
    void FillScoreEditGrid();

    Ui::ScoreEditDialog* ui;
    ScoreEditKey m_key;
    int m_scoreCount = 0;   // S of the event
    bool m_loaded = false;
    ScoreCorrection m_saved;
};

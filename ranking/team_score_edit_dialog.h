#pragma once
// The correction window of one unit team: its sum of places, team place and
// team award, written on every member row of the unit's teams in the event.

#include "ranking/score_corrections.h"

#include <QDialog>

namespace Ui { class TeamScoreEditDialog; }

class TeamScoreEditDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the unit team the key addresses (LoadTeamScoreEditDialog).
    explicit TeamScoreEditDialog(const TeamEditKey& key, QWidget* parent = nullptr);
    ~TeamScoreEditDialog() override;

    // 修改: success closes the window accepted with the written values in
    // SavedCorrection(); a refused value or statement keeps it open, silently,
    // with nothing written.
    void SaveTeamScoreEdit();
    // 取消.
    void CloseTeamScoreEditDialog();

    const TeamCorrection& SavedCorrection() const { return m_saved; }

private:
    void LoadTeamScoreEditDialog();

    Ui::TeamScoreEditDialog* ui;
    TeamEditKey m_key;
    bool m_loaded = false;
    TeamCorrection m_saved;
};

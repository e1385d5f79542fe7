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
    // SavedCorrection(). A value that cannot be written is refused in a box
    // naming its field; a write that fails (a lock held past the server's
    // wait, a deadlock after the retries, a broken link, a refusal) says in
    // one box that nothing was stored. Either way the window stays open as
    // it was. A write whose answer was lost gets the notice that it cannot
    // be confirmed instead.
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

#pragma once
// The main window's page "个人信息": the logged-in user's own account, his
// designated unit's settings (when he has one) and, per category he
// registered in, the designated unit he chose and a summary of his teams.

#include "common/ui/page.h"
#include "session/personal_queries.h"
#include "setup/designated_unit_settings.h"

namespace Ui { class PersonalPage; }

class PersonalPage : public Page {
    Q_OBJECT
public:
    explicit PersonalPage(QWidget* parent = nullptr);
    ~PersonalPage() override;
    // Entering the page: the account, then the designated unit part.
    void Enter() override;

    void EnterPersonalPage();
    void SavePersonalInfo();
    void EnterDesignatedUnitPart();
    void FillRegisteredCategories();
    void LoadParticipatingUnitCategory();
    void SetupParticipatingUnitSummaryGrid();

private:
    void showChosenUnit(const ChosenDesignatedUnit& chosen);
    void clearParticipatingDisplay();

    Ui::PersonalPage* ui;
    DesignatedUnitSettingsForm m_unitForm;
    DesignatedUnitBoxes m_chosenUnitBoxes;   // the unit chosen by a registration
};

#pragma once
// The inner page 会员收费设置 of the members page: the yearly fee standards
// and the competition fees per category.

#include <QWidget>
#include <functional>

class CompetitionFeeDialog;
class FeeStandardDialog;
namespace Ui { class FeeSettingsPanel; }

class FeeSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit FeeSettingsPanel(QWidget* parent = nullptr);
    ~FeeSettingsPanel() override;

    // Run the windows the panel has made and connected; tests replace them to
    // work the windows without a modal loop. Null: modal.
    static inline std::function<void(FeeStandardDialog*)> FeeStandardHook;
    static inline std::function<void(CompetitionFeeDialog*)> CompetitionFeeHook;

    // Entering the inner page: no standard chosen, both lists filled.
    void EnterFeeSettings();
    void FillFeeStandardList();
    void FeeStandardSelected();
    void ModifyFeeStandard();
    void DeleteFeeStandard();
    void FillCompetitionFeeList();
    void CompetitionFeeSelected();
    void AddCompetitionFee();
    void ModifyCompetitionFee();
    void DeleteCompetitionFee();

private:
    void openCompetitionFees(int mode);

    Ui::FeeSettingsPanel* ui;
    int FeeStandardRow = -1;
    QString CompetitionFeeCategory;
};

#pragma once
// The window that sets the competition fees of one category: once per
// category (按竞赛收取) or per ticked event (按项目收取). A save replaces every
// fee row of the category.

#include "membership/fee_queries.h"

#include <QDialog>
#include <QStringList>

namespace Ui { class CompetitionFeeDialog; }

class CompetitionFeeDialog : public QDialog {
    Q_OBJECT
public:
    // Mode 1 adds (nothing chosen), mode 2 modifies `category`'s fees.
    CompetitionFeeDialog(int mode, const QString& category, QWidget* parent = nullptr);
    ~CompetitionFeeDialog() override;

    void LoadCompetitionFeeDialog();
    void LoadCompetitionFeeGrid(const QString& categoryCode);

public slots:
    void CompetitionFeeCategoryChanged(int index);
    void ChargePerCategory(bool checked);
    void ChargePerEvent(bool checked);
    void ApplyFeeToAllEvents();
    void CompetitionFeeGridCursorMoved(int row);
    void SaveCompetitionFee();
    void CloseCompetitionFeeDialog();

signals:
    void FeesSaved();

private:
    void SetupCompetitionFeeGridHeader();
    void setRowOpen(int row, bool open);
    QString chosenCode() const;

    Ui::CompetitionFeeDialog* ui;
    int CompetitionFeeDialogMode;
    QString CompetitionFeeCategory;
    QStringList CompetitionFeeCategoryCodes;
};

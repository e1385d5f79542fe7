#pragma once
// The window 会员收费标准: changes one yearly fee standard, found by its
// nature and type.

#include "membership/fee_queries.h"

#include <QDialog>

namespace Ui { class FeeStandardDialog; }

class FeeStandardDialog : public QDialog {
    Q_OBJECT
public:
    FeeStandardDialog(const QString& nature, const QString& type, QWidget* parent = nullptr);
    ~FeeStandardDialog() override;

    void LoadFeeStandardDialog();

public slots:
    void FeeStandardKindChanged(int index);
    void SaveFeeStandard();
    void CloseFeeStandardDialog();

signals:
    void FeeStandardSaved(const FeeStandard& standard);

private:
    Ui::FeeStandardDialog* ui;
    QString m_nature, m_type;   // the pair the standard is stored under
};

#pragma once
// The main window's page "器材采购".

#include "common/ui/page.h"

namespace Ui { class PurchasingPage; }

class PurchasingPage : public Page {
    Q_OBJECT
public:
    explicit PurchasingPage(QWidget* parent = nullptr);
    ~PurchasingPage() override;
    void Enter() override;

    Ui::PurchasingPage* ui;
};

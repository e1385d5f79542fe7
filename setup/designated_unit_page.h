#pragma once
// The main window's page "定点单位".

#include "common/ui/page.h"

namespace Ui { class DesignatedUnitPage; }

class DesignatedUnitPage : public Page {
    Q_OBJECT
public:
    explicit DesignatedUnitPage(QWidget* parent = nullptr);
    ~DesignatedUnitPage() override;
    void Enter() override;

    Ui::DesignatedUnitPage* ui;
};

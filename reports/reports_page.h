#pragma once
// The main window's page "打印报表".

#include "common/ui/page.h"

namespace Ui { class ReportsPage; }

class ReportsPage : public Page {
    Q_OBJECT
public:
    explicit ReportsPage(QWidget* parent = nullptr);
    ~ReportsPage() override;
    void Enter() override;

    Ui::ReportsPage* ui;
};

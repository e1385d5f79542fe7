#pragma once
// The main window's page "帐户管理".

#include "common/ui/page.h"

namespace Ui { class AccountsPage; }

class AccountsPage : public Page {
    Q_OBJECT
public:
    explicit AccountsPage(QWidget* parent = nullptr);
    ~AccountsPage() override;
    void Enter() override;

    Ui::AccountsPage* ui;
};

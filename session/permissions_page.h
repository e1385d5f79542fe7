#pragma once
// The main window's page "权根管理".

#include "common/ui/page.h"

namespace Ui { class PermissionsPage; }

class PermissionsPage : public Page {
    Q_OBJECT
public:
    explicit PermissionsPage(QWidget* parent = nullptr);
    ~PermissionsPage() override;
    void Enter() override;

    Ui::PermissionsPage* ui;
};

#pragma once
// The main window's page "参赛报名".

#include "common/ui/page.h"

namespace Ui { class RegistrationPage; }

class RegistrationPage : public Page {
    Q_OBJECT
public:
    explicit RegistrationPage(QWidget* parent = nullptr);
    ~RegistrationPage() override;
    void Enter() override;

    Ui::RegistrationPage* ui;
};

#pragma once
// The main window's page "个人信息".

#include "common/ui/page.h"

namespace Ui { class PersonalPage; }

class PersonalPage : public Page {
    Q_OBJECT
public:
    explicit PersonalPage(QWidget* parent = nullptr);
    ~PersonalPage() override;
    void Enter() override;

    Ui::PersonalPage* ui;
};

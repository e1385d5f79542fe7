#pragma once
// The main window's page "会员管理".

#include "common/ui/page.h"

namespace Ui { class MembersPage; }

class MembersPage : public Page {
    Q_OBJECT
public:
    explicit MembersPage(QWidget* parent = nullptr);
    ~MembersPage() override;
    void Enter() override;

    Ui::MembersPage* ui;
};

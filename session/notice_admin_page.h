#pragma once
// The main window's page "通知管理".

#include "common/ui/page.h"

namespace Ui { class NoticeAdminPage; }

class NoticeAdminPage : public Page {
    Q_OBJECT
public:
    explicit NoticeAdminPage(QWidget* parent = nullptr);
    ~NoticeAdminPage() override;
    void Enter() override;

    Ui::NoticeAdminPage* ui;
};

#pragma once
// The main window's page "报到审核".

#include "common/ui/page.h"

namespace Ui { class CheckinPage; }

class CheckinPage : public Page {
    Q_OBJECT
public:
    explicit CheckinPage(QWidget* parent = nullptr);
    ~CheckinPage() override;
    void Enter() override;

    Ui::CheckinPage* ui;
};

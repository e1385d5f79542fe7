#pragma once
// The main window's page "通知".

#include "common/ui/page.h"

namespace Ui { class NoticePage; }

class NoticePage : public Page {
    Q_OBJECT
public:
    explicit NoticePage(QWidget* parent = nullptr);
    ~NoticePage() override;
    void Enter() override;

    Ui::NoticePage* ui;
};

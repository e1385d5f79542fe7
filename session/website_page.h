#pragma once
// The main window's page "官方网站".

#include "common/ui/page.h"

namespace Ui { class WebSitePage; }

class WebSitePage : public Page {
    Q_OBJECT
public:
    explicit WebSitePage(QWidget* parent = nullptr);
    ~WebSitePage() override;
    void Enter() override;

    Ui::WebSitePage* ui;
};

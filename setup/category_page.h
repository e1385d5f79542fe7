#pragma once
// The main window's page "项目管理".

#include "common/ui/page.h"

namespace Ui { class CategoryPage; }

class CategoryPage : public Page {
    Q_OBJECT
public:
    explicit CategoryPage(QWidget* parent = nullptr);
    ~CategoryPage() override;
    void Enter() override;

    Ui::CategoryPage* ui;
};

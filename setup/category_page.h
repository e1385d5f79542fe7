#pragma once
// The main window's page "项目管理": categories and their events.

#include "common/ui/page.h"

namespace Ui { class CategoryPage; }

class CategoryPage : public Page {
    Q_OBJECT
public:
    explicit CategoryPage(QWidget* parent = nullptr);
    ~CategoryPage() override;
    // Entering the page: the event list is emptied and the categories listed.
    void Enter() override;

    // One item per category: code, name, enabled flag (server order).
    void FillCategoryList();

private:
    Ui::CategoryPage* ui;
};

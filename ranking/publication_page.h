#pragma once
// The main window's page "成绩公布".

#include "common/ui/page.h"

namespace Ui { class PublicationPage; }

class PublicationPage : public Page {
    Q_OBJECT
public:
    explicit PublicationPage(QWidget* parent = nullptr);
    ~PublicationPage() override;
    void Enter() override;

    Ui::PublicationPage* ui;
};

#pragma once
// The main window's page "成绩录入".

#include "common/ui/page.h"

namespace Ui { class ScoreEntryPage; }

class ScoreEntryPage : public Page {
    Q_OBJECT
public:
    explicit ScoreEntryPage(QWidget* parent = nullptr);
    ~ScoreEntryPage() override;
    void Enter() override;

    Ui::ScoreEntryPage* ui;
};

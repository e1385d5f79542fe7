#pragma once
// The main window's page "成绩统计".

#include "common/ui/page.h"

namespace Ui { class ScoreStatsPage; }

class ScoreStatsPage : public Page {
    Q_OBJECT
public:
    explicit ScoreStatsPage(QWidget* parent = nullptr);
    ~ScoreStatsPage() override;
    void Enter() override;

    Ui::ScoreStatsPage* ui;
};

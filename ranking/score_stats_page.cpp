#include "ranking/score_stats_page.h"

#include "ui_score_stats_page.h"

ScoreStatsPage::ScoreStatsPage(QWidget* parent) : Page(parent), ui(new Ui::ScoreStatsPage)
{
    ui->setupUi(this);
}

ScoreStatsPage::~ScoreStatsPage() { delete ui; }

void ScoreStatsPage::Enter() {}

#include "scoring/score_entry_page.h"

#include "ui_score_entry_page.h"

ScoreEntryPage::ScoreEntryPage(QWidget* parent) : Page(parent), ui(new Ui::ScoreEntryPage)
{
    ui->setupUi(this);
}

ScoreEntryPage::~ScoreEntryPage() { delete ui; }

void ScoreEntryPage::Enter() {}

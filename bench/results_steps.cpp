#include "bench/step.h"

#include "ui_score_stats_page.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "ranking/score_stats_page.h"

#include <QDir>
#include <memory>

namespace {

struct ResultsBench {
    ProvinceFacts f;
    ScoreStatsPage page;

    // An administrator opens 成绩统计 and clicks the big category and event.
    bool fill()
    {
        page.Enter();
        const bool chosen = ChooseListEntry(page.ui->模型类别_成绩统计_超级列表框1, f.bigCategory)
                            && ChooseListEntry(page.ui->模型项目_成绩统计_超级列表框1, f.bigEvent);
        SettleWindows();
        return chosen && page.ResultsGrid()->rowCount() == f.bigEventEntries;
    }

    static QStringList pdfs()
    {
        return QDir(qEnvironmentVariable("ORVANTA_PRINT_PDF")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // 打印成绩名次: the result list with places, written as a PDF.
    bool print(Dialogs::ScriptedResponder* answers)
    {
        if (qEnvironmentVariableIsEmpty("ORVANTA_PRINT_PDF"))
            return false;
        const qsizetype before = pdfs().size();
        answers->clear();
        page.PrintResults(ScoreStatsPage::ResultList::Places);
        return answers->messages().isEmpty() && pdfs().size() == before + 1;
    }
};

}

QList<Step> ResultsSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<ResultsBench>();
    b->f = f;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    steps << Step{"results grid, 2,000 entries", 100, nullptr, [b] { return b->fill(); }};
    steps << Step{"result list with places to PDF, 2,000 rows", 3000,
                  [b] {
                      if (b->page.ResultsGrid()->rowCount() != b->f.bigEventEntries)
                          b->fill();
                  },
                  [b, answers] { return b->print(answers); }};
    return steps;
}

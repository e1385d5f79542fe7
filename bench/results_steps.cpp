#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "ranking/score_stats_page.h"

#include <QDir>
#include <QTableWidget>
#include <QTreeWidget>
#include <memory>

namespace {

struct ResultsBench {
    ProvinceFacts f;
    ScoreStatsPage page;

    QTreeWidget* list(const char* name) { return page.findChild<QTreeWidget*>(QString::fromUtf8(name)); }

    // An administrator opens 成绩统计 and clicks the big category and event.
    bool fill()
    {
        page.Enter();
        const bool chosen = ChooseListEntry(list("模型类别_成绩统计_超级列表框1"), f.bigCategory)
                            && ChooseListEntry(list("模型项目_成绩统计_超级列表框1"), f.bigEvent);
        SettleWindows();
        return chosen && page.ResultsGrid()->rowCount() == f.bigEventEntries;
    }

    static QStringList pdfs()
    {
        return QDir(qEnvironmentVariable("ORVANTA_PRINT_PDF")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // 打印成绩名次: the result list with places, written as a PDF.
    void preparePrint()
    {
        if (page.ResultsGrid()->rowCount() != f.bigEventEntries)
            fill();
        pdfsBefore = pdfs().size();
    }

    bool print(Dialogs::ScriptedResponder* answers)
    {
        // Without the PDF folder the print would open the preview and wait.
        if (qEnvironmentVariableIsEmpty("ORVANTA_PRINT_PDF"))
            return false;
        answers->clear();
        page.PrintResults(ScoreStatsPage::ResultList::Places);
        return answers->messages().isEmpty();
    }

    bool printed() const { return pdfs().size() == pdfsBefore + 1; }

    qsizetype pdfsBefore = 0;
};

}

QList<Step> ResultsSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<ResultsBench>();
    b->f = f;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    steps << GridStep("results grid, 2,000 entries", nullptr, [b] { return b->fill(); });
    steps << Step{"result list with places to PDF, 2,000 rows", 3000, 3000, [b] { b->preparePrint(); },
                  [b, answers] { return b->print(answers); }, [b] { return b->printed(); }};
    return steps;
}

#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "ranking/score_stats_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QTableWidget>
#include <QTreeWidget>
#include <memory>

namespace {

struct ResultsBench {
    ProvinceFacts f;
    ScoreStatsPage page;

    QTreeWidget* list(const char* name) { return page.findChild<QTreeWidget*>(QString::fromUtf8(name)); }

    // An administrator opens 成绩统计: the categories.
    bool enter()
    {
        page.Enter();
        SettleWindows();
        return HasListEntry(list("模型类别_成绩统计_超级列表框1"), f.bigCategory)
               && list("模型项目_成绩统计_超级列表框1")->topLevelItemCount() == 0;
    }

    // The click on the big category: its events.
    bool chooseCategory()
    {
        const bool chosen = ChooseListEntry(list("模型类别_成绩统计_超级列表框1"), f.bigCategory);
        SettleWindows();
        return chosen && HasListEntry(list("模型项目_成绩统计_超级列表框1"), f.bigEvent)
               && page.ResultsGrid()->rowCount() == 0;
    }

    // The click on the big event: groups, designated units, schools and the
    // grid of its results.
    bool chooseEvent()
    {
        const bool chosen = ChooseListEntry(list("模型项目_成绩统计_超级列表框1"), f.bigEvent);
        SettleWindows();
        auto* units = page.findChild<QComboBox*>(QStringLiteral("定点单位_成绩统计_组合框1"));
        auto* schools = page.findChild<QComboBox*>(QStringLiteral("学校_成绩统计_组合框1"));
        return chosen && page.ResultsGrid()->rowCount() == f.bigEventEntries
               && list("组别_成绩统计_超级列表框1")->topLevelItemCount() > 1 && units->findText(f.designatedUnit) > 0
               && schools->count() > 1;
    }

    bool fill() { return enter() && chooseCategory() && chooseEvent(); }

    // How many of the event's score rows hold what a button writes.
    int rowsWith(const DbStatement& condition) const
    {
        return SetUpValue(("select count(*) from wlh_cjb where lbdm=? and mxxm=? and " + condition)
                              .text(f.bigCategory)
                              .text(f.bigEvent))
            .toInt();
    }

    // A button of the page pressed with the big event chosen: its
    // confirmation answered OK, then its work, the grid refilled and its
    // message. Untimed before it: the event chosen, and what the button
    // writes emptied, so that every run does the whole work.
    void prepareButton(const DbStatement& reset)
    {
        if (page.ResultsGrid()->rowCount() != f.bigEventEntries)
            fill();
        SetUpSql(("update wlh_cjb set " + reset + " where lbdm=? and mxxm=?").text(f.bigCategory).text(f.bigEvent));
    }

    // The page reads the event's definition with the event; then another
    // administrator turns the direction of its second sort item, so that the
    // press finds another order on the server than the one the page holds.
    void prepareChangedOrder()
    {
        fill();
        SetUpSql(DbStatement("update wlh_mxxm set pmfs=if(pmfs=?,?,?) where lbdm=? and mxxm=?")
                     .text(QStringLiteral("cj11 DESC,cj12 ASC"))
                     .text(QStringLiteral("cj11 DESC,cj12 DESC"))
                     .text(QStringLiteral("cj11 DESC,cj12 ASC"))
                     .text(f.bigCategory)
                     .text(f.bigEvent));
        SetUpSql(DbStatement("update wlh_cjb set pm=0,jjh=0,jjm='' where lbdm=? and mxxm=?")
                     .text(f.bigCategory)
                     .text(f.bigEvent));
    }

    bool press(const char* button, Dialogs::ScriptedResponder* answers)
    {
        answers->clear();
        page.findChild<QAbstractButton*>(QString::fromUtf8(button))->click();
        SettleWindows();
        const QStringList said = answers->messages();
        return page.ResultsGrid()->rowCount() == f.bigEventEntries && said.size() == 1
               && !said.first().contains(QStringLiteral("失败"));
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
    steps << ActionStep("results grid page entered (categories)", nullptr, [b] { return b->enter(); });
    steps << ActionStep("results grid category C01 clicked (events)", [b] { b->enter(); },
                        [b] { return b->chooseCategory(); });
    steps << GridStep("results grid event E0101 clicked, 2,000 entries", [b] { if (b->enter()) b->chooseCategory(); },
                      [b] { return b->chooseEvent(); });
    // The buttons of the page, timed from the press to the refilled grid and
    // the message: 综合成绩统计 (its confirmation, the formulas, the update
    // of the 2,000 rows) and 成绩排名 (its confirmation, the event's ranking
    // order, the ranking of the whole event). The ranking comes last, so
    // that the printed list below shows its places.
    // 成绩排名 pressed before the composite scores are computed: no row has
    // one, so every row is left unplaced and the box says why. The rows
    // without a composite score are one field of equal rows for the
    // server's computation of the places.
    steps << ActionStep("成绩排名 pressed before 统计综合成绩, 2,000 entries and the grid refilled",
                        [b] { b->prepareButton(DbStatement("cj11=null,cj12=null,pm=0,jjh=0,jjm=''")); },
                        [b, answers] { return b->press("成绩排名_超级按钮6", answers); },
                        [b, answers] {
                            return answers->messages().value(0).startsWith(QStringLiteral("0\n"))
                                   && b->rowsWith(DbStatement("pm=0 and jjh=0")) == b->f.bigEventEntries;
                        });
    steps << ActionStep("综合成绩统计 pressed, 2,000 entries and the grid refilled",
                        [b] { b->prepareButton(DbStatement("cj11=null,cj12=null")); },
                        [b, answers] { return b->press("统计综合成绩_超级按钮5", answers); },
                        [b, answers] {
                            return answers->messages() == QStringList{QStringLiteral("综合成绩统计成功！")}
                                   && b->rowsWith(DbStatement("cj11 is not null")) == b->f.bigEventEntries;
                        });
    steps << ActionStep("成绩排名 pressed, 2,000 entries and the grid refilled",
                        [b] { b->prepareButton(DbStatement("pm=0,jjh=0,jjm=''")); },
                        [b, answers] { return b->press("成绩排名_超级按钮6", answers); },
                        [b] {
                            return b->rowsWith(DbStatement("pm>0")) == b->f.bigEventEntries
                                   && b->rowsWith(DbStatement("pm=1")) > 0;
                        });
    // The same when another administrator changed the event's order after
    // the event was chosen: the first round trip finds the new order and
    // writes nothing, the second ranks by it.
    steps << ActionStep("成绩排名 pressed after the order changed, 2,000 entries and the grid refilled",
                        [b] { b->prepareChangedOrder(); },
                        [b, answers] { return b->press("成绩排名_超级按钮6", answers); },
                        [b] {
                            return b->rowsWith(DbStatement("pm>0")) == b->f.bigEventEntries
                                   && b->rowsWith(DbStatement("pm=1")) > 0;
                        });
    steps << Step{"result list with places to PDF, 2,000 rows", 3000, 3000, [b] { b->preparePrint(); },
                  [b, answers] { return b->print(answers); }, [b] { return b->printed(); }};
    return steps;
}

#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "reports/data_stats_page.h"
#include "reports/order_book_page.h"
#include "reports/reports_page.h"
#include "tests/support/widgets.h"

#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

namespace {

// The designated unit's account on 打印报表: the sheets of the big event,
// the order book and the data statistics of the big category.
struct ReportBench {
    ProvinceFacts f;
    ReportsPage page;
    int bigCategoryEntries = 0;
    QString pdf;

    template <class T> T* W(const char* name) const { return Widgets::Child<T>(&page, name); }
    QTabWidget* tabs() const { return W<QTabWidget>("高级选择夹2"); }

    void logIn() const
    {
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = f.designatedAccount;
        Session::CurrentDesignatedUnit = f.designatedUnit;
    }

    // Sub-page `tab` entered afresh (its loader runs).
    void openTab(int tab)
    {
        logIn();
        tabs()->setCurrentIndex(tab == 0 ? 1 : 0);
        tabs()->setCurrentIndex(tab);
        SettleWindows();
    }

    // The sheet sub-page entered and the big category clicked; the event
    // click is the step.
    void openSheet(bool rollCall)
    {
        openTab(rollCall ? 2 : 3);
        ChooseListEntry(W<QTreeWidget>(rollCall ? "模型类别_打印检录单超级列表框" : "模型类别_打印成绩记录单超级列表框1"),
                        f.bigCategory);
        SettleWindows();
    }
    QTableWidget* sheetGrid(bool rollCall) const
    {
        return W<QTableWidget>(rollCall ? "检录单_高级表格5" : "成绩记录表__高级表格1");
    }
    bool chooseEvent(bool rollCall)
    {
        const bool chosen = ChooseListEntry(
            W<QTreeWidget>(rollCall ? "模型项目_超级列表框4" : "模型项目_成绩记录表_超级列表框1"), f.bigEvent);
        SettleWindows();
        return chosen && sheetGrid(rollCall)->rowCount() == f.bigEventEntries;
    }
    void prepareSheetPrint(bool rollCall)
    {
        if (sheetGrid(rollCall)->rowCount() != f.bigEventEntries || tabs()->currentIndex() != (rollCall ? 2 : 3)) {
            openSheet(rollCall);
            chooseEvent(rollCall);
        }
        pdf.clear();
    }
    bool printSheet(bool rollCall, Dialogs::ScriptedResponder* answers)
    {
        // Without the PDF folder the print would open the preview and wait.
        if (qEnvironmentVariableIsEmpty("ORVANTA_PRINT_PDF"))
            return false;
        answers->clear();
        const bool printed = rollCall ? page.PrintRollCallSheet(&pdf) : page.PrintScoreRecordSheet(&pdf);
        return printed && answers->messages().isEmpty();
    }
    bool printed() const { return !pdf.isEmpty() && QFile(pdf).size() > 10000; }

    // 秩序册名单添加 with the big category and 全部: the athlete list of every
    // unit, made by the page's worker on its own connection.
    void prepareOrderBook()
    {
        openTab(0);
        auto* categories = W<QTreeWidget>("模型类别_秩序册超级列表框1");
        ChooseListEntry(categories, f.bigCategory);
        auto* units = W<QTreeWidget>("学校_超级列表框2");
        units->setCurrentItem(units->topLevelItem(0));
        W<QPlainTextEdit>("编辑框3")->clear();
        SettleWindows();
    }
    bool orderBook()
    {
        auto* book = page.findChild<OrderBookPage*>();
        QEventLoop wait;
        QObject::connect(book, &OrderBookPage::OrderBookAthleteListAdded, &wait, &QEventLoop::quit);
        W<QPushButton>("秩序册名单添加_按钮7")->click();
        if (book->OrderBookJobRunning())
            wait.exec();
        SettleWindows();
        // One block per unit: its name, athlete count, leader and coach.
        const QString text = W<QPlainTextEdit>("编辑框3")->toPlainText();
        return text.contains(QStringLiteral(".第1中学(")) && text.count(QStringLiteral("领  队：")) == 100;
    }

    // 数据统计 entered; the click on the big category is the step: its
    // groups, events, 100 units and every entry of the category.
    void prepareDataStats()
    {
        openTab(5);
        bigCategoryEntries = SetUpValue(DbStatement("select count(*) from wlh_xsbm where lbdm=?").text(f.bigCategory)).toInt();
    }
    bool dataStats()
    {
        const bool chosen = ChooseListEntry(W<QTreeWidget>("模型类别_超级列表框6"), f.bigCategory);
        SettleWindows();
        return chosen && W<QTreeWidget>("超级列表框3")->topLevelItemCount() == 100
               && W<QTableWidget>("高级表格6")->rowCount() == bigCategoryEntries;
    }

    // 参赛统计 opened on the chosen category: per event, with its total row.
    bool participation()
    {
        auto* stats = page.findChild<DataStatsPage*>();
        int rows = -1;
        const auto opened = QObject::connect(stats, &DataStatsPage::ParticipationWindowOpened, stats, [&rows](QWidget* w) {
            QTimer::singleShot(0, w, [w, &rows] {
                rows = w->findChild<QTableWidget*>(QStringLiteral("高级表格1"))->rowCount();
                static_cast<QDialog*>(w)->accept();
            });
        });
        W<QPushButton>("按钮31")->click();
        QObject::disconnect(opened);
        // The big category's events and a total row.
        return rows >= 8;
    }
};

}

QList<Step> ReportSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<ReportBench>();
    b->f = f;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    for (const bool rollCall : {true, false}) {
        steps << GridStep(rollCall ? "roll-call grid, 2,000 entries" : "score record grid, 2,000 entries",
                          [b, rollCall] { b->openSheet(rollCall); }, [b, rollCall] { return b->chooseEvent(rollCall); });
        steps << Step{rollCall ? "roll-call sheet to PDF, 2,000 rows" : "score record sheet to PDF, 2,000 rows", 3000,
                      3000, [b, rollCall] { b->prepareSheetPrint(rollCall); },
                      [b, rollCall, answers] { return b->printSheet(rollCall, answers); }, [b] { return b->printed(); }};
    }
    steps << ActionStep("order book athlete list, C01 全部 (100 units)", [b] { b->prepareOrderBook(); },
                        [b] { return b->orderBook(); });
    steps << ActionStep("data statistics, C01 chosen", [b] { b->prepareDataStats(); }, [b] { return b->dataStats(); });
    steps << ActionStep("participation window of C01 opened",
                        [b] {
                            b->prepareDataStats();
                            b->dataStats();
                        },
                        [b] { return b->participation(); });
    return steps;
}

/*
 * Prints each list of the generated province to PDF and reports its page count and smallest text
 * size, in place of timings. PrintEveryList first ranks the big event and marks its category, then
 * sets up the designated unit's session. Each page is shown, entered and given its category and
 * event by choosing list entries. The print lambda compares the PDF folder before and after the
 * action to find the one new file. The result is 0; or 2 when some text is under 8 pt; or 1 when
 * set-up fails or a print writes no PDF, and 1 outranks 2.
 */
#include "bench/prints.h"

#include "bench/bench_util.h"
#include "checkin/checkin_page.h"
#include "common/db/session.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/score_stats_page.h"
#include "ranking/team_ranking.h"
#include "registration/registration_page.h"
#include "reports/data_stats_page.h"
#include "reports/participation_window.h"
#include "reports/reports_page.h"
#include "tests/support/pdf_text.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

QStringList Pdfs(const QString& folder)
{
    // QDir::Time puts the newest first, and Reversed turns the order round, so the newest PDF
    // comes last.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
}

// The smallest text of every page of a PDF, in points.
double SmallestText(const QString& pdf, int pages)
{
    // Starting at 1e9 lets any word lower the value. A PDF with no words returns 1e9 and passes
    // the size check.
    double smallest = 1e9;
    for (int p = 1; p <= pages; ++p)
        for (const PdfText::Word& w : PdfText::Words(pdf, p))
            smallest = std::min(smallest, w.Points());
    return smallest;
}

}   // namespace

int PrintEveryList(const ProvinceFacts& f)
{
    const QString folder = qEnvironmentVariable("ORVANTA_PRINT_PDF");
    if (folder.isEmpty()) {
        std::fprintf(stderr, "ORVANTA_PRINT_PDF names no folder for the prints\n");
        return 1;
    }
    const QString cat = f.bigCategory, ev = f.bigEvent;
    // Ranked and checked in, as a competition is by the time its lists print.
    const TeamEventDefinition team = ReadTeamEventDefinition(cat, ev);
    // The stages run in order and stop at the first failure, returning 1. They are: composite
    // scores, event ranking by cj11 descending then cj12 ascending, team totals from the team
    // definition's fields, team ranking, and user5='Y' on the category's rows.
    if (!ComputeEventCompositeScores(cat, ev) || !RankEventEntries(cat, ev, QStringLiteral("cj11 DESC,cj12 ASC"), 1, 1).ok
        || !ComputeTeamTotals(cat, ev, team.hhtt, team.boytt, team.girltt, team.pmfs).ok || !RankEventTeams(cat, ev).ok
        || !SetUpSql(DbStatement("update wlh_bmxxb set user5='Y' where mxlb=?").text(cat)))
        return 1;
    Session::CurrentUserName = f.designatedAccount;
    Session::CurrentUserType = QStringLiteral("1");
    Session::CurrentDesignatedUnit = f.designatedUnit;
    Session::MaxEntriesPerCategory = 100;
    Session::RefreshServerNow();

    int status = 0;
    std::printf("%-34s | pages | smallest text | file\n", "list");
    const auto print = [&](const char* name, const std::function<void()>& action) {
        const QStringList before = Pdfs(folder);
        action();
        SettleWindows();
        const QStringList after = Pdfs(folder);
        // Exactly one new file must appear, and after.last() is that file because of the time
        // sort. Two new files or none both count as no PDF.
        if (after.size() != before.size() + 1) {
            std::printf("%-34s | no PDF written\n", name);
            status = 1;
            return;
        }
        const QString pdf = QDir(folder).filePath(after.last());
        const int pages = PdfText::PageCount(pdf);
        const double smallest = SmallestText(pdf, pages);
        // Using 7.995 rather than 8 lets text printed at 8 pt pass when the size read back comes
        // out a little lower, e.g. 7.999.
        std::printf("%-34s | %5d | %7.2f pt %s | %s\n", name, pages, smallest, smallest >= 7.995 ? "ok   " : "SMALL",
                    qPrintable(QFileInfo(pdf).fileName()));
        if (smallest < 7.995 && status == 0)
            status = 2;
    };

    {
        RegistrationPage page;
        ShowAsWindow(&page);
        page.Enter();
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_超级列表框2"), cat);
        print("registration form (first 20)", [&] { page.PrintRegistrationForm(); });
    }
    {
        CheckinPage page;
        ShowAsWindow(&page);
        page.Enter();
        Widgets::ChooseComboItem(Widgets::Child<QComboBox>(&page, "组合框4"), cat + QLatin1Char('.'));
        Widgets::Child<QComboBox>(&page, "组合框3")->setCurrentIndex(1);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_超级列表框5"), cat);
        print("check-in list (first 20)", [&] { page.PrintCheckinSheet(); });
    }
    {
        // The score-statistics lists print as user type 3. The type is set back to 1 after the
        // last of them, for the pages that follow.
        Session::CurrentUserType = QStringLiteral("3");
        ScoreStatsPage page;
        ShowAsWindow(&page);
        page.Enter();
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_成绩统计_超级列表框1"), cat);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型项目_成绩统计_超级列表框1"), ev);
        using L = ScoreStatsPage::ResultList;
        // Each pair names a list and its ResultList value. The init-capture gives each lambda its
        // own copy of which.
        for (const auto& [name, which] : {std::pair{"result list with places", L::Places},
                                          std::pair{"result list without places", L::NoPlaces},
                                          std::pair{"award list with places", L::Awards},
                                          std::pair{"award list without places", L::AwardsNoPlaces}})
            print(name, [&, which = which] { page.PrintResults(which); });
        Widgets::Child<QTabWidget>(&page, "高级选择夹5")->setCurrentIndex(1);   // the team grid
        print("team award list", [&] { page.PrintResults(L::TeamAwards); });
        Session::CurrentUserType = QStringLiteral("1");
    }
    {
        ReportsPage page;
        ShowAsWindow(&page);
        page.Enter();
        auto* tabs = Widgets::Child<QTabWidget>(&page, "高级选择夹2");
        tabs->setCurrentIndex(1);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_打印参赛证"), cat);
        auto* units = Widgets::Child<QTreeWidget>(&page, "参赛学校_打印参赛证");
        // The first unit line is set directly, so the passes print for one unit.
        units->setCurrentItem(units->topLevelItem(0));
        print("entry passes (one unit)", [&] { page.PrintEntryPasses(); });
        tabs->setCurrentIndex(2);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_打印检录单超级列表框"), cat);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型项目_超级列表框4"), ev);
        print("roll-call sheets", [&] { page.PrintRollCallSheet(); });
        tabs->setCurrentIndex(3);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_打印成绩记录单超级列表框1"), cat);
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型项目_成绩记录表_超级列表框1"), ev);
        print("score record sheets", [&] { page.PrintScoreRecordSheet(); });
        tabs->setCurrentIndex(4);
        Widgets::ChooseComboItem(Widgets::Child<QComboBox>(&page, "模型类别_组合框2"), cat);
        page.ListLeadersAndCoaches();
        Widgets::Child<QPlainTextEdit>(&page, "裁判_编辑框4")->setPlainText(QStringLiteral("欧阳裁判、司马裁判"));
        print("passes of leaders and coaches", [&] { page.PrintStaffPasses(); });
    }
    {
        DataStatsPage page;
        ShowAsWindow(&page);
        page.InitDataStatisticsPage();
        ChooseListEntry(Widgets::Child<QTreeWidget>(&page, "模型类别_超级列表框6"), cat);
        // The window takes the page's current participation choice, so the category must be chosen
        // before the window is built.
        ParticipationWindow window(page.ParticipationChoiceNow());
        print("participation by event", [&] { window.PrintEventParticipation(); });
        Widgets::Child<QTabWidget>(&window, "高级选择夹1")->setCurrentIndex(1);
        print("participation by designated unit", [&] { window.PrintDesignatedUnitParticipation(); });
    }
    return status;
}

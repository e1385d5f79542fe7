/*
 * Benchmarks page 会员管理 and the member dues window on one shared MembershipBench. enter logs in as
 * the administrator and opens the page. The unit, 全部 and fee-query steps call enter in their
 * prepare, so each timed click starts from a freshly entered page. unitMembers is counted once,
 * when the steps are built. feeMembers is counted in the fee step's prepare, because earlier steps
 * can add entries.
 */
#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "membership/members_page.h"
#include "registration/member_dues_window.h"
#include "tests/support/widgets.h"

#include <memory>

namespace {

struct MembershipBench {
    ProvinceFacts f;
    MembersPage page;
    int unitMembers = 0;   // members owned by unitWith60
    int feeMembers = 0;    // members entered in bigCategory (the save step adds one)

    void countFeeMembers()
    {
        // hyh<>'' leaves out entries that have no member number, and distinct counts a member
        // entered twice only once.
        feeMembers = SetUpValue(DbStatement("select count(distinct hyh) from wlh_xsbm where lbdm=? and hyh<>''")
                                    .text(f.bigCategory))
                         .toInt();
    }

    QTreeWidget* units() const { return Widgets::Child<QTreeWidget>(&page, "会员单位_超级列表框1"); }
    QTableWidget* memberGrid() const { return Widgets::Child<QTableWidget>(&page, "会员表格_高级表格1"); }
    QTabWidget* tabs() const { return Widgets::Child<QTabWidget>(&page, "高级选择夹7"); }

    // An administrator opens 会员管理: the units that own members.
    bool enter()
    {
        Session::CurrentUserType = QStringLiteral("3");
        Session::CurrentUserName = QStringLiteral("admin");
        Session::CurrentDesignatedUnit.clear();
        page.Enter();
        SettleWindows();
        // 全部 and one line per unit.
        return units()->topLevelItemCount() == f.units + 1 && memberGrid()->rowCount() == 0;
    }

    // The click on a unit line (or 全部, the first line).
    bool chooseUnit(const QString& account, int expectedRows)
    {
        QTreeWidget* list = units();
        list->clearSelection();
        QTreeWidgetItem* item = nullptr;
        // Matches column 1 against the account; the 全部 step passes an empty QString for it.
        for (int i = 0; i < list->topLevelItemCount() && !item; ++i)
            if (list->topLevelItem(i)->text(1) == account)
                item = list->topLevelItem(i);
        if (!item)
            return false;
        list->setCurrentItem(item);
        SettleWindows();
        const QTableWidget* g = memberGrid();
        // Column 11 of the last row must be filled, which shows the grid was filled to its end and
        // not only sized.
        return g->rowCount() == expectedRows && !g->item(g->rowCount() - 1, 11)->text().isEmpty();
    }

    QTreeWidget* feeCategories() const { return Widgets::Child<QTreeWidget>(&page, "模型类别_超级列表框7"); }

    // 竞赛缴费查询 entered: the categories.
    bool feeTab()
    {
        // Going to tab 0 first makes the move to tab 1 a real change, so the tab's handler runs on
        // every call even when tab 1 was already current.
        tabs()->setCurrentIndex(0);
        tabs()->setCurrentIndex(1);
        SettleWindows();
        // The team list 超级列表框4 must still be empty before a category is clicked.
        return HasListEntry(feeCategories(), f.bigCategory)
               && Widgets::Child<QTreeWidget>(&page, "超级列表框4")->topLevelItemCount() == 0;
    }

    // The big category clicked: the team lines and one grid row per member
    // with the total row.
    bool feeQuery()
    {
        if (!ChooseListEntry(feeCategories(), f.bigCategory))
            return false;
        SettleWindows();
        const QTableWidget* g = Widgets::Child<QTableWidget>(&page, "高级表格9");
        // Checks for 100 team lines, one row per member counted by countFeeMembers, and a last 合计
        // row. For example, 2,040 members give 2,041 rows.
        return Widgets::Child<QTreeWidget>(&page, "超级列表框4")->topLevelItemCount() == 100
               && g->rowCount() == feeMembers + 1
               && g->item(g->rowCount() - 1, 0)->text() == QStringLiteral("合计");
    }

    // 会员信息 of the registration page: the unit's members in the big
    // category with their dues and competition fees.
    bool duesWindow()
    {
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = f.unitWith60;
        // The window lives on the stack: it is shown, settled and checked, then destroyed on
        // return, so every run builds a new window.
        MemberDuesWindow window({1, f.bigCategory, QStringLiteral("模型类别1"), f.unitWith60,
                                 QStringLiteral("第1中学")});
        window.show();
        SettleWindows();
        const QTableWidget* g = Widgets::Child<QTableWidget>(&window, "高级表格1");
        return g->rowCount() >= 60 && !g->item(0, 3)->text().isEmpty();
    }
};

}

QList<Step> MembershipSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder*)
{
    auto b = std::make_shared<MembershipBench>();
    b->f = f;
    b->unitMembers = SetUpValue(DbStatement("select count(*) from wlh_hyb where user3=?").text(f.unitWith60)).toInt();
    ShowAsWindow(&b->page);
    QList<Step> steps;
    // Before each run the prepare goes back to tab 0, so enter starts on the units tab.
    steps << ActionStep("members page entered (units)", [b] { b->tabs()->setCurrentIndex(0); },
                        [b] { return b->enter(); });
    steps << ActionStep("members page, one unit", [b] { b->enter(); },
                        [b] { return b->chooseUnit(b->f.unitWith60, b->unitMembers); });
    // 16,000 rows: 150 ms of client work on loopback.
    steps << Step{"members page 全部, 16,000 members", 150, 200, [b] { b->enter(); },
                  [b] { return b->chooseUnit(QString(), b->f.members); }, {}, 300, 4};
    steps << ActionStep("fee query tab shown (categories)", [b] { b->enter(); }, [b] { return b->feeTab(); });
    steps << GridStep("fee query of C01 clicked, 100 teams and 2,040 members",
                      [b] {
                          b->enter();
                          b->countFeeMembers();
                          b->feeTab();
                      },
                      [b] { return b->feeQuery(); });
    // There is no prepare: duesWindow sets the session user itself and leaves the user type at 1.
    steps << ActionStep("member dues window, unit with 60 athletes", nullptr, [b] { return b->duesWindow(); });
    return steps;
}

/*
 * Benchmarks the check-in page as a chain of user actions on one shared CheckinBench. The actions
 * are enter, competition, school, category and next page. Each step's prepare replays the earlier
 * actions untimed, so only the last action is timed, and its run returns whether the widgets show
 * the expected result. The bench is held by shared_ptr so that the lambdas of every step use the
 * same page.
 */
#include "bench/step.h"

#include "bench/bench_util.h"
#include "checkin/checkin_page.h"
#include "registration/athlete_list_panel.h"
#include "common/db/session.h"
#include "tests/support/widgets.h"

#include <memory>

namespace {

// The designated unit's account checks in the unit with 60 athletes, one
// action at a time: the page, the competition, the school, the category.
struct CheckinBench {
    ProvinceFacts f;
    CheckinPage page;

    template <class T> T* W(const char* name) const { return Widgets::Child<T>(&page, name); }
    QComboBox* competitions() const { return W<QComboBox>("组合框4"); }
    QComboBox* schools() const { return W<QComboBox>("组合框3"); }
    QTreeWidget* categories() const { return W<QTreeWidget>("模型类别_超级列表框5"); }

    // Picks the first item that matches exactly, or by prefix when prefix is true; setting the
    // index fires the box's change handler. On false the box is left as it was.
    static bool choose(QComboBox* box, const QString& text, bool prefix)
    {
        for (int i = 0; i < box->count(); ++i)
            if (prefix ? box->itemText(i).startsWith(text) : box->itemText(i) == text) {
                box->setCurrentIndex(i);
                return true;
            }
        return false;
    }

    bool enter()
    {
        // The session is set before Enter so that the page fills for the designated unit's
        // account.
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = f.designatedAccount;
        Session::CurrentDesignatedUnit = f.designatedUnit;
        Session::MaxEntriesPerCategory = 100;
        page.Enter();
        SettleWindows();
        // Every category is held at the designated unit.
        return competitions()->count() == f.categories && competitions()->currentIndex() == -1;
    }
    bool competition()
    {
        // With a big category of C01 the prefix is "C01.", which matches "C01.…" but not an entry
        // starting "C010".
        const bool chosen = choose(competitions(), f.bigCategory + QLatin1Char('.'), true);
        SettleWindows();
        return chosen && schools()->count() == 100;
    }
    bool school()
    {
        const bool chosen = choose(schools(), QStringLiteral("第1中学"), false);
        SettleWindows();
        return chosen && Widgets::FindItem(categories(), f.bigCategory) != nullptr;
    }
    // The registration form and the first page of 20 of its 60 athletes (61
    // after the athlete save step).
    bool category()
    {
        const bool chosen = Widgets::SelectItem(categories(), f.bigCategory);
        SettleWindows();
        return chosen && page.Athletes().PageCount() >= 3 && W<QTableWidget>("高级表格5")->rowCount() >= 20
               && W<QLineEdit>("编辑框46")->text() == QStringLiteral("第1中学");
    }
    // 下一页: athletes 21 to 40.
    bool nextPage()
    {
        page.CheckinNextPage();
        SettleWindows();
        QTableWidget* grid = W<QTableWidget>("高级表格5");
        // A count of 21 rows, with row 1 holding 21, means the grid keeps one row ahead of page
        // 2's 20 athletes.
        return page.Athletes().PageNumber() == 2 && grid->rowCount() == 21
               && grid->item(1, 0)->text() == QStringLiteral("21");
    }
};

}

QList<Step> CheckinSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder*)
{
    auto b = std::make_shared<CheckinBench>();
    b->f = f;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    // The first step has no prepare. Each later step's prepare runs the earlier actions in order,
    // so the timed action starts from the same page state every run.
    steps << ActionStep("check-in page entered", nullptr, [b] { return b->enter(); });
    steps << ActionStep("check-in competition C01 chosen, 100 schools", [b] { b->enter(); },
                        [b] { return b->competition(); });
    steps << ActionStep("check-in school chosen", [b] { b->enter(); b->competition(); }, [b] { return b->school(); });
    steps << ActionStep("check-in category chosen, form and 20 athletes",
                        [b] { b->enter(); b->competition(); b->school(); }, [b] { return b->category(); });
    steps << ActionStep("check-in next page of athletes",
                        [b] { b->enter(); b->competition(); b->school(); b->category(); },
                        [b] { return b->nextPage(); });
    return steps;
}

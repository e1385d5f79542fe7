/*
 * Times the score entry page as the designated unit's account walks through it: the page entered,
 * the big category clicked, then the big event clicked, each check reading the lists and the grid
 * the click filled. fill chains those three clicks. The upload step first deletes kUploadRows
 * score rows of the big event, refills the grid and types their saved scores back in, then
 * snapshots the page's upload input. The timed part runs that snapshot through StartScoreUpload
 * and waits for its result.
 */
#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "common/export/job_slot.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_grid.h"
#include "scoring/score_upload.h"
#include "tests/support/widgets.h"
#include "common/ui/grid_cells.h"

#include <QComboBox>
#include <QHash>
#include <memory>

namespace {

// Used as the select's limit and as the exact row count runUpload demands of both the snapshot and
// the stored result.
const int kUploadRows = 1000;

struct ScoringBench {
    ProvinceFacts f;
    ScoreEntryPage page;
    ScoreUploadInput upload;

    QTableWidget* grid() const { return Widgets::Child<QTableWidget>(&page, "成绩录入__高级表格2"); }

    QTreeWidget* categories() const { return Widgets::Child<QTreeWidget>(&page, "模型类别_成绩录入_超级列表框2"); }
    QTreeWidget* events() const { return Widgets::Child<QTreeWidget>(&page, "模型项目_成绩录入_超级列表框2"); }

    // The designated unit's account opens 成绩录入: the categories.
    bool enter()
    {
        Session::CurrentUserName = f.designatedAccount;
        Session::CurrentDesignatedUnit = f.designatedUnit;
        page.Enter();
        SettleWindows();
        return HasListEntry(categories(), f.bigCategory) && events()->topLevelItemCount() == 0
               && grid()->rowCount() == 0;
    }

    // The click on the big category: its events.
    bool chooseCategory()
    {
        const bool chosen = ChooseListEntry(categories(), f.bigCategory);
        SettleWindows();
        return chosen && HasListEntry(events(), f.bigEvent) && grid()->rowCount() == 0;
    }

    // The click on the big event: groups, schools and the grid of its entries.
    bool chooseEvent()
    {
        const bool chosen = ChooseListEntry(events(), f.bigEvent);
        SettleWindows();
        return chosen && grid()->rowCount() == f.bigEventEntries
               && Widgets::Child<QComboBox>(&page, "学校_成绩录入_组合框2")->count() > 1
               && Widgets::Child<QTreeWidget>(&page, "组别_成绩录入_超级列表框2")->topLevelItemCount() > 1;
    }

    // Short-circuits: if one click fails its check, the later clicks are not made.
    bool fill() { return enter() && chooseCategory() && chooseEvent(); }

    // 1,000 entries lose their score rows; the grid is refilled and their
    // scores are typed in again, as they were, so that later steps see the
    // same scores on every run.
    void prepareUpload()
    {
        const DbStatement where = DbStatement("lbdm=? and mxxm=?").text(f.bigCategory).text(f.bigEvent);
        QHash<QString, QStringList> typed;
        QStringList numbers;
        // Ordering by sfzh before the limit picks the same set of numbers on each run, because the
        // upload stores those rows again.
        DbRows r = DbSelect(Session::DbConnection, "select sfzh,cj1,cj2,cj3,cj4 from wlh_cjb where " + where
                                                       + DbStatement(" order by sfzh limit ?").integer(kUploadRows));
        while (r.next()) {
            const QString sfzh = r.textAt(0);
            typed.insert(sfzh, {r.textAt(1), r.textAt(2), r.textAt(3), r.textAt(4)});
            numbers << sfzh;
        }
        // One placeholder per saved number, bound below in the same order as the numbers were
        // read.
        DbStatement remove = "delete from wlh_cjb where " + where + " and sfzh in ("
                             + QStringList(numbers.size(), QStringLiteral("?")).join(',') + ")";
        for (const QString& sfzh : numbers)
            remove.text(sfzh);
        SetUpSql(remove);

        fill();
        QTableWidget* g = grid();
        for (int row = 0; row < g->rowCount(); ++row) {
            // Grid rows are matched to the saved scores by the number in column 1; rows whose
            // number was not deleted keep what the page loaded.
            const auto it = typed.constFind(CellText(g, row, 1));
            if (it == typed.constEnd())
                continue;
            for (int k = 0; k < it->size(); ++k)
                g->item(row, kScoreGridFirstScoreColumn + k)->setText(it->at(k));
        }
        // Taken after the typing, so the snapshot carries the re-entered scores, not the emptied
        // rows.
        upload = page.ScoreUploadInputNow();
    }

    // What the upload thread runs once the user has confirmed.
    bool runUpload()
    {
        if (upload.rows.size() != kUploadRows)
            return false;
        JobSlot slot;
        ScoreUploadResult result;
        // result is captured by reference and read only after slot.Wait() returns.
        if (!StartScoreUpload(slot, upload, [&result](const ScoreUploadResult& r) { result = r; }))
            return false;
        slot.Wait();
        // Passes only when every row was stored and each problem list of the result is empty.
        return result.connected && result.stored == kUploadRows && result.failed.isEmpty()
               && result.alreadyStored.isEmpty() && result.notNumbers.isEmpty() && result.notRegistered.isEmpty();
    }
};

}

QList<Step> ScoringSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder*)
{
    // Shared so that each step's lambdas keep the bench and its page alive after this function
    // returns.
    auto b = std::make_shared<ScoringBench>();
    b->f = f;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    steps << ActionStep("score grid page entered (categories)", nullptr, [b] { return b->enter(); });
    steps << ActionStep("score grid category C01 clicked (events)", [b] { b->enter(); },
                        [b] { return b->chooseCategory(); });
    // The category is clicked only when entering succeeded.
    steps << GridStep("score grid event E0101 clicked, 2,000 entries", [b] { if (b->enter()) b->chooseCategory(); },
                      [b] { return b->chooseEvent(); });
    steps << Step{"score upload, 1,000 scores", 500, 500, [b] { b->prepareUpload(); },
                  [b] { return b->runUpload(); }, {}, 500};
    return steps;
}

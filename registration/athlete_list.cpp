/*
 * Runs the athlete list's paging, the add limit and the two deletes on values and controls the
 * caller owns. The page number and page count live in the caller's ints; these functions move
 * them, mirror them into the page boxes and return whether the list should be refilled. Each
 * delete asks the user first, runs the delete and reports it through reportDelete, and it shows
 * the recount in the count box only after a success.
 */
#include "registration/athlete_list.h"

#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "registration/entry_grid.h"
#include "registration/registration_queries.h"
#include "registration/team_counts.h"
#include "registration/team_record.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

// What a delete tells the user; true when the entries are gone.
bool reportDelete(const DbWriteFate& fate, AthleteDeleteResult result, const QString& scoresMessage)
{
    // Only Deleted falls through to the success message; the two refusals return false, so the
    // caller leaves its grid and count box as they were.
    switch (result) {
    case AthleteDeleteResult::HasScores:
        Dialogs::Message(scoresMessage, Dialogs::Icon::Warning);
        return false;
    case AthleteDeleteResult::Failed:
        FateKnownMessage(fate, QStringLiteral("删除失败，报名信息未改动！"), Dialogs::Icon::Warning);
        return false;
    case AthleteDeleteResult::Deleted:
        break;
    }
    Dialogs::Message(QStringLiteral("删除成功！"), Dialogs::Icon::Information);
    return true;
}

}

void StartListPages(int athletes, int& pageNumber, int& pageCount, QLineEdit* pageBox,
                    QLineEdit* pageCountBox)
{
    // The page number always restarts at 1, whatever page was shown before.
    pageCount = EntryPageCount(athletes);
    pageNumber = 1;
    pageBox->setText(QString::number(pageNumber));
    pageCountBox->setText(QString::number(pageCount));
}

bool PreviousListPage(int& pageNumber, QLineEdit* pageBox)
{
    // At page 1, or at 0 before StartListPages has run, the number stays and the box is left
    // untouched.
    if (pageNumber <= 1)
        return false;
    --pageNumber;
    pageBox->setText(QString::number(pageNumber));
    return true;
}

bool NextListPage(int& pageNumber, int pageCount, QLineEdit* pageBox)
{
    if (pageNumber >= pageCount)
        return false;
    ++pageNumber;
    pageBox->setText(QString::number(pageNumber));
    return true;
}

bool GoToTypedListPage(int& pageNumber, int pageCount, QLineEdit* pageBox)
{
    bool ok = false;
    // Read as a double, so a typed fraction is taken and truncated: with 3 pages, "2.7" gives page
    // 2, and "3.00000001" passes the 1e-7 margin and gives page 3.
    const double typed = pageBox->text().trimmed().toDouble(&ok);
    // Pages below 1 do not exist; they are ignored like pages beyond the last.
    if (!ok || typed > pageCount + 1e-7 || typed < 1)
        return false;
    pageNumber = int(typed);
    pageBox->setText(QString::number(pageNumber));
    return true;
}

bool AthleteAddAllowed(const QString& account, const QString& categoryCode)
{
    const std::optional<int> csrs = TeamHeadCount(account, categoryCode);
    // A failed count leaves the decision to the save, which counts again
    // under the category's lock.
    if (csrs && AtAthleteLimit(*csrs)) {
        Dialogs::Message(AthleteLimitMessage(), Dialogs::Icon::Warning);
        return false;
    }
    return true;
}

bool DeleteListedAthlete(const QString& account, const QString& categoryCode,
                         const QString& categoryName, QTableWidget* grid, int row,
                         QLineEdit* countBox)
{
    // Row 0 is the headings row, and an empty cell counts as no choice; column 1 holds the number
    // the confirmation names.
    QTableWidgetItem* cell = row > 0 ? grid->item(row, 1) : nullptr;
    if (!cell) {
        Dialogs::Message(QStringLiteral("请选择要删除的运动员信息！"), Dialogs::Icon::Warning);
        return false;
    }
    const QString number = cell->text();
    if (!Dialogs::Confirm(QStringLiteral("是否删除") + categoryName + QStringLiteral("中，身份证号为：") + number
                          + QStringLiteral("的所有项目报名吗？")))
        return false;
    int csrs = 0, user6 = 0;
    // Made before the delete runs, so that the failure message can tell from it what became of
    // this write.
    const DbWriteFate fate;
    if (!reportDelete(fate, DeleteAthleteEntries(account, categoryCode, number, &csrs, &user6),
                      QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!")))
        return false;
    // The count box is optional; the counts come from the delete itself, not from a second read.
    if (countBox)
        countBox->setText(TeamCountText(csrs, user6));
    return true;
}

bool DeleteAllListedAthletes(const QString& account, const QString& categoryCode,
                             const QString& categoryName, QTableWidget* grid, QLineEdit* countBox)
{
    if (!Dialogs::Confirm(QStringLiteral("是否删除") + categoryName + QStringLiteral("的所有学生报名吗？")))
        return false;
    int csrs = 0, user6 = 0;
    const DbWriteFate fate;
    if (!reportDelete(fate, DeleteAllAthleteEntries(account, categoryCode, &csrs, &user6),
                      QStringLiteral("此单位报名信息中已存在成绩数据,不得删除!")))
        return false;
    // The grid is cleared only after the delete succeeded.
    ClearEntryGridRows(grid);
    if (countBox)
        countBox->setText(TeamCountText(csrs, user6));
    return true;
}

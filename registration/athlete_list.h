#pragma once
// The athlete list below a team form, as the registration page and the
// check-in page both run it: paging, the head-count limit before an add, and
// the two deletes with their confirmations and refusals. The pages differ
// only in the account whose athletes are listed and in their controls, which
// they pass in.

#include <QString>

class QLineEdit;
class QTableWidget;

// Paging of a list of 20 athletes a page: the current page number, the page
// count and the box that shows (and takes) the page number.
// Shows page 1 of the pages that `athletes` need in the two boxes.
void StartListPages(int athletes, int& pageNumber, int& pageCount, QLineEdit* pageBox,
                    QLineEdit* pageCountBox);
// Each returns true when the page changed and the list is to be refilled.
bool PreviousListPage(int& pageNumber, QLineEdit* pageBox);
bool NextListPage(int& pageNumber, int pageCount, QLineEdit* pageBox);
// The page typed into the box: nothing happens when it is no number, below 1
// or beyond the last page.
bool GoToTypedListPage(int& pageNumber, int pageCount, QLineEdit* pageBox);

// False, after the message, when the team already has the most athletes a
// category allows, or more (from an import).
bool AthleteAddAllowed(const QString& account, const QString& categoryCode);

// Deletes the athlete shown in `row` of `grid` (all his entries in the
// category) after the user confirms, refused while he has scores; the count
// box then shows the recount. True when deleted: the page refills its list.
bool DeleteListedAthlete(const QString& account, const QString& categoryCode,
                         const QString& categoryName, QTableWidget* grid, int row,
                         QLineEdit* countBox);
// Deletes every athlete of the team in the category after the user
// confirms, refused while any has scores; the grid keeps its headings only.
bool DeleteAllListedAthletes(const QString& account, const QString& categoryCode,
                             const QString& categoryName, QTableWidget* grid, QLineEdit* countBox);

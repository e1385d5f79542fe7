#pragma once
// The athlete list of a team page (registration, check-in) with the state it
// keeps: its grid, page boxes and the team's count box; the page shown, the
// athlete row chosen and the grid's event columns. The pages differ in whose
// athletes they list and in what they check before an action; they make
// their checks and then call in.

#include "registration/entry_context.h"
#include "registration/entry_form_print.h"
#include "registration/entry_opener_grid.h"
#include "registration/entry_state.h"

#include <functional>

class QLineEdit;
class QTableWidget;

class AthleteListPanel {
public:
    struct Controls {
        QTableWidget* Grid = nullptr;
        QLineEdit* PageBox = nullptr;
        QLineEdit* PageCountBox = nullptr;
        QLineEdit* CountBox = nullptr;
    };
    // `team` gives the page's team as it stands at each action; `refill`
    // fills the page shown again, the page's own checks first.
    AthleteListPanel(const Controls& controls, std::function<EntryOpenerTeam()> team,
                     std::function<void()> refill);

    // No columns and no event columns; `rows` empty rows remain.
    void ClearGrid(int rows);
    // No athlete row is chosen.
    void ForgetRow() { m_row = 0; }
    // The headings for the category's events offered to the group (false
    // when they cannot be read).
    bool BuildHeader(const QString& categoryCode, int groupCode);
    // Page 1 of the pages the team's athletes need.
    void StartPages(int athletes);
    // The page shown, filled again (the page has made its checks).
    bool FillPage();
    // Paging: the page is refilled when it changed.
    void PreviousPage();
    void NextPage();
    void GoToTypedPage();
    // The grid's current row moved: an athlete row is chosen, the headings row is none.
    void CursorMoved(int row);
    // A double-click: the grid's current row is chosen; false on the headings row.
    bool ChooseCurrentRow();
    // True when an athlete row is chosen; otherwise says so to the user.
    bool RowChosenForChange() const;
    // The two deletes with their confirmations; the page is refilled after one athlete.
    void DeleteChosenAthlete();
    void DeleteAllAthletes();
    // A new athlete may be added (the team is below the limit), else says why.
    bool AddAllowed() const;

    // What the entry dialog is given in `mode`.
    EntryDialogContext DialogContext(int mode) const;
    // A save of the entry dialog shown on the grid and the count box.
    void ShowSaved(const SavedAthlete& saved);
    // The unit name shown on every athlete row.
    void ShowUnitName(const QString& unit);
    // The printed form of the page shown: title, print date, page texts and
    // the grid's rows; the page adds the team form and its notes.
    EntryFormPrint PrintedPage(const QString& title) const;

    int PageNumber() const { return m_pageNumber; }
    int PageCount() const { return m_pageCount; }
    int ChosenRow() const { return m_row; }

private:
    Controls m_controls;
    std::function<EntryOpenerTeam()> m_team;
    std::function<void()> m_refill;
    int m_pageCount = 0;
    int m_pageNumber = 0;
    int m_row = 0;   // the chosen athlete's grid row, 0 = none
    EntryGridMaps m_maps;
};

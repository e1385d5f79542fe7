#pragma once
// The athlete list of a team page (registration, check-in) with its controls
// and the state it keeps: the grid, the page boxes, the four athlete buttons
// and the team's count box; the page shown, the athlete row chosen and the
// grid's event columns. The panel runs the actions of the list's controls,
// the entry dialog included; each page wires the controls to handlers of its
// own that call them, so that the two pages' handlers keep their own names.
// Each control the panel uses carries its part in the property "athleteList"
// of the page's form (the names of Controls); the category list is the page's
// list of categories. The pages differ in whose athletes they
// list (`team`), in the periods they check before a change and in the entry
// dialog's modes; they pass these in.

#include "registration/entry_context.h"
#include "registration/entry_grid.h"
#include "registration/entry_form_print.h"
#include "registration/entry_opener_grid.h"
#include "registration/entry_state.h"

#include <QObject>
#include <functional>
#include <optional>

class AthleteEntryDialog;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

class AthleteListPanel : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QTreeWidget* CategoryList = nullptr;   // the page's categories: its chosen row is the team's category
        QTableWidget* Grid = nullptr;
        QLineEdit* PageBox = nullptr;
        QLineEdit* PageCountBox = nullptr;
        QLineEdit* CountBox = nullptr;
        QPushButton* AddButton = nullptr;
        QPushButton* DeleteButton = nullptr;
        QPushButton* ModifyButton = nullptr;
        QPushButton* DeleteAllButton = nullptr;

        // Every control was found.
        bool Complete() const;
    };
    // The controls inside `page`, by their "athleteList" property.
    static Controls FindControls(const QWidget* page);
    // What a change of athletes waits for besides a chosen category, each
    // saying why not: the registration window and the category's period
    // (the check-in applies neither).
    struct Periods {
        std::function<bool()> RegistrationOpen = [] { return true; };
        std::function<bool()> CategoryOpen = [] { return true; };
    };
    // The entry dialog's modes for an added and a changed athlete (1 and 2
    // on the registration page, 3 and 4 at check-in).
    struct DialogModes {
        int Add = 0;
        int Modify = 0;
    };
    // The panel of `page`'s controls (a child of the page); `team` gives the
    // page's team as it stands at each action.
    AthleteListPanel(QWidget* page, std::function<EntryOpenerTeam()> team, Periods periods, DialogModes modes);

    // Tests: sees what the entry dialog would be given, without making it.
    static inline std::function<void(const EntryDialogContext&)> EntryContextHook;
    // Tests: runs the made and connected entry dialog without a modal loop.
    // Both null: the dialog runs modally.
    static inline std::function<void(AthleteEntryDialog*)> EntryDialogHook;

    // True when a category is chosen in the page's list and, where the page
    // says which category it shows (ShowsCategory), it is that one;
    // otherwise says so.
    bool CategoryChosen() const;
    // The category whose facts and team the page shows: empty while the one
    // chosen could not be read, so that no action works on the category shown
    // before.
    void ShowsCategory(const QString& code) { m_shown = code; }

    // The actions of the controls, run by the pages' handlers.
    // The page shown, filled again once a category is chosen.
    void ShowPage();
    // The paging buttons and the page box's Enter: true when the page number
    // moved (and shows in the page box); the page then fills the grid.
    bool PreviousPage();
    bool NextPage();
    bool GoToTypedPage();
    // The grid's current row moved: an athlete row is chosen, the headings row is none.
    void CursorMoved(int row);
    void Add();
    void Modify();
    void DoubleClick();
    // The two deletes with their confirmations. Delete is true when the
    // athlete went: the page then fills the same page again.
    bool Delete();
    void DeleteAll();
    // A save of the entry dialog shown on the grid and the count box.
    void ShowSaved(const SavedAthlete& saved);

    // The page's part.
    // No columns and no event columns; `rows` empty rows remain.
    void ClearGrid(int rows);
    // No athlete row is chosen.
    void ForgetRow() { m_row = 0; }
    // The headings for the category's events offered to the group (false
    // when they cannot be read).
    bool BuildHeader(const QString& categoryCode, int groupCode);
    // The same from the offered events the page has read already (false,
    // the grid cleared, when they could not be read).
    bool ShowHeader(const std::optional<QList<EventDefinition>>& offered);
    // The page's first page of athletes, read with the category's facts
    // (StartPages has set page 1).
    void ShowFirstPage(const EntryGridPage& page);
    // Page 1 of the pages the team's athletes need.
    void StartPages(int athletes);
    // The four athlete buttons.
    void SetButtonsEnabled(bool enabled);
    // The unit name shown on every athlete row.
    void ShowUnitName(const QString& unit);
    // What the entry dialog is given in `mode`.
    EntryDialogContext DialogContext(int mode) const;
    // The printed form of the page shown: title, print date, page texts and
    // the grid's rows; the page adds the team form and its notes.
    EntryFormPrint PrintedPage(const QString& title) const;

    int PageNumber() const { return m_pageNumber; }
    int PageCount() const { return m_pageCount; }
    int ChosenRow() const { return m_row; }

private:
    // The registration window, a chosen category and the category's period, in this order.
    bool changesOpen() const;
    void openEntryDialog(int mode);

    Controls m_controls;
    std::optional<QString> m_shown;   // unset: the page does not tell
    std::function<EntryOpenerTeam()> m_team;
    Periods m_periods;
    DialogModes m_modes;
    int m_pageCount = 0;
    int m_pageNumber = 0;
    int m_row = 0;   // the chosen athlete's grid row, 0 = none
    EntryGridMaps m_maps;
};

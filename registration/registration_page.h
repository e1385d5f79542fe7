#pragma once
// The main window's page "参赛报名": a unit account picks a model category,
// registers its team for it and manages the team's athletes.

#include "common/print/print_table.h"
#include "common/ui/page.h"
#include "registration/entry_context.h"
#include "registration/entry_opener_grid.h"
#include "registration/entry_state.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;
class AnnouncementDialog;
class AthleteListPanel;
class MemberDuesWindow;
struct TeamRecordForm;
struct TeamFormBoxes;
namespace Ui { class RegistrationPage; }

class RegistrationPage : public Page {
    Q_OBJECT
public:
    explicit RegistrationPage(QWidget* parent = nullptr);
    ~RegistrationPage() override;
    void Enter() override;

    // Opens the athlete entry dialog; tests replace it to see the context
    // handed over without a modal loop. Null means the real dialog.
    static inline std::function<void(const EntryDialogContext&)> EntryDialogHook;
    // Shows the announcement window; tests replace it to read the window
    // without a modal loop. Null means the window is run modally.
    static inline std::function<void(AnnouncementDialog*)> AnnouncementHook;
    // Runs the window 上传会员 opened by 会员信息; null: modal.
    static inline std::function<void(MemberDuesWindow*)> MemberDuesHook;

    // Page loaders and handlers (also called by tests without clicking).
    void FillRegistrationCategoryList();
    void LoadRegistration();
    void FillEntryGridPage();
    void SaveTeamRecord();
    void DeleteTeamRecord();
    void RegistrationPreviousPage();
    void RegistrationNextPage();
    void RegistrationGoToPage();
    void RegistrationGridCursorMoved(int row);
    void RegistrationAddAthlete();
    void RegistrationModifyAthlete();
    void RegistrationGridDoubleClick();
    void RegistrationDeleteAthlete();
    void RegistrationDeleteAllAthletes();
    void CopyAccountUnitName();
    void CopyAccountAddress();
    void CopyAccountPhone();
    void ShowCoachNamesTip();
    void ChooseTeamGroup(int code);
    void PrintRegistrationForm();
    void OpenAnnouncement();
    // 会员信息: the unit's athletes of the category with their dues and fees.
    void OpenMemberDues();
    // A save of the entry dialog shown on the list and the count box.
    void ShowSavedAthlete(const SavedAthlete& saved);

    // What the entry dialog is given in mode 1 (add) or 2 (modify).
    EntryDialogContext BuildEntryDialogContext(int mode) const;
    // The selected category (code, name); empty when none is selected.
    QString SelectedCategoryCode() const;
    QString SelectedCategoryName() const;

    // Read-only views of the page's state.
    int RecordState() const { return TeamRecordState; }
    int ChosenGroup() const { return ChosenGroupCode; }
    QString UnitName() const { return CurrentUnitName; }
    int GroupCode() const { return TeamGroupCode; }
    int PageNumber() const;
    int PageCount() const;
    const PrintTable& PrintedTable() const { return PrintData; }
    QString LastPrintPath() const { return m_lastPrintPath; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::RegistrationPage* ui;

    // Page state of the selected category.
    QDateTime CategoryStartDate;
    QDateTime CategoryEndDate;
    int CategoryMaxEvents = 0;
    QString CategoryMembersOnly;
    int TeamRecordState = 0;          // 1 not registered (确定 inserts), 2 registered (updates), 0 neither
    QString m_loadedCategory;         // the category whose facts and team record the page shows
    int TeamGroupCode = 0;
    QString CurrentUnitName;
    int ChosenGroupCode = 0;          // group picked for a new registration
    std::unique_ptr<AthleteListPanel> m_athletes;   // the athlete grid, its paging and chosen row
    PrintTable PrintData;             // the registration form's print data source
    QString m_lastPrintPath;          // the PDF of the last print, when printing to files

    QTreeWidgetItem* selectedCategory() const;
    QList<QRadioButton*> schoolSet() const;
    QList<QRadioButton*> ageSet() const;
    QList<QRadioButton*> groupButtons() const;   // the nine, school set first
    static int groupCodeOf(int index);
    void deselectGroups(const QList<QRadioButton*>& buttons);
    void showAgeSet(bool age);
    void setAthleteButtonsEnabled(bool enabled);
    void fillDesignatedUnits(const QString& categoryCode);
    void clearForm();
    // The page as for no category, after the chosen one could not be read.
    void showCategoryNotLoaded();
    TeamFormBoxes formBoxes() const;
    void copyAccountField(const QString& column, QLineEdit* box);
    // Checks the form for an insert (with the group) or an update and reads it;
    // false after showing the refusal.
    bool collectForm(bool insert, TeamRecordForm* form);
    void openEntryDialog(int mode);
    // The team whose athletes the grid lists.
    EntryOpenerTeam entryTeam() const;
    // A category is chosen; says so otherwise.
    bool categoryChosen();
    // The registration window is open, a category is chosen and today lies in
    // its period; says why not otherwise.
    bool changesOpen();
};

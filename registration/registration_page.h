#pragma once
// The main window's page "参赛报名": a unit account picks a model category,
// registers its team for it and manages the team's athletes.

#include "common/print/print_table.h"
#include "common/ui/page.h"
#include "registration/entry_context.h"
#include "registration/entry_opener_grid.h"
#include "registration/entry_state.h"
#include "registration/team_form.h"

#include <QDateTime>
#include <functional>

class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;
class AnnouncementDialog;
class AthleteListPanel;
namespace Ui { class RegistrationPage; }

class RegistrationPage : public Page {
    Q_OBJECT
public:
    explicit RegistrationPage(QWidget* parent = nullptr);
    ~RegistrationPage() override;
    void Enter() override;

    // Shows the announcement window; tests replace it to read the window
    // without a modal loop. Null means the window is run modally.
    static inline std::function<void(AnnouncementDialog*)> AnnouncementHook;

    // Page loaders and handlers (also called by tests without clicking).
    void FillRegistrationCategoryList();
    void LoadRegistration();
    void SaveTeamRecord();
    void DeleteTeamRecord();
    void CopyAccountUnitName();
    void CopyAccountAddress();
    void CopyAccountPhone();
    void ShowCoachNamesTip();
    // The group radio buttons, one handler each: the group of a new registration.
    void ChooseTeamGroup1();
    void ChooseTeamGroup2();
    void ChooseTeamGroup4();
    void ChooseTeamGroup8();
    void ChooseTeamGroup16();
    void ChooseTeamGroup32();
    void ChooseTeamGroup64();
    void ChooseTeamGroup128();
    void ChooseTeamGroup256();
    void PrintRegistrationForm();
    void OpenAnnouncement();
    // 会员信息: the unit's athletes of the category with their dues and fees.
    void ShowMemberDues();

    // The athlete list's handlers; the panel runs what they share with the
    // check-in page (entry dialog modes 1 add and 2 modify).
    // The grid's rows of the page shown.
    void FillEntryGridPage();
    void RegistrationPreviousPage();
    void RegistrationNextPage();
    // Enter in the page box: the page typed.
    void RegistrationGoToPage();
    void RegistrationGridCursorMoved(int row);
    void RegistrationAddAthlete();
    void RegistrationModifyAthlete();
    void RegistrationGridDoubleClick();
    void RegistrationDeleteAthlete();
    void RegistrationDeleteAllAthletes();

    // The team's athlete list: its paging state, chosen row and entry dialog.
    AthleteListPanel& Athletes() const { return *m_athletes; }
    // The selected category (code, name); empty when none is selected.
    QString SelectedCategoryCode() const;
    QString SelectedCategoryName() const;

    // Read-only views of the page's state.
    int RecordState() const { return TeamRecordState; }
    int ChosenGroup() const { return ChosenGroupCode; }
    QString UnitName() const { return CurrentUnitName; }
    int GroupCode() const { return TeamGroupCode; }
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
    int TeamGroupCode = 0;
    QString CurrentUnitName;
    int ChosenGroupCode = 0;          // group picked for a new registration
    TeamFormBoxes m_form;             // the team form's boxes
    TeamGroupButtons m_groups;        // its group radio buttons
    AthleteListPanel* m_athletes = nullptr;
    PrintTable PrintData;             // the registration form's print data source
    QString m_lastPrintPath;          // the PDF of the last print, when printing to files

    QTreeWidgetItem* selectedCategory() const;
    static int groupCodeOf(int index);
    // ChosenGroupCode := `code` when `button` is selected after its click.
    void chooseTeamGroup(const QRadioButton* button, int code);
    void setAthleteButtonsEnabled(bool enabled);
    void fillDesignatedUnits(const QStringList& units);
    void clearForm();
    // The page as for no category, after the chosen one could not be read.
    void showCategoryNotLoaded();
    void copyAccountField(const QString& column, QLineEdit* box);
    // Checks the form for an insert (with the group) or an update and reads it;
    // false after showing the refusal.
    bool collectForm(bool insert, TeamRecordForm* form);
    // The team whose athletes the grid lists.
    EntryOpenerTeam entryTeam() const;
    // The registration window is open, a category is chosen and today lies in
    // its period; says why not otherwise.
    bool changesOpen();
};

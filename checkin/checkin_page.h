#pragma once
// The main window's page "报到审核": a designated unit (or a super user)
// picks a competition, a school registered in it and one of the school's
// categories, then reviews the school's registration form and athletes at
// check-in, marks it checked in and prints its check-in list.

#include "common/print/print_table.h"
#include "common/ui/page.h"
#include "registration/entry_context.h"
#include "registration/entry_opener_grid.h"
#include "registration/entry_state.h"
#include "registration/team_form.h"

#include <QDateTime>
#include <QStringList>

class AthleteListPanel;
class QTreeWidgetItem;
struct CheckinViewer;
namespace Ui { class CheckinPage; }

class CheckinPage : public Page {
    Q_OBJECT
public:
    explicit CheckinPage(QWidget* parent = nullptr);
    ~CheckinPage() override;
    void Enter() override;

    // Selection (also called by tests without clicking).
    void EnterCheckinPage();
    void CheckinCompetitionSelected();
    void CheckinSchoolSelected();
    // Registration form.
    void LoadCheckinRegistration();
    void ToggleCheckinMark();
    void SaveCheckinTeamRecord();
    void CheckinDeleteTeamRecord();
    // The athlete list's handlers; the panel runs what they share with the
    // registration page (entry dialog modes 3 add and 4 modify).
    // The grid's rows of the page shown.
    void FillCheckinGrid();
    void CheckinPreviousPage();
    void CheckinNextPage();
    // Enter in the page box: the page typed.
    void CheckinGoToPage();
    void CheckinGridCursorMoved(int row);
    void CheckinAddAthlete();
    void CheckinModifyAthlete();
    void CheckinGridDoubleClick();
    void CheckinDeleteAthlete();
    void CheckinDeleteAllAthletes();
    // The school's athlete list: its paging state, chosen row and entry dialog.
    AthleteListPanel& Athletes() const { return *m_athletes; }
    // The check-in list of the grid page shown.
    void PrintCheckinSheet();
    // 上传会员信息: the window 上传会员 in its payment mode, for the chosen
    // school's athletes in the chosen category.
    void OpenMemberPayments();

    // Read-only views of the page's state.
    QStringList UnitAccounts() const { return UnitAccountList; }
    // The account of the school chosen in 组合框3 ("" when none).
    QString ChosenSchoolAccount() const;
    QString CheckedIn() const { return CheckedInFlag; }
    const PrintTable& PrintedTable() const { return PrintData; }
    QString LastPrintPath() const { return m_lastPrintPath; }

private:
    CheckinViewer viewer() const;
    QTreeWidgetItem* selectedCategory() const;
    QString selectedCategoryCode() const;
    QString selectedCategoryName() const;
    void resetForm(bool radioVisibility);
    // The school's team whose athletes the grid lists.
    EntryOpenerTeam entryTeam() const;

    Ui::CheckinPage* ui;

    QStringList CompetitionCategoryCodes;
    QStringList UnitAccountList;
    QString CheckedInFlag;
    // The loaded registration.
    QDateTime CategoryStartDate, CategoryEndDate;
    int CategoryMaxEvents = 0;
    QString CategoryMembersOnly;
    QString CurrentUnitName;
    int TeamGroupCode = 0;
    int TeamRecordState = 0;   // 1 no record (or deleted), 2 a record is loaded
    TeamFormBoxes m_form;      // the team form's boxes
    TeamGroupButtons m_groups; // its group radio buttons
    AthleteListPanel* m_athletes = nullptr;
    PrintTable PrintData;      // the check-in list's print data source
    QString m_lastPrintPath;
};

/*
 * The check-in page's controls form a chain: a competition chosen in 组合框4 fills the schools of
 * 组合框3, a school fills its categories in 模型类别_超级列表框5, and a selected category reads the school's
 * registration into the team form, the event list 模型类别_超级列表框4 and the athlete panel. Each step
 * first clears everything below it, with signals blocked so the clears do not set off the next
 * step. TeamRecordState and CheckedInFlag carry the loaded record's state to the save, delete and
 * print handlers. The athlete grid's paging and edits run in the AthleteListPanel, which asks
 * entryTeam for the school it lists.
 */
#include "checkin/checkin_page.h"

#include "ui_checkin_page.h"

#include "checkin/checkin_queries.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_fill.h"
#include "registration/athlete_list.h"
#include "registration/athlete_list_panel.h"
#include "registration/entry_form_print.h"
#include "registration/entry_grid.h"
#include "registration/entry_opener_grid.h"
#include "registration/member_dues_window.h"
#include "registration/registration_queries.h"
#include "registration/team_counts.h"
#include "registration/team_form.h"
#include "registration/team_record.h"
#include "registration/team_registration.h"

#include <QHeaderView>

CheckinPage::CheckinPage(QWidget* parent) : Page(parent), ui(new Ui::CheckinPage)
{
    ui->setupUi(this);
    m_form = FindTeamFormBoxes(ui->分组框12);
    m_groups = FindTeamGroupButtons(ui->分组框12);
    // Check-in applies no registration dates and no category period.
    m_athletes = new AthleteListPanel(this, [this] { return entryTeam(); }, {}, {3, 4});
    ui->模型类别_超级列表框5->setColumnWidth(0, 56);
    ui->模型类别_超级列表框4->setColumnWidth(0, 50);
    ui->高级表格5->verticalHeader()->setMinimumSectionSize(16);
    ui->高级表格5->verticalHeader()->setDefaultSectionSize(16);
    // Hidden until a loaded registration's category is members-only (see LoadCheckinRegistration).
    ui->上传会员信息_超级按钮18->hide();
    // The group and the designated unit of a registration are not changed at check-in.
    ui->组合框2->setEnabled(false);

    // These four connections drive the selection chain; each handler clears what the later ones
    // filled.
    connect(ui->组合框4, &QComboBox::currentIndexChanged, this, &CheckinPage::CheckinCompetitionSelected);
    connect(ui->组合框3, &QComboBox::currentIndexChanged, this, &CheckinPage::CheckinSchoolSelected);
    connect(ui->模型类别_超级列表框5, &QTreeWidget::itemSelectionChanged, this,
            &CheckinPage::LoadCheckinRegistration);
    connect(ui->选择框10, &QCheckBox::clicked, this, &CheckinPage::ToggleCheckinMark);
    connect(ui->按钮23, &QPushButton::clicked, this, &CheckinPage::SaveCheckinTeamRecord);
    connect(ui->按钮22, &QPushButton::clicked, this, &CheckinPage::CheckinDeleteTeamRecord);
    connect(ui->参赛学校_按钮1, &QPushButton::clicked, this, &CheckinPage::PrintCheckinSheet);
    connect(ui->上页_按钮1, &QPushButton::clicked, this, &CheckinPage::CheckinPreviousPage);
    connect(ui->下页_按钮1, &QPushButton::clicked, this, &CheckinPage::CheckinNextPage);
    connect(ui->页数_编辑框1, &QLineEdit::returnPressed, this, &CheckinPage::CheckinGoToPage);
    connect(ui->高级表格5, &QTableWidget::currentCellChanged, this, &CheckinPage::CheckinGridCursorMoved);
    connect(ui->高级表格5, &QTableWidget::cellDoubleClicked, this, &CheckinPage::CheckinGridDoubleClick);
    connect(ui->按钮21, &QPushButton::clicked, this, &CheckinPage::CheckinAddAthlete);
    connect(ui->按钮20, &QPushButton::clicked, this, &CheckinPage::CheckinDeleteAthlete);
    connect(ui->按钮18, &QPushButton::clicked, this, &CheckinPage::CheckinModifyAthlete);
    connect(ui->按钮17, &QPushButton::clicked, this, &CheckinPage::CheckinDeleteAllAthletes);
    connect(ui->上传会员信息_超级按钮18, &QPushButton::clicked, this, &CheckinPage::OpenMemberPayments);
    // 按钮7 (导出) has no action on this page.
    resetForm(true);
}

CheckinPage::~CheckinPage() { delete ui; }

void CheckinPage::Enter() { EnterCheckinPage(); }

// ---------------------------------------------------------------- helpers

CheckinViewer CheckinPage::viewer() const
{
    // Built from the session at each call, so the queries always filter by the user logged in now.
    return CheckinViewer{Session::CurrentUserType, Session::CurrentDesignatedUnit};
}

QTreeWidgetItem* CheckinPage::selectedCategory() const { return SelectedListRow(ui->模型类别_超级列表框5); }
QString CheckinPage::selectedCategoryCode() const { return SelectedListText(ui->模型类别_超级列表框5, 0); }
QString CheckinPage::selectedCategoryName() const { return SelectedListText(ui->模型类别_超级列表框5, 1); }

QString CheckinPage::ChosenSchoolAccount() const
{
    // Item data is a 1-based index into UnitAccountList: data 3 gives UnitAccountList.at(2). With
    // no item chosen, currentData is invalid, toInt gives 0 and the result is "".
    const int n = ui->组合框3->currentData().toInt();
    return n >= 1 && n <= UnitAccountList.size() ? UnitAccountList.at(n - 1) : QString();
}

void CheckinPage::resetForm(bool radioVisibility)
{
    // With radioVisibility false, the age-set buttons keep their visibility and only their checks
    // are cleared.
    ClearTeamForm(m_form, TeamCountText(0, 0));
    ui->组合框2->clear();
    DeselectRadioButtons(m_groups.All());
    if (radioVisibility)
        m_groups.ShowAgeSet(false);
    ui->选择框10->setChecked(false);
    ui->选择框10->setEnabled(false);
    CheckedInFlag.clear();
    // Every action button is disabled until a registration is loaded; TeamRecordState 0 means none
    // is.
    for (QPushButton* b : {ui->按钮23, ui->按钮22, ui->按钮21, ui->按钮20, ui->按钮18, ui->按钮17,
                           ui->按钮7, ui->参赛学校_按钮1})
        b->setEnabled(false);
    ui->标签40->clear();
    TeamRecordState = 0;
    m_athletes->ClearGrid(1);
}

// ---------------------------------------------------------------- selection

void CheckinPage::EnterCheckinPage()
{
    {
        // The blockers are scoped to this block so clearing the three lists fires none of the
        // selection handlers; they are released before the refill below.
        const QSignalBlocker a(ui->组合框4), b(ui->组合框3), c(ui->模型类别_超级列表框5);
        ui->组合框4->clear();
        ui->组合框3->clear();
        ui->模型类别_超级列表框5->clear();
    }
    ui->模型类别_超级列表框4->clear();
    m_athletes->ForgetRow();
    UnitAccountList.clear();
    CompetitionCategoryCodes.clear();
    resetForm(true);

    // Blocked for the rest of the function, so the items added and the index set to -1 start no
    // school lookup.
    const QSignalBlocker quiet(ui->组合框4);
    const QList<EventItem> competitions = CheckinCompetitions(Session::DbConnection, viewer());
    for (int n = 1; n <= competitions.size(); ++n) {
        const EventItem& c = competitions.at(n - 1);
        CompetitionCategoryCodes << c.Code;
        // Each item's data n is its 1-based position in CompetitionCategoryCodes, and its text is
        // "code.name".
        ui->组合框4->addItem(c.Code + QStringLiteral(".") + c.Name, n);
    }
    // No competition is preselected; the user's choice starts the chain.
    ui->组合框4->setCurrentIndex(-1);
}

void CheckinPage::CheckinCompetitionSelected()
{
    {
        const QSignalBlocker b(ui->组合框3), c(ui->模型类别_超级列表框5);
        ui->组合框3->clear();
        ui->模型类别_超级列表框5->clear();
    }
    ui->模型类别_超级列表框4->clear();
    m_athletes->ForgetRow();
    UnitAccountList.clear();
    resetForm(true);

    // Index -1 gives data 0, so an emptied combo returns here with only the clears done.
    const int n = ui->组合框4->currentData().toInt();
    if (n < 1 || n > CompetitionCategoryCodes.size())
        return;
    const QSignalBlocker quiet(ui->组合框3);
    // Schools are appended in the same order to UnitAccountList and the combo, which keeps the
    // item data and the account list aligned.
    const QList<CheckinSchool> schools = CheckinSchools(Session::DbConnection, viewer(), CompetitionCategoryCodes.at(n - 1));
    for (int i = 1; i <= schools.size(); ++i) {
        UnitAccountList << schools.at(i - 1).Account;
        ui->组合框3->addItem(schools.at(i - 1).Name, i);
    }
    ui->组合框3->setCurrentIndex(-1);
}

void CheckinPage::CheckinSchoolSelected()
{
    {
        const QSignalBlocker c(ui->模型类别_超级列表框5);
        ui->模型类别_超级列表框5->clear();
    }
    ui->模型类别_超级列表框4->clear();
    // UnitAccountList is kept: it belongs to the competition, and ChosenSchoolAccount still needs
    // it.
    resetForm(false);

    const QString account = ChosenSchoolAccount();
    if (account.isEmpty())
        return;
    const QSignalBlocker quiet(ui->模型类别_超级列表框5);
    // Nothing is selected after the fill, so no registration loads until the user picks a
    // category.
    for (const EventItem& c : CheckinSchoolCategories(Session::DbConnection, viewer(), account)) {
        auto* item = new QTreeWidgetItem(ui->模型类别_超级列表框5);
        item->setText(0, c.Code);
        item->setText(1, c.Name);
    }
}

// ---------------------------------------------------------------- registration form

void CheckinPage::LoadCheckinRegistration()
{
    ui->模型类别_超级列表框4->clear();
    ClearTeamForm(m_form, QStringLiteral("0"));
    DeselectRadioButtons(m_groups.All());
    ui->组合框2->clear();
    m_athletes->ForgetRow();
    TeamRecordState = 0;
    m_athletes->ClearGrid(0);

    // A selection emptied by a clear leaves the form cleared here and loads nothing.
    QTreeWidgetItem* item = selectedCategory();
    if (!item)
        return;
    const QString code = item->text(0);
    const QString account = ChosenSchoolAccount();

    // Everything the choice shows, in one round trip.
    const TeamRegistration read = ReadTeamRegistration(account, code);
    if (read.Category) {
        CategoryStartDate = read.Category->Facts.Start;
        CategoryEndDate = read.Category->Facts.End;
        CategoryMaxEvents = read.Category->Facts.MaxEvents;
        CategoryMembersOnly = read.Category->Facts.MembersOnly;
    }
    // Save and the check mark are enabled even without a record; the save then refuses through
    // TeamRecordState 1.
    ui->按钮23->setEnabled(true);
    ui->选择框10->setEnabled(true);
    // Only the value "Y" shows the member upload button.
    ui->上传会员信息_超级按钮18->setVisible(CategoryMembersOnly == QLatin1String("Y"));

    if (read.Category)
        for (const EventItem& event : read.Category->Events) {
            auto* e = new QTreeWidgetItem(ui->模型类别_超级列表框4);
            e->setText(0, event.Code);
            e->setText(1, event.Name);
        }

    const TeamRecordRow& record = read.Row;
    // A school with no record in this category keeps the empty form; saving it shows the warning
    // and never creates one.
    if (read.Record != LookupResult::Found) {
        // Check-in cannot register a school anew.
        TeamRecordState = 1;
        return;
    }
    TeamRecordState = 2;
    // The group cannot change at check-in, so every group button is disabled once a record is
    // loaded.
    for (QRadioButton* b : m_groups.All())
        b->setEnabled(false);
    ui->按钮23->setText(QStringLiteral("修改"));
    ui->按钮22->setEnabled(true);

    CurrentUnitName = record.Unit;
    TeamGroupCode = record.Group;
    ShowTeamRecord(m_form, record);
    // The age-set buttons are shown only for group codes of 32 and above.
    m_groups.ShowAgeSet(record.Group >= 32);
    const QList<QRadioButton*> buttons = m_groups.All();
    const QList<int> codes = GroupCodes();
    // Buttons and GroupCodes are paired by position; only the button whose code equals the
    // record's group is checked, and with no match none is.
    for (int i = 0; i < buttons.size() && i < codes.size(); ++i)
        if (codes.at(i) == record.Group)
            buttons.at(i)->setChecked(true);

    m_athletes->StartPages(record.Csrs);

    // Any value other than "Y" counts as not checked in; printing is enabled only for a checked-in
    // school.
    const bool checkedIn = record.CheckedIn == QLatin1String("Y");
    ui->选择框10->setChecked(checkedIn);
    CheckedInFlag = checkedIn ? QStringLiteral("Y") : QString();
    ui->参赛学校_按钮1->setEnabled(checkedIn);

    ui->组合框2->addItems(read.DesignatedUnits);
    // Index -1 first, so SelectDesignatedUnit alone decides which of the units shows as the
    // record's.
    ui->组合框2->setCurrentIndex(-1);
    SelectDesignatedUnit(ui->组合框2, record.DesignatedUnit);

    ui->标签40->clear();
    m_athletes->SetButtonsEnabled(true);
    if (m_athletes->ShowHeader(read.OfferedTo(TeamGroupCode)))
        m_athletes->ShowFirstPage(read.FirstPage);
}

void CheckinPage::ToggleCheckinMark()
{
    // Changes only the flag; the mark reaches the database when SaveCheckinTeamRecord sends it.
    CheckedInFlag = ui->选择框10->isChecked() ? QStringLiteral("Y") : QString();
}

void CheckinPage::SaveCheckinTeamRecord()
{
    // Checks run in order: a category chosen, a record present, the user's confirmation, all nine
    // boxes filled, the typed texts accepted, the numbers accepted; only then is the update sent.
    if (!m_athletes->CategoryChosen())
        return;
    const QString missing = QStringLiteral("该学校在此类别的报名信息表已不存在，报到审核不能新建报名信息表！");
    if (TeamRecordState == 1) {
        Dialogs::Message(missing, Dialogs::Icon::Warning);
        return;
    }
    if (!Dialogs::Confirm(QStringLiteral("是否要修改当前报名信息表")))
        return;
    const TeamFormBoxes boxes = m_form;
    for (QLineEdit* e : {boxes.Unit, boxes.Address, boxes.Postcode, boxes.Phone, boxes.Expected,
                         boxes.Leader, boxes.LeaderPhone, boxes.Coach, boxes.CoachPhone})
        if (e->text().isEmpty()) {
            Dialogs::Message(QStringLiteral("框中各项都须填写！"), Dialogs::Icon::Warning);
            return;
        }
    if (!TypedTextsAccepted(TeamFormTypedTexts(boxes)))
        return;
    TeamRecordForm form = ReadTeamForm(boxes);
    // CheckTeamFormNumbers takes the form by pointer and returns a refusal text; an empty text
    // accepts the form.
    const QString refusal = CheckTeamFormNumbers(&form);
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal, Dialogs::Icon::Warning);
        return;
    }
    // Set up before the update and passed with the failure message to FateKnownMessage.
    const DbWriteFate fate;
    switch (UpdateTeamRecord(ChosenSchoolAccount(), selectedCategoryCode(), form, form.ExpectedCount,
                             CheckedInFlag)) {
    case TeamUpdateResult::Failed:
        FateKnownMessage(fate, QStringLiteral("保存失败，报名信息表未修改！"), Dialogs::Icon::Warning);
        return;
    case TeamUpdateResult::Missing:
        // The record vanished since it was loaded: state 1 makes later saves refuse before asking
        // for confirmation.
        TeamRecordState = 1;
        Dialogs::Message(missing, Dialogs::Icon::Warning);
        return;
    case TeamUpdateResult::Updated:
        break;
    }
    // The saved unit name becomes the page's, so the panel and entryTeam use it for the athletes
    // from here on.
    CurrentUnitName = form.Unit;
    m_athletes->ShowUnitName(CurrentUnitName);
    Dialogs::Message(QStringLiteral("修改成功"), Dialogs::Icon::Information);
    // Printing follows the flag just saved: unchecking the mark and saving disables it.
    ui->参赛学校_按钮1->setEnabled(CheckedInFlag == QLatin1String("Y"));
}

void CheckinPage::CheckinDeleteTeamRecord()
{
    if (!m_athletes->CategoryChosen())
        return;
    // When DeleteTeamRecordChecked returns false the form and buttons stay as they were.
    if (!DeleteTeamRecordChecked(ChosenSchoolAccount(), selectedCategoryCode(), selectedCategoryName()))
        return;
    const TeamFormBoxes boxes = m_form;
    for (QLineEdit* e : {boxes.Unit, boxes.Address, boxes.Postcode, boxes.Phone, boxes.Expected,
                         boxes.Leader, boxes.LeaderPhone, boxes.Coach, boxes.CoachPhone})
        e->clear();
    // Only the school group's buttons are deselected.
    DeselectRadioButtons(m_groups.School);
    ui->编辑框31->setText(QStringLiteral("0"));
    ui->标签40->setText(QStringLiteral("* 当前比赛您还未进行报名"));
    ui->按钮22->setEnabled(false);
    ui->按钮23->setText(QStringLiteral("报名"));
    // State 1 and the 报名 caption mark the school as unregistered; the athlete buttons and printing
    // are disabled to match.
    TeamRecordState = 1;
    m_athletes->SetButtonsEnabled(false);
    ui->按钮7->setEnabled(false);
    ui->参赛学校_按钮1->setEnabled(false);
    ui->组合框2->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- athlete list

void CheckinPage::FillCheckinGrid() { m_athletes->ShowPage(); }

void CheckinPage::CheckinPreviousPage()
{
    // The grid is refilled only when the panel reports that the page changed; the same holds for
    // the next two handlers.
    if (m_athletes->PreviousPage())
        FillCheckinGrid();
}

void CheckinPage::CheckinNextPage()
{
    if (m_athletes->NextPage())
        FillCheckinGrid();
}

void CheckinPage::CheckinGoToPage()
{
    if (m_athletes->GoToTypedPage())
        FillCheckinGrid();
}

void CheckinPage::CheckinGridCursorMoved(int row) { m_athletes->CursorMoved(row); }
void CheckinPage::CheckinAddAthlete() { m_athletes->Add(); }
void CheckinPage::CheckinModifyAthlete() { m_athletes->Modify(); }
void CheckinPage::CheckinGridDoubleClick() { m_athletes->DoubleClick(); }

void CheckinPage::CheckinDeleteAthlete()
{
    // The same page again: the page count is not recomputed.
    if (m_athletes->Delete())
        FillCheckinGrid();
}

// The grid is not refilled here.
void CheckinPage::CheckinDeleteAllAthletes() { m_athletes->DeleteAll(); }

EntryOpenerTeam CheckinPage::entryTeam() const
{
    // The athletes belong to the school being checked in, not to the user.
    return EntryOpenerTeam{selectedCategoryCode(), selectedCategoryName(), TeamGroupCode, CurrentUnitName,
                           CategoryMembersOnly, CategoryMaxEvents, ChosenSchoolAccount()};
}

// ---------------------------------------------------------------- print

void CheckinPage::PrintCheckinSheet()
{
    if (!m_athletes->CategoryChosen())
        return;
    // The printed page is titled with the category name and "——报到审核".
    EntryFormPrint form = m_athletes->PrintedPage(selectedCategoryName() + QStringLiteral("——报到审核"));
    form.Form = TeamFormPrintBlock(m_form, TeamGroupCode);
    const QList<EventItem> events = GroupEventNotes(Session::DbConnection, selectedCategoryCode(), TeamGroupCode);
    form.Notes = QStringLiteral("项目说明： \r\n") + EventNoteLines(events)
                 + QStringLiteral("报到流程：1、人员核准：      → 2、收费(会员费/参赛费)：       →3、发放参赛证：      "
                                  "→4、住宿安排/餐券发放：       →5、完成： ");
    // Each event note line is given 50, plus one more 50 for the heading: 3 events give a height
    // of 200.
    form.NotesHeight = (int(events.size()) + 1) * 50;
    SetEntryFormPrintSettings(PrintData);
    BuildEntryFormPrint(PrintData, form);
    // The file name joins the category, "报到审核_" and the school's name; the path written is kept in
    // m_lastPrintPath.
    PrintData.Print(selectedCategoryName() + QStringLiteral("报到审核_") + ui->组合框3->currentText(),
                    &m_lastPrintPath);
}

// ---------------------------------------------------------------- member dues

void CheckinPage::OpenMemberPayments()
{
    // Nothing opens until a category is chosen.
    if (!m_athletes->CategoryChosen())
        return;
    // The school being checked in pays: its account, and the name of its loaded registration.
    OpenMemberDuesWindow({2, selectedCategoryCode(), selectedCategoryName(), ChosenSchoolAccount(), CurrentUnitName},
                         window());
}

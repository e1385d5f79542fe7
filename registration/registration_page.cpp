/*
 * Shows a unit's registration for one category at a time and lets the user create, change or
 * delete it and manage its athletes. Choosing a row in the category list runs LoadRegistration,
 * which reads everything in one round trip. It fills the event list, the group buttons, the team
 * form, the designated units and the athlete panel, and sets the page state. TeamRecordState
 * decides what 按钮8 does: 1 inserts, 2 updates, 0 does nothing. TeamGroupCode, CurrentUnitName and
 * the category's dates and limits are set while loading and read later by saving, printing and the
 * athlete panel's callbacks. Athlete list work is passed on to AthleteListPanel.
 */
#include "registration/registration_page.h"

#include "ui_registration_page.h"

#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/balloon_tip.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_fill.h"
#include "registration/announcement_dialog.h"
#include "registration/member_dues_window.h"
#include "registration/athlete_list.h"
#include "registration/athlete_list_panel.h"
#include "registration/entries_export.h"
#include "registration/entry_form_print.h"
#include "registration/entry_grid.h"
#include "registration/entry_opener_grid.h"
#include "registration/import_window.h"
#include "registration/registration_dates.h"
#include "registration/registration_queries.h"
#include "registration/team_counts.h"
#include "registration/team_form.h"
#include "registration/team_record.h"
#include "registration/team_registration.h"

#include <QEvent>

namespace {

const QString kNotRegistered = QStringLiteral("* 当前比赛您还未进行报名");
const QString kSaveFailed = QStringLiteral("保存失败，报名信息表未修改！");
const QString kCoachTip = QStringLiteral("有多人名字时，请用顿号（、）格开");

}

// The panel gets callbacks rather than values. entryTeam() and the category period check read the
// members when they are called, so they always use the category loaded last, not the one shown at
// construction.
RegistrationPage::RegistrationPage(QWidget* parent) : Page(parent), ui(new Ui::RegistrationPage)
{
    ui->setupUi(this);
    // The team form boxes and group radio buttons are looked up once inside 分组框8. Every later form
    // read, clear and print block goes through these two handles.
    m_form = FindTeamFormBoxes(ui->分组框8);
    m_groups = FindTeamGroupButtons(ui->分组框8);
    m_athletes = new AthleteListPanel(
        this, [this] { return entryTeam(); },
        {RegistrationPeriodCheck, [this] { return CategoryPeriodCheck(CategoryStartDate, CategoryEndDate); }}, {1, 2});
    // Code and name columns as wide as their headings, so the 报名日期
    // heading fits beside them.
    ui->模型类别_超级列表框2->resizeColumnToContents(0);
    ui->模型类别_超级列表框2->resizeColumnToContents(1);
    ui->模型类别_超级列表框3->setColumnWidth(0, 50);
    // Headings and a full page of 20 athletes fit the grid without scrolling.
    ui->高级表格1->verticalHeader()->setMinimumSectionSize(16);
    ui->高级表格1->verticalHeader()->setDefaultSectionSize(16);

    // Every selection change reloads the page. FillRegistrationCategoryList blocks this signal
    // while it empties the list, so a refill does not clear the form.
    connect(ui->模型类别_超级列表框2, &QTreeWidget::itemSelectionChanged, this,
            &RegistrationPage::LoadRegistration);
    connect(ui->按钮8, &QPushButton::clicked, this, &RegistrationPage::SaveTeamRecord);
    connect(ui->按钮10, &QPushButton::clicked, this, &RegistrationPage::DeleteTeamRecord);
    connect(ui->超级按钮1, &QPushButton::clicked, this, &RegistrationPage::CopyAccountUnitName);
    connect(ui->超级按钮2, &QPushButton::clicked, this, &RegistrationPage::CopyAccountAddress);
    connect(ui->超级按钮4, &QPushButton::clicked, this, &RegistrationPage::CopyAccountPhone);
    connect(ui->参赛学校_按钮23, &QPushButton::clicked, this, &RegistrationPage::PrintRegistrationForm);
    connect(ui->超级按钮3, &QPushButton::clicked, this, &RegistrationPage::OpenAnnouncement);
    connect(ui->会员信息_超级按钮1, &QPushButton::clicked, this, &RegistrationPage::ShowMemberDues);
    connect(ui->上页_按钮7, &QPushButton::clicked, this, &RegistrationPage::RegistrationPreviousPage);
    connect(ui->下页_按钮17, &QPushButton::clicked, this, &RegistrationPage::RegistrationNextPage);
    connect(ui->页数_编辑框23, &QLineEdit::returnPressed, this, &RegistrationPage::RegistrationGoToPage);
    connect(ui->高级表格1, &QTableWidget::currentCellChanged, this, &RegistrationPage::RegistrationGridCursorMoved);
    connect(ui->高级表格1, &QTableWidget::cellDoubleClicked, this, &RegistrationPage::RegistrationGridDoubleClick);
    connect(ui->按钮11, &QPushButton::clicked, this, &RegistrationPage::RegistrationAddAthlete);
    connect(ui->按钮12, &QPushButton::clicked, this, &RegistrationPage::RegistrationDeleteAthlete);
    connect(ui->按钮13, &QPushButton::clicked, this, &RegistrationPage::RegistrationModifyAthlete);
    connect(ui->按钮14, &QPushButton::clicked, this, &RegistrationPage::RegistrationDeleteAllAthletes);
    connect(ui->按钮19, &QPushButton::clicked, this, [this] { StartEntriesExport(*this); });
    connect(ui->按钮41, &QPushButton::clicked, this, [this] {
        // The team's group code is read at click time, so the import uses the group of the loaded
        // record.
        OpenImportWindow(SelectedCategoryCode(), TeamGroupCode, ui->编辑框52, this);
    });
    // Each radio button stands for one group code, a power of two from 1 to 256. The code is
    // stored only when the button ends up checked.
    connect(ui->单选框1_1, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup1);
    connect(ui->单选框2_2, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup2);
    connect(ui->单选框3_4, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup4);
    connect(ui->单选框4_8, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup8);
    connect(ui->单选框19_16, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup16);
    connect(ui->单选框19_1, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup32);
    connect(ui->单选框19_2, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup64);
    connect(ui->单选框19_3, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup128);
    connect(ui->单选框19_4, &QRadioButton::clicked, this, &RegistrationPage::ChooseTeamGroup256);
    // The coach box's focus events pass through eventFilter below, so the separator tip shows each
    // time the box is entered.
    ui->编辑框20->installEventFilter(this);
}

RegistrationPage::~RegistrationPage() { delete ui; }

void RegistrationPage::Enter() { FillRegistrationCategoryList(); }

bool RegistrationPage::eventFilter(QObject* watched, QEvent* event)
{
    // The tip is an extra. The event still goes on to Page::eventFilter, so focus handling is
    // unchanged.
    if (watched == ui->编辑框20 && event->type() == QEvent::FocusIn)
        ShowCoachNamesTip();
    return Page::eventFilter(watched, event);
}

// ---------------------------------------------------------------- helpers

QTreeWidgetItem* RegistrationPage::selectedCategory() const { return SelectedListRow(ui->模型类别_超级列表框2); }
QString RegistrationPage::SelectedCategoryCode() const { return SelectedListText(ui->模型类别_超级列表框2, 0); }
QString RegistrationPage::SelectedCategoryName() const { return SelectedListText(ui->模型类别_超级列表框2, 1); }

// QList::value gives 0 for an index past the end of GroupCodes(). A button without a code
// therefore never matches a loaded group or a mask.
int RegistrationPage::groupCodeOf(int index) { return GroupCodes().value(index); }

void RegistrationPage::setAthleteButtonsEnabled(bool enabled)
{
    m_athletes->SetButtonsEnabled(enabled);
    // Export, import and printing follow the same switch as the panel's buttons, because they all
    // need a registered team.
    for (QPushButton* b : {ui->按钮19, ui->按钮41, ui->参赛学校_按钮23})
        b->setEnabled(enabled);
}

void RegistrationPage::fillDesignatedUnits(const QStringList& units)
{
    ui->组合框1->clear();
    ui->组合框1->addItems(units);
    // Index -1 leaves no unit chosen. collectForm refuses to save until the user picks one, except
    // after a load that found a single unit.
    ui->组合框1->setCurrentIndex(-1);
}

void RegistrationPage::clearForm()
{
    ui->模型类别_超级列表框3->clear();
    // The count text is built from 0 and 0, so a cleared form shows zero counts rather than
    // blanks.
    ClearTeamForm(m_form, TeamCountText(0, 0));
    DeselectRadioButtons(m_groups.All());
    ui->组合框1->clear();
    m_athletes->ClearGrid(0);
    m_athletes->ForgetRow();
}

// ---------------------------------------------------------------- loading

void RegistrationPage::FillRegistrationCategoryList()
{
    {
        // Emptying the list is not a change of category: the form keeps what it shows.
        const QSignalBlocker quiet(ui->模型类别_超级列表框2);
        // The list is cleared inside the blocker's scope only. Rows added below may emit again,
        // but new items are not selected.
        ui->模型类别_超级列表框2->clear();
    }
    // The extra group buttons stay hidden until a category whose largest group mask needs them is
    // loaded.
    m_groups.ShowAgeSet(false);
    for (const CategoryItem& c : RegistrationCategories(Session::DbConnection)) {
        auto* item = new QTreeWidgetItem(ui->模型类别_超级列表框2);
        item->setText(0, c.Code);
        item->setText(1, c.Name);
        // An end that is not a valid date-time prints as empty, so the column can show a bare "-".
        item->setText(2, RegistrationDateText(c.Start) + QStringLiteral("-") + RegistrationDateText(c.End));
    }
    // The dates are wider than the narrow list: their column takes their
    // width and the list scrolls sideways to show them whole.
    ui->模型类别_超级列表框2->resizeColumnToContents(2);
}

void RegistrationPage::showCategoryNotLoaded()
{
    // What the page holds belongs to no category: the buttons of the one
    // shown before must not act on this one (an entry dialog without its
    // events, 确定 overwriting its record with the emptied form).
    m_athletes->ShowsCategory(QString());
    // State 0 matches neither branch of SaveTeamRecord, so 按钮8 stays inert even if it is
    // re-enabled.
    TeamRecordState = 0;
    ui->按钮8->setEnabled(false);
    ui->按钮10->setEnabled(false);
    ui->标签22->clear();
    setAthleteButtonsEnabled(false);
    // The grid rows are emptied as well, so no athlete of the previous category stays visible.
    ClearEntryGridRows(ui->高级表格1);
}

void RegistrationPage::LoadRegistration()
{
    // The panel is detached from any category before clearing. It is only attached again, at the
    // ShowsCategory(code) call further down, once the record has been read without failure.
    m_athletes->ShowsCategory(QString());
    clearForm();
    // A group picked for another category must not be registered for this one.
    ChosenGroupCode = 0;
    QTreeWidgetItem* item = selectedCategory();
    if (!item)
        return;
    const QString code = item->text(0);

    // Everything the choice shows, in one round trip.
    const TeamRegistration read = ReadTeamRegistration(Session::CurrentUserName, code);
    const std::optional<CategoryPageFacts>& category = read.Category;
    // Without the category facts there are no dates or limits to check against, so the page is put
    // into the not-loaded state.
    if (!category) {
        showCategoryNotLoaded();
        return;
    }
    // These members feed changesOpen, the panel's period callback and entryTeam(). They must be
    // set before the panel is attached.
    CategoryStartDate = category->Facts.Start;
    CategoryEndDate = category->Facts.End;
    CategoryMaxEvents = category->Facts.MaxEvents;
    CategoryMembersOnly = category->Facts.MembersOnly;
    // 按钮8 is enabled here before the record is known. A failed record read disables it again in
    // showCategoryNotLoaded.
    ui->按钮8->setEnabled(true);

    for (const EventItem& event : category->Events) {
        auto* e = new QTreeWidgetItem(ui->模型类别_超级列表框3);
        e->setText(0, event.Code);
        e->setText(1, event.Name);
    }
    // Example: a largest mask of 48 is at least 32 and shows the extra set, while a largest mask
    // of 16 hides it.
    m_groups.ShowAgeSet(category->LargestGroupMask >= 32);
    // The member dues button is shown only when the category's members-only flag is exactly "Y".
    ui->会员信息_超级按钮1->setVisible(CategoryMembersOnly == QLatin1String("Y"));

    const TeamRecordRow& record = read.Row;
    const LookupResult found = read.Record;
    if (found == LookupResult::Failed) {
        showCategoryNotLoaded();
        return;
    }
    m_athletes->ShowsCategory(code);
    const QList<QRadioButton*> buttons = m_groups.All();
    // Every group button starts disabled. A registered team keeps them all disabled, with only its
    // group checked. A new registration enables just the eligible ones.
    for (QRadioButton* b : buttons)
        b->setEnabled(false);

    // The team is already registered. 按钮8 now updates, deleting is allowed, and the page takes the
    // group and unit from the stored row.
    if (found == LookupResult::Found) {
        TeamRecordState = 2;
        ui->按钮8->setText(QStringLiteral("修改"));
        ui->按钮10->setEnabled(true);
        CurrentUnitName = record.Unit;
        TeamGroupCode = record.Group;
        ShowTeamRecord(m_form, record);
        for (int i = 0; i < buttons.size(); ++i)
            if (groupCodeOf(i) == TeamGroupCode)
                buttons[i]->setChecked(true);
        // The page count is started from the stored athlete count before the first page is shown.
        m_athletes->StartPages(record.Csrs);
        fillDesignatedUnits(read.DesignatedUnits);
        SelectDesignatedUnit(ui->组合框1, record.DesignatedUnit);
        ui->标签22->clear();
        setAthleteButtonsEnabled(true);
        // The first page, read in the same round trip, is shown only when the panel accepts the
        // header for the team's group.
        if (m_athletes->ShowHeader(read.OfferedTo(TeamGroupCode)))
            m_athletes->ShowFirstPage(read.FirstPage);
        return;
    }

    // The team is not registered yet, so 按钮8 inserts and the athlete buttons stay off until a
    // successful insert.
    TeamRecordState = 1;
    ui->按钮8->setText(QStringLiteral("报名"));
    ui->按钮10->setEnabled(false);
    ui->标签22->setText(kNotRegistered);
    setAthleteButtonsEnabled(false);
    // When no masks were read, no group button is enabled. Otherwise a button is enabled as soon
    // as any one mask accepts its code, and a later mask never disables it.
    if (const std::optional<QList<int>> masks = read.GroupMasks())
        for (int mask : *masks)
            for (int i = 0; i < buttons.size(); ++i)
                if (EventEligibilityRule(mask, groupCodeOf(i)))
                    buttons[i]->setEnabled(true);
    fillDesignatedUnits(read.DesignatedUnits);
    // With exactly one designated unit it is chosen at once, so the completeness check passes
    // without a pick.
    if (ui->组合框1->count() == 1)
        ui->组合框1->setCurrentIndex(0);
    ClearEntryGridRows(ui->高级表格1);
}

void RegistrationPage::chooseTeamGroup(const QRadioButton* button, int code)
{
    // A click that leaves the button unchecked keeps the previous choice.
    if (button->isChecked())
        ChosenGroupCode = code;
}

void RegistrationPage::ChooseTeamGroup1() { chooseTeamGroup(ui->单选框1_1, 1); }
void RegistrationPage::ChooseTeamGroup2() { chooseTeamGroup(ui->单选框2_2, 2); }
void RegistrationPage::ChooseTeamGroup4() { chooseTeamGroup(ui->单选框3_4, 4); }
void RegistrationPage::ChooseTeamGroup8() { chooseTeamGroup(ui->单选框4_8, 8); }
void RegistrationPage::ChooseTeamGroup16() { chooseTeamGroup(ui->单选框19_16, 16); }
void RegistrationPage::ChooseTeamGroup32() { chooseTeamGroup(ui->单选框19_1, 32); }
void RegistrationPage::ChooseTeamGroup64() { chooseTeamGroup(ui->单选框19_2, 64); }
void RegistrationPage::ChooseTeamGroup128() { chooseTeamGroup(ui->单选框19_3, 128); }
void RegistrationPage::ChooseTeamGroup256() { chooseTeamGroup(ui->单选框19_4, 256); }

void RegistrationPage::copyAccountField(const QString& column, QLineEdit* box)
{
    // When the account's value cannot be read, the box keeps whatever the user typed.
    if (const std::optional<QString> value = AccountField(Session::DbConnection, Session::CurrentUserName, column))
        box->setText(*value);
}

void RegistrationPage::CopyAccountUnitName() { copyAccountField(QStringLiteral("gzdw"), ui->编辑框8); }
void RegistrationPage::CopyAccountAddress() { copyAccountField(QStringLiteral("dwdz"), ui->编辑框10); }
void RegistrationPage::CopyAccountPhone() { copyAccountField(QStringLiteral("dwdh"), ui->编辑框14); }

void RegistrationPage::ShowCoachNamesTip()
{
    BalloonTip::ShowAtPointer(kCoachTip, ui->编辑框20);
}

// ---------------------------------------------------------------- team record

bool RegistrationPage::collectForm(bool insert, TeamRecordForm* form)
{
    const TeamFormBoxes boxes = m_form;
    // Every box in this list, and every lodging box, must be non-empty to save.
    QList<QLineEdit*> required = {boxes.Unit, boxes.Address, boxes.Postcode, boxes.Phone,
                                  boxes.Expected, boxes.Count, boxes.Leader, boxes.LeaderPhone,
                                  boxes.Coach, boxes.CoachPhone};
    for (QLineEdit* e : boxes.Lodging)
        required << e;
    // A group is required only for an insert, because an update never changes the registered
    // group.
    bool complete = ui->组合框1->currentIndex() >= 0 && (!insert || ChosenGroupCode != 0);
    for (QLineEdit* e : required)
        complete = complete && !e->text().isEmpty();
    if (!complete) {
        Dialogs::Message(insert ? QStringLiteral("各项目都须填写完整!!!")
                                : QStringLiteral("修改中的信息，必须填写完整！"),
                         Dialogs::Icon::Warning);
        return false;
    }
    // When the typed texts are not accepted, the method returns false without showing a message of
    // its own.
    if (!TypedTextsAccepted(TeamFormTypedTexts(boxes)))
        return false;
    *form = ReadTeamForm(boxes);
    // The numbers are checked on the form that was just read, which is passed by pointer. A
    // non-empty text refuses the save and is shown as a warning.
    const QString refusal = CheckTeamFormNumbers(form);
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal, Dialogs::Icon::Warning);
        return false;
    }
    return true;
}

void RegistrationPage::SaveTeamRecord()
{
    // Both date windows and a chosen category are checked before either branch. Any failed check
    // has already shown its own warning.
    if (!changesOpen())
        return;
    const QString code = SelectedCategoryCode();
    TeamRecordForm form;
    if (TeamRecordState == 1) {
        if (!collectForm(true, &form))
            return;
        const DbWriteFate fate;
        // The expected count is passed twice: inside the form and as its own argument.
        if (!InsertTeamRecord(Session::CurrentUserName, code, ChosenGroupCode, form, form.ExpectedCount)) {
            FateKnownMessage(fate, QStringLiteral("报名信息保存失败，未添加报名信息表！"), Dialogs::Icon::Warning);
            return;
        }
        Dialogs::Message(QStringLiteral("报名信息添加成功"), Dialogs::Icon::Information);
        // After a successful insert the page switches to update mode without reloading. The group
        // becomes TeamGroupCode and the unit name is taken from the form box.
        ui->按钮8->setText(QStringLiteral("修改"));
        ui->标签22->clear();
        TeamRecordState = 2;
        TeamGroupCode = ChosenGroupCode;
        CurrentUnitName = ui->编辑框8->text();
        // The athlete buttons come on only when the panel builds the header for the new group.
        if (m_athletes->BuildHeader(code, ChosenGroupCode))
            setAthleteButtonsEnabled(true);
        return;
    }
    // State 0, a category that did not load, ends here without a message.
    if (TeamRecordState != 2)
        return;
    // The user confirms before the form is checked, so a refusal of the form follows a yes.
    if (!Dialogs::Confirm(QStringLiteral("是否要修改当前报名信息表")))
        return;
    if (!collectForm(false, &form))
        return;
    const DbWriteFate fate;
    switch (UpdateTeamRecord(Session::CurrentUserName, code, form, form.ExpectedCount)) {
    case TeamUpdateResult::Failed:
        FateKnownMessage(fate, kSaveFailed, Dialogs::Icon::Warning);
        return;
    // The record has disappeared meanwhile. The page state is left as it is, and the message asks
    // for the category to be chosen again.
    case TeamUpdateResult::Missing:
        Dialogs::Message(QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！"),
                         Dialogs::Icon::Warning);
        return;
    case TeamUpdateResult::Updated:
        break;
    }
    // The new unit name also replaces the one the panel shows over its pages.
    CurrentUnitName = ui->编辑框8->text();
    m_athletes->ShowUnitName(CurrentUnitName);
    Dialogs::Message(QStringLiteral("修改成功"), Dialogs::Icon::Information);
}

void RegistrationPage::DeleteTeamRecord()
{
    // Deleting checks the registration window and a chosen category, but not the category's own
    // period.
    if (!RegistrationPeriodCheck() || !m_athletes->CategoryChosen())
        return;
    if (!DeleteTeamRecordChecked(Session::CurrentUserName, SelectedCategoryCode(), SelectedCategoryName()))
        return;
    // The form is cleared with the count text "0". Only the School group buttons are deselected,
    // and the page returns to insert mode.
    ClearTeamForm(m_form, QStringLiteral("0"));
    DeselectRadioButtons(m_groups.School);
    ui->按钮10->setEnabled(false);
    ui->按钮8->setText(QStringLiteral("报名"));
    TeamRecordState = 1;
    setAthleteButtonsEnabled(false);
    ui->组合框1->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- athlete list

void RegistrationPage::FillEntryGridPage() { m_athletes->ShowPage(); }

void RegistrationPage::RegistrationPreviousPage()
{
    // The grid is refilled only when the panel actually moved. A move past either end leaves the
    // page as shown.
    if (m_athletes->PreviousPage())
        FillEntryGridPage();
}

void RegistrationPage::RegistrationNextPage()
{
    if (m_athletes->NextPage())
        FillEntryGridPage();
}

void RegistrationPage::RegistrationGoToPage()
{
    // An unusable typed page number makes GoToTypedPage return false, and the grid stays as it is.
    if (m_athletes->GoToTypedPage())
        FillEntryGridPage();
}

void RegistrationPage::RegistrationGridCursorMoved(int row) { m_athletes->CursorMoved(row); }
void RegistrationPage::RegistrationAddAthlete() { m_athletes->Add(); }
void RegistrationPage::RegistrationModifyAthlete() { m_athletes->Modify(); }
void RegistrationPage::RegistrationGridDoubleClick() { m_athletes->DoubleClick(); }

void RegistrationPage::RegistrationDeleteAthlete()
{
    // The same page again: the page count is not recomputed.
    if (m_athletes->Delete())
        FillEntryGridPage();
}

void RegistrationPage::RegistrationDeleteAllAthletes() { m_athletes->DeleteAll(); }

EntryOpenerTeam RegistrationPage::entryTeam() const
{
    // A new value is built on each call from the current selection and members. No copy is kept,
    // so later loads are always seen.
    return EntryOpenerTeam{SelectedCategoryCode(), SelectedCategoryName(), TeamGroupCode, CurrentUnitName,
                           CategoryMembersOnly, CategoryMaxEvents, Session::CurrentUserName};
}

bool RegistrationPage::changesOpen()
{
    // Without a category there are no dates to check against.
    return RegistrationPeriodCheck() && m_athletes->CategoryChosen()
           && CategoryPeriodCheck(CategoryStartDate, CategoryEndDate);
}

// ---------------------------------------------------------------- print and announcement

void RegistrationPage::PrintRegistrationForm()
{
    if (!m_athletes->CategoryChosen())
        return;
    // The panel supplies the athletes' page. The team block, notes and print settings are added
    // below.
    EntryFormPrint form = m_athletes->PrintedPage(SelectedCategoryName() + QStringLiteral("——报名表"));
    form.Form = TeamFormPrintBlock(m_form, TeamGroupCode);
    // The stamp note is appended to the second cell of the block's first row.
    form.Form[0][1] += QStringLiteral("(盖章有效)");
    bool ok = false;
    const QList<EventItem> events = GroupEventNotes(Session::DbConnection, SelectedCategoryCode(), TeamGroupCode, &ok);
    // The runs of spaces set the stamp headings apart on the notes' first line.
    form.Notes = QStringLiteral("项目说明：") + QString(47, QLatin1Char(' ')) + QStringLiteral("单位盖章处")
                 + QString(41, QLatin1Char(' ')) + QStringLiteral("上级部门盖章处") + QStringLiteral("\r\n")
                 + EventNoteLines(events);
    // The stamp line and every event line get a line of height.
    form.NotesHeight = 50 * (int(events.size()) + 1);
    // Settings are applied before the form is built, and printing comes last. The path used is
    // kept in m_lastPrintPath.
    SetEntryFormPrintSettings(PrintData);
    BuildEntryFormPrint(PrintData, form);
    PrintData.Print(SelectedCategoryName() + QStringLiteral("报名表"), &m_lastPrintPath);
}

void RegistrationPage::OpenAnnouncement()
{
    if (!m_athletes->CategoryChosen())
        return;
    AnnouncementDialog dialog(SelectedCategoryCode(), ui->组合框1->currentText(), window());
    // When a hook is set, it gets the dialog instead of exec(). The dialog lives on the stack, so
    // the hook must finish with it before returning.
    if (AnnouncementHook) {
        AnnouncementHook(&dialog);
        return;
    }
    dialog.exec();
}

void RegistrationPage::ShowMemberDues()
{
    if (!m_athletes->CategoryChosen())
        return;
    // The dues window is opened for the selected category, the session's account and the unit
    // loaded with the record.
    OpenMemberDuesWindow({1, SelectedCategoryCode(), SelectedCategoryName(), Session::CurrentUserName,
                          CurrentUnitName}, window());
}

#include "checkin/checkin_page.h"

#include "ui_checkin_page.h"

#include "checkin/checkin_queries.h"
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_fill.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/athlete_list.h"
#include "registration/athlete_list_panel.h"
#include "registration/entry_form_print.h"
#include "registration/entry_grid.h"
#include "registration/entry_opener_grid.h"
#include "registration/registration_queries.h"
#include "registration/team_counts.h"
#include "registration/team_form.h"
#include "registration/team_record.h"

#include <QHeaderView>

namespace {

const QString kNoCategory = QStringLiteral("请选择模型类别！");

void deselect(const QList<QRadioButton*>& buttons)
{
    // A checked exclusive radio button cannot be unchecked directly.
    for (QRadioButton* b : buttons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

}

CheckinPage::CheckinPage(QWidget* parent) : Page(parent), ui(new Ui::CheckinPage)
{
    ui->setupUi(this);
    m_athletes = std::make_unique<AthleteListPanel>(
        AthleteListPanel::Controls{ui->高级表格5, ui->页数_编辑框1, ui->总页数_编辑框1, ui->编辑框31},
        [this] { return entryTeam(); }, [this] { FillCheckinGrid(); });
    ui->分组框12->setStyleSheet(QStringLiteral(
        "QLineEdit[caption=\"true\"] { background: #eef0f3; border: 1px solid #c8ccd2; }"));
    ui->标签40->setStyleSheet(QStringLiteral("color: #c00000;"));
    ui->标签38->setStyleSheet(QStringLiteral("color: #c00000;"));
    ui->模型类别_超级列表框5->setColumnWidth(0, 56);
    ui->模型类别_超级列表框4->setColumnWidth(0, 50);
    ui->高级表格5->verticalHeader()->setMinimumSectionSize(16);
    ui->高级表格5->verticalHeader()->setDefaultSectionSize(16);
    ui->上传会员信息_超级按钮18->hide();
    // The group and the designated unit of a registration are not changed at check-in.
    ui->组合框2->setEnabled(false);

    connect(ui->组合框4, &QComboBox::currentIndexChanged, this, &CheckinPage::CheckinCompetitionSelected);
    connect(ui->组合框3, &QComboBox::currentIndexChanged, this, &CheckinPage::CheckinSchoolSelected);
    connect(ui->模型类别_超级列表框5, &QTreeWidget::itemSelectionChanged, this,
            &CheckinPage::LoadCheckinRegistration);
    connect(ui->选择框10, &QCheckBox::clicked, this, &CheckinPage::ToggleCheckinMark);
    connect(ui->按钮23, &QPushButton::clicked, this, &CheckinPage::SaveCheckinTeamRecord);
    connect(ui->按钮22, &QPushButton::clicked, this, &CheckinPage::CheckinDeleteTeamRecord);
    connect(ui->上页_按钮1, &QPushButton::clicked, this, &CheckinPage::CheckinPreviousPage);
    connect(ui->下页_按钮1, &QPushButton::clicked, this, &CheckinPage::CheckinNextPage);
    connect(ui->页数_编辑框1, &QLineEdit::returnPressed, this, &CheckinPage::CheckinGoToPage);
    connect(ui->高级表格5, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { CheckinGridCursorMoved(row); });
    connect(ui->高级表格5, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { CheckinGridDoubleClick(); });
    connect(ui->按钮21, &QPushButton::clicked, this, &CheckinPage::CheckinAddAthlete);
    connect(ui->按钮20, &QPushButton::clicked, this, &CheckinPage::CheckinDeleteAthlete);
    connect(ui->按钮18, &QPushButton::clicked, this, &CheckinPage::CheckinModifyAthlete);
    connect(ui->按钮17, &QPushButton::clicked, this, &CheckinPage::CheckinDeleteAllAthletes);
    connect(ui->参赛学校_按钮1, &QPushButton::clicked, this, &CheckinPage::PrintCheckinSheet);
    // 按钮7 (导出) and 上传会员信息 have no action on this page.
    resetForm(true);
}

CheckinPage::~CheckinPage() { delete ui; }

void CheckinPage::Enter() { EnterCheckinPage(); }

// ---------------------------------------------------------------- helpers

CheckinViewer CheckinPage::viewer() const
{
    return CheckinViewer{Session::CurrentUserType, Session::CurrentDesignatedUnit};
}

QTreeWidgetItem* CheckinPage::selectedCategory() const { return SelectedListRow(ui->模型类别_超级列表框5); }
QString CheckinPage::selectedCategoryCode() const { return SelectedListText(ui->模型类别_超级列表框5, 0); }
QString CheckinPage::selectedCategoryName() const { return SelectedListText(ui->模型类别_超级列表框5, 1); }

QString CheckinPage::ChosenSchoolAccount() const
{
    const int n = ui->组合框3->currentData().toInt();
    return n >= 1 && n <= UnitAccountList.size() ? UnitAccountList.at(n - 1) : QString();
}

TeamFormBoxes CheckinPage::formBoxes() const
{
    TeamFormBoxes b;
    b.UnitCaption = ui->编辑框47;
    b.AddressCaption = ui->编辑框45;
    b.PostcodeCaption = ui->编辑框40;
    b.PhoneCaption = ui->编辑框42;
    b.GroupCaption = ui->编辑框24;
    b.ExpectedCaption = ui->yjcsrs1;
    b.ActualCaption = ui->编辑框25;
    b.LeaderCaption = ui->编辑框36;
    b.LeaderPhoneCaption = ui->编辑框38;
    b.CoachCaption = ui->编辑框32;
    b.CoachPhoneCaption = ui->编辑框34;
    b.LeaderLodgingCaption = ui->编辑框57;
    b.AthleteLodgingCaption = ui->编辑框87;
    b.DesignatedUnitCaption = ui->编辑框23;
    b.Unit = ui->编辑框46;
    b.Address = ui->编辑框44;
    b.Postcode = ui->编辑框41;
    b.Phone = ui->编辑框43;
    b.Expected = ui->预计参赛人数_编辑框1;
    b.Count = ui->编辑框31;
    b.Leader = ui->编辑框37;
    b.LeaderPhone = ui->编辑框39;
    b.Coach = ui->编辑框33;
    b.CoachPhone = ui->编辑框35;
    b.Lodging = {ui->编辑框78, ui->编辑框80, ui->编辑框83, ui->编辑框85,
                 ui->编辑框89, ui->编辑框91, ui->编辑框94, ui->编辑框96};
    b.DesignatedUnit = ui->组合框2;
    return b;
}

QList<QRadioButton*> CheckinPage::schoolSet() const
{
    return {ui->单选框13, ui->单选框12, ui->单选框11, ui->单选框10, ui->单选框18};
}

QList<QRadioButton*> CheckinPage::ageSet() const
{
    return {ui->单选框1, ui->单选框2, ui->单选框3, ui->单选框4};
}

void CheckinPage::showAgeSet(bool age)
{
    for (QRadioButton* b : schoolSet())
        b->setVisible(!age);
    for (QRadioButton* b : ageSet())
        b->setVisible(age);
}

void CheckinPage::setAthleteButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {ui->按钮21, ui->按钮20, ui->按钮18, ui->按钮17})
        b->setEnabled(enabled);
}

void CheckinPage::resetForm(bool radioVisibility)
{
    ClearTeamForm(formBoxes(), TeamCountText(0, 0));
    ui->组合框2->clear();
    deselect(schoolSet() + ageSet());
    if (radioVisibility)
        showAgeSet(false);
    ui->选择框10->setChecked(false);
    ui->选择框10->setEnabled(false);
    CheckedInFlag.clear();
    for (QPushButton* b : {ui->按钮23, ui->按钮22, ui->按钮21, ui->按钮20, ui->按钮18, ui->按钮17,
                           ui->按钮7, ui->参赛学校_按钮1})
        b->setEnabled(false);
    ui->标签40->clear();
    TeamRecordState = 0;
    m_athletes->ClearGrid(1);
}

bool CheckinPage::categoryChosen()
{
    if (selectedCategory())
        return true;
    Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
    return false;
}

// ---------------------------------------------------------------- selection

void CheckinPage::EnterCheckinPage()
{
    {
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

    const QSignalBlocker quiet(ui->组合框4);
    const QList<EventItem> competitions = CheckinCompetitions(viewer());
    for (int n = 1; n <= competitions.size(); ++n) {
        const EventItem& c = competitions.at(n - 1);
        CompetitionCategoryCodes << c.Code;
        ui->组合框4->addItem(c.Code + QStringLiteral(".") + c.Name, n);
    }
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

    const int n = ui->组合框4->currentData().toInt();
    if (n < 1 || n > CompetitionCategoryCodes.size())
        return;
    const QSignalBlocker quiet(ui->组合框3);
    const QList<CheckinSchool> schools = CheckinSchools(viewer(), CompetitionCategoryCodes.at(n - 1));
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
    resetForm(false);

    const QString account = ChosenSchoolAccount();
    if (account.isEmpty())
        return;
    const QSignalBlocker quiet(ui->模型类别_超级列表框5);
    for (const EventItem& c : CheckinSchoolCategories(viewer(), account)) {
        auto* item = new QTreeWidgetItem(ui->模型类别_超级列表框5);
        item->setText(0, c.Code);
        item->setText(1, c.Name);
    }
}

// ---------------------------------------------------------------- registration form

void CheckinPage::LoadCheckinRegistration()
{
    ui->模型类别_超级列表框4->clear();
    ClearTeamForm(formBoxes(), QStringLiteral("0"));
    deselect(schoolSet() + ageSet());
    ui->组合框2->clear();
    m_athletes->ForgetRow();
    TeamRecordState = 0;
    m_athletes->ClearGrid(0);

    QTreeWidgetItem* item = selectedCategory();
    if (!item)
        return;
    const QString code = item->text(0);
    const QString account = ChosenSchoolAccount();

    if (const std::optional<CategoryFacts> facts = LoadCategoryFacts(code)) {
        CategoryStartDate = facts->Start;
        CategoryEndDate = facts->End;
        CategoryMaxEvents = facts->MaxEvents;
        CategoryMembersOnly = facts->MembersOnly;
    }
    ui->按钮23->setEnabled(true);
    ui->选择框10->setEnabled(true);
    ui->上传会员信息_超级按钮18->setVisible(CategoryMembersOnly == QLatin1String("Y"));

    for (const EventItem& event : CategoryEvents(code)) {
        auto* e = new QTreeWidgetItem(ui->模型类别_超级列表框4);
        e->setText(0, event.Code);
        e->setText(1, event.Name);
    }

    TeamRecordRow record;
    if (LoadTeamRecord(account, code, &record) != LookupResult::Found) {
        // Check-in cannot register a school anew.
        TeamRecordState = 1;
        return;
    }
    TeamRecordState = 2;
    for (QRadioButton* b : schoolSet() + ageSet())
        b->setEnabled(false);
    ui->按钮23->setText(QStringLiteral("修改"));
    ui->按钮22->setEnabled(true);

    CurrentUnitName = record.Unit;
    TeamGroupCode = record.Group;
    ShowTeamRecord(formBoxes(), record);
    showAgeSet(record.Group >= 32);
    const QList<QRadioButton*> buttons = schoolSet() + ageSet();
    const QList<int> codes = GroupCodes();
    for (int i = 0; i < buttons.size() && i < codes.size(); ++i)
        if (codes.at(i) == record.Group)
            buttons.at(i)->setChecked(true);

    m_athletes->StartPages(record.Csrs);

    const bool checkedIn = record.CheckedIn == QLatin1String("Y");
    ui->选择框10->setChecked(checkedIn);
    CheckedInFlag = checkedIn ? QStringLiteral("Y") : QString();
    ui->参赛学校_按钮1->setEnabled(checkedIn);

    ui->组合框2->addItems(DesignatedUnitsFor(code));
    ui->组合框2->setCurrentIndex(-1);
    SelectDesignatedUnit(ui->组合框2, record.DesignatedUnit);

    ui->标签40->clear();
    setAthleteButtonsEnabled(true);
    if (!m_athletes->BuildHeader(code, TeamGroupCode))
        return;
    FillCheckinGrid();
}

void CheckinPage::ToggleCheckinMark()
{
    CheckedInFlag = ui->选择框10->isChecked() ? QStringLiteral("Y") : QString();
}

void CheckinPage::SaveCheckinTeamRecord()
{
    if (!categoryChosen())
        return;
    const QString missing = QStringLiteral("该学校在此类别的报名信息表已不存在，报到审核不能新建报名信息表！");
    if (TeamRecordState == 1) {
        Dialogs::Message(missing, Dialogs::Icon::Warning);
        return;
    }
    if (!Dialogs::Confirm(QStringLiteral("是否要修改当前报名信息表")))
        return;
    const TeamFormBoxes boxes = formBoxes();
    for (QLineEdit* e : {boxes.Unit, boxes.Address, boxes.Postcode, boxes.Phone, boxes.Expected,
                         boxes.Leader, boxes.LeaderPhone, boxes.Coach, boxes.CoachPhone})
        if (e->text().isEmpty()) {
            Dialogs::Message(QStringLiteral("框中各项都须填写！"), Dialogs::Icon::Warning);
            return;
        }
    if (!TypedTextsAccepted(TeamFormTypedTexts(boxes)))
        return;
    TeamRecordForm form = ReadTeamForm(boxes);
    const QString refusal = CheckTeamFormNumbers(&form);
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal, Dialogs::Icon::Warning);
        return;
    }
    switch (UpdateTeamRecord(ChosenSchoolAccount(), selectedCategoryCode(), form, form.ExpectedCount,
                             CheckedInFlag)) {
    case TeamUpdateResult::Failed:
        Dialogs::Message(QStringLiteral("保存失败，报名信息表未修改！"), Dialogs::Icon::Warning);
        return;
    case TeamUpdateResult::Missing:
        TeamRecordState = 1;
        Dialogs::Message(missing, Dialogs::Icon::Warning);
        return;
    case TeamUpdateResult::Updated:
        break;
    }
    CurrentUnitName = form.Unit;
    m_athletes->ShowUnitName(CurrentUnitName);
    Dialogs::Message(QStringLiteral("修改成功"), Dialogs::Icon::Information);
    ui->参赛学校_按钮1->setEnabled(CheckedInFlag == QLatin1String("Y"));
}

void CheckinPage::CheckinDeleteTeamRecord()
{
    if (!categoryChosen())
        return;
    if (!DeleteTeamRecordChecked(ChosenSchoolAccount(), selectedCategoryCode(), selectedCategoryName()))
        return;
    const TeamFormBoxes boxes = formBoxes();
    for (QLineEdit* e : {boxes.Unit, boxes.Address, boxes.Postcode, boxes.Phone, boxes.Expected,
                         boxes.Leader, boxes.LeaderPhone, boxes.Coach, boxes.CoachPhone})
        e->clear();
    deselect(schoolSet());
    ui->编辑框31->setText(QStringLiteral("0"));
    ui->标签40->setText(QStringLiteral("* 当前比赛您还未进行报名"));
    ui->按钮22->setEnabled(false);
    ui->按钮23->setText(QStringLiteral("报名"));
    TeamRecordState = 1;
    setAthleteButtonsEnabled(false);
    ui->按钮7->setEnabled(false);
    ui->参赛学校_按钮1->setEnabled(false);
    ui->组合框2->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- athlete list

void CheckinPage::FillCheckinGrid()
{
    if (categoryChosen())
        m_athletes->FillPage();
}

void CheckinPage::CheckinPreviousPage() { m_athletes->PreviousPage(); }
void CheckinPage::CheckinNextPage() { m_athletes->NextPage(); }
void CheckinPage::CheckinGoToPage() { m_athletes->GoToTypedPage(); }
void CheckinPage::CheckinGridCursorMoved(int row) { m_athletes->CursorMoved(row); }

int CheckinPage::GridRow() const { return m_athletes->ChosenRow(); }
int CheckinPage::PageNumber() const { return m_athletes->PageNumber(); }
int CheckinPage::PageCount() const { return m_athletes->PageCount(); }

EntryOpenerTeam CheckinPage::entryTeam() const
{
    // The athletes belong to the school being checked in, not to the user.
    return EntryOpenerTeam{selectedCategoryCode(), selectedCategoryName(), TeamGroupCode, CurrentUnitName,
                           CategoryMembersOnly, CategoryMaxEvents, ChosenSchoolAccount()};
}

void CheckinPage::openEntryDialog(int mode)
{
    AthleteEntryDialog dialog(m_athletes->DialogContext(mode), window());
    connect(&dialog, &AthleteEntryDialog::AthleteSaved, this, &CheckinPage::ShowSavedAthlete);
    if (EntryDialogHook) {
        EntryDialogHook(&dialog);
        return;
    }
    dialog.exec();
}

void CheckinPage::ShowSavedAthlete(const SavedAthlete& saved) { m_athletes->ShowSaved(saved); }

void CheckinPage::CheckinAddAthlete()
{
    if (categoryChosen() && m_athletes->AddAllowed())
        openEntryDialog(3);
}

void CheckinPage::CheckinModifyAthlete()
{
    if (m_athletes->RowChosenForChange() && categoryChosen())
        openEntryDialog(4);
}

void CheckinPage::CheckinGridDoubleClick()
{
    if (categoryChosen() && m_athletes->ChooseCurrentRow())
        openEntryDialog(4);
}

void CheckinPage::CheckinDeleteAthlete()
{
    if (categoryChosen())
        m_athletes->DeleteChosenAthlete();
}

void CheckinPage::CheckinDeleteAllAthletes()
{
    if (categoryChosen())
        m_athletes->DeleteAllAthletes();
}

// ---------------------------------------------------------------- print

void CheckinPage::PrintCheckinSheet()
{
    if (!categoryChosen())
        return;
    EntryFormPrint form = m_athletes->PrintedPage(selectedCategoryName() + QStringLiteral("——报到审核"));
    form.Form = TeamFormPrintBlock(formBoxes(), TeamGroupCode);
    const QList<EventItem> events = GroupEventNotes(selectedCategoryCode(), TeamGroupCode);
    form.Notes = QStringLiteral("项目说明： \r\n") + EventNoteLines(events)
                 + QStringLiteral("报到流程：1、人员核准：      → 2、收费(会员费/参赛费)：       →3、发放参赛证：      "
                                  "→4、住宿安排/餐券发放：       →5、完成： ");
    form.NotesHeight = (int(events.size()) + 1) * 50;
    SetEntryFormPrintSettings(PrintData);
    BuildEntryFormPrint(PrintData, form);
    PrintData.Print(selectedCategoryName() + QStringLiteral("报到审核_") + ui->组合框3->currentText(),
                    &m_lastPrintPath);
}

#include "registration/registration_page.h"

#include "ui_registration_page.h"

#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/dialogs.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/entries_export.h"
#include "registration/entry_grid.h"
#include "registration/import_window.h"
#include "registration/registration_dates.h"
#include "registration/team_counts.h"
#include "registration/team_record.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>

namespace {

const QString kNoCategory = QStringLiteral("请选择模型类别！");
const QString kNotRegistered = QStringLiteral("* 当前比赛您还未进行报名");
const QString kCoachTip = QStringLiteral("有多人名字时，请用顿号（、）格开");

}

RegistrationPage::RegistrationPage(QWidget* parent) : Page(parent), ui(new Ui::RegistrationPage)
{
    ui->setupUi(this);
    ui->分组框8->setStyleSheet(QStringLiteral(
        "QLineEdit[caption=\"true\"] { background: #eef0f3; border: 1px solid #c8ccd2; }"));
    ui->标签22->setStyleSheet(QStringLiteral("color: #c00000;"));
    ui->模型类别_超级列表框2->setColumnWidth(0, 56);
    ui->模型类别_超级列表框2->setColumnWidth(1, 96);
    ui->模型类别_超级列表框3->setColumnWidth(0, 50);
    // Headings and a full page of 20 athletes fit the grid without scrolling.
    ui->高级表格1->verticalHeader()->setMinimumSectionSize(16);
    ui->高级表格1->verticalHeader()->setDefaultSectionSize(16);

    connect(ui->模型类别_超级列表框2, &QTreeWidget::itemSelectionChanged, this,
            &RegistrationPage::LoadRegistration);
    connect(ui->按钮8, &QPushButton::clicked, this, &RegistrationPage::SaveTeamRecord);
    connect(ui->按钮10, &QPushButton::clicked, this, &RegistrationPage::DeleteTeamRecord);
    connect(ui->超级按钮1, &QPushButton::clicked, this, &RegistrationPage::CopyAccountUnitName);
    connect(ui->超级按钮2, &QPushButton::clicked, this, &RegistrationPage::CopyAccountAddress);
    connect(ui->超级按钮4, &QPushButton::clicked, this, &RegistrationPage::CopyAccountPhone);
    connect(ui->上页_按钮7, &QPushButton::clicked, this, &RegistrationPage::RegistrationPreviousPage);
    connect(ui->下页_按钮17, &QPushButton::clicked, this, &RegistrationPage::RegistrationNextPage);
    connect(ui->页数_编辑框23, &QLineEdit::returnPressed, this, &RegistrationPage::RegistrationGoToPage);
    connect(ui->高级表格1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { RegistrationGridCursorMoved(row); });
    connect(ui->高级表格1, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { RegistrationGridDoubleClick(); });
    connect(ui->按钮11, &QPushButton::clicked, this, &RegistrationPage::RegistrationAddAthlete);
    connect(ui->按钮12, &QPushButton::clicked, this, &RegistrationPage::RegistrationDeleteAthlete);
    connect(ui->按钮13, &QPushButton::clicked, this, &RegistrationPage::RegistrationModifyAthlete);
    connect(ui->按钮14, &QPushButton::clicked, this, &RegistrationPage::RegistrationDeleteAllAthletes);
    connect(ui->按钮19, &QPushButton::clicked, this, [this] { StartEntriesExport(*this); });
    connect(ui->按钮41, &QPushButton::clicked, this, [this] {
        OpenImportWindow(SelectedCategoryCode(), TeamGroupCode, ui->编辑框52, this);
    });
    // 会员信息, 打印 and 公告 open windows of their own that come later.
    const QList<QRadioButton*> buttons = groupButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const int code = groupCodeOf(i);
        connect(buttons[i], &QRadioButton::clicked, this, [this, code] { ChooseTeamGroup(code); });
    }
    ui->编辑框20->installEventFilter(this);
}

RegistrationPage::~RegistrationPage() { delete ui; }

void RegistrationPage::Enter() { FillRegistrationCategoryList(); }

bool RegistrationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->编辑框20 && event->type() == QEvent::FocusIn)
        ShowCoachNamesTip();
    return Page::eventFilter(watched, event);
}

// ---------------------------------------------------------------- helpers

QTreeWidgetItem* RegistrationPage::selectedCategory() const
{
    const QList<QTreeWidgetItem*> items = ui->模型类别_超级列表框2->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

QString RegistrationPage::SelectedCategoryCode() const
{
    QTreeWidgetItem* item = selectedCategory();
    return item ? item->text(0) : QString();
}

QString RegistrationPage::SelectedCategoryName() const
{
    QTreeWidgetItem* item = selectedCategory();
    return item ? item->text(1) : QString();
}

QList<QRadioButton*> RegistrationPage::schoolSet() const
{
    return {ui->单选框1_1, ui->单选框2_2, ui->单选框3_4, ui->单选框4_8, ui->单选框19_16};
}

QList<QRadioButton*> RegistrationPage::ageSet() const
{
    return {ui->单选框19_1, ui->单选框19_2, ui->单选框19_3, ui->单选框19_4};
}

QList<QRadioButton*> RegistrationPage::groupButtons() const { return schoolSet() + ageSet(); }

int RegistrationPage::groupCodeOf(int index) { return GroupCodes().value(index); }

void RegistrationPage::deselectGroups(const QList<QRadioButton*>& buttons)
{
    // A checked exclusive radio button cannot be unchecked directly.
    for (QRadioButton* b : buttons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void RegistrationPage::showAgeSet(bool age)
{
    for (QRadioButton* b : schoolSet())
        b->setVisible(!age);
    for (QRadioButton* b : ageSet())
        b->setVisible(age);
}

void RegistrationPage::setAthleteButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {ui->按钮11, ui->按钮12, ui->按钮13, ui->按钮14, ui->按钮19, ui->按钮41,
                           ui->参赛学校_按钮23})
        b->setEnabled(enabled);
}

static QList<QLineEdit*> lodgingBoxes(Ui::RegistrationPage* ui)
{
    return {ui->编辑框58, ui->编辑框61, ui->编辑框63, ui->编辑框65,
            ui->编辑框68, ui->编辑框70, ui->编辑框73, ui->编辑框75};
}

void RegistrationPage::fillDesignatedUnits(const QString& categoryCode)
{
    ui->组合框1->clear();
    DbRes* r = DbQuery(Session::DbConnection,
        "select dwmc from wlh_dddw,wlh_mxjsdw where wlh_dddw.dwmc=wlh_mxjsdw.dddw and "
        "wlh_mxjsdw.mxlb='" + Q(categoryCode) + "' and (user2<>'无' and user2 is not null) and "
        "(qzcs='Y' OR (qzcs<>'Y' AND sfcy='Y')) order by dwmc ");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        ui->组合框1->addItem(DbText(r, QStringLiteral("dwmc")));
    }
    DbFreeResult(r);
    ui->组合框1->setCurrentIndex(-1);
}

void RegistrationPage::clearForm()
{
    ui->模型类别_超级列表框3->clear();
    for (QLineEdit* e : {ui->编辑框8, ui->编辑框10, ui->编辑框12, ui->编辑框14, ui->编辑框16,
                         ui->预计参赛人数_编辑框, ui->编辑框18, ui->编辑框20, ui->编辑框22})
        e->clear();
    ui->编辑框52->setText(TeamCountText(0, 0));
    for (QLineEdit* e : lodgingBoxes(ui))
        e->setText(QStringLiteral("0"));
    deselectGroups(groupButtons());
    ui->组合框1->clear();
    Maps.clear();
    RegistrationGridRow = 0;
    ui->高级表格1->clear();
    ui->高级表格1->setRowCount(0);
    ui->高级表格1->setColumnCount(0);
}

// ---------------------------------------------------------------- loading

void RegistrationPage::FillRegistrationCategoryList()
{
    {
        // Emptying the list is not a change of category: the form keeps what it shows.
        const QSignalBlocker quiet(ui->模型类别_超级列表框2);
        ui->模型类别_超级列表框2->clear();
    }
    showAgeSet(false);
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select lbdm,lbmc,qsrq,jsrq from wlh_mxlb where sfqy='Y'"));
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        auto* item = new QTreeWidgetItem(ui->模型类别_超级列表框2);
        item->setText(0, DbText(r, QStringLiteral("lbdm")));
        item->setText(1, DbText(r, QStringLiteral("lbmc")));
        item->setText(2, RegistrationDateText(DbDateTime(r, QStringLiteral("qsrq"))) + QStringLiteral("-")
                             + RegistrationDateText(DbDateTime(r, QStringLiteral("jsrq"))));
    }
    DbFreeResult(r);
}

void RegistrationPage::LoadRegistration()
{
    clearForm();
    // A group picked for another category must not be registered for this one.
    ChosenGroupCode = 0;
    QTreeWidgetItem* item = selectedCategory();
    if (!item)
        return;
    const QString code = item->text(0);
    const QString key = Q(code);

    if (DbRes* r = DbQuery(Session::DbConnection,
                           "select qsrq,jsrq,zdxzxm,hyz from wlh_mxlb where lbdm='" + key + "'")) {
        DbReadField(r, QStringLiteral("qsrq"), CategoryStartDate);
        DbReadField(r, QStringLiteral("jsrq"), CategoryEndDate);
        DbReadField(r, QStringLiteral("zdxzxm"), CategoryMaxEvents);
        DbReadField(r, QStringLiteral("hyz"), CategoryMembersOnly);
        DbFreeResult(r);
    }
    ui->按钮8->setEnabled(true);

    DbRes* events = DbQuery(Session::DbConnection,
                            "select mxxm,xmmc from wlh_mxxm where lbdm='" + key + "' order by mxxm");
    for (qint64 i = 0; events && i < DbRowCount(events); ++i) {
        DbSeekRow(events, i);
        auto* e = new QTreeWidgetItem(ui->模型类别_超级列表框3);
        e->setText(0, DbText(events, QStringLiteral("mxxm")));
        e->setText(1, DbText(events, QStringLiteral("xmmc")));
    }
    DbFreeResult(events);

    if (DbRes* r = DbQuery(Session::DbConnection,
                           "select max(xmdyzb) from wlh_mxxm where lbdm='" + key + "'")) {
        int maxMask = 0;
        DbReadField(r, QStringLiteral("max(xmdyzb)"), maxMask);
        DbFreeResult(r);
        showAgeSet(maxMask >= 32);
    }
    ui->会员信息_超级按钮1->setVisible(CategoryMembersOnly == QLatin1String("Y"));

    DbRes* rec = DbQuery(Session::DbConnection, "select * from wlh_bmxxb where yhm='"
                                                    + Q(Session::CurrentUserName) + "' and mxlb='" + key + "'");
    if (!rec)
        return;
    const QList<QRadioButton*> buttons = groupButtons();
    for (QRadioButton* b : buttons)
        b->setEnabled(false);

    if (DbRowCount(rec) > 0) {
        TeamRecordState = 2;
        ui->按钮8->setText(QStringLiteral("修改"));
        ui->按钮10->setEnabled(true);
        CurrentUnitName = DbText(rec, QStringLiteral("xx"));
        TeamGroupCode = DbInt(rec, QStringLiteral("zb"));
        ui->编辑框8->setText(CurrentUnitName);
        ui->编辑框10->setText(DbText(rec, QStringLiteral("xxdz")));
        ui->编辑框12->setText(DbText(rec, QStringLiteral("yb")));
        ui->编辑框14->setText(DbText(rec, QStringLiteral("lxdh")));
        ui->预计参赛人数_编辑框->setText(QString::number(DbInt(rec, QStringLiteral("yjcsrs"))));
        ui->编辑框16->setText(DbText(rec, QStringLiteral("ldxm")));
        ui->编辑框18->setText(DbText(rec, QStringLiteral("lddh")));
        ui->编辑框20->setText(DbText(rec, QStringLiteral("jlxm")));
        ui->编辑框22->setText(DbText(rec, QStringLiteral("jldh")));
        static const char* const lodging[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                               "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};
        const QList<QLineEdit*> boxes = lodgingBoxes(ui);
        for (int i = 0; i < 8; ++i)
            boxes[i]->setText(QString::number(DbInt(rec, QLatin1String(lodging[i]))));
        for (int i = 0; i < buttons.size(); ++i)
            if (groupCodeOf(i) == TeamGroupCode)
                buttons[i]->setChecked(true);
        const int csrs = DbInt(rec, QStringLiteral("csrs"));
        ui->编辑框52->setText(TeamCountText(csrs, DbInt(rec, QStringLiteral("user6"))));
        const QString dddw = DbText(rec, QStringLiteral("dddw"));
        DbFreeResult(rec);

        ListPageCount = EntryPageCount(csrs);
        ListPageNumber = 1;
        ui->页数_编辑框23->setText(QString::number(ListPageNumber));
        ui->总页数_编辑框24->setText(QString::number(ListPageCount));

        fillDesignatedUnits(code);
        // Selecting by text takes the first item that begins with it.
        for (int i = 0; i < ui->组合框1->count(); ++i)
            if (ui->组合框1->itemText(i).startsWith(dddw)) {
                ui->组合框1->setCurrentIndex(i);
                break;
            }
        ui->标签22->clear();
        setAthleteButtonsEnabled(true);
        if (BuildEntryGridHeader(ui->高级表格1, code, TeamGroupCode, &Maps))
            FillEntryGridPage();
        return;
    }

    DbFreeResult(rec);
    TeamRecordState = 1;
    ui->按钮8->setText(QStringLiteral("报名"));
    ui->按钮10->setEnabled(false);
    ui->标签22->setText(kNotRegistered);
    setAthleteButtonsEnabled(false);
    if (DbRes* masks = DbQuery(Session::DbConnection,
                               "select distinct xmdyzb from wlh_mxxm where lbdm='" + key + "'")) {
        for (qint64 m = 0; m < DbRowCount(masks); ++m) {
            DbSeekRow(masks, m);
            const int mask = DbInt(masks, QStringLiteral("xmdyzb"));
            for (int i = 0; i < buttons.size(); ++i)
                if (EventEligibilityRule(mask, groupCodeOf(i)))
                    buttons[i]->setEnabled(true);
        }
        DbFreeResult(masks);
    }
    fillDesignatedUnits(code);
    if (ui->组合框1->count() == 1)
        ui->组合框1->setCurrentIndex(0);
    ClearEntryGridRows(ui->高级表格1);
}

void RegistrationPage::ChooseTeamGroup(int code)
{
    const QList<QRadioButton*> buttons = groupButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (groupCodeOf(i) == code && buttons[i]->isChecked())
            ChosenGroupCode = code;
}

void RegistrationPage::copyAccountField(const QString& column, QLineEdit* box)
{
    DbRes* r = DbQuery(Session::DbConnection, "select " + column + " from wlh_yhb where yhm='"
                                                  + Q(Session::CurrentUserName) + "'");
    if (r && DbRowCount(r) > 0)
        box->setText(DbText(r, column));
    DbFreeResult(r);
}

void RegistrationPage::CopyAccountUnitName() { copyAccountField(QStringLiteral("gzdw"), ui->编辑框8); }
void RegistrationPage::CopyAccountAddress() { copyAccountField(QStringLiteral("dwdz"), ui->编辑框10); }
void RegistrationPage::CopyAccountPhone() { copyAccountField(QStringLiteral("dwdh"), ui->编辑框14); }

void RegistrationPage::ShowCoachNamesTip()
{
    QToolTip::showText(QCursor::pos(), kCoachTip, ui->编辑框20);
}

// ---------------------------------------------------------------- team record

bool RegistrationPage::collectForm(bool insert, TeamRecordForm* form, QString* expectedCount)
{
    QList<QLineEdit*> required = {ui->编辑框8, ui->编辑框10, ui->编辑框12, ui->编辑框14,
                                  ui->预计参赛人数_编辑框, ui->编辑框52, ui->编辑框16,
                                  ui->编辑框18, ui->编辑框20, ui->编辑框22};
    required += lodgingBoxes(ui);
    bool complete = ui->组合框1->currentIndex() >= 0 && (!insert || ChosenGroupCode != 0);
    for (QLineEdit* e : required)
        complete = complete && !e->text().isEmpty();
    if (!complete) {
        Dialogs::Message(insert ? QStringLiteral("各项目都须填写完整!!!")
                                : QStringLiteral("修改中的信息，必须填写完整！"),
                         Dialogs::Icon::Warning);
        return false;
    }
    bool ok = false;
    *expectedCount = ExpectedCountText(ui->预计参赛人数_编辑框->text(), &ok);
    if (!ok) {
        Dialogs::Message(QStringLiteral("预计参赛人数只能填写整数！"), Dialogs::Icon::Warning);
        return false;
    }
    form->Unit = ui->编辑框8->text();
    form->Address = ui->编辑框10->text();
    form->Postcode = ui->编辑框12->text();
    form->Phone = ui->编辑框14->text();
    form->ExpectedCount = ui->预计参赛人数_编辑框->text();
    form->Leader = ui->编辑框16->text();
    form->LeaderPhone = ui->编辑框18->text();
    form->Coach = ui->编辑框20->text();
    form->CoachPhone = ui->编辑框22->text();
    const QList<QLineEdit*> lodging = lodgingBoxes(ui);
    for (int i = 0; i < 8; ++i)
        form->Lodging[i] = lodging[i]->text();
    form->DesignatedUnit = ui->组合框1->currentText();
    return true;
}

void RegistrationPage::SaveTeamRecord()
{
    if (!RegistrationPeriodCheck() || !CategoryPeriodCheck(CategoryStartDate, CategoryEndDate))
        return;
    const QString code = SelectedCategoryCode();
    if (!selectedCategory()) {
        Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
        return;
    }
    TeamRecordForm form;
    QString expected;
    if (TeamRecordState == 1) {
        if (!collectForm(true, &form, &expected)
            || !InsertTeamRecord(Session::CurrentUserName, code, ChosenGroupCode, form, expected))
            return;
        Dialogs::Message(QStringLiteral("报名信息添加成功"), Dialogs::Icon::Information);
        ui->按钮8->setText(QStringLiteral("修改"));
        ui->标签22->clear();
        TeamRecordState = 2;
        TeamGroupCode = ChosenGroupCode;
        CurrentUnitName = ui->编辑框8->text();
        if (BuildEntryGridHeader(ui->高级表格1, code, ChosenGroupCode, &Maps))
            setAthleteButtonsEnabled(true);
        return;
    }
    if (TeamRecordState != 2)
        return;
    if (!Dialogs::Confirm(QStringLiteral("是否要修改当前报名信息表")))
        return;
    if (!collectForm(false, &form, &expected))
        return;
    switch (UpdateTeamRecord(Session::CurrentUserName, code, form, expected)) {
    case TeamUpdateResult::Failed:
        return;
    case TeamUpdateResult::Missing:
        Dialogs::Message(QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！"),
                         Dialogs::Icon::Warning);
        return;
    case TeamUpdateResult::Updated:
        break;
    }
    CurrentUnitName = ui->编辑框8->text();
    QTableWidget* grid = ui->高级表格1;
    for (int row = 1; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* cell = grid->item(row, 4))
            cell->setText(CurrentUnitName);
    Dialogs::Message(QStringLiteral("修改成功"), Dialogs::Icon::Information);
}

void RegistrationPage::DeleteTeamRecord()
{
    if (!RegistrationPeriodCheck())
        return;
    if (!selectedCategory()) {
        Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
        return;
    }
    const QString code = SelectedCategoryCode();
    const int entries = TeamEntryCount(Session::CurrentUserName, code);
    if (entries < 0)
        return;
    if (entries > 0) {
        Dialogs::Message(QStringLiteral("当前") + SelectedCategoryName()
                             + QStringLiteral("报名中，存在学生报名，请删除学生报名后，再删除报名信息表。"),
                         Dialogs::Icon::Warning);
        return;
    }
    if (!DeleteTeamRecordRow(Session::CurrentUserName, code))
        return;
    Dialogs::Message(QStringLiteral("删除报名信息表成功！"), Dialogs::Icon::Information);
    for (QLineEdit* e : {ui->编辑框8, ui->编辑框10, ui->编辑框12, ui->编辑框14, ui->编辑框16,
                         ui->编辑框18, ui->编辑框20, ui->编辑框22, ui->预计参赛人数_编辑框})
        e->clear();
    deselectGroups(schoolSet());
    ui->编辑框52->setText(QStringLiteral("0"));
    for (QLineEdit* e : lodgingBoxes(ui))
        e->setText(QStringLiteral("0"));
    ui->按钮10->setEnabled(false);
    ui->按钮8->setText(QStringLiteral("报名"));
    TeamRecordState = 1;
    setAthleteButtonsEnabled(false);
    ui->组合框1->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- athlete list

void RegistrationPage::FillEntryGridPage()
{
    if (!selectedCategory()) {
        Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
        return;
    }
    FillEntryGrid(ui->高级表格1, Session::CurrentUserName, SelectedCategoryCode(), ListPageNumber, Maps);
}

void RegistrationPage::RegistrationPreviousPage()
{
    if (ListPageNumber <= 1)
        return;
    --ListPageNumber;
    ui->页数_编辑框23->setText(QString::number(ListPageNumber));
    FillEntryGridPage();
}

void RegistrationPage::RegistrationNextPage()
{
    if (ListPageNumber >= ListPageCount)
        return;
    ++ListPageNumber;
    ui->页数_编辑框23->setText(QString::number(ListPageNumber));
    FillEntryGridPage();
}

void RegistrationPage::RegistrationGoToPage()
{
    bool ok = false;
    const double typed = ui->页数_编辑框23->text().trimmed().toDouble(&ok);
    // Pages below 1 do not exist; they are ignored like pages beyond the last.
    if (!ok || typed > ListPageCount + 1e-7 || typed < 1)
        return;
    ListPageNumber = int(typed);
    ui->页数_编辑框23->setText(QString::number(ListPageNumber));
    FillEntryGridPage();
}

void RegistrationPage::RegistrationGridCursorMoved(int row) { RegistrationGridRow = row > 0 ? row : 0; }

EntryDialogContext RegistrationPage::BuildEntryDialogContext(int mode) const
{
    EntryDialogContext c;
    c.EntryDialogMode = mode;
    c.SelectedCategoryCode = SelectedCategoryCode();
    c.SelectedCategoryName = SelectedCategoryName();
    c.TeamGroupCode = TeamGroupCode;
    c.CurrentUnitName = CurrentUnitName;
    c.CategoryMembersOnly = CategoryMembersOnly;
    c.CategoryMaxEvents = CategoryMaxEvents;
    c.EntryAccount = Session::CurrentUserName;
    c.Grid = ui->高级表格1;
    c.GridRow = RegistrationGridRow;
    c.CountBox = ui->编辑框52;
    c.Maps = Maps;
    return c;
}

void RegistrationPage::openEntryDialog(int mode)
{
    const EntryDialogContext context = BuildEntryDialogContext(mode);
    if (EntryDialogHook) {
        EntryDialogHook(context);
        return;
    }
    AthleteEntryDialog dialog(context, window());
    dialog.exec();
}

bool RegistrationPage::athleteCountAllowsAdd()
{
    int csrs = 0;
    if (DbRes* r = DbQuery(Session::DbConnection,
                           "select csrs from wlh_bmxxb where yhm='" + Q(Session::CurrentUserName)
                               + "' and mxlb='" + Q(SelectedCategoryCode()) + "'")) {
        DbReadField(r, QStringLiteral("csrs"), csrs);
        DbFreeResult(r);
        // Only the exact limit refuses: teams above it (from imports) may still add.
        if (csrs == Session::MaxEntriesPerCategory) {
            Dialogs::Message(QStringLiteral("单个类别最多报名人数为")
                                 + QString::number(Session::MaxEntriesPerCategory)
                                 + QStringLiteral(",不能再继续报名。"),
                             Dialogs::Icon::Warning);
            return false;
        }
    }
    return true;
}

bool RegistrationPage::athleteChangesOpen()
{
    if (!RegistrationPeriodCheck())
        return false;
    if (!selectedCategory()) {
        Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
        return false;
    }
    return CategoryPeriodCheck(CategoryStartDate, CategoryEndDate);
}

void RegistrationPage::RegistrationAddAthlete()
{
    if (!athleteChangesOpen() || !athleteCountAllowsAdd())
        return;
    openEntryDialog(1);
}

void RegistrationPage::RegistrationModifyAthlete()
{
    if (!RegistrationPeriodCheck())
        return;
    if (RegistrationGridRow == 0) {
        Dialogs::Message(QStringLiteral("请选择需要修改的运动员！"), Dialogs::Icon::Warning);
        return;
    }
    if (!selectedCategory()) {
        Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
        return;
    }
    if (!CategoryPeriodCheck(CategoryStartDate, CategoryEndDate))
        return;
    openEntryDialog(2);
}

void RegistrationPage::RegistrationGridDoubleClick()
{
    if (!athleteChangesOpen())
        return;
    // The headings row holds no athlete.
    const int row = ui->高级表格1->currentRow();
    if (row < 1)
        return;
    RegistrationGridRow = row;
    openEntryDialog(2);
}

void RegistrationPage::RegistrationDeleteAthlete()
{
    if (!athleteChangesOpen())
        return;
    QTableWidgetItem* cell = RegistrationGridRow > 0 ? ui->高级表格1->item(RegistrationGridRow, 1) : nullptr;
    if (!cell) {
        Dialogs::Message(QStringLiteral("请选择要删除的运动员信息！"), Dialogs::Icon::Warning);
        return;
    }
    const QString number = cell->text();
    if (!Dialogs::Confirm(QStringLiteral("是否删除") + SelectedCategoryName()
                          + QStringLiteral("中，身份证号为：") + number
                          + QStringLiteral("的所有项目报名吗？")))
        return;
    int csrs = 0, user6 = 0;
    switch (DeleteAthleteEntries(Session::CurrentUserName, SelectedCategoryCode(), number, &csrs, &user6)) {
    case AthleteDeleteResult::HasScores:
        Dialogs::Message(QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!"), Dialogs::Icon::Warning);
        return;
    case AthleteDeleteResult::Failed:
        return;
    case AthleteDeleteResult::Deleted:
        break;
    }
    Dialogs::Message(QStringLiteral("删除成功！"), Dialogs::Icon::Information);
    ui->编辑框52->setText(TeamCountText(csrs, user6));
    FillEntryGridPage();
}

void RegistrationPage::RegistrationDeleteAllAthletes()
{
    if (!selectedCategory()) {
        Dialogs::Message(kNoCategory, Dialogs::Icon::Warning);
        return;
    }
    if (!RegistrationPeriodCheck() || !CategoryPeriodCheck(CategoryStartDate, CategoryEndDate))
        return;
    if (!Dialogs::Confirm(QStringLiteral("是否删除") + SelectedCategoryName()
                          + QStringLiteral("的所有学生报名吗？")))
        return;
    int csrs = 0, user6 = 0;
    switch (DeleteAllAthleteEntries(Session::CurrentUserName, SelectedCategoryCode(), &csrs, &user6)) {
    case AthleteDeleteResult::HasScores:
        Dialogs::Message(QStringLiteral("此单位报名信息中已存在成绩数据,不得删除!"), Dialogs::Icon::Warning);
        return;
    case AthleteDeleteResult::Failed:
        return;
    case AthleteDeleteResult::Deleted:
        break;
    }
    Dialogs::Message(QStringLiteral("删除成功！"), Dialogs::Icon::Information);
    ClearEntryGridRows(ui->高级表格1);
    ui->编辑框52->setText(TeamCountText(csrs, user6));
}

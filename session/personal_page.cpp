/*
 * Runs the personal tab. It holds the signed-in user's own account form and a designated-unit
 * part. That part lists the categories RegisteredCategories returns for the user, shows the
 * designated unit chosen for a category, and shows a per-unit team summary with a totals row.
 * Enter fills the account form first. It then shows or hides the designated-unit tab by
 * Session::CurrentDesignatedUnit and refills the category list. Selecting a category loads its
 * unit and its summary. m_unitForm and m_chosenUnitBoxes gather the widgets that the shared
 * helpers fill and read.
 */
#include "session/personal_page.h"

#include "ui_personal_page.h"

#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_fill.h"
#include "common/ui/headed_grid.h"
#include "session/account_boxes.h"
#include "session/personal_queries.h"
#include "setup/team_grid.h"

#include <QSignalBlocker>

namespace {
void setCodeNameWidths(QTreeWidget* list)
{
    list->setColumnWidth(0, 68);
    list->setColumnWidth(1, 200);
}

AccountDetailBoxes detailBoxes(const Ui::PersonalPage* ui)
{
    // The boxes are listed in aggregate order, and ShowAccountDetails and TakeAccountDetails both
    // use this one list.
    return {ui->姓名_编辑框4, ui->学校_编辑框5, ui->学校地址_编辑框6, ui->学校电话_编辑框7,
            ui->个人电话_编辑框8, ui->电子邮件_编辑框9, ui->QQ号码_编辑框10, ui->备注_编辑框11};
}
}

PersonalPage::PersonalPage(QWidget* parent) : Page(parent), ui(new Ui::PersonalPage)
{
    ui->setupUi(this);
    setCodeNameWidths(ui->个人信息_模型类别_超级列表框1);
    setCodeNameWidths(ui->个人信息_模型类别_超级列表框4);
    // The designated-unit widgets are gathered once, so the Enter, Load and Save helpers all work
    // on the same set.
    m_unitForm = {ui->个人信息_模型类别_超级列表框4,
                  {ui->单位名称_编辑框2, ui->单位地址_编辑框1, ui->所在区域_编辑框2, ui->学校负责_编辑框1,
                   ui->学校电话_编辑框1, ui->竞赛负责_编辑框1, ui->竞赛电话_编辑框1, ui->学校简介_编辑框1},
                  ui->竞赛公告_编辑框2, ui->竞赛时间_日期框1, ui->竞赛截止_日期框2,
                  ui->单选框5, ui->单选框6, ui->选择框9, ui->高级表格2};
    m_chosenUnitBoxes = {ui->单位名称_编辑框3, ui->单位地址_编辑框2, ui->所在区域_编辑框1, ui->学校负责_编辑框2,
                         ui->学校电话_编辑框2, ui->竞赛负责_编辑框2, ui->竞赛电话_编辑框2, ui->学校简介_编辑框2};
    // The grid set up here is the one held in m_unitForm.
    SetupTeamGrid(ui->高级表格2);
    SetupParticipatingUnitSummaryGrid();

    connect(ui->修改个人信息_按钮8, &QPushButton::clicked, this, &PersonalPage::SavePersonalInfo);
    connect(ui->个人信息_模型类别_超级列表框1, &QTreeWidget::itemSelectionChanged, this,
            &PersonalPage::LoadParticipatingUnitCategory);
    connect(ui->个人信息_模型类别_超级列表框4, &QTreeWidget::itemSelectionChanged, this,
            [this] { LoadDesignatedUnitCategory(m_unitForm); });
    connect(ui->修改个人信息_按钮1, &QPushButton::clicked, this, [this] { SaveDesignatedUnitSettings(m_unitForm); });
}

PersonalPage::~PersonalPage() { delete ui; }

void PersonalPage::Enter()
{
    EnterPersonalPage();
    EnterDesignatedUnitPart();
}

void PersonalPage::EnterPersonalPage()
{
    // The password boxes start empty: a password is never shown, and an empty
    // box on saving keeps the one the account has.
    ui->密码_编辑框2->clear();
    ui->确认密码_编辑框3->clear();
    AccountRecord a;
    // If the account cannot be read, the other boxes keep what they showed, and only the password
    // boxes are cleared.
    if (!ReadAccount(Session::CurrentUserName, &a))
        return;
    ui->用户名_编辑框1->setText(a.Name);
    ShowAccountDetails(detailBoxes(ui), a);
    ui->申请日期_编辑框2->setText(DbDateText(a.AppliedAt, 10));
    ui->登录日期_编辑框1->setText(DbDateText(a.LastLogin, 10));
}

void PersonalPage::SavePersonalInfo()
{
    AccountRecord a;
    a.Name = ui->用户名_编辑框1->text();
    TakeAccountDetails(detailBoxes(ui), &a);
    const QString password = ui->密码_编辑框2->text();
    const QString confirmation = ui->确认密码_编辑框3->text();

    // The password boxes may stay empty (the password is then kept); every
    // other starred field is required.
    if (a.Name.isEmpty() || a.PersonName.isEmpty() || a.Unit.isEmpty() || a.UnitAddress.isEmpty()
        || a.UnitPhone.isEmpty() || a.Phone.isEmpty()) {
        Dialogs::Message(QStringLiteral("带*项必须填写!"));
        return;
    }
    // Two empty boxes match, which keeps the account's password.
    if (password != confirmation) {
        Dialogs::Message(QStringLiteral("确认密码不正确!"));
        return;
    }
    if (!TypedBoxesAccepted(AccountDetailTypedBoxes(
            detailBoxes(ui), {ui->透明标签_个人10, ui->透明标签_个人12, ui->透明标签_个人14, ui->透明标签_个人16,
                              ui->透明标签_个人18, ui->透明标签_个人20, ui->透明标签_个人21, ui->透明标签_个人9})))
        return;
    const DbWriteFate fate;
    // The row is written under the session's user name, not the text of the user-name box.
    if (WriteOwnAccount(Session::CurrentUserName, a, password)) {
        Dialogs::Message(QStringLiteral("修改成功!"));
        // A saved password is not left in the boxes.
        ui->密码_编辑框2->clear();
        ui->确认密码_编辑框3->clear();
    } else {
        FateKnownMessage(fate, QStringLiteral("修改失败!"));
    }
}

void PersonalPage::EnterDesignatedUnitPart()
{
    const bool designated = !Session::CurrentDesignatedUnit.isEmpty();
    // Tab 0 is hidden when the user's unit is not a designated unit.
    ui->高级选择夹3->setTabVisible(0, designated);
    if (designated) {
        ui->分组框2->setTitle(QStringLiteral("定点单位设置（你校为定点单位）"));
        EnterDesignatedUnitSettings(m_unitForm);
    } else {
        ui->分组框2->setTitle(QStringLiteral("定点单位设置（你校为参赛单位）"));
    }
    FillRegisteredCategories();
}

void PersonalPage::showChosenUnit(const ChosenDesignatedUnit& chosen)
{
    ShowDesignatedUnit(m_chosenUnitBoxes, chosen.unit);
    ui->竞赛公告_编辑框1->setPlainText(chosen.category.notice);
    ShowDateOrNone(ui->竞赛时间_日期框2, chosen.category.date);
    ShowDateOrNone(ui->竞赛截止_日期框1, chosen.category.deadline);
}

void PersonalPage::clearParticipatingDisplay()
{
    showChosenUnit(ChosenDesignatedUnit());
}

void PersonalPage::FillRegisteredCategories()
{
    {
        // Signals are blocked while the list empties, so itemSelectionChanged does not run
        // LoadParticipatingUnitCategory on a list being cleared.
        const QSignalBlocker block(ui->个人信息_模型类别_超级列表框1);
        ui->个人信息_模型类别_超级列表框1->clear();
    }
    // After the refill no category is selected, so the unit boxes and the summary grid are reset
    // as well.
    clearParticipatingDisplay();
    SetupParticipatingUnitSummaryGrid();
    for (const DbCodeName& c : RegisteredCategories(Session::CurrentUserName))
        AddListRow(ui->个人信息_模型类别_超级列表框1, {c.code, c.name});
}

void PersonalPage::SetupParticipatingUnitSummaryGrid()
{
    SetupHeadedGrid(ui->高级表格7, {{"序号", 40},      {"参赛单位", 200}, {"组别", 40},      {"联系电话", 100},
                                    {"领队姓名", 60},  {"领队电话", 100}, {"教练姓名", 60},  {"教练电话", 100},
                                    {"参赛人数", 80},  {"参赛人项", 80}});
}

void PersonalPage::LoadParticipatingUnitCategory()
{
    const QTreeWidgetItem* item = ui->个人信息_模型类别_超级列表框1->currentItem();
    // itemSelectionChanged also fires on deselection; a current item that is not selected leaves
    // the display as it was.
    if (!item || !item->isSelected())
        return;
    const QString code = item->text(0);

    ChosenDesignatedUnit u;
    // A failed read blanks the chosen-unit boxes instead of leaving another category's unit on
    // show.
    if (ReadChosenDesignatedUnit(Session::CurrentUserName, code, &u))
        showChosenUnit(u);
    else
        clearParticipatingDisplay();

    // The grid is reset before the read, so a failed summary read leaves only the empty headed
    // grid.
    SetupParticipatingUnitSummaryGrid();
    QList<TeamSummaryRow> rows;
    if (!ReadTeamSummary(Session::CurrentUserName, code, &rows))
        return;
    QTableWidget* grid = ui->高级表格7;
    // One extra row holds the totals: 3 units fill rows 0 to 2, and the totals go in row 3.
    grid->setRowCount(int(rows.size()) + 1);
    int athletes = 0;
    int entries = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TeamSummaryRow& t = rows[i];
        const QString values[] = {QString::number(i + 1), t.unit,  t.group,      t.phone,
                                  t.leader,               t.leaderPhone, t.coach, t.coachPhone,
                                  QString::number(t.athletes), QString::number(t.entries)};
        // The 10 columns match the ten headings of SetupParticipatingUnitSummaryGrid.
        for (int c = 0; c < 10; ++c)
            grid->setItem(i, c, ReadOnlyItem(values[c]));
        athletes += t.athletes;
        entries += t.entries;
    }
    // The totals row fills only columns 0, 8 and 9; athlete counts of 12 and 15 give 27 in column
    // 8.
    const int last = int(rows.size());
    grid->setItem(last, 0, ReadOnlyItem(QStringLiteral("合计")));
    grid->setItem(last, 8, ReadOnlyItem(QString::number(athletes)));
    grid->setItem(last, 9, ReadOnlyItem(QString::number(entries)));
}

/*
 * The 竞赛缴费查询 page. Choosing a category reads the fee mode, the units and the members together, and
 * fills both the team list 超级列表框4 and the member grid 高级表格9. Choosing a unit rereads only the team
 * list. Choosing a team rereads the members and narrows the grid to that account. m_category,
 * m_designatedUnit, m_account and FeeQueryFeeMode carry the choices from one of these calls to the
 * next. The export writes the team list's lines to a sheet.
 */
#include "membership/fee_query_panel.h"

#include "ui_fee_query_panel.h"

#include "common/db/session.h"
#include "common/export/sheet_export.h"
#include "common/groups/groups.h"
#include "common/ui/dialogs.h"

#include <QHeaderView>

namespace {

// One heading per column of the 14-column member grid, matched index by index with kGridWidths.
const char* const kGridHeadings[] = {"序号",     "会员号",   "姓名",     "性别",     "单位",     "组别",     "定点单位",
                                     "模型类别", "项目",     "年度标准", "已缴会费", "本期应缴", "本期已缴", "本期未缴"};
const int kGridWidths[] = {30, 140, 50, 32, 170, 40, 170, 55, 80, 55, 55, 55, 55, 55};
// 17 widths for the team list; the last belongs to column 16, which is hidden and holds the
// account.
const int kTeamWidths[] = {40, 150, 150, 88, 60, 38, 60, 60, 150, 60, 88, 60, 88, 60, 60, 60, 0};
// 16 headings, one per team list column written by ExportUnitFees; the hidden account column has
// none.
const QStringList kExportHeadings{"序号",     "单位",     "单位地址", "联系电话", "模型类别", "组别",
                                  "参赛人数", "参赛人项", "定点单位", "领队姓名", "领队电话", "教练姓名",
                                  "教练电话", "应缴金额", "已缴金额", "未缴金额"};

QString money(double v) { return DbShowReal(v); }

}

FeeQueryPanel::FeeQueryPanel(QWidget* parent) : QWidget(parent), ui(new Ui::FeeQueryPanel)
{
    ui->setupUi(this);
    ui->模型类别_超级列表框7->setColumnWidth(0, 68);
    // Covers all 17 columns, as many as kTeamWidths has entries.
    for (int c = 0; c < 17; ++c)
        ui->超级列表框4->setColumnWidth(c, kTeamWidths[c]);
    // Column 16 holds the team account, which FeeQueryTeamSelected reads back.
    ui->超级列表框4->setColumnHidden(16, true);
    QTableWidget* g = ui->高级表格9;
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setMinimumSectionSize(20);
    connect(ui->模型类别_超级列表框7, &QTreeWidget::itemSelectionChanged, this,
            &FeeQueryPanel::FeeQueryCategorySelected);
    connect(ui->定点单位_会员_组合框1, &QComboBox::currentIndexChanged, this,
            &FeeQueryPanel::FeeQueryDesignatedUnitSelected);
    connect(ui->超级列表框4, &QTreeWidget::itemSelectionChanged, this, &FeeQueryPanel::FeeQueryTeamSelected);
    connect(ui->按钮40_导出单位缴费, &QPushButton::clicked, this, &FeeQueryPanel::ExportUnitFees);
    // The radios of 缴费否 have no action.
    setupGridHeader();
}

FeeQueryPanel::~FeeQueryPanel() { delete ui; }

void FeeQueryPanel::setupGridHeader()
{
    QTableWidget* g = ui->高级表格9;
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(14);
    for (int c = 0; c < 14; ++c) {
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kGridHeadings[c])));
        g->setColumnWidth(c, kGridWidths[c]);
    }
}

void FeeQueryPanel::EnterFeeQueryTab()
{
    // Blocked so that clearing the three widgets does not run the selection slots against
    // half-reset state.
    const QSignalBlocker a(ui->模型类别_超级列表框7), b(ui->定点单位_会员_组合框1), c(ui->超级列表框4);
    ui->模型类别_超级列表框7->clear();
    ui->定点单位_会员_组合框1->setEnabled(true);
    ui->定点单位_会员_组合框1->clear();
    ui->超级列表框4->clear();
    m_category.clear();
    m_designatedUnit.clear();
    m_account.clear();
    // The session's user type decides whether only enabled categories are listed.
    for (const FeeQueryCategory& cat : FeeQueryCategories({Session::CurrentUserType, Session::CurrentDesignatedUnit}))
        ui->模型类别_超级列表框7->addTopLevelItem(new QTreeWidgetItem(QStringList{cat.Code, cat.Name}));
    setupGridHeader();
}

void FeeQueryPanel::FeeQueryCategorySelected()
{
    QTreeWidgetItem* item = ui->模型类别_超级列表框7->currentItem();
    if (!item)
        return;
    m_category = item->text(0);
    m_designatedUnit.clear();
    m_account.clear();
    // For a fixed unit the member read is filtered from the start, and the unit list is not read.
    const bool fixedUnit = FixedDesignatedUnit();
    if (fixedUnit)
        m_designatedUnit = Session::CurrentDesignatedUnit;
    // The fee mode, the designated units and the members are read together;
    // the team lines and the member grid show the same members. A category
    // without fees keeps the mode of the last one, as the lists are built by
    // it; before any, nothing is charged.
    const FeeQueryCategoryRead read = ReadFeeQueryCategory(m_category, FeeQueryFeeMode, !fixedUnit, m_designatedUnit);
    // Kept for the later unit and team choices, and as the fallback for the next category without
    // fees.
    FeeQueryFeeMode = read.feeMode;
    FillFeeQueryUnitCombo(read.designatedUnits);
    showTeamLines(read.membersRead ? &read.members : nullptr);
    showMemberGrid(read.membersRead ? &read.members : nullptr);
}

bool FeeQueryPanel::FixedDesignatedUnit() const
{
    return !Session::CurrentDesignatedUnit.isEmpty() && Session::CurrentUserType == QLatin1String("1");
}

void FeeQueryPanel::FillFeeQueryUnitCombo(const QStringList& designatedUnits)
{
    QComboBox* box = ui->定点单位_会员_组合框1;
    // Blocked so that filling the combo does not call FeeQueryDesignatedUnitSelected.
    const QSignalBlocker block(box);
    box->clear();
    if (FixedDesignatedUnit()) {
        box->addItem(Session::CurrentDesignatedUnit);
        box->setCurrentIndex(0);
        box->setEnabled(false);
        return;
    }
    box->setEnabled(true);
    // Index 0 is 全部, which FeeQueryDesignatedUnitSelected turns into the empty unit, meaning every
    // unit.
    box->addItem(QStringLiteral("全部"));
    box->addItems(designatedUnits);
    box->setCurrentIndex(0);
}

void FeeQueryPanel::FeeQueryDesignatedUnitSelected(int index)
{
    // The index is -1 when the combo has been emptied.
    if (index < 0)
        return;
    m_designatedUnit = index == 0 ? QString() : ui->定点单位_会员_组合框1->itemText(index);
    FillTeamFeeList();   // the member grid keeps its rows
}

void FeeQueryPanel::FillTeamFeeList()
{
    QList<FeeQueryMember> members;
    // Any mode other than 1 or 2, such as 0 before any charged category, reads nothing and leaves
    // the list empty.
    const bool charged = FeeQueryFeeMode == 1 || FeeQueryFeeMode == 2;
    const bool read = charged && FeeQueryMembers(m_category, FeeQueryFeeMode, m_designatedUnit, &members);
    showTeamLines(read ? &members : nullptr);
}

void FeeQueryPanel::showTeamLines(const QList<FeeQueryMember>* members)
{
    QTreeWidget* list = ui->超级列表框4;
    const QSignalBlocker block(list);
    list->clear();
    // The same mode rule as FillTeamFeeList, applied to members that were read already.
    if (!members || (FeeQueryFeeMode != 1 && FeeQueryFeeMode != 2))
        return;
    int n = 0;
    for (const TeamFeeLine& t : TeamFeeLines(*members)) {
        const FeeQueryMember& m = t.Team;
        // The cells follow kTeamWidths: 应缴, 已缴 and 未缴 (Due - Paid) sit in columns 13 to 15, and
        // the account sits in hidden column 16.
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{
            QString::number(++n), m.School, m.Address, m.Phone, m.Category, GroupCodeNames(m.TeamGroup),
            QString::number(m.Csrs), QString::number(m.User6), m.DesignatedUnit, m.Leader, m.LeaderPhone, m.Coach,
            m.CoachPhone, money(t.Due), money(t.Paid), money(t.Due - t.Paid), m.Account}));
    }
}

void FeeQueryPanel::FeeQueryTeamSelected()
{
    QTreeWidgetItem* item = ui->超级列表框4->currentItem();
    if (!item)
        return;
    // The account from the hidden column; m_account then narrows the grid to this team.
    m_account = item->text(16);
    FillMemberFeeGrid();
}

void FeeQueryPanel::FillMemberFeeGrid()
{
    QList<FeeQueryMember> members;
    // Reads every member of the category and unit; showMemberGrid then filters by m_account.
    const bool read = FeeQueryMembers(m_category, FeeQueryFeeMode, m_designatedUnit, &members);
    showMemberGrid(read ? &members : nullptr);
}

void FeeQueryPanel::showMemberGrid(const QList<FeeQueryMember>* members)
{
    // Resets the header and drops the old rows and span first, so a null list leaves an empty
    // grid.
    setupGridHeader();
    if (!members)
        return;
    QTableWidget* g = ui->高级表格9;
    double due = 0, paid = 0, open = 0;
    auto put = [g](int row, int column, const QString& text) { g->setItem(row, column, new QTableWidgetItem(text)); };
    QList<const FeeQueryMember*> shown;
    // Pointers into *members, which outlives this function's use of them.
    for (const FeeQueryMember& m : *members)
        if (m_account.isEmpty() || m.Account == m_account)
            shown << &m;
    // The rows at once, the total row after them.
    g->setRowCount(int(shown.size()) + 1);
    for (int row = 0; row < shown.size(); ++row) {
        const FeeQueryMember& m = *shown.at(row);
        // 14 cells in heading order; 本期未缴 is DueNow() - H.
        const QStringList cells{QString::number(row + 1), m.hyh, m.Name, m.Sex, m.School,
                                GroupCodeNames(m.Group), m.DesignatedUnit, m.Category, m.Events,
                                money(m.S), money(m.P), money(m.DueNow()), money(m.H),
                                money(m.DueNow() - m.H)};
        for (int c = 0; c < cells.size(); ++c)
            put(row, c, cells.at(c));
        due += m.DueNow();
        paid += m.H;
        open += m.DueNow() - m.H;
    }
    // The totals add the amounts as they are (12.5 + 7.5 = 20).
    const int last = int(shown.size());
    // put creates each item before it is coloured, so item(last, c) is never empty here.
    for (int c = 0; c < 14; ++c) {
        put(last, c, QString());
        g->item(last, c)->setBackground(QColor(255, 255, 0));
    }
    g->item(last, 0)->setText(QStringLiteral("合计"));
    g->setSpan(last, 0, 1, 2);   // the narrow 序号 column cannot hold the word
    // Columns 11 to 13 hold the sums of 本期应缴, 本期已缴 and 本期未缴.
    g->item(last, 11)->setText(money(due));
    g->item(last, 12)->setText(money(paid));
    g->item(last, 13)->setText(money(open));
}

void FeeQueryPanel::ExportUnitFees()
{
    const QString path = Dialogs::SaveFileName(QStringLiteral("导出"), QStringLiteral("*.xls"));
    // An empty path returns without writing anything.
    if (path.isEmpty())
        return;
    const QTreeWidget* list = ui->超级列表框4;
    SheetExport out;
    ExportOutcome outcome = ExportOutcome::CannotOpen;
    int exported = 0;
    // If Open fails, outcome stays CannotOpen and exported stays 0.
    if (out.Open(path, WorkbookTemplate::Load(QStringLiteral("UnitFeeExportTemplate")))) {
        outcome = ExportOutcome::Exported;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            SheetRow row;
            // Columns 0 to 12 go out as text and 13 to 15 as numbers; hidden column 16 is not
            // exported.
            for (int c = 0; c < 13; ++c)
                row << SheetValue::Text(item->text(c));   // 序号 too is text
            for (int c = 13; c < 16; ++c)
                row << SheetValue::Number(item->text(c).toDouble());
            // A refused row abandons the sheet and reports Abandon's outcome; exported keeps the
            // count reached before it.
            if (!out.Insert(kExportHeadings, row)) {
                outcome = out.Abandon();
                break;
            }
            exported = out.RowsInserted();
        }
        if (outcome == ExportOutcome::Exported)
            outcome = out.Close();
    }
    // The count shown is the number of rows inserted.
    ShowExportOutcome(outcome, QStringLiteral("恭喜您，导出成功，已导出%1条!！").arg(exported));
}

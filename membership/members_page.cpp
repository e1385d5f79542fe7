/*
 * Runs the members page, which has three tabs: members, competition fee query and fee settings.
 * The last two are delegated to FeeQueryPanel and FeeSettingsPanel. On the first tab, choosing a
 * unit sets m_unitFilter, and FillMemberGrid lists that unit's members. Moving the member grid's
 * cursor fills the dues grid, whose first row then fills the payments grid. Each refill runs under
 * a QSignalBlocker, so clearing or filling one grid does not trigger the cursor handlers that
 * would refill the next grid again. m_search holds a typed search for exactly one fill.
 */
#include "membership/members_page.h"

#include "ui_members_page.h"

#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_cells.h"
#include "membership/add_member_dialog.h"
#include "membership/fee_query_panel.h"
#include "membership/fee_settings_panel.h"
#include "membership/member_workbooks.h"

#include <QHeaderView>

namespace {

struct Column {
    const char* heading;
    int width;
};

// Twelve columns, matching the twelve cells FillMemberGrid builds per row. Column 1 holds the
// member number that the cursor and delete handlers read.
const Column kMemberColumns[] = {{"序号", 45},   {"会员号", 135}, {"会员性质", 60}, {"姓名", 60},
                                 {"性别", 40},   {"籍贯", 60},    {"单位", 120},    {"联系电话", 60},
                                 {"电子邮件", 120}, {"QQ", 60},   {"支付宝", 120},  {"最近参与日期", 80}};
const Column kDuesColumns[] = {{"序号", 36},     {"年度", 40},     {"会员号", 140}, {"姓名", 58},
                               {"缴费标准", 56}, {"缴费次数", 56}, {"已缴会费", 56}};
const Column kPaymentColumns[] = {{"序号", 36},     {"年度", 38},     {"会员号", 140}, {"姓名", 58},
                                  {"缴费类别", 58}, {"缴费项目", 58}, {"缴费金额", 58}, {"日期", 130}};

// Empties a grid down to its headings.
template <size_t N>
void setUpGrid(QTableWidget* grid, const Column (&columns)[N])
{
    // clear removes the header items as well as the cells, so the headings are set again below.
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(int(N));
    for (int c = 0; c < int(N); ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columns[c].heading)));
        grid->setColumnWidth(c, columns[c].width);
    }
}

void appendRow(QTableWidget* grid, const QStringList& cells)
{
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    // Cells beyond the grid's column count are dropped, and a short list leaves the remaining
    // cells without items.
    for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

void prepareGrid(QTableWidget* grid)
{
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setMinimumSectionSize(20);
}

}

MembersPage::MembersPage(QWidget* parent) : Page(parent), ui(new Ui::MembersPage)
{
    ui->setupUi(this);
    ui->会员单位_超级列表框1->setColumnWidth(0, 130);
    for (QTableWidget* g : {ui->会员表格_高级表格1, ui->会员表格_高级表格2, ui->会员表格_高级表格3})
        prepareGrid(g);
    // Both panels are created as children of their tab pages, which own them.
    m_feeQuery = new FeeQueryPanel(ui->竞赛缴费查询);
    m_feeSettings = new FeeSettingsPanel(ui->会员收费设置);
    SetupMemberGridHeader();
    setUpGrid(ui->会员表格_高级表格2, kDuesColumns);
    setUpGrid(ui->会员表格_高级表格3, kPaymentColumns);

    connect(ui->高级选择夹7, &QTabWidget::currentChanged, this, &MembersPage::MembersTabChanged);
    connect(ui->会员单位_超级列表框1, &QTreeWidget::itemSelectionChanged, this, &MembersPage::MemberUnitSelected);
    connect(ui->搜索会员_按钮, &QPushButton::clicked, this, &MembersPage::FindMembers);
    connect(ui->编辑框106, &QLineEdit::returnPressed, this, &MembersPage::FindMembers);
    connect(ui->新建会员_按钮, &QPushButton::clicked, this, &MembersPage::OpenAddMember);
    connect(ui->导出会员_按钮, &QPushButton::clicked, this, &MembersPage::ExportMembers);
    connect(ui->导入会员_按钮, &QPushButton::clicked, this, &MembersPage::ImportMembers);
    connect(ui->删除会员_按钮, &QPushButton::clicked, this, &MembersPage::DeleteMember);
    connect(ui->会员表格_高级表格1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { MemberGridCursorMoved(row); });
    connect(ui->会员表格_高级表格2, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { DuesGridCursorMoved(row); });
    // 标注会员_按钮1 (显示到选择区) has no action.
}

MembersPage::~MembersPage() { delete ui; }

void MembersPage::Enter() { EnterMembersPage(); }

MemberViewer MembersPage::viewer() const
{
    return MemberViewer{Session::CurrentUserType, Session::CurrentUserName};
}

void MembersPage::SetupMemberGridHeader() { setUpGrid(ui->会员表格_高级表格1, kMemberColumns); }

void MembersPage::EnterMembersPage()
{
    QTabWidget* tabs = ui->高级选择夹7;
    // User type "1" is a unit account. It sees the fee query tab only with a designated unit and
    // never sees the fee settings tab.
    const bool unit = Session::CurrentUserType == QLatin1String("1");
    const bool designated = !Session::CurrentDesignatedUnit.isEmpty();
    tabs->setTabVisible(1, !unit || designated);
    tabs->setTabVisible(2, !unit);
    {
        // Going back to the first tab must not run MembersTabChanged, so the tab widget's signals
        // are held during the switch.
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(0);
    }
    // Clearing the member and dues grids must not fire their cursor handlers, which would refill
    // the grids below them.
    const QSignalBlocker a(ui->会员表格_高级表格1), b(ui->会员表格_高级表格2);
    setUpGrid(ui->会员表格_高级表格2, kDuesColumns);
    setUpGrid(ui->会员表格_高级表格3, kPaymentColumns);
    SetupMemberGridHeader();
    // The member grid stays empty until a unit is chosen or a search is made.
    FillMemberUnitList();
}

void MembersPage::MembersTabChanged(int index)
{
    // The member page waits for a unit choice or a search.
    if (index == 1)
        m_feeQuery->EnterFeeQueryTab();
    else if (index == 2)
        m_feeSettings->EnterFeeSettings();
}

void MembersPage::FillMemberUnitList()
{
    QTreeWidget* list = ui->会员单位_超级列表框1;
    // Without the blocker, clearing and refilling the list would run MemberUnitSelected.
    const QSignalBlocker block(list);
    list->clear();
    const MemberViewer v = viewer();
    if (v.SeesAll()) {
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("全部"), QString()}));
        // A viewer that sees all starts with every member as the filter, and the item 全部 takes row
        // 0 with an empty account column. Any other viewer is limited to its own account.
        m_unitFilter = MemberUnitFilter{true, QString()};
    } else {
        m_unitFilter = MemberUnitFilter{false, v.UserName};
    }
    for (const MemberUnit& u : MemberUnits(Session::DbConnection, v))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{u.Unit, u.Account}));
}

void MembersPage::MemberUnitSelected()
{
    QTreeWidget* list = ui->会员单位_超级列表框1;
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    if (chosen.isEmpty())
        return;
    QTreeWidgetItem* item = chosen.first();
    {
        const QSignalBlocker b(ui->会员表格_高级表格2);
        setUpGrid(ui->会员表格_高级表格2, kDuesColumns);
        setUpGrid(ui->会员表格_高级表格3, kPaymentColumns);
    }
    // Column 1 holds the account. For a viewer that sees all, row 0 is 全部: choosing row 0 lists
    // every member, and choosing row 3 lists the account in that row's column 1.
    if (!viewer().SeesAll())
        m_unitFilter = MemberUnitFilter{false, item->text(1)};
    else if (list->indexOfTopLevelItem(item) == 0)
        m_unitFilter = MemberUnitFilter{true, QString()};
    else
        m_unitFilter = MemberUnitFilter{false, item->text(1)};
    // Choosing a unit drops any pending search, so the whole unit is listed.
    m_search.clear();
    FillMemberGrid();
}

void MembersPage::FindMembers()
{
    const QString text = ui->编辑框106->text();
    // Empty text leaves m_search as it is, and since each fill clears it, an empty search lists
    // the whole filter again.
    if (!text.isEmpty())
        m_search = text;
    FillMemberGrid();
    ui->编辑框106->clear();
}

void MembersPage::FillMemberGrid()
{
    QTableWidget* grid = ui->会员表格_高级表格1;
    const QSignalBlocker block(grid);
    SetupMemberGridHeader();
    QList<MemberRow> rows;
    // ListMembers empties rows first, so a failed statement leaves the grid with headings only.
    ListMembers(Session::DbConnection, m_unitFilter, m_search, &rows);
    m_search.clear();   // a search applies to one fill only
    // All rows at once: a province lists some ten thousand members under 全部.
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const MemberRow& m = rows.at(r);
        const QString cells[] = {QString::number(r + 1), m.hyh, m.hyxz, m.xm, m.xb, m.jg,
                                 m.dw, m.lxdh, m.dzyj, m.qq, m.zfb, m.rhrq};
        for (int c = 0; c < int(std::size(cells)); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void MembersPage::MemberGridCursorMoved(int row)
{
    // The row number can be -1 or past the end when the grid is cleared or rebuilt.
    if (row < 0 || row >= ui->会员表格_高级表格1->rowCount())
        return;
    FillMemberDuesGrid(CellText(ui->会员表格_高级表格1, row, 1));
}

void MembersPage::FillMemberDuesGrid(const QString& hyh)
{
    QTableWidget* grid = ui->会员表格_高级表格2;
    // The blocker keeps setCurrentCell from running DuesGridCursorMoved, and the payments grid is
    // filled directly below instead.
    const QSignalBlocker block(grid);
    setUpGrid(grid, kDuesColumns);
    for (const MemberDuesRow& d : MemberDues(Session::DbConnection, hyh))
        appendRow(grid, {QString::number(grid->rowCount() + 1), d.jfnd, d.hyh, d.xm, d.jfbz, d.jfcs, d.jfje});
    if (grid->rowCount() > 0) {
        grid->setCurrentCell(0, 0);
        grid->selectRow(0);
        // In the dues grid the member number sits in column 2.
        FillPaymentDetailsGrid(CellText(grid, 0, 2));
    } else {
        // A member without dues rows also shows no payments.
        setUpGrid(ui->会员表格_高级表格3, kPaymentColumns);
    }
}

void MembersPage::DuesGridCursorMoved(int row)
{
    // Every dues row belongs to the same member.
    if (row < 0 || ui->会员表格_高级表格2->rowCount() == 0)
        return;
    FillPaymentDetailsGrid(CellText(ui->会员表格_高级表格2, 0, 2));
}

void MembersPage::FillPaymentDetailsGrid(const QString& hyh)
{
    QTableWidget* grid = ui->会员表格_高级表格3;
    setUpGrid(grid, kPaymentColumns);
    for (const MemberPaymentRow& p : MemberPayments(Session::DbConnection, hyh))
        appendRow(grid, {QString::number(grid->rowCount() + 1), p.jfnd, p.hyh, p.xm, p.jflb, p.jfxm, p.jfje,
                         p.jfrq});
}

void MembersPage::OpenAddMember()
{
    // The dialog lives on the stack until this method returns, so a hook must finish with it
    // within its own call.
    AddMemberDialog dialog(this);
    connect(&dialog, &AddMemberDialog::MemberAdded, this, &MembersPage::appendMember);
    if (AddMemberHook)
        AddMemberHook(&dialog);
    else
        dialog.exec();
}

void MembersPage::appendMember(const NewMember& m)
{
    // Shown whatever unit the grid lists; the recording date is not shown
    // until the grid is filled again.
    QTableWidget* grid = ui->会员表格_高级表格1;
    const QSignalBlocker block(grid);
    // The nature shown is 个人会员, which is the value InsertMember stores for a new member.
    appendRow(grid, {QString::number(grid->rowCount() + 1), m.hyh, QStringLiteral("个人会员"), m.xm, m.xb,
                     m.jg, m.dw, m.lxdh, m.dzyj, m.qq, m.zfb, QString()});
}

void MembersPage::DeleteMember()
{
    QTableWidget* grid = ui->会员表格_高级表格1;
    const int row = grid->currentRow();
    // Without a member row under the cursor there is nothing to delete.
    if (row < 0 || row >= grid->rowCount() || CellText(grid, row, 1).isEmpty())
        return;
    const QString hyh = CellText(grid, row, 1);
    if (!Dialogs::Confirm(QStringLiteral("是否删除会员号为：") + hyh + QStringLiteral("？")))
        return;
    // The fate is taken before the delete runs and is handed to FateKnownMessage when the delete
    // fails.
    const DbWriteFate fate;
    switch (DeleteMemberRows(Session::DbConnection, hyh)) {
    case MemberDeleteResult::HasPayments:
        Dialogs::Message(QStringLiteral("此会员有缴费信息存在，不得删除！"));
        return;
    case MemberDeleteResult::Failed:
        // Nothing is deleted (unless the commit's answer was lost: the
        // connection notice says so); the grids stay as they are.
        FateKnownMessage(fate, QStringLiteral("删除失败，会员信息未改动！"), Dialogs::Icon::Warning);
        return;
    case MemberDeleteResult::Deleted:
        break;
    }
    {
        const QSignalBlocker block(grid);
        grid->removeRow(row);
        // After the removal, the 序号 column is written again so the numbers run 1, 2, 3 without a
        // gap.
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    }
    const QSignalBlocker b(ui->会员表格_高级表格2);
    // The dues and payment grids may still list the removed member, so both are emptied.
    setUpGrid(ui->会员表格_高级表格2, kDuesColumns);
    setUpGrid(ui->会员表格_高级表格3, kPaymentColumns);
}


void MembersPage::ExportMembers()
{
    // The rows as the grid shows them now: the chosen unit and the last search.
    ExportMembersToWorkbook(GridRowTexts(ui->会员表格_高级表格1), m_exportProgress);
}

void MembersPage::ImportMembers()
{
    // The member grid is not refilled: imported members belong to no account
    // and show under 全部 at the next fill.
    ImportMembersFromWorkbook();
}

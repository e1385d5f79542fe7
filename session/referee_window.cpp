/*
 * Runs the referee assignment dialog. The constructor loads the referee's contact and the category
 * list, and selecting a category fills the grid from ReadRefereeAssignments. Ticking column 0
 * makes columns 2 to 7 editable, and unticking it locks and clears them. Saving gathers the boxes
 * and rows, checks them and passes them to SaveRefereeAssignmentRows. The selected tree item's
 * column 0 is the category code for both reading and saving, and signal blockers keep the window's
 * own edits from re-entering its handlers.
 */
#include "session/referee_window.h"

#include "ui_referee_window.h"

#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"
#include "common/ui/headed_grid.h"
#include "session/referee_assignments.h"

#include <QSignalBlocker>

namespace {
// Columns 0 (the tick) and 1 (the unit) are never editable text; columns from this index up to
// kColumns follow the tick.
constexpr int kFirstEditable = 2;
constexpr int kColumns = 8;

void setEditable(QTableWidgetItem* item, bool editable)
{
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}
}

RefereeAssignmentWindow::RefereeAssignmentWindow(const QString& account, QWidget* parent)
    : QDialog(parent), ui(new Ui::RefereeAssignmentWindow), m_account(account)
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->超级列表框1->setColumnWidth(0, 36);
    ui->超级列表框1->setColumnWidth(1, 300);
    ui->超级列表框1->setColumnWidth(2, 50);
    connect(ui->超级列表框1, &QTreeWidget::itemSelectionChanged, this, &RefereeAssignmentWindow::RefereeCategorySelected);
    connect(ui->高级表格1, &QTableWidget::cellChanged, this, &RefereeAssignmentWindow::RefereeGridCellChanged);
    connect(ui->按钮1, &QPushButton::clicked, this, &RefereeAssignmentWindow::SaveRefereeAssignments);
    connect(ui->按钮2, &QPushButton::clicked, this, &RefereeAssignmentWindow::CloseRefereeAssignment);
    LoadRefereeAssignment();
}

RefereeAssignmentWindow::~RefereeAssignmentWindow() { delete ui; }

void RefereeAssignmentWindow::LoadRefereeAssignment()
{
    {
        // Clearing the tree under a blocker keeps the selection change from running
        // RefereeCategorySelected during a reload.
        const QSignalBlocker block(ui->超级列表框1);
        ui->超级列表框1->clear();
    }
    RefereeContact contact;
    // The result is ignored: on failure the contact stays default, so the three boxes come up
    // empty.
    ReadRefereeContact(m_account, &contact);
    ui->编辑框1->setText(contact.name);
    ui->编辑框2->setText(contact.workUnit);
    ui->编辑框3->setText(contact.phone);
    for (const RefereeCategory& c : RefereeCategories())
        ui->超级列表框1->addTopLevelItem(new QTreeWidgetItem(QStringList{c.code, c.name, c.enabled}));
    SetupRefereeAssignmentGrid();
}

void RefereeAssignmentWindow::SetupRefereeAssignmentGrid()
{
    const QSignalBlocker block(ui->高级表格1);
    SetupHeadedGrid(ui->高级表格1, {{"选择", 36},       {"执裁定点单位", 200}, {"执裁范围", 60},  {"合作裁判一", 65},
                                    {"合作裁判二", 65}, {"合作裁判三", 65},    {"启用日期", 100}, {"结束日期", 100}});
}

void RefereeAssignmentWindow::RefereeCategorySelected()
{
    // The grid is set up anew before anything is read, so without a selected category or after a
    // failed read the method stops there.
    SetupRefereeAssignmentGrid();
    const QTreeWidgetItem* item = ui->超级列表框1->currentItem();
    // currentItem can remain set after the selection is cleared, hence the isSelected check.
    if (!item || !item->isSelected())
        return;
    QList<RefereeAssignmentRow> rows;
    if (!ReadRefereeAssignments(m_account, item->text(0), &rows))
        return;
    QTableWidget* grid = ui->高级表格1;
    // The blocker keeps each setItem from emitting cellChanged into RefereeGridCellChanged while
    // rows are filled.
    const QSignalBlocker block(grid);
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const RefereeAssignmentRow& r = rows[i];
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        box->setCheckState(r.ticked ? Qt::Checked : Qt::Unchecked);
        grid->setItem(i, 0, box);
        auto* unit = new QTableWidgetItem(r.unit);
        setEditable(unit, false);
        grid->setItem(i, 1, unit);
        // texts[k] goes to column kFirstEditable + k: scope in column 2, the co-referees in 3 to
        // 5, the dates in 6 and 7.
        const QString texts[] = {r.scope, r.coReferee1, r.coReferee2, r.coReferee3, RefereeDateText(r.from),
                                 RefereeDateText(r.to)};
        for (int c = kFirstEditable; c < kColumns; ++c) {
            auto* cell = new QTableWidgetItem(texts[c - kFirstEditable]);
            setEditable(cell, r.ticked);
            grid->setItem(i, c, cell);
        }
    }
}

void RefereeAssignmentWindow::RefereeGridCellChanged(int row, int column)
{
    if (column != 0)
        return;
    QTableWidget* grid = ui->高级表格1;
    const bool ticked = grid->item(row, 0)->checkState() == Qt::Checked;
    // setText and the flag changes emit cellChanged for those cells; the blocker suppresses it.
    const QSignalBlocker block(grid);
    for (int c = kFirstEditable; c < kColumns; ++c) {
        QTableWidgetItem* cell = grid->item(row, c);
        if (!cell)
            continue;
        setEditable(cell, ticked);
        // Unticking empties the row's cells, and ticking again does not bring the old texts back.
        if (!ticked)
            cell->setText(QString());
    }
}

void RefereeAssignmentWindow::SaveRefereeAssignments()
{
    const QTreeWidgetItem* item = ui->超级列表框1->currentItem();
    if (!item || !item->isSelected()) {
        Dialogs::Message(QStringLiteral("在执行前，请选择竞赛类别！！！"));
        return;
    }
    RefereeContact contact{ui->编辑框1->text(), ui->编辑框2->text(), ui->编辑框3->text()};
    if (contact.name.isEmpty() || contact.workUnit.isEmpty() || contact.phone.isEmpty()) {
        Dialogs::Message(QStringLiteral("请填写裁判姓名、单位、联系电话！"));
        return;
    }
    QTableWidget* grid = ui->高级表格1;
    // The contact boxes are checked together with the ticked rows' cells in the one
    // TypedTextsAccepted call below.
    QList<TypedText> typed = TypedTexts({{ui->透明标签1, ui->编辑框1, QStringLiteral("wlh_cpzc.xm")},
                                         {ui->透明标签2, ui->编辑框2, QStringLiteral("wlh_yhb.gzdw")},
                                         {ui->透明标签3, ui->编辑框3, QStringLiteral("wlh_yhb.lxdh")}});
    QList<RefereeAssignmentRow> rows;
    for (int i = 0; i < grid->rowCount(); ++i) {
        auto text = [grid, i](int c) { return grid->item(i, c) ? grid->item(i, c)->text() : QString(); };
        RefereeAssignmentRow r;
        r.ticked = grid->item(i, 0) && grid->item(i, 0)->checkState() == Qt::Checked;
        if (r.ticked) {
            // The cells a ticked row writes, named by unit and column heading.
            const char* columns[] = {"zcfw", "hzcp1", "hzcp2", "hzcp3"};
            // Each ticked cell is captioned unit（heading）, so for unit A and column 3 the caption
            // is A（合作裁判一）.
            for (int c = 0; c < 4; ++c)
                typed << TypedText{QStringLiteral("%1（%2）").arg(text(1), grid->horizontalHeaderItem(c + 2)
                                                                          ? grid->horizontalHeaderItem(c + 2)->text()
                                                                          : QString()),
                                   text(c + 2), QStringLiteral("wlh_cpzc.") + QLatin1String(columns[c]), false};
        }
        r.unit = text(1);
        r.scope = text(2);
        r.coReferee1 = text(3);
        r.coReferee2 = text(4);
        r.coReferee3 = text(5);
        bool fromOk = true;
        bool toOk = true;
        r.from = RefereeDateFromText(text(6), &fromOk);
        r.to = RefereeDateFromText(text(7), &toOk);
        // Bad dates stop the save only for ticked rows; an unticked row keeps null dates and is
        // not written anyway.
        if (r.ticked && !(fromOk && toOk)) {
            // A date the server would take for another one (or refuse) is
            // not guessed at: the user corrects it, nothing is written.
            Dialogs::Message(QStringLiteral("“%1”的日期应写成 2026-05-01 的形式！").arg(r.unit), Dialogs::Icon::Warning);
            return;
        }
        // All rows are kept; SaveRefereeAssignmentRows writes only the ticked ones.
        rows.append(r);
    }
    if (!TypedTextsAccepted(typed))
        return;
    // A failed save shows no message.
    if (SaveRefereeAssignmentRows(m_account, contact, item->text(0), rows))
        Dialogs::Message(QStringLiteral("执行成功！"));
}

void RefereeAssignmentWindow::CloseRefereeAssignment() { close(); }

void OpenRefereeAssignment(QWidget* parent, const QString& account)
{
    if (account.isEmpty()) {
        Dialogs::Message(QStringLiteral("请选择裁判用户！"));
        return;
    }
    // The window lives on the stack, so it is destroyed when exec returns.
    RefereeAssignmentWindow window(account, parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}

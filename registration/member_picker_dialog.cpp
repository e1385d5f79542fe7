/*
 * Lists one unit's members in a five-column grid, with a check box in each row, and hands back the
 * single ticked member. The search button and Enter in the name box both run SearchMembers, which
 * rebuilds the grid and queries again with the typed part of a name. PickMember counts the ticks,
 * refuses none or more than one, stores the member in m_picked and accepts the dialog, so Picked
 * holds a value only after a pick.
 */
#include "registration/member_picker_dialog.h"

#include "ui_member_picker_dialog.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"

#include <QHeaderView>

MemberPickerDialog::MemberPickerDialog(const QString& account, QWidget* parent)
    : QDialog(parent), ui(new Ui::MemberPickerDialog), MemberPickerUnit(account)
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->高级表格1->verticalHeader()->hide();
    ui->高级表格1->verticalHeader()->setDefaultSectionSize(20);
    ui->高级表格1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ui->高级表格1->horizontalHeader()->setMinimumSectionSize(20);
    connect(ui->按钮3, &QPushButton::clicked, this, &MemberPickerDialog::SearchMembers);
    connect(ui->编辑框1, &QLineEdit::returnPressed, this, &MemberPickerDialog::SearchMembers);
    connect(ui->按钮1, &QPushButton::clicked, this, &MemberPickerDialog::PickMember);
    connect(ui->按钮2, &QPushButton::clicked, this, &MemberPickerDialog::CloseMemberPicker);
    // With autoDefault off, Enter in the name box runs only the search and does not also press 确定
    // or the search button.
    ui->按钮1->setAutoDefault(false);
    ui->按钮3->setAutoDefault(false);
    LoadMemberPicker();
}

MemberPickerDialog::~MemberPickerDialog() { delete ui; }

void MemberPickerDialog::LoadMemberPicker()
{
    SetupMemberPickerGrid();
    QueryMembers(QString());
}

void MemberPickerDialog::SetupMemberPickerGrid()
{
    QTableWidget* g = ui->高级表格1;
    // clear() removes the header items as well, which is why the labels and widths are set again
    // after it.
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(5);
    g->setHorizontalHeaderLabels({QStringLiteral("会员编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                                  QStringLiteral("单位"), QStringLiteral("选择")});
    const int widths[] = {140, 60, 35, 150, 40};
    for (int c = 0; c < 5; ++c)
        g->setColumnWidth(c, widths[c]);
}

void MemberPickerDialog::QueryMembers(const QString& namePart)
{
    QList<PickerMember> members;
    // When the query fails, the grid stays as SetupMemberPickerGrid left it, with no rows.
    if (!PickerMembers(Session::DbConnection, MemberPickerUnit, namePart, &members))
        return;
    QTableWidget* g = ui->高级表格1;
    g->setRowCount(int(members.size()));
    const Qt::ItemFlags fixed = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int i = 0; i < members.size(); ++i) {
        const PickerMember& m = members.at(i);
        const QStringList cells{m.hyh, m.xm, m.xb, m.dw};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setFlags(fixed);
            g->setItem(i, c, item);
        }
        // The fifth column holds only an unchecked check box, which PickMember reads back.
        auto* tick = new QTableWidgetItem;
        tick->setFlags(fixed | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        g->setItem(i, 4, tick);
    }
}

void MemberPickerDialog::SearchMembers()
{
    // Every search starts from all members of the unit.
    SetupMemberPickerGrid();
    QueryMembers(ui->编辑框1->text());
}

void MemberPickerDialog::PickMember()
{
    const QTableWidget* g = ui->高级表格1;
    int ticked = 0;
    // Holds the most recent ticked row; it is used only when exactly one row is ticked.
    PickerMember last;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* tick = g->item(r, 4);
        if (!tick || tick->checkState() != Qt::Checked)
            continue;
        ++ticked;
        last.hyh = g->item(r, 0)->text();
        last.xm = g->item(r, 1)->text();
        last.xb = g->item(r, 2)->text();
        last.dw = g->item(r, 3)->text();
    }
    // Every row is counted before deciding, so two ticks anywhere are refused even though last
    // already holds one of them.
    if (ticked > 1) {
        Dialogs::Message(QStringLiteral("只能选取一人!"));
        return;
    }
    if (ticked == 0) {
        Dialogs::Message(QStringLiteral("未选取人员!"));
        return;
    }
    m_picked = last;
    accept();
}

void MemberPickerDialog::CloseMemberPicker() { reject(); }

/*
 * Builds and runs the dues dialog for one unit's athletes in one category. The constructor styles
 * the widgets, wires the buttons and calls LoadMemberDuesWindow. That call reads the rows, first
 * making the missing member and dues rows when the read reports them missing, then hides the
 * payment controls outside recording mode and hands the rows to FillMemberDuesWindowGrid. The grid
 * keeps the rows in m_rows with a yellow total row last, and UpdateDuesTotal copies that row's
 * 本期需缴 cell into the label. UploadMemberPayments checks the method and account, sends m_rows to
 * UploadPayments and closes the window only when the upload succeeded.
 */
#include "registration/member_dues_window.h"

#include "ui_member_dues_window.h"

#include "common/db/session.h"
#include "common/print/grid_print.h"
#include "common/print/print_table.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"
#include "registration/member_sync.h"

#include <QHeaderView>

namespace {

// One grid column: its heading text and its pixel width, found in kColumns by column number.
struct Column {
    const char* heading;
    int width;
};
// Four-character headings take 52 pixels to be read whole, and the events of
// a member's second participant number carry the number they are paid with:
// the participant number, far shorter than its column, gives up the room
// they need.
const Column kColumns[] = {{"序号", 38},     {"年度", 36},     {"参赛编号", 99}, {"会员号", 135}, {"姓名", 57},
                           {"性别", 32},     {"参赛类别", 0},  {"参赛项目", 100}, {"年度标准", 52}, {"已缴会费", 52},
                           {"本期应缴", 52}, {"本期已缴", 52}, {"本期需缴", 55}};
// kColumnCount must equal the number of entries in kColumns. kToPay is the 本期需缴 column, whose cell
// in the last row holds the total. The column at kCategoryColumn is hidden, so its width of 0 is
// never shown.
constexpr int kColumnCount = 13, kToPay = 12, kCategoryColumn = 6;

QString money(double v) { return DbShowReal(v); }

// The flags leave out Qt::ItemIsEditable, so the user cannot edit a cell and cellChanged fires
// only when code sets a cell.
QTableWidgetItem* fixedCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}

MemberDuesWindow::MemberDuesWindow(const MemberDuesContext& context, QWidget* parent)
    : QDialog(parent), ui(new Ui::MemberDuesWindow), m_context(context)
{
    ui->setupUi(this);
    // The dialog cannot be resized: it keeps the size the form gave it, the size the fixed column
    // widths and label positions are laid out for.
    setFixedSize(size());
    ui->图片框1->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2f6db5, stop:1 #7fb0e6);"));
    ui->透明标签1->setStyleSheet(QStringLiteral("color: white; font-size: 18pt;"));
    ui->透明标签2->setStyleSheet(QStringLiteral("color: white; font-size: 12pt;"));
    ui->透明标签1->setAlignment(Qt::AlignCenter);
    ui->透明标签2->setAlignment(Qt::AlignCenter);
    // Raising the labels keeps them stacked above the gradient picture box, so they stay visible
    // over it.
    ui->透明标签1->raise();
    ui->透明标签2->raise();
    QTableWidget* g = ui->高级表格1;
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    // A minimum of 0 lets columns take widths below the style's default minimum, such as 32 for 性别
    // and 0 for the category column.
    g->horizontalHeader()->setMinimumSectionSize(0);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The window opens with no payment method chosen; UploadMemberPayments refuses to send while
    // the index is -1.
    ui->组合框1->setCurrentIndex(-1);
    // Each cell change refreshes the total label. The fills set cells under a QSignalBlocker, so
    // they refresh the label only through their own closing call.
    connect(g, &QTableWidget::cellChanged, this, [this](int, int) { UpdateDuesTotal(); });
    connect(ui->组合框1, &QComboBox::currentIndexChanged, this, &MemberDuesWindow::PaymentMethodChanged);
    connect(ui->按钮3, &QPushButton::clicked, this, &MemberDuesWindow::PrintMemberDues);
    connect(ui->按钮1, &QPushButton::clicked, this, &MemberDuesWindow::UploadMemberPayments);
    connect(ui->按钮2, &QPushButton::clicked, this, &MemberDuesWindow::CloseMemberDuesWindow);
    LoadMemberDuesWindow();
}

MemberDuesWindow::~MemberDuesWindow() { delete ui; }

bool MemberDuesWindow::MakesMemberAndDuesRows() const
{
    return m_context.Mode == 1 || m_context.Mode == 2;
}

void MemberDuesWindow::EnsureMemberAndDuesRows()
{
    if (!MakesMemberAndDuesRows())
        return;
    // The rows are made against the server's current time, which is passed along to the sync.
    SyncMembersAfterEntry(m_context.CategoryCode, m_context.Account, Session::ServerNow);
}

void MemberDuesWindow::LoadMemberDuesWindow()
{
    // One read finds whether member or dues rows are missing, the fee mode
    // and the rows; only when rows are missing are they made and read again.
    DuesWindowRead read = ReadDuesWindow(m_context.CategoryCode, m_context.Account, MakesMemberAndDuesRows());
    // syncNeeded can only be true when the sync check was asked for. The second read passes false,
    // so the rows are made at most once per load.
    if (read.syncNeeded) {
        EnsureMemberAndDuesRows();
        read = ReadDuesWindow(m_context.CategoryCode, m_context.Account, false);
    }
    // Payments are recorded only in mode 2, and not for a user whose type is "1"; every other case
    // shows the grid for viewing and printing only.
    const bool recording = m_context.Mode == 2 && Session::CurrentUserType != QLatin1String("1");
    if (!recording) {
        for (QWidget* w : {static_cast<QWidget*>(ui->标签1), static_cast<QWidget*>(ui->编辑框1),
                           static_cast<QWidget*>(ui->组合框1), static_cast<QWidget*>(ui->按钮1),
                           static_cast<QWidget*>(ui->按钮2)})
            w->hide();
        // With the payment controls hidden, the total label moves to x 600 and the print button to
        // x 500, each keeping its height.
        ui->标签2->move(600, ui->标签2->y());
        ui->按钮3->move(500, ui->按钮3->y());
    }
    ui->透明标签1->setText(m_context.CategoryCode + "." + m_context.CategoryName);
    ui->透明标签2->setText(m_context.UnitName + QStringLiteral("——会员信息"));
    // Index 0 disables and greys the account box, even though the combo box still shows no method.
    PaymentMethodChanged(0);

    QTableWidget* g = ui->高级表格1;
    // The blocker keeps clear() and the new header items from emitting cellChanged.
    const QSignalBlocker block(g);
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) {
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumns[c].heading)));
        g->setColumnWidth(c, kColumns[c].width);
    }
    g->setColumnHidden(kCategoryColumn, true);
    // The fee mode is stored before the fill, because FillMemberDuesWindowGrid decides from it
    // whether to show any rows.
    MemberDuesFeeMode = read.feeMode;
    FillMemberDuesWindowGrid(read.read, std::move(read.rows));
}

void MemberDuesWindow::FillMemberDuesWindowGrid(bool read, QList<DuesWindowRow> rows)
{
    // The rows are kept even when nothing is shown, so an upload sends exactly the list this fill
    // received.
    m_rows = std::move(rows);
    QTableWidget* g = ui->高级表格1;
    {
        const QSignalBlocker block(g);
        g->setRowCount(0);
        // After a failed read, or with a fee mode other than 1 or 2, the grid has no rows.
        // UpdateDuesTotal then finds no total cell and shows "合计：" alone.
        if (!read || (MemberDuesFeeMode != 1 && MemberDuesFeeMode != 2))
            return;
        double total = 0;
        // The one extra row, after the athletes, holds the totals.
        g->setRowCount(int(m_rows.size()) + 1);
        for (int i = 0; i < m_rows.size(); ++i) {
            const DuesWindowRow& m = m_rows.at(i);
            // A second participant number of one member owes nothing of its
            // own: its events are paid with the member's first row, which it names.
            const QString events = m.PaidWith.isEmpty()
                                       ? m.OwnEvents
                                       : m.OwnEvents + QStringLiteral("（随%1缴）").arg(m.PaidWith);
            // The cells follow the column order of kColumns. 本期需缴 is written with two decimals,
            // and the other amounts go through money().
            const QStringList cells{QString::number(i + 1), m.Year, m.Number, m.hyh, m.Name, m.Sex, m.Category,
                                    events, money(m.S), money(m.P), money(m.Due()), money(m.Y),
                                    QString::number(m.ToPay(), 'f', 2)};
            const QString why = m.PaidWith.isEmpty()
                                    ? QString()
                                    : QStringLiteral("会员号与参赛编号%1相同，是同一会员：会费和参赛费只缴一次，随%1缴纳。")
                                          .arg(m.PaidWith);
            for (int c = 0; c < kColumnCount; ++c) {
                g->setItem(i, c, fixedCell(cells.at(c)));
                g->item(i, c)->setToolTip(why);
                // Columns 8 onward hold amounts and are right-aligned.
                if (c >= 8)
                    g->item(i, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // Example: with S 100, P 40, F 50 and Y 20, (100-40)-(50-20) = 30 is at least 0, so
            // ToPay is 50-20 = 30, and Due is 50 because 100-(40-20) = 80 is at least 50. A row
            // with PaidWith set adds 0.
            total += m.ToPay();
        }
        const int last = int(m_rows.size());
        for (int c = 0; c < kColumnCount; ++c) {
            g->setItem(last, c, fixedCell(QString()));
            g->item(last, c)->setBackground(QColor(255, 255, 0));
        }
        g->item(last, 0)->setText(QStringLiteral("合计"));
        g->item(last, kToPay)->setText(QString::number(total, 'f', 2));
        g->item(last, kToPay)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The whole 本期需缴 column is bolded, the total row included, because it is the amount
        // actually collected.
        for (int r = 0; r <= last; ++r) {
            QFont f = g->item(r, kToPay)->font();
            f.setBold(true);
            g->item(r, kToPay)->setFont(f);
        }
    }
    // This runs once the blocker's scope has ended, so the label is refreshed a single time, from
    // the finished total row.
    UpdateDuesTotal();
}

void MemberDuesWindow::UpdateDuesTotal()
{
    const QTableWidget* g = ui->高级表格1;
    // The last row is taken to be the total row; with no rows there is no total cell to read.
    const QTableWidgetItem* total = g->rowCount() > 0 ? g->item(g->rowCount() - 1, kToPay) : nullptr;
    ui->标签2->setText(QStringLiteral("合计：") + (total ? total->text() : QString()));
}

void MemberDuesWindow::PaymentMethodChanged(int index)
{
    // Cash needs no account number.
    const bool account = index >= 1;
    ui->编辑框1->setEnabled(account);
    ui->编辑框1->setStyleSheet(account ? QStringLiteral("background: white;")
                                       : QStringLiteral("background: rgb(200,200,200);"));
}

void MemberDuesWindow::UploadMemberPayments()
{
    const int method = ui->组合框1->currentIndex();
    const bool noAccount = ui->编辑框1->text().isEmpty();
    QString refusal;
    // Index 0 passes without an account number; indexes 1, 2 and 3 each need one, and each is
    // refused with its own caption.
    if (method < 0)
        refusal = QStringLiteral("请选择缴费方式！");
    else if (method == 1 && noAccount)
        refusal = QStringLiteral("请输入刷卡卡号！");
    else if (method == 2 && noAccount)
        refusal = QStringLiteral("请输入汇款银行帐号！");
    else if (method == 3 && noAccount)
        refusal = QStringLiteral("请输入支付宝帐号！");
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal);
        return;
    }
    // The account box is named as the refusals above name it.
    const QString accountCaption[] = {QStringLiteral("帐号"), QStringLiteral("刷卡卡号"),
                                      QStringLiteral("汇款银行帐号"), QStringLiteral("支付宝帐号")};
    // qBound keeps the index inside the four captions. The account text is handed to
    // TypedTextsAccepted with the column wlh_hyjfmx.user1, and a rejection sends nothing.
    if (!TypedTextsAccepted({{accountCaption[qBound(0, method, 3)], ui->编辑框1->text(),
                              QStringLiteral("wlh_hyjfmx.user1"), false}}))
        return;
    if (!Dialogs::Confirm(QStringLiteral("是否上传本次收费信息！")))
        return;
    const DbWriteFate fate;
    // The method is stored as the combo box's text, not its index.
    const PaymentUpload upload = UploadPayments(Session::DbConnection, m_rows, m_context.Account,
                                                ui->组合框1->currentText(), ui->编辑框1->text());
    const QString message = PaymentUploadMessage(upload);
    // A failed upload stored nothing (unless its commit's answer was lost:
    // then the connection notice is the one message) and leaves the window
    // as it is, to be sent again.
    if (upload.outcome == PaymentUpload::Outcome::Failed)
        FateKnownMessage(fate, message, Dialogs::Icon::Warning);
    else if (!message.isEmpty())
        Dialogs::Message(message);
    // Once payments are stored the grid no longer tells what is owed.
    if (upload.outcome == PaymentUpload::Outcome::Uploaded)
        accept();
}

void MemberDuesWindow::PrintMemberDues()
{
    // The grid as shown, under its title; the hidden category column is left out.
    const QString title = ui->透明标签1->text() + QStringLiteral("（") + ui->透明标签2->text() + QStringLiteral("）");
    // The title of the printed grid is also passed as the print title; Print is given
    // m_lastPrintPath to update, and LastPrintPath returns it.
    PrintTable table;
    BuildGridPrint(table, *ui->高级表格1, {title});
    table.Print(title, &m_lastPrintPath);
}

void MemberDuesWindow::CloseMemberDuesWindow() { reject(); }

void OpenMemberDuesWindow(const MemberDuesContext& context, QWidget* parent)
{
    // The window lives on the stack. With a hook set, the hook gets the window and exec() never
    // runs; either way the window is destroyed on return.
    MemberDuesWindow window(context, parent);
    if (MemberDuesWindow::ShowHook)
        MemberDuesWindow::ShowHook(window);
    else
        window.exec();
}

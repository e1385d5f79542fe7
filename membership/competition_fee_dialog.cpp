/*
 * Edits the fees of one fee category: a combo picks the category and a grid lists its events, each
 * with a tick and a fee. Two radio buttons choose between one fee for the whole category and a fee
 * per ticked event. In per-category mode the tick cells lose their checkable flag, which the grid
 * handlers read. Loads and mode switches change cells under signal blockers so those handlers stay
 * quiet. Dialog mode 2 with a category opens on that category and its stored fees, and a save
 * closes the dialog only when everything was saved.
 */
#include "membership/competition_fee_dialog.h"
#include "common/db/session.h"

#include "ui_competition_fee_dialog.h"

#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

const QColor kClosed(220, 220, 220);
// Grid columns of the tick and the fee; columns 0 and 1 hold the event's code and name.
constexpr int kTick = 2, kFee = 3;

// Items get only the enabled and selectable flags, plus editable if asked, which drops Qt's
// default checkable and drag flags; setRowOpen later sets the tick and fee flags.
QTableWidgetItem* cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}

CompetitionFeeDialog::CompetitionFeeDialog(int mode, const QString& category, QWidget* parent)
    : QDialog(parent), ui(new Ui::CompetitionFeeDialog), CompetitionFeeDialogMode(mode),
      CompetitionFeeCategory(category)
{
    ui->setupUi(this);
    setFixedSize(size());
    QTableWidget* g = ui->高级表格1;
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->horizontalHeader()->setMinimumSectionSize(20);
    connect(ui->组合框1, &QComboBox::currentIndexChanged, this, &CompetitionFeeDialog::CompetitionFeeCategoryChanged);
    connect(ui->单选框1, &QRadioButton::toggled, this, &CompetitionFeeDialog::ChargePerCategory);
    connect(ui->单选框2, &QRadioButton::toggled, this, &CompetitionFeeDialog::ChargePerEvent);
    connect(ui->编辑框2, &QLineEdit::returnPressed, this, &CompetitionFeeDialog::ApplyFeeToAllEvents);
    connect(g, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { CompetitionFeeGridCursorMoved(row); });
    connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kTick)
            CompetitionFeeGridCursorMoved(item->row());
    });
    connect(ui->按钮1, &QPushButton::clicked, this, &CompetitionFeeDialog::SaveCompetitionFee);
    connect(ui->按钮2, &QPushButton::clicked, this, &CompetitionFeeDialog::CloseCompetitionFeeDialog);
    // With neither button auto-default, Enter in a line edit is not taken as a click on save or
    // close.
    ui->按钮1->setAutoDefault(false);
    ui->按钮2->setAutoDefault(false);
    LoadCompetitionFeeDialog();
}

CompetitionFeeDialog::~CompetitionFeeDialog() { delete ui; }

void CompetitionFeeDialog::SetupCompetitionFeeGridHeader()
{
    QTableWidget* g = ui->高级表格1;
    const QSignalBlocker block(g);
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(4);
    g->setHorizontalHeaderLabels({QStringLiteral("项目码"), QStringLiteral("项目名称"), QStringLiteral("项目选择"),
                                  QStringLiteral("会费")});
    const int widths[] = {40, 300, 60, 60};
    for (int c = 0; c < 4; ++c)
        g->setColumnWidth(c, widths[c]);
}

QString CompetitionFeeDialog::chosenCode() const
{
    const int i = ui->组合框1->currentIndex();
    return i >= 0 && i < CompetitionFeeCategoryCodes.size() ? CompetitionFeeCategoryCodes.at(i) : QString();
}

void CompetitionFeeDialog::LoadCompetitionFeeDialog()
{
    {
        // Blocked so that clear() and addItem do not fire CompetitionFeeCategoryChanged and load a
        // grid in the middle of the refill.
        const QSignalBlocker block(ui->组合框1);
        ui->组合框1->clear();
        CompetitionFeeCategoryCodes.clear();
        int n = 0;
        for (const FeeCategory& c : FeeCategories(Session::DbConnection)) {
            // The entry's text is "code.name", e.g. code 03 and name X give "03.X", which findText
            // below matches by prefix; the item data counts the entries from 1.
            ui->组合框1->addItem(c.Code + "." + c.Name, ++n);
            CompetitionFeeCategoryCodes << c.Code;
        }
        ui->组合框1->setCurrentIndex(-1);
    }
    SetupCompetitionFeeGridHeader();
    if (CompetitionFeeDialogMode != 2 || CompetitionFeeCategory.isEmpty())
        return;
    const QSignalBlocker block(ui->组合框1);
    // The combo stays blocked, so the grid is loaded once, directly. With no match, findText gives
    // -1 and the combo stays unchosen while the grid still loads.
    ui->组合框1->setCurrentIndex(ui->组合框1->findText(CompetitionFeeCategory, Qt::MatchStartsWith));
    LoadCompetitionFeeGrid(CompetitionFeeCategory);
}

void CompetitionFeeDialog::CompetitionFeeCategoryChanged(int index)
{
    if (index >= 0)
        LoadCompetitionFeeGrid(chosenCode());
}

void CompetitionFeeDialog::setRowOpen(int row, bool open)
{
    // Open cells are editable on white, closed ones read-only and grey.
    QTableWidget* g = ui->高级表格1;
    const QSignalBlocker block(g);
    for (int c : {kTick, kFee}) {
        QTableWidgetItem* item = g->item(row, c);
        if (!item)
            continue;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The tick stays checkable whether the row is open or closed, so ticking a closed row can
        // open it; only the fee cell becomes editable.
        if (c == kTick)
            flags |= Qt::ItemIsUserCheckable;
        else if (open)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        item->setBackground(open ? QColor(Qt::white) : kClosed);
    }
}

void CompetitionFeeDialog::LoadCompetitionFeeGrid(const QString& code)
{
    SetupCompetitionFeeGridHeader();
    QTableWidget* g = ui->高级表格1;
    const QSignalBlocker block(g);
    const QList<FeeEventRow> rows = FeeEventRows(Session::DbConnection, code);
    int mode = 0;
    if (CompetitionFeeDialogMode == 2) {
        QString fee;
        // The stored mode sets the radios: 1 checks the first, 2 checks the second, and any other
        // value checks neither.
        mode = CategoryFeeMode(Session::DbConnection, code, &fee);
        const QSignalBlocker b1(ui->单选框1), b2(ui->单选框2);
        // Auto-exclusivity is lifted while setting the states, since an exclusive button cannot be
        // unchecked directly and a stored mode of neither needs both off.
        ui->单选框1->setAutoExclusive(false);
        ui->单选框2->setAutoExclusive(false);
        ui->单选框1->setChecked(mode == 1);
        ui->单选框2->setChecked(mode == 2);
        ui->单选框1->setAutoExclusive(true);
        ui->单选框2->setAutoExclusive(true);
        ui->编辑框1->setText(mode == 1 ? fee : QString());
        ui->编辑框2->setText(mode == 2 ? fee : QString());
        // A box is disabled only when the other mode is stored, so with neither stored both stay
        // usable.
        ui->编辑框1->setEnabled(mode != 2);
        ui->编辑框2->setEnabled(mode != 1);
    }
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const FeeEventRow& e = rows.at(i);
        g->setItem(i, 0, cell(e.Code, false));
        g->setItem(i, 1, cell(e.Name, false));
        // Stored ticks and fees show only for a stored per-event mode. Otherwise, including every
        // dialog mode but 2, rows load unticked with empty fees.
        const bool charged = mode == 2 && e.Charged;
        auto* tick = cell(QString(), false);
        tick->setCheckState(charged ? Qt::Checked : Qt::Unchecked);
        g->setItem(i, kTick, tick);
        g->setItem(i, kFee, cell(charged ? e.Fee : QString(), false));
        // setRowOpen makes the tick checkable; the per-category branch below takes that back.
        setRowOpen(i, charged);
        if (mode == 1)   // charged per category: no event is chosen
            g->item(i, kTick)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void CompetitionFeeDialog::ChargePerCategory(bool checked)
{
    if (!checked)
        return;
    ui->编辑框2->clear();
    ui->编辑框2->setEnabled(false);
    ui->编辑框1->setEnabled(true);
    QTableWidget* g = ui->高级表格1;
    // Rows filled by LoadCompetitionFeeGrid always have tick and fee items. Each row is emptied,
    // closed and left with an uncheckable tick that CompetitionFeeGridCursorMoved skips.
    for (int r = 0; r < g->rowCount(); ++r) {
        {
            const QSignalBlocker block(g);
            g->item(r, kTick)->setCheckState(Qt::Unchecked);
            g->item(r, kFee)->setText(QString());
        }
        setRowOpen(r, false);
        // Per category, the events are not chosen at all.
        const QSignalBlocker block(g);
        g->item(r, kTick)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void CompetitionFeeDialog::ChargePerEvent(bool checked)
{
    if (!checked)
        return;
    ui->编辑框2->setEnabled(true);
    ui->编辑框1->clear();
    ui->编辑框1->setEnabled(false);
    QTableWidget* g = ui->高级表格1;
    // Every row is ticked with a fee of 0 and opened, which also restores ticks made uncheckable
    // in per-category mode.
    for (int r = 0; r < g->rowCount(); ++r) {
        {
            const QSignalBlocker block(g);
            g->item(r, kTick)->setCheckState(Qt::Checked);
            g->item(r, kFee)->setText(QStringLiteral("0"));
        }
        setRowOpen(r, true);
    }
}

void CompetitionFeeDialog::ApplyFeeToAllEvents()
{
    QTableWidget* g = ui->高级表格1;
    const QSignalBlocker block(g);
    // Every row gets the box's text, ticked or not; an unticked row keeps it greyed, and ticking
    // that row later keeps this fee.
    for (int r = 0; r < g->rowCount(); ++r)
        g->item(r, kFee)->setText(ui->编辑框2->text());
}

void CompetitionFeeDialog::CompetitionFeeGridCursorMoved(int row)
{
    QTableWidget* g = ui->高级表格1;
    // currentCellChanged passes -1 when no cell is current, and rows lacking either item are
    // skipped.
    if (row < 0 || row >= g->rowCount() || !g->item(row, kTick) || !g->item(row, kFee))
        return;
    if (!(g->item(row, kTick)->flags() & Qt::ItemIsUserCheckable))
        return;   // charged per category: the rows stay closed
    const bool ticked = g->item(row, kTick)->checkState() == Qt::Checked;
    // A fee already typed or loaded is kept; an empty one starts at 0.
    if (ticked && g->item(row, kFee)->text().isEmpty()) {
        const QSignalBlocker block(g);
        g->item(row, kFee)->setText(QStringLiteral("0"));
    }
    setRowOpen(row, ticked);
}

void CompetitionFeeDialog::SaveCompetitionFee()
{
    const QString code = chosenCode();
    FeeSaveResult result;
    // The box whose fee is no amount, named as the window shows it.
    QString refusedBox;
    // Per category needs both a chosen category and a non-empty fee, or the save stops at the
    // "请选择" message.
    if (ui->单选框1->isChecked() && !ui->编辑框1->text().isEmpty() && !code.isEmpty()) {
        result = SaveCategoryFee(Session::DbConnection, code, ui->编辑框1->text());
        // The radio button's text, cleaned by BoxCaption, names the box if the fee is refused.
        refusedBox = BoxCaption(ui->单选框1->text());
    } else if (ui->单选框2->isChecked() && !code.isEmpty()) {
        QList<QPair<QString, QString>> fees;
        QList<int> rows;
        const QTableWidget* g = ui->高级表格1;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, kTick)->checkState() == Qt::Checked) {
                fees << qMakePair(g->item(r, 0)->text(), g->item(r, kFee)->text());
                rows << r;
            }
        int refusedAt = -1;
        result = SaveEventFees(Session::DbConnection, code, fees, &refusedAt);
        if (refusedAt >= 0)
            refusedBox = QStringLiteral("项目“%1”的%2")
                             .arg(g->item(rows[refusedAt], 1)->text(), g->horizontalHeaderItem(kFee)->text());
    } else {
        Dialogs::Message(QStringLiteral("请选择"));
        return;
    }
    switch (result) {
    case FeeSaveResult::Saved:
        Dialogs::Message(QStringLiteral("添加成功"));
        emit FeesSaved();
        accept();
        return;
    case FeeSaveResult::NotANumber:
        Dialogs::Message(FeeNotAnAmountMessage(refusedBox));
        return;
    case FeeSaveResult::Cleared:
        emit FeesSaved();   // the list shows the category without fees
        return;
    case FeeSaveResult::Failed:
        return;
    }
}

void CompetitionFeeDialog::CloseCompetitionFeeDialog() { reject(); }

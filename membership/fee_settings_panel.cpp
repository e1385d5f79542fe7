/*
 * The fee settings page lists membership fee standards in 超级列表框1 and competition fees in 超级列表框2,
 * and opens the dialogs that change them. FeeStandardRow and CompetitionFeeCategory keep the
 * selection from the lists' selection slots for the buttons to use. When FeeStandardHook or
 * CompetitionFeeHook is set, it receives the dialog in place of exec().
 */
#include "membership/fee_settings_panel.h"
#include "common/db/session.h"

#include "ui_fee_settings_panel.h"

#include "common/ui/dialogs.h"
#include "membership/competition_fee_dialog.h"
#include "membership/fee_queries.h"
#include "membership/fee_standard_dialog.h"

FeeSettingsPanel::FeeSettingsPanel(QWidget* parent) : QWidget(parent), ui(new Ui::FeeSettingsPanel)
{
    ui->setupUi(this);
    ui->超级列表框1->setColumnWidth(0, 50);
    ui->超级列表框1->setColumnWidth(3, 80);
    ui->超级列表框2->setColumnWidth(1, 140);
    ui->超级列表框2->setColumnWidth(2, 200);
    connect(ui->超级列表框1, &QTreeWidget::itemSelectionChanged, this, &FeeSettingsPanel::FeeStandardSelected);
    connect(ui->超级列表框2, &QTreeWidget::itemSelectionChanged, this, &FeeSettingsPanel::CompetitionFeeSelected);
    connect(ui->会员收费标准修改_按钮41, &QPushButton::clicked, this, &FeeSettingsPanel::ModifyFeeStandard);
    connect(ui->会员收费删除按钮42, &QPushButton::clicked, this, &FeeSettingsPanel::DeleteFeeStandard);
    connect(ui->竞赛收费增加_按钮43, &QPushButton::clicked, this, &FeeSettingsPanel::AddCompetitionFee);
    connect(ui->竞赛收费修改_按钮44, &QPushButton::clicked, this, &FeeSettingsPanel::ModifyCompetitionFee);
    connect(ui->竞赛收费删除_按钮45, &QPushButton::clicked, this, &FeeSettingsPanel::DeleteCompetitionFee);
    // 会员收费增加_按钮40 (增加) has no action.
}

FeeSettingsPanel::~FeeSettingsPanel() { delete ui; }

void FeeSettingsPanel::EnterFeeSettings()
{
    // -1 means no standard is chosen; it is reset because the refill replaces every item.
    FeeStandardRow = -1;
    FillFeeStandardList();
    FillCompetitionFeeList();
}

void FeeSettingsPanel::FillFeeStandardList()
{
    // Blocked so that clearing the list does not call FeeStandardSelected.
    const QSignalBlocker block(ui->超级列表框1);
    ui->超级列表框1->clear();
    int n = 0;
    // Rows are numbered from 1 in column 0; columns 1 and 2 hold the pair that keys the standard.
    for (const FeeStandard& s : FeeStandards(Session::DbConnection))
        ui->超级列表框1->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString::number(++n), s.hyxz, s.hylx, s.hfbz, s.bztj}));
}

void FeeSettingsPanel::FeeStandardSelected()
{
    QTreeWidgetItem* item = ui->超级列表框1->currentItem();
    // An item that is current but not selected gives -1, which disables modify and delete.
    FeeStandardRow = item && item->isSelected() ? ui->超级列表框1->indexOfTopLevelItem(item) : -1;
}

void FeeSettingsPanel::ModifyFeeStandard()
{
    QTreeWidgetItem* item = ui->超级列表框1->topLevelItem(FeeStandardRow);
    if (FeeStandardRow < 0 || !item)
        return;
    // The dialog gets the pair as listed. The saved standard rewrites this same item, so the list
    // is not read again.
    FeeStandardDialog dialog(item->text(1), item->text(2), this);
    connect(&dialog, &FeeStandardDialog::FeeStandardSaved, this, [item](const FeeStandard& s) {
        item->setText(1, s.hyxz);
        item->setText(2, s.hylx);
        item->setText(3, s.hfbz);
        item->setText(4, s.bztj);
    });
    if (FeeStandardHook)
        FeeStandardHook(&dialog);
    else
        dialog.exec();
}

void FeeSettingsPanel::DeleteFeeStandard()
{
    QTreeWidgetItem* item = ui->超级列表框1->topLevelItem(FeeStandardRow);
    // Only a standard that is still listed can be deleted.
    if (FeeStandardRow < 0 || !item)
        return;
    if (!Dialogs::Confirm(QStringLiteral("是否删除当前选择项！！！")))
        return;
    // A failed delete keeps the item and shows no message.
    if (!::DeleteFeeStandard(Session::DbConnection, item->text(1), item->text(2)))
        return;
    Dialogs::Message(QStringLiteral("删除成功！"));
    const QSignalBlocker block(ui->超级列表框1);
    // Blocked so that deleting the item does not run FeeStandardSelected; the row is then reset by
    // hand.
    delete item;
    FeeStandardRow = -1;
}

void FeeSettingsPanel::FillCompetitionFeeList()
{
    const QSignalBlocker block(ui->超级列表框2);
    ui->超级列表框2->clear();
    // Column 0 is sflb, which CompetitionFeeSelected reads back.
    for (const CompetitionFeeLine& l : CompetitionFeeLines(Session::DbConnection))
        ui->超级列表框2->addTopLevelItem(new QTreeWidgetItem(QStringList{l.sflb, l.lbmc, l.events, l.mode, l.sfje}));
}

void FeeSettingsPanel::CompetitionFeeSelected()
{
    QTreeWidgetItem* item = ui->超级列表框2->currentItem();
    // A cleared selection keeps the last chosen category.
    if (item)
        CompetitionFeeCategory = item->text(0);
}

void FeeSettingsPanel::openCompetitionFees(int mode)
{
    // Mode 1 adds and mode 2 modifies the remembered category; FeesSaved refills the list.
    CompetitionFeeDialog dialog(mode, CompetitionFeeCategory, this);
    connect(&dialog, &CompetitionFeeDialog::FeesSaved, this, &FeeSettingsPanel::FillCompetitionFeeList);
    if (CompetitionFeeHook)
        CompetitionFeeHook(&dialog);
    else
        dialog.exec();
}

void FeeSettingsPanel::AddCompetitionFee() { openCompetitionFees(1); }

void FeeSettingsPanel::ModifyCompetitionFee() { openCompetitionFees(2); }

void FeeSettingsPanel::DeleteCompetitionFee()
{
    if (!Dialogs::Confirm(QStringLiteral("是否删除当刚模型类别？")))
        return;
    // The list is refilled only when the delete succeeded.
    if (DeleteCompetitionFees(Session::DbConnection, CompetitionFeeCategory))
        FillCompetitionFeeList();
}

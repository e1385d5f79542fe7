/*
 * Edits one fee standard, found by the nature and type given at construction. The constructor
 * wires the widgets first and then loads the stored values. Saving checks the fields and writes
 * them through UpdateFeeStandard. It then emits FeeStandardSaved and closes with accept, so the
 * opener can show the new values without reading them again.
 */
#include "membership/fee_standard_dialog.h"
#include "common/db/session.h"

#include "ui_fee_standard_dialog.h"

#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"

FeeStandardDialog::FeeStandardDialog(const QString& nature, const QString& type, QWidget* parent)
    : QDialog(parent), ui(new Ui::FeeStandardDialog), m_nature(nature), m_type(type)
{
    ui->setupUi(this);
    // The size that setupUi gave the window becomes its fixed size.
    setFixedSize(size());
    connect(ui->组合框1, &QComboBox::currentIndexChanged, this, &FeeStandardDialog::FeeStandardKindChanged);
    connect(ui->按钮1, &QPushButton::clicked, this, &FeeStandardDialog::SaveFeeStandard);
    connect(ui->按钮2, &QPushButton::clicked, this, &FeeStandardDialog::CloseFeeStandardDialog);
    LoadFeeStandardDialog();
}

FeeStandardDialog::~FeeStandardDialog() { delete ui; }

void FeeStandardDialog::LoadFeeStandardDialog()
{
    const FeeStandard s = FeeStandardOf(Session::DbConnection, m_nature, m_type);
    // An empty stored value leaves no item chosen (-1). Otherwise the first item whose text starts
    // with the value is chosen, or -1 if none does.
    ui->组合框1->setCurrentIndex(s.hyxz.isEmpty() ? -1 : ui->组合框1->findText(s.hyxz, Qt::MatchStartsWith));
    ui->组合框2->setCurrentIndex(s.hylx.isEmpty() ? -1 : ui->组合框2->findText(s.hylx, Qt::MatchStartsWith));
    // Called directly because setCurrentIndex emits nothing when the index does not change, and
    // then 组合框2 would keep its old enabled state.
    FeeStandardKindChanged(ui->组合框1->currentIndex());
    ui->编辑框1->setText(s.hfbz);
    ui->编辑框2->setPlainText(s.bztj);
    ui->按钮1->setText(QStringLiteral("修改"));
}

void FeeStandardDialog::FeeStandardKindChanged(int index)
{
    // A unit member (单位会员) has no member type.
    ui->组合框2->setEnabled(index != 1);
}

void FeeStandardDialog::SaveFeeStandard()
{
    // Without a chosen nature or a fee, the click does nothing and the window stays open.
    if (ui->组合框1->currentIndex() < 0 || ui->编辑框1->text().isEmpty())
        return;
    FeeStandard s{ui->组合框1->currentText(),
                  ui->组合框2->currentIndex() >= 0 ? ui->组合框2->currentText() : QString(),
                  ui->编辑框1->text().trimmed(), ui->编辑框2->toPlainText()};
    QString fee;
    if (!FeeNumber(s.hfbz, &fee)) {
        Dialogs::Message(FeeNotAnAmountMessage(BoxCaption(ui->标签3)));
        return;
    }
    // The condition text must pass TypedBoxesAccepted for column wlh_hysfbz.bztj before anything
    // is written.
    if (!TypedBoxesAccepted({{ui->标签4, ui->编辑框2, QStringLiteral("wlh_hysfbz.bztj")}}))
        return;
    if (!UpdateFeeStandard(Session::DbConnection, m_nature, m_type, s))
        return;
    // Only after the update succeeds does the standard take the amount as FeeNumber wrote it, and
    // the signal carries that form.
    s.hfbz = fee;
    Dialogs::Message(QStringLiteral(" 修改成功！"));
    emit FeeStandardSaved(s);
    accept();
}

void FeeStandardDialog::CloseFeeStandardDialog() { reject(); }

/*
 * Keeps one table that pairs each line-edit box with its AccountRecord field, its label and its
 * wlh_yhb column. Showing, taking and checking details all walk the same seven rows, so they
 * cannot drift apart. The remark, a plain-text box, is handled separately in each function.
 */
#include "session/account_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Member pointers let one row name the same detail in the boxes, the record and the labels. The
// column is the qualified name the typed-box check uses.
struct LineField {
    QLineEdit* AccountDetailBoxes::*box;
    QString AccountRecord::*field;
    const QLabel* AccountDetailLabels::*label;
    const char* column;
};
constexpr LineField kLines[] = {
    {&AccountDetailBoxes::personName, &AccountRecord::PersonName, &AccountDetailLabels::personName, "wlh_yhb.xm"},
    {&AccountDetailBoxes::unit, &AccountRecord::Unit, &AccountDetailLabels::unit, "wlh_yhb.gzdw"},
    {&AccountDetailBoxes::unitAddress, &AccountRecord::UnitAddress, &AccountDetailLabels::unitAddress,
     "wlh_yhb.dwdz"},
    {&AccountDetailBoxes::unitPhone, &AccountRecord::UnitPhone, &AccountDetailLabels::unitPhone, "wlh_yhb.dwdh"},
    {&AccountDetailBoxes::phone, &AccountRecord::Phone, &AccountDetailLabels::phone, "wlh_yhb.lxdh"},
    {&AccountDetailBoxes::email, &AccountRecord::Email, &AccountDetailLabels::email, "wlh_yhb.dzyj"},
    {&AccountDetailBoxes::qq, &AccountRecord::Qq, &AccountDetailLabels::qq, "wlh_yhb.qq"},
};
}

void ShowAccountDetails(const AccountDetailBoxes& boxes, const AccountRecord& account)
{
    for (const LineField& f : kLines)
        (boxes.*f.box)->setText(account.*f.field);
    // The remark is not in kLines because its box is a QPlainTextEdit, not a QLineEdit.
    boxes.remark->setPlainText(account.Remark);
}

void TakeAccountDetails(const AccountDetailBoxes& boxes, AccountRecord* account)
{
    for (const LineField& f : kLines)
        account->*f.field = (boxes.*f.box)->text();
    account->Remark = boxes.remark->toPlainText();
}

QList<TypedBox> AccountDetailTypedBoxes(const AccountDetailBoxes& boxes, const AccountDetailLabels& labels)
{
    QList<TypedBox> out;
    for (const LineField& f : kLines)
        out << TypedBox{labels.*f.label, boxes.*f.box, QString::fromLatin1(f.column)};
    // The remark comes last, after the seven line fields, with its own column wlh_yhb.bz.
    out << TypedBox{labels.remark, boxes.remark, QStringLiteral("wlh_yhb.bz")};
    return out;
}

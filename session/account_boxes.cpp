#include "session/account_boxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
struct LineField {
    QLineEdit* AccountDetailBoxes::*box;
    QString AccountRecord::*field;
};
constexpr LineField kLines[] = {
    {&AccountDetailBoxes::personName, &AccountRecord::PersonName},
    {&AccountDetailBoxes::unit, &AccountRecord::Unit},
    {&AccountDetailBoxes::unitAddress, &AccountRecord::UnitAddress},
    {&AccountDetailBoxes::unitPhone, &AccountRecord::UnitPhone},
    {&AccountDetailBoxes::phone, &AccountRecord::Phone},
    {&AccountDetailBoxes::email, &AccountRecord::Email},
    {&AccountDetailBoxes::qq, &AccountRecord::Qq},
};
}

void ShowAccountDetails(const AccountDetailBoxes& boxes, const AccountRecord& account)
{
    for (const LineField& f : kLines)
        (boxes.*f.box)->setText(account.*f.field);
    boxes.remark->setPlainText(account.Remark);
}

void TakeAccountDetails(const AccountDetailBoxes& boxes, AccountRecord* account)
{
    for (const LineField& f : kLines)
        account->*f.field = (boxes.*f.box)->text();
    account->Remark = boxes.remark->toPlainText();
}

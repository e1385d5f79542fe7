#pragma once
// The boxes of an account's details as the account application, the account
// editor and page 个人信息 lay them out: each shows and takes the same fields.

#include "common/ui/typed_boxes.h"
#include "session/account_queries.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

struct AccountDetailBoxes {
    QLineEdit* personName = nullptr;    // xm
    QLineEdit* unit = nullptr;          // gzdw
    QLineEdit* unitAddress = nullptr;   // dwdz
    QLineEdit* unitPhone = nullptr;     // dwdh
    QLineEdit* phone = nullptr;         // lxdh
    QLineEdit* email = nullptr;         // dzyj
    QLineEdit* qq = nullptr;            // qq
    QPlainTextEdit* remark = nullptr;   // bz
};

// Shows the account's details in the boxes.
void ShowAccountDetails(const AccountDetailBoxes& boxes, const AccountRecord& account);
// Copies the boxes' texts into the account's details; its other fields stay.
void TakeAccountDetails(const AccountDetailBoxes& boxes, AccountRecord* account);

// The labels beside those boxes, as the window shows them.
struct AccountDetailLabels {
    const QLabel* personName = nullptr;
    const QLabel* unit = nullptr;
    const QLabel* unitAddress = nullptr;
    const QLabel* unitPhone = nullptr;
    const QLabel* phone = nullptr;
    const QLabel* email = nullptr;
    const QLabel* qq = nullptr;
    const QLabel* remark = nullptr;
};
// The boxes with their labels and columns of wlh_yhb, for the check before a save.
QList<TypedBox> AccountDetailTypedBoxes(const AccountDetailBoxes& boxes, const AccountDetailLabels& labels);

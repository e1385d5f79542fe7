#pragma once
// The account list views of the pages 帐户管理 and 权根管理: their rows and
// the approve, revoke and delete actions on the current item, which both
// pages share.

#include "session/account_queries.h"

#include <functional>

class QTreeWidget;
class QWidget;

namespace AccountList {

// Column of the account name and of the approval flag in both lists.
constexpr int NameColumn = 1;
constexpr int ReviewColumn = 4;

// Replaces the items by `rows`, numbered from 1. The password column stays
// empty: passwords are kept as hashes only. `withLastLogin` adds the last
// column of the unit list (the date part of the last login, "" when none).
void Fill(QTreeWidget* list, const QList<AccountRecord>& rows, bool withLastLogin);
// The 用户名 cell of the current item ("" without one).
QString CurrentName(const QTreeWidget* list);
// The same, saying "请先选择一个用户！" when there is no current account.
QString ChosenName(const QTreeWidget* list);
// Sets the approval flag of the current item's account and its cell, then
// says `done` after the name. Without a current item says `noSelection`; a
// failed update is silent.
void SetCurrentReviewed(QTreeWidget* list, const QString& flag, const QString& noSelection,
                        const QString& done);
// Asks, then deletes the current item's account. True when it was deleted
// (the caller refills its list).
bool DeleteCurrent(const QTreeWidget* list);

// The buttons of an account list: approve, revoke, delete, and the account
// editor for adding and modifying, opened as `editorSource`; `refill`
// refills the list after a delete or a saved edit.
class Actions {
public:
    // The page makes its list after its members: it attaches the list then,
    // giving its columns their widths in pixels.
    Actions(int editorSource, std::function<void()> refill, QWidget* dialogParent);
    void Attach(QTreeWidget* list, const QList<int>& columnWidths);
    void Approve();
    void Revoke();
    // Says "请先选择一个用户！" without a current account.
    void Delete();
    void Add();
    void Modify();
    // As Modify, but silent without a current account.
    void DoubleClick();

private:
    void OpenEditor(int mode, const QString& account);

    QTreeWidget* m_list = nullptr;
    int m_source;
    std::function<void()> m_refill;
    QWidget* m_parent;
};

}

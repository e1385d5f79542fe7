/*
 * Fills an account tree widget from AccountRecord rows and runs the actions on the current item
 * that the account pages share. The free functions read the current item's name from NameColumn
 * and report through message boxes. Actions keeps the list, the editor source, a parent widget and
 * a refill callback. It calls back into the page only after a delete or an accepted edit, so the
 * page reloads from the database. Attach must run before any action, because m_list starts out
 * null.
 */
#include "session/account_list.h"

#include "common/db/db.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "session/user_editor.h"

#include <QTreeWidget>

namespace AccountList {

void Fill(QTreeWidget* list, const QList<AccountRecord>& rows, bool withLastLogin)
{
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < rows.size(); ++i) {
        const AccountRecord& a = rows[i];
        // The cell order must match NameColumn 1 and ReviewColumn 4, because the other functions
        // read those indexes. The third cell is always an empty QString.
        QStringList cells{QString::number(i + 1), a.Name, QString(), a.Type, a.Reviewed,
                          a.PersonName, a.Unit, a.UnitAddress, a.UnitPhone, a.Phone, a.Email,
                          a.Qq, a.Remark, DbDateText(a.AppliedAt, 10)};
        if (withLastLogin)
            cells << DbDateText(a.LastLogin, 10);
        items << new QTreeWidgetItem(cells);
    }
    // The items are collected first and then added to the list in one call.
    list->addTopLevelItems(items);
}

QString CurrentName(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    return item ? item->text(NameColumn) : QString();
}

QString ChosenName(const QTreeWidget* list)
{
    const QString account = CurrentName(list);
    if (account.isEmpty())
        Dialogs::Message(QStringLiteral("请先选择一个用户！"), Dialogs::Icon::Warning);
    return account;
}

void SetCurrentReviewed(QTreeWidget* list, const QString& flag, const QString& noSelection,
                        const QString& done)
{
    QTreeWidgetItem* item = list->currentItem();
    if (!item) {
        Dialogs::Message(noSelection, Dialogs::Icon::Warning);
        return;
    }
    const QString account = item->text(NameColumn);
    // When the update fails, nothing is shown and the cell keeps its old flag, so the list stays
    // in step with the stored value.
    if (!SetAccountReviewed(account, flag))
        return;
    // Only this cell changes, so the selection and the row order stay as they were.
    item->setText(ReviewColumn, flag);
    Dialogs::Message(account + done, Dialogs::Icon::Information);
}

bool DeleteCurrent(const QTreeWidget* list)
{
    const QString account = ChosenName(list);
    if (account.isEmpty())
        return false;
    if (!Dialogs::Confirm(QStringLiteral("是否真的要删除‘") + account + QStringLiteral("’吗？")))
        return false;
    // The fate object is made before DeleteAccount runs, then handed to FateKnownMessage together
    // with the failure text.
    const DbWriteFate fate;
    if (!DeleteAccount(account)) {
        FateKnownMessage(fate, QStringLiteral("删除失败！"), Dialogs::Icon::Critical);
        return false;
    }
    Dialogs::Message(QStringLiteral("删除成功！"), Dialogs::Icon::Information);
    return true;
}

void Actions::Attach(QTreeWidget* list, const QList<int>& columnWidths)
{
    m_list = list;
    for (int c = 0; c < columnWidths.size(); ++c)
        list->setColumnWidth(c, columnWidths[c]);
}

Actions::Actions(int editorSource, std::function<void()> refill, QWidget* dialogParent)
    : m_source(editorSource), m_refill(std::move(refill)), m_parent(dialogParent)
{
}

void Actions::Approve()
{
    SetCurrentReviewed(m_list, QStringLiteral("Y"), QStringLiteral("请先选择需要审核的用户!"),
                       QStringLiteral("，已审额。"));
}

void Actions::Revoke()
{
    SetCurrentReviewed(m_list, QStringLiteral("N"), QStringLiteral("请先选择需要取消审核的用户!"),
                       QStringLiteral("，已取消审额。"));
}

void Actions::Delete()
{
    if (DeleteCurrent(m_list))
        m_refill();
}

void Actions::OpenEditor(int mode, const QString& account)
{
    UserEditor editor(m_source, mode, account, m_parent);
    // Only an accepted editor triggers a refill; a cancelled one leaves the list untouched.
    if (editor.exec() == QDialog::Accepted)
        m_refill();
}

void Actions::Add() { OpenEditor(UserEditor::AddMode, QString()); }

void Actions::Modify()
{
    const QString account = ChosenName(m_list);
    if (!account.isEmpty())
        OpenEditor(UserEditor::ModifyMode, account);
}

void Actions::DoubleClick()
{
    // This uses CurrentName rather than ChosenName, which is why it stays silent.
    const QString account = CurrentName(m_list);
    if (!account.isEmpty())
        OpenEditor(UserEditor::ModifyMode, account);
}

}

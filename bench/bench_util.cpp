/*
 * Helpers over Qt widgets and the session connection. Two linear scans look through a tree
 * widget's top-level entries by their first-column text. Set-up statements run through, or read
 * from, Session::DbConnection. A page can be shown and then the pending events drained, so that
 * layout and painting finish before a step returns.
 */
#include "bench/bench_util.h"

#include "common/db/session.h"

#include <QCoreApplication>
#include <QTreeWidget>

bool ChooseListEntry(QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0) == code) {
            // Only the first matching entry is chosen.
            list->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

bool HasListEntry(const QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == code)
            return true;
    return false;
}

bool SetUpSql(const DbStatement& statement)
{
    if (DbRun(Session::DbConnection, statement))
        return true;
    qWarning("set-up statement failed: %s", qPrintable(DbLastError(Session::DbConnection)));
    return false;
}

QString SetUpValue(const DbStatement& query)
{
    const DbRows r = DbSelect(Session::DbConnection, query);
    // An empty result gives a null QString rather than a failure, so a caller's toInt() gets 0.
    return r.isEmpty() ? QString() : r.textAt(0);
}

void ShowAsWindow(QWidget* page)
{
    page->resize(1024, 680);
    page->show();
    SettleWindows();
}

void SettleWindows()
{
    QCoreApplication::processEvents();
}

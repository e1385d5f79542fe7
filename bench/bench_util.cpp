#include "bench/bench_util.h"

#include "common/db/session.h"

#include <QCoreApplication>
#include <QTreeWidget>

bool ChooseListEntry(QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0) == code) {
            list->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

bool SetUpSql(const QString& sql)
{
    if (DbExecute(Session::DbConnection, sql))
        return true;
    qWarning("set-up statement failed: %s", qPrintable(DbLastError(Session::DbConnection)));
    return false;
}

QString SetUpValue(const QString& sql)
{
    DbRes* r = DbQuery(Session::DbConnection, sql);
    QString value;
    if (r && DbRowCount(r) > 0)
        value = DbTextAt(r, 0);
    DbFreeResult(r);
    return value;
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

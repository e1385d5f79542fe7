#include "common/ui/connection_notices.h"

#include "common/db/db.h"
#include "common/ui/dialogs.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>

namespace {

QMutex g_lock;
// Troubles whose notice is on its way or on screen: the statements of one
// action (a page fill sends several) get one notice, the next action its own.
QSet<int> g_pending;

void notice(DbTrouble trouble)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        QMutexLocker lock(&g_lock);
        if (g_pending.contains(int(trouble)))
            return;
        g_pending.insert(int(trouble));
    }
    // Never inside the statement: the box waits until the action has ended.
    QMetaObject::invokeMethod(
        app,
        [trouble] {
            Dialogs::Message(DbTroubleMessage(trouble), Dialogs::Icon::Warning);
            QMutexLocker lock(&g_lock);
            g_pending.remove(int(trouble));
        },
        Qt::QueuedConnection);
}

}   // namespace

void InstallConnectionNotices()
{
    {
        QMutexLocker lock(&g_lock);
        g_pending.clear();
    }
    DbSetTroubleHandler(notice);
}

void RemoveConnectionNotices() { DbSetTroubleHandler(nullptr); }

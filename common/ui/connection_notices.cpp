#include "common/ui/connection_notices.h"

#include "common/db/db.h"
#include "common/ui/dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QTimer>

namespace {
// A page fill sends several statements: one message for all of them.
constexpr int kQuietMs = 3000;

QMutex g_lock;
QHash<int, QDeadlineTimer> g_shown;   // per trouble: no repeat before it expires

void notice(DbTrouble trouble)
{
    {
        QMutexLocker lock(&g_lock);
        auto it = g_shown.find(int(trouble));
        if (it != g_shown.end() && !it->hasExpired())
            return;
        g_shown.insert(int(trouble), QDeadlineTimer(kQuietMs));
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Never inside the statement: the box waits until the action has ended.
    QMetaObject::invokeMethod(
        app, [trouble] { Dialogs::Message(DbTroubleMessage(trouble), Dialogs::Icon::Warning); },
        Qt::QueuedConnection);
}
}

void InstallConnectionNotices()
{
    {
        QMutexLocker lock(&g_lock);
        g_shown.clear();
    }
    DbSetTroubleHandler(notice);
}

void RemoveConnectionNotices() { DbSetTroubleHandler(nullptr); }

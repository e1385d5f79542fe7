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

// An action whose change has an unknown fate gets that one notice: its
// later statements, and an attempt to open the link again, fail as
// unreachable, which would only repeat in other words what the user was
// told. (Said as long as that notice is on its way or on screen.)
bool coveredByUnknownFate(DbTrouble trouble)
{
    return trouble == DbTrouble::Unreachable && g_pending.contains(int(DbTrouble::Lost));
}

void notice(DbTrouble trouble)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        QMutexLocker lock(&g_lock);
        if (g_pending.contains(int(trouble)) || coveredByUnknownFate(trouble))
            return;
        g_pending.insert(int(trouble));
    }
    // Never inside the statement: the box waits until the action has ended.
    QMetaObject::invokeMethod(
        app,
        [trouble] {
            {
                // The unknown fate came after, within the same action.
                QMutexLocker lock(&g_lock);
                if (coveredByUnknownFate(trouble)) {
                    g_pending.remove(int(trouble));
                    return;
                }
            }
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

void FateKnownMessage(const DbWriteFate& fate, const QString& text, Dialogs::Icon icon)
{
    if (!fate.unknown())
        Dialogs::Message(text, icon);
}

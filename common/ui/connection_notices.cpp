#include "common/ui/connection_notices.h"

#include "common/db/db.h"
#include "common/ui/dialogs.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace {

// A trouble whose notice is on its way or on screen: the statements of one
// action (a page fill sends several) get one notice, the next action its own.
struct Pending {
    bool shown = false;   // its box is on screen
    bool told = false;    // a writing action's message told it: no box of its own
};

QMutex g_lock;
QHash<int, Pending> g_pending;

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
        g_pending.insert(int(trouble), Pending{});
    }
    // Never inside the statement: the box waits until the action has ended.
    QMetaObject::invokeMethod(
        app,
        [trouble] {
            {
                QMutexLocker lock(&g_lock);
                // The unknown fate came after, within the same action; or the
                // action's own message carried the trouble.
                const auto it = g_pending.find(int(trouble));
                if (coveredByUnknownFate(trouble) || (it != g_pending.end() && it->told)) {
                    g_pending.remove(int(trouble));
                    return;
                }
                if (it != g_pending.end())
                    it->shown = true;
            }
            Dialogs::Message(DbTroubleMessage(trouble), Dialogs::Icon::Warning);
            QMutexLocker lock(&g_lock);
            g_pending.remove(int(trouble));
        },
        Qt::QueuedConnection);
}

// The troubles met by the action that is ending, whose notices have not
// been shown yet: from now on they are the action's message to tell.
QList<DbTrouble> takeUntold()
{
    QMutexLocker lock(&g_lock);
    QList<DbTrouble> out;
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
        // An unknown fate is never told beside a "...失败" or "...成功".
        if (it->shown || it->told || it.key() == int(DbTrouble::Lost))
            continue;
        it->told = true;
        out << DbTrouble(it.key());
    }
    return out;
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
    if (fate.unknown())
        return;
    // One box per action: what became of the change, then why, when the link
    // was in trouble during it.
    QString told = text;
    for (DbTrouble trouble : takeUntold())
        told += QLatin1Char('\n') + DbTroubleMessage(trouble);
    Dialogs::Message(told, told != text && icon == Dialogs::Icon::None ? Dialogs::Icon::Warning : icon);
}

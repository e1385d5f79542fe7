#pragma once
// Reaching a window's controls in tests by their objectNames (the form's
// control names), without the window's generated form class, and acting on a
// modal window while the code under test waits in its exec(); waiting until
// the events already posted have been handled.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>
#include <memory>
#include <functional>

namespace Widgets {

// The control of `parent` named `name`; nullptr when there is none.
template <class T>
T* Find(const QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromUtf8(name));
}

// Runs `act` on the modal window of type W that opens next; `act` must close
// it. `opened` (when given) tells whether one was found.
template <class W>
void WhenModal(std::function<void(W*)> act, bool* opened = nullptr)
{
    if (opened)
        *opened = false;
    QTimer::singleShot(0, qApp, [act, opened] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            if (opened)
                *opened = true;
            act(w);
        }
    });
}

// Waits, at most `ms`, until the events posted before the call have been
// handled (a marker posted now comes after them); false when they were not.
// What the input or action before it set off (a window closed, a hint
// hidden) has then been done.
inline bool HandlePostedEvents(int ms = 5000)
{
    auto seen = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [seen] { *seen = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([seen] { return *seen; }, ms);
}

}

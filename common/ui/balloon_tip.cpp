/*
 * Shows one hint label at a time as a tool-tip window beside a screen point. The module-wide guard
 * g_tip holds the label that is up, and Show first closes the previous one through Hide. The label
 * closes itself when its timer runs out, or at the first key press, mouse press, double-click or
 * wheel event that reaches the application after it opened. WA_DeleteOnClose makes every close
 * also delete the label, and the QPointer then reads null, so Hide and Current never touch a
 * deleted window.
 */
#include "common/ui/balloon_tip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <QTimer>
#include <QToolTip>

namespace BalloonTip {
namespace {

class TipLabel : public QLabel {
public:
    TipLabel(const QString& text, QWidget* parent, int visibleMs)
        : QLabel(text, parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        setWordWrap(false);
        // Closing after visibleMs also deletes the label, and that cancels the zero-delay filter
        // installation if it has not run yet.
        QTimer::singleShot(visibleMs, this, &QWidget::close);
        // Events already on their way when the tip opens belong to the
        // action that opened it; only input after that closes the tip.
        QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            close();
            break;
        default:
            break;
        }
        // The filter only watches: it returns the base result, so the input still reaches its
        // target.
        return QLabel::eventFilter(watched, event);
    }
};

QPointer<TipLabel> g_tip;

// Below and right of the pointer, as tool tips sit, kept on the screen.
QPoint placeOnScreen(const QPoint& pointer, const QSize& size)
{
    // Example: a pointer at (100, 200) places the tip at (102, 216).
    QPoint at = pointer + QPoint(2, 16);
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return at;
    const QRect area = screen->availableGeometry();
    // A tip running past the right edge is moved left until it ends at that edge; one running past
    // the bottom is flipped above the pointer, 4 pixels clear.
    if (at.x() + size.width() > area.right())
        at.setX(area.right() - size.width());
    if (at.y() + size.height() > area.bottom())
        at.setY(pointer.y() - size.height() - 4);
    // These clamps come last, so a tip larger than the screen starts at the screen's top-left
    // corner.
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    return at;
}

}

void Show(const QPoint& globalPos, const QString& text, QWidget* owner, int visibleMs)
{
    Hide();
    if (text.isEmpty())
        return;
    // The label is parented to the owner's top-level window; with no owner it is a free top-level
    // tool tip.
    auto* tip = new TipLabel(text, owner ? owner->window() : nullptr, visibleMs);
    // The size must be final before placing, because placeOnScreen uses it.
    tip->adjustSize();
    tip->move(placeOnScreen(globalPos, tip->size()));
    tip->show();
    g_tip = tip;
}

void ShowAtPointer(const QString& text, QWidget* owner) { Show(QCursor::pos(), text, owner); }

void Hide()
{
    if (g_tip)
        g_tip->close();
    // The guard is cleared at once, so Current reports no tip even before Qt deletes the closed
    // label.
    g_tip = nullptr;
}

QLabel* Current() { return g_tip && g_tip->isVisible() ? g_tip.data() : nullptr; }

}

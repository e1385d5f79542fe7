#pragma once
// A short hint shown beside the mouse pointer (the pages' balloon tips).
// Qt's own tool tip closes at the next focus change or mouse release, which
// is exactly what follows the click or key that opens these hints, so the
// user never saw them. This tip stays until the user's next click, key or
// wheel turn, or until its time is up.

#include <QString>

class QLabel;
class QPoint;
class QWidget;

namespace BalloonTip {

// Shows `text` near `globalPos` for `owner`'s window, replacing a tip that
// is still shown. Input that is still part of the event being handled when
// this is called (the opening click's release, the key that started an
// edit, the focus change) does not close it.
void Show(const QPoint& globalPos, const QString& text, QWidget* owner, int visibleMs = 6000);
// Shows the tip at the mouse pointer.
void ShowAtPointer(const QString& text, QWidget* owner);
void Hide();

// The tip window while one is shown, else nullptr (tests read its text).
QLabel* Current();

}

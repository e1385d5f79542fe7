#pragma once
// What a user sees wrong in a window drawn with fixed geometry: a control
// that runs out of its frame or window (its border or part of it cut off),
// a control covering a frame's title or standing on the frame's line,
// controls lying over each other, and texts that do not fit their control
// (captions, buttons, radio buttons, headings, tabs). Only what is shown
// counts: hidden controls and the pages behind the current tab are passed over.

#include <QString>
#include <QStringList>

class QWidget;

// One line per blemish: the control's path of names from `window`, then what
// is wrong. `backgrounds` names pictures that other controls are drawn on
// (transparent labels over a banner) and that may reach past the window's
// edge: they are passed over.
QStringList FindBlemishes(QWidget* window, const QStringList& backgrounds = {});

// A grab of the window as it stands, written to `folder`/`name`.png when
// `folder` is not empty (the screenshots of scripts/screenshots.sh).
void SaveScreenshot(QWidget* window, const QString& folder, const QString& name);

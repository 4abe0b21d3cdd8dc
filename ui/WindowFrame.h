#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

// Puts a top-level window, not yet shown, with the top-left corner of its frame
// at topLeft (without a window manager, its client area).
void PlaceFrame(QWidget* window, const QPoint& topLeft);

// The window manager's frame around a window of this program, as it is around
// the window of widget; none before that window is on screen.
QMargins FrameMargins(QWidget* widget);

#include "WindowFrame.h"

#include <QLayout>
#include <QWidget>
#include <QWindow>

void PlaceFrame(QWidget* window, const QPoint& topLeft) {
    // Qt puts the client area at a window's position, unless the native window,
    // at its final size, is told otherwise before it is shown.
    window->move(topLeft);
    window->ensurePolished();
    if (window->layout()) window->layout()->activate();
    window->winId();  // creates the native window
    window->windowHandle()->setFramePosition(topLeft);
}

QMargins FrameMargins(QWidget* widget) {
    QWindow* shown = widget ? widget->window()->windowHandle() : nullptr;
    return shown && shown->isVisible() ? shown->frameMargins() : QMargins();
}

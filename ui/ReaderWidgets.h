#pragma once

// Widgets of the window that are there as much for screen readers as for the
// eye: the panels around the board, and the voice for what a command did.

#include <QFrame>

// A panel drawn around other widgets. To screen readers it is a mere container,
// not a frame without a name between the window and what it holds.
class TPanel : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;
};

// Says a text to screen readers as a notification, which they speak wherever
// the focus is. It takes no room and is never shown.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* parent);
    void Say(const QString& text);
};

// Makes their interfaces known to Qt; call once the application exists.
void InstallReaderWidgetsAccessibility();

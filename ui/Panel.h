#pragma once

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

// Makes the panels' interfaces known to Qt; call once the application exists.
void InstallPanelAccessibility();

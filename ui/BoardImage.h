#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// An image control: it keeps its own picture, created on first use at the
// widget's device pixel ratio, shows it, and reports every mouse press and
// key press. While it has the keyboard focus it frames a cursor rectangle over
// the picture, which itself stays as drawn.
inline const QColor kCursorColour(0, 90, 200);
class TImage : public QWidget {
    Q_OBJECT

public:
    TImage(QWidget* parent, int width, int height);

    // The picture to draw into; call repaint() afterwards to show it.
    QImage& Picture();

    // Where the cursor frame goes, in logical pixels, while the image has focus.
    void SetCursor(const QRect& cell);

signals:
    // A button press at (x, y) in logical pixels relative to the image. The
    // second press of a double-click is reported like any other.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // A key pressed while the image has focus. Accepting the event takes the
    // key; an ignored one goes on to the window.
    void KeyDown(QKeyEvent* event);
    // The picture no longer matches the screen's pixel ratio and was dropped;
    // whoever draws it should draw it again.
    void PictureLost();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReportPress(QMouseEvent* event);

    int width_;
    int height_;
    QImage picture_;
    QRect cursor_;
};

#pragma once

#include <QImage>
#include <QWidget>

// An image control: it keeps its own picture, created on first use at the
// widget's device pixel ratio, shows it, and reports every mouse press.
class TImage : public QWidget {
    Q_OBJECT

public:
    TImage(QWidget* parent, int width, int height);

    // The picture to draw into; call repaint() afterwards to show it.
    QImage& Picture();

signals:
    // A button press at (x, y) in logical pixels relative to the image. The
    // second press of a double-click is reported like any other.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The picture no longer matches the screen's pixel ratio and was dropped;
    // whoever draws it should draw it again.
    void PictureLost();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ReportPress(QMouseEvent* event);

    int width_;
    int height_;
    QImage picture_;
};

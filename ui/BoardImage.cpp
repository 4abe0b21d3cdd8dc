#include "BoardImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

TImage::TImage(QWidget* parent, int width, int height) : QWidget(parent), width_(width), height_(height) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void TImage::SetCursor(const QRect& cell) {
    if (cell == cursor_) return;
    cursor_ = cell;
    if (hasFocus()) update();
}

QImage& TImage::Picture() {
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio) {
        picture_ = QImage(qRound(width_ * ratio), qRound(height_ * ratio), QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::white);
    }
    return picture_;
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull() && picture_.devicePixelRatio() != devicePixelRatioF()) {
        // Moved to a screen of another density: show the old picture scaled for
        // now and have it drawn again at full resolution.
        QTimer::singleShot(0, this, [this] {
            picture_ = QImage();
            emit PictureLost();
        });
    }
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(QRect(0, 0, width_, height_), picture_);
    if (hasFocus() && !cursor_.isNull()) {
        // The cell's own border, two pixels wide, in blue, which the grid and
        // the digits never are; the digit keeps its margin clear of it.
        const QRegion frame = QRegion(cursor_).subtracted(QRegion(cursor_.adjusted(2, 2, -2, -2)));
        for (const QRect& part : frame) painter.fillRect(part, kCursorColour);
    }
}

void TImage::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit KeyDown(event);
    if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void TImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TImage::ReportPress(QMouseEvent* event) {
    // The pixel under the pointer; flooring keeps −0.5 out of cell 0 at a
    // fractional pixel ratio.
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    emit MouseDown(event->button(), event->modifiers(), x, y);
}

void TImage::mousePressEvent(QMouseEvent* event) { ReportPress(event); }

void TImage::mouseDoubleClickEvent(QMouseEvent* event) { ReportPress(event); }

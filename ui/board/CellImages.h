#pragma once

#include <QImage>
#include <QObject>
#include <array>

// The cell pictures: index 0 is plain white, 1..9 a black numeral with smoothed
// edges inside a two-pixel black contour. They are drawn from outlines kept in
// the code, not from a font, so every machine shows the same pixels.
QImage RenderCellImage(int index, int width, int height, qreal devicePixelRatio);

// The ten 30×30 cell pictures at the density they are shown at, each rendered
// on first use: an empty board needs only the blank one.
class TCellImages : public QObject {
public:
    static constexpr int kCount = 10;
    static constexpr int kPixels = 30;

    explicit TCellImages(QObject* parent);

    // Picture index (0..9) at the given device pixel ratio.
    const QImage& Image(int index, qreal devicePixelRatio);

private:
    qreal ratio_ = 0;
    std::array<QImage, kCount> images_;
};

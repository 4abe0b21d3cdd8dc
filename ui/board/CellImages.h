#pragma once

#include <QImage>
#include <QObject>
#include <array>

// The cell pictures: index 0 is plain white, 1..9 a black numeral with smoothed
// edges inside a two-pixel black contour. They are drawn from outlines kept in
// the code, not from a font, so every machine shows the same pixels.
QImage RenderCellImage(int index, int width, int height, qreal devicePixelRatio);

// A candidate mark: the numeral of a digit (1..9), small and grey on white,
// drawn from the same outlines as the cell pictures.
QImage RenderMarkImage(int digit, qreal devicePixelRatio);

// The ten 30×30 cell pictures and the nine 9×9 candidate marks at the density
// they are shown at, each rendered on first use: an empty board needs only
// the blank picture.
class TCellImages : public QObject {
public:
    static constexpr int kCount = 10;
    static constexpr int kPixels = 30;
    // A mark's square: a third of the cell within the two pixels that the
    // grid lines and the cursor's frame may take at its edges.
    static constexpr int kMarkPixels = 9;
    static constexpr int kMarkMargin = 2;

    explicit TCellImages(QObject* parent);

    // Picture index (0..9) at the given device pixel ratio.
    const QImage& Image(int index, qreal devicePixelRatio);
    // The mark of digit (1..9).
    const QImage& Mark(int digit, qreal devicePixelRatio);

private:
    void SetRatio(qreal devicePixelRatio);

    qreal ratio_ = 0;
    std::array<QImage, kCount> images_;
    std::array<QImage, kCount> marks_;
};

#pragma once

#include <QImage>

// The cell pictures: index 0 is plain white, 1..9 a black numeral with smoothed
// edges inside a two-pixel black contour. They are drawn from outlines kept in
// the code, not from a font, so every machine shows the same pixels.
QImage RenderCellImage(int index, int width, int height, qreal devicePixelRatio);

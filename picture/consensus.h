#pragma once

#include <opencv2/core.hpp>

#include <array>

#include "classifier.h"
#include "reader.h"

// A second opinion on the classifier's reading, from what the picture itself
// says: its digits are drawn in one or two faces at one size, and they obey
// the rules of the puzzle.
namespace picture {

// Settles doubted glyphs that are clearly one digit, doubts sure glyphs that
// are clearly another, and flags the doubtful cell of a digit repeated in a
// row, column or box. glyphs holds each cell's glyph as the reading took it,
// empty where it took none, and opinions what the classifier made of it; the
// reading holds the classifier's digits and how sure it was of each.
void Reconsider(Reading& reading, const std::array<cv::Mat, kCells>& glyphs,
                const std::array<DigitClassifier::Opinion, kCells>& opinions);

}  // namespace picture

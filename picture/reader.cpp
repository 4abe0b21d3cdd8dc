#include "reader.h"

#include "classifier.h"
#include "consensus.h"
#include "grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace picture {

Reading ReadPicture(const Pixels& pixels) {
    Reading reading;
    if (static_cast<long long>(pixels.width) * pixels.height > kMaxPixels) {
        reading.outcome = Outcome::TooLarge;
        return reading;
    }
    if (pixels.width <= 0 || pixels.height <= 0 || !pixels.data) return reading;
    bool loud = false;
    const cv::Mat colour = Quietened(WorkingColour(pixels), &loud);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    const std::optional<Grid> grid = FindGrid(grey, colour);
    if (!grid) return reading;
    static const DigitClassifier classifier(BuiltInSamples());
    std::array<bool, kCells> unsure{};
    const cv::Mat ink = StraightInk(grey, *grid, loud, &unsure);
    std::array<CellContent, kCells> contents;
    std::vector<int> heights;
    for (int i = 0; i < kCells; ++i) {
        contents[std::size_t(i)] = ContentOf(ink, i % kSide, i / kSide);
        if (contents[std::size_t(i)].kind == CellContent::Kind::Glyph)
            heights.push_back(contents[std::size_t(i)].glyph.rows);
    }
    // A small glyph is doubtful only beside larger ones: a lone candidate
    // mark among the digits. Where every digit is small, the font is.
    std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2), heights.end());
    const int usual = heights.empty() ? 0 : heights[heights.size() / 2];
    int digits = 0;
    std::array<cv::Mat, kCells> glyphs;
    std::array<DigitClassifier::Opinion, kCells> opinions;
    for (std::size_t i = 0; i < kCells; ++i) {
        if (contents[i].kind == CellContent::Kind::Marks)
            contents[i] = ContentOf(ink, int(i) % kSide, int(i) / kSide, usual);
        const CellContent& content = contents[i];
        if (content.kind != CellContent::Kind::Glyph) {
            // Marks as tall as the grid's digits may be a digit in pieces.
            const bool digitSized =
                content.kind == CellContent::Kind::Marks && content.tallest * 4 >= usual * 3;
            reading.confidence[i] = content.doubt || digitSized ? kSure / 2 : 1.0f;
            continue;
        }
        // Much smaller than the digits: a lone candidate mark.
        if (content.small && content.glyph.rows * 5 < usual * 3) {
            reading.confidence[i] = 1.0f;
            continue;
        }
        opinions[i] = classifier.Consider(content.glyph);
        const auto [digit, sure] = opinions[i].reading;
        reading.digits[i] = static_cast<std::uint8_t>(digit);
        const bool doubtful =
            unsure[i] || content.joined || (content.small && content.glyph.rows * 4 < usual * 3);
        reading.confidence[i] = doubtful ? std::min(sure, kSure / 2) : sure;
        glyphs[i] = content.glyph;
        ++digits;
    }
    Reconsider(reading, glyphs, opinions);
    // A grid without a digit in it is no puzzle.
    if (digits > 0) reading.outcome = Outcome::Read;
    return reading;
}

}  // namespace picture

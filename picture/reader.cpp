#include "reader.h"

#include "classifier.h"
#include "consensus.h"
#include "grid.h"
#include "puzzle/tables.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace picture {

namespace {

// A number of two digits or more, as a table's cell holds: wider than tall,
// which no single digit is, or pieces side by side each nearly as tall as
// the whole.
bool SeveralDigits(const cv::Mat& glyph) {
    if (glyph.cols > glyph.rows) return true;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(glyph, labels, stats, centroids, 8, CV_32S);
    std::vector<std::pair<int, int>> spans;
    for (int label = 1; label < count; ++label)
        if (stats.at<int>(label, cv::CC_STAT_HEIGHT) * 4 >= glyph.rows * 3)
            spans.emplace_back(
                stats.at<int>(label, cv::CC_STAT_LEFT),
                stats.at<int>(label, cv::CC_STAT_LEFT) + stats.at<int>(label, cv::CC_STAT_WIDTH));
    for (const auto& [left, right] : spans)
        for (const auto& other : spans)
            if (right <= other.first) return true;
    return false;
}

// Where the glyphs' middles usually lie from the top of their cells: a
// layout may set every digit high or low.
int UsualLevel(const std::array<CellContent, kCells>& contents) {
    std::vector<int> levels;
    for (const CellContent& content : contents)
        if (content.kind == CellContent::Kind::Glyph)
            levels.push_back(content.box.y + content.box.height / 2);
    if (levels.empty()) return 0;
    std::nth_element(levels.begin(), levels.begin() + std::ptrdiff_t(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

// A glyph that reaches the top or bottom of its cell where the grid's
// digits do not lie so far up or down: noise run into a clump, or a part of
// the next cell's digit, as likely as a digit.
bool Astray(const CellContent& content, int level) {
    const bool reaches = content.box.y == 0 || content.box.br().y == content.crop;
    const int middle = content.box.y + content.box.height / 2;
    return reaches && std::abs(middle - level) * 10 > content.crop;
}

// A grid read so, though ruled nine by nine, holds no puzzle: most of its
// cells hold numbers of several digits, as a chart's or a table's do, or
// nearly every row, column and box repeats a digit. A user's mistakes in a
// puzzle repeat a digit in a few units only.
bool NoPuzzleIn(const std::array<CellContent, kCells>& contents, const Reading& reading) {
    int glyphs = 0, several = 0;
    for (const CellContent& content : contents) {
        if (content.kind != CellContent::Kind::Glyph) continue;
        ++glyphs;
        several += SeveralDigits(content.glyph);
    }
    if (several >= kSide && several * 2 > glyphs) return true;
    int repeating = 0;
    for (const auto& unit : puzzle::tables::kTables.cellsOf) {
        std::array<bool, 10> seen{};
        bool repeats = false;
        for (const std::uint8_t index : unit) {
            const puzzle::Cell cell = puzzle::CellAt(index);
            const std::uint8_t digit = reading.digits[std::size_t(cell.y * kSide + cell.x)];
            repeats = repeats || (digit && seen[digit]);
            seen[digit] = true;
        }
        repeating += repeats;
    }
    return repeating * 9 >= puzzle::tables::kUnits * 8;
}

}  // namespace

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
    const int level = UsualLevel(contents);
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
        const bool doubtful = unsure[i] || content.joined ||
                              (content.small && content.glyph.rows * 4 < usual * 3) || Astray(content, level);
        reading.confidence[i] = doubtful ? std::min(sure, kSure / 2) : sure;
        glyphs[i] = content.glyph;
        ++digits;
    }
    Reconsider(reading, glyphs, opinions);
    // A grid without a digit in it is no puzzle.
    if (digits == 0 || NoPuzzleIn(contents, reading)) return Reading{};
    reading.outcome = Outcome::Read;
    return reading;
}

}  // namespace picture

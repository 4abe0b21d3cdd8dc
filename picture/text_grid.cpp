#include "text_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace picture {

namespace {

// Text smaller than this, in pixels, is too small to read a digit from.
constexpr float kSmallestDigit = 6;

// The step between two boxes, in cells' pitches at most: a space, a '|' and
// a space where the cells have no space between them.
constexpr float kWidestGap = 4.5f;

// One connected piece of ink: a character, or a part of one.
struct Mark {
    cv::Rect box;
    cv::Point2f centre;
};

// The marks of a row of text, left to right.
struct Line {
    std::vector<Mark> marks;
};

// Positions that stand at one pitch within a box of three and at one wider
// step (the gap, a space or a rule) between the boxes.
std::array<float, kSide> Spaced(float first, float pitch, float gap) {
    std::array<float, kSide> at{};
    for (int i = 0; i < kSide; ++i)
        at[std::size_t(i)] = first + pitch * float(i - i / 3) + gap * float(i / 3);
    return at;
}

// Nine positions measured, fitted with Spaced: the pitch from the steps
// within the boxes, the gap from the steps between them. None where the two
// are not a lattice's or a position strays from the fit.
std::optional<std::array<float, kSide>> Fitted(const std::array<float, kSide>& at, float stray) {
    const float pitch = ((at[2] - at[0]) + (at[5] - at[3]) + (at[8] - at[6])) / 6;
    const float gap = ((at[3] - at[2]) + (at[6] - at[5])) / 2;
    if (pitch <= 0 || gap < 0.9f * pitch || gap > kWidestGap * pitch) return std::nullopt;
    float first = 0;
    for (int i = 0; i < kSide; ++i)
        first += at[std::size_t(i)] - (pitch * float(i - i / 3) + gap * float(i / 3));
    const std::array<float, kSide> fitted = Spaced(first / kSide, pitch, gap);
    for (std::size_t i = 0; i < kSide; ++i)
        if (std::abs(fitted[i] - at[i]) > stray * pitch) return std::nullopt;
    return fitted;
}

// The marks of the picture's ink, in rows of text.
std::vector<Line> LinesOf(const cv::Mat& ink) {
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    std::vector<Mark> marks;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        // Characters are smaller than a tenth of the picture.
        if (box.height * 10 > ink.rows || box.width * 10 > ink.cols) continue;
        marks.push_back({box, cv::Point2f(box.x + box.width / 2.0f, box.y + box.height / 2.0f)});
    }
    if (marks.empty()) return {};
    // A character's height: most marks that are not rules across are no
    // taller. Rules down, or '|' run together from row to row, are.
    std::vector<int> heights;
    for (const Mark& m : marks)
        if (m.box.height >= m.box.width) heights.push_back(m.box.height);
    if (heights.empty()) return {};
    const auto at = heights.begin() + std::ptrdiff_t(heights.size() * 4 / 5);
    std::nth_element(heights.begin(), at, heights.end());
    const float typical = float(*at);
    // How far down a mark holds its row: to its foot, or a character's
    // height about its middle where it is taller than a character.
    auto reach = [&](const Mark& m) {
        const float half = m.centre.y + typical / 2;
        return float(m.box.height) <= 1.5f * typical ? std::max(float(m.box.br().y), half) : half;
    };
    std::sort(marks.begin(), marks.end(),
              [](const Mark& a, const Mark& b) { return a.centre.y < b.centre.y; });
    // A row of text: marks whose middles stand above the lowest reach of the
    // row's marks so far, or a little below it, as a '_' stands.
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < marks.size()) {
        std::size_t end = start + 1;
        float bottom = reach(marks[start]);
        while (end < marks.size() && marks[end].centre.y <= bottom + typical / 4) {
            bottom = std::max(bottom, reach(marks[end]));
            ++end;
        }
        Line line;
        line.marks.assign(marks.begin() + std::ptrdiff_t(start), marks.begin() + std::ptrdiff_t(end));
        std::sort(line.marks.begin(), line.marks.end(),
                  [](const Mark& a, const Mark& b) { return a.centre.x < b.centre.x; });
        lines.push_back(std::move(line));
        start = end;
    }
    return lines;
}

// A digit's height, or a small mark for an empty cell.
enum class Size { Digit, Small, Other };
Size SizeOf(const cv::Rect& box, float digit) {
    if (box.height >= 0.8f * digit && box.height <= 1.2f * digit && box.width <= digit) return Size::Digit;
    // A '.', a '*', or a '_' as wide as a monospace face's advance.
    if (box.height <= 0.65f * digit && box.width <= 1.3f * digit) return Size::Small;
    return Size::Other;
}

// The one mark of a row about `x`, within a quarter of the pitch, with
// nothing else in its cell; none where there is none such.
const Mark* MarkAt(const Line& line, float x, float pitch) {
    const auto first = std::lower_bound(line.marks.begin(), line.marks.end(), x - pitch / 2,
                                        [](const Mark& m, float at) { return m.centre.x < at; });
    const Mark* found = nullptr;
    for (auto m = first; m != line.marks.end() && m->centre.x <= x + pitch / 2; ++m) {
        if (found || std::abs(m->centre.x - x) > pitch / 4) return nullptr;
        found = &*m;
    }
    return found;
}

// Whether a row's nine marks stand apart from the rest of its line, as a
// post's do, with at most a rule beside them: a run of nine characters in a
// line of text has more of them next to it.
bool Alone(const Line& line, const std::array<float, kSide>& columns, float pitch, float digit) {
    for (const Mark& m : line.marks) {
        const float before = columns.front() - m.centre.x, after = m.centre.x - columns.back();
        const bool beside =
            (before > pitch / 2 && before <= 1.5f * pitch) || (after > pitch / 2 && after <= 1.5f * pitch);
        if (beside && float(m.box.height) <= 1.2f * digit) return false;
    }
    return true;
}

// The lattice whose columns one row of marks sets, where nine rows of the
// picture hold marks in them.
std::optional<Lattice> LatticeFrom(const std::vector<Line>& lines, const std::array<float, kSide>& columns,
                                   float pitch, float digit) {
    struct Row {
        float y;  // the middle of its digits, or of a digit's height over its small marks
        int digits;
        std::array<bool, kSide> blank;  // which of its cells hold a small mark
    };
    std::vector<Row> rows;
    for (const Line& line : lines) {
        int digits = 0;
        float middles = 0, small = 0;
        bool all = true;
        std::array<bool, kSide> blank{};
        for (std::size_t i = 0; i < kSide; ++i) {
            const Mark* mark = MarkAt(line, columns[i], pitch);
            const Size size = mark ? SizeOf(mark->box, digit) : Size::Other;
            if (size == Size::Other) {
                all = false;
                break;
            }
            if (size == Size::Digit) {
                ++digits;
                middles += mark->centre.y;
            } else {
                // A '.' stands on the line a digit stands on.
                small += float(mark->box.br().y) - digit / 2;
                blank[i] = true;
            }
        }
        if (all && Alone(line, columns, pitch, digit))
            rows.push_back({digits ? middles / float(digits) : small / kSide, digits, blank});
    }
    // Nine rows at one pitch within a box, the boxes maybe further apart.
    for (std::size_t first = 0; first + kSide <= rows.size(); ++first) {
        std::array<float, kSide> at{};
        int digits = 0;
        for (std::size_t i = 0; i < kSide; ++i) {
            at[i] = rows[first + i].y;
            digits += rows[first + i].digits;
        }
        // Fewer than seventeen givens make no puzzle with one answer, and a
        // puzzle leaves cells to fill: a table of numbers of three digits
        // each, side by side, leaves none.
        if (digits < 17 || kCells - digits < kSide || at[1] - at[0] < digit) continue;
        const std::optional<std::array<float, kSide>> fitted = Fitted(at, 0.2f);
        if (!fitted) continue;
        Lattice lattice;
        lattice.columns = columns;
        lattice.rows = *fitted;
        for (std::size_t i = 0; i < kSide; ++i)
            for (std::size_t j = 0; j < kSide; ++j) lattice.blank[i * kSide + j] = rows[first + i].blank[j];
        lattice.across = pitch;
        lattice.down = ((at[2] - at[0]) + (at[5] - at[3]) + (at[8] - at[6])) / 6;
        return lattice;
    }
    return std::nullopt;
}

std::optional<Lattice> LatticeOf(const cv::Mat& ink) {
    const std::vector<Line> lines = LinesOf(ink);
    for (const Line& line : lines) {
        const std::vector<Mark>& marks = line.marks;
        // Each row with a digit-sized mark in it may set the columns: from
        // each mark and one of the next few, the pitch, and from the mark
        // after the third, the gap between the boxes.
        for (std::size_t a = 0; a + kSide <= marks.size(); ++a) {
            for (std::size_t b = a + 1; b < marks.size() && b <= a + 3; ++b) {
                const float pitch = marks[b].centre.x - marks[a].centre.x;
                const float third = marks[a].centre.x + 2 * pitch;
                for (std::size_t c = b + 1; c < marks.size(); ++c) {
                    const float gap = marks[c].centre.x - third;
                    if (gap < 0.9f * pitch) continue;
                    if (gap > kWidestGap * pitch) break;
                    const std::array<float, kSide> columns = Spaced(marks[a].centre.x, pitch, gap);
                    // A digit's height is the tallest of the row's marks.
                    float digit = 0;
                    std::array<float, kSide> middles{};
                    for (std::size_t i = 0; i < kSide; ++i) {
                        const Mark* mark = MarkAt(line, columns[i], pitch);
                        if (!mark) {
                            digit = 0;
                            break;
                        }
                        digit = std::max(digit, float(mark->box.height));
                        middles[i] = mark->centre.x;
                    }
                    if (digit < kSmallestDigit || pitch < 0.5f * digit) continue;
                    const std::optional<std::array<float, kSide>> fitted = Fitted(middles, 0.2f);
                    if (!fitted) continue;
                    if (std::optional<Lattice> lattice = LatticeFrom(lines, *fitted, pitch, digit))
                        return lattice;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Grid> TextGrid(const cv::Mat& grey) {
    for (const bool lightInk : {false, true}) {
        cv::Mat ink;
        cv::threshold(grey, ink, 0, 255,
                      (lightInk ? cv::THRESH_BINARY : cv::THRESH_BINARY_INV) | cv::THRESH_OTSU);
        const std::optional<Lattice> lattice = LatticeOf(ink);
        if (!lattice) continue;
        const float halfAcross = lattice->across / 2, halfDown = lattice->down / 2;
        const float left = lattice->columns.front() - halfAcross,
                    right = lattice->columns.back() + halfAcross;
        const float top = lattice->rows.front() - halfDown, bottom = lattice->rows.back() + halfDown;
        Grid grid;
        grid.corners = {cv::Point2f(left, top), cv::Point2f(right, top), cv::Point2f(right, bottom),
                        cv::Point2f(left, bottom)};
        grid.lightInk = lightInk;
        grid.lattice = lattice;
        return grid;
    }
    return std::nullopt;
}

cv::Mat LatticeCells(const cv::Mat& grey, const Lattice& lattice) {
    // A square about each mark, its side the larger pitch: a neighbour's
    // mark, where the other pitch is smaller, falls on the square's edge,
    // where a cell's reading takes it for what is left of a rule.
    const float side = std::max(lattice.across, lattice.down);
    cv::Mat cells(kSide * kCellSide, kSide * kCellSide, CV_8U);
    const float scale = kCellSide / side;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            const cv::Point2f centre(lattice.columns[std::size_t(column)], lattice.rows[std::size_t(row)]);
            // The square's middle onto the cell's middle, scaled to it.
            const cv::Matx23d move(scale, 0, kCellSide / 2.0 - scale * centre.x, 0, scale,
                                   kCellSide / 2.0 - scale * centre.y);
            cv::Mat cell = cells(cv::Rect(column * kCellSide, row * kCellSide, kCellSide, kCellSide));
            cv::warpAffine(grey, cell, cv::Mat(move), cv::Size(kCellSide, kCellSide), cv::INTER_LINEAR,
                           cv::BORDER_REPLICATE);
            // A mark that stands for an empty cell is no glyph: only its
            // ground is kept.
            if (lattice.blank[std::size_t(row * kSide + column)]) cell.setTo(cv::mean(cell));
        }
    return cells;
}

}  // namespace picture

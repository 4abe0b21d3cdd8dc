#include "grid.h"

#include "text_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace picture {

namespace {

using Corners = std::array<cv::Point2f, 4>;

int Odd(int n) { return n | 1; }

// The corners of a convex quadrilateral, clockwise from the top left.
std::array<cv::Point2f, 4> Clockwise(const std::vector<cv::Point>& quad) {
    std::array<cv::Point2f, 4> c;
    auto by = [&](auto key, bool largest) {
        auto it =
            largest
                ? std::max_element(quad.begin(), quad.end(), [&](auto a, auto b) { return key(a) < key(b); })
                : std::min_element(quad.begin(), quad.end(), [&](auto a, auto b) { return key(a) < key(b); });
        return cv::Point2f(*it);
    };
    c[0] = by([](cv::Point p) { return p.x + p.y; }, false);
    c[1] = by([](cv::Point p) { return p.y - p.x; }, false);
    c[2] = by([](cv::Point p) { return p.x + p.y; }, true);
    c[3] = by([](cv::Point p) { return p.y - p.x; }, true);
    return c;
}

cv::Mat Warp(const cv::Mat& grey, const std::array<cv::Point2f, 4>& corners, int side) {
    const std::array<cv::Point2f, 4> square{cv::Point2f(0, 0), cv::Point2f(float(side), 0),
                                            cv::Point2f(float(side), float(side)),
                                            cv::Point2f(0, float(side))};
    const cv::Mat transform = cv::getPerspectiveTransform(corners.data(), square.data());
    cv::Mat warped;
    cv::warpPerspective(grey, warped, transform, cv::Size(side, side), cv::INTER_LINEAR,
                        cv::BORDER_REPLICATE);
    return warped;
}

// The share of the positions along a band in which the band holds ink: the
// band runs down at x (vertical) or across at y, `half` pixels either side.
double Coverage(const cv::Mat& ink, int at, int half, bool vertical) {
    const int length = vertical ? ink.rows : ink.cols;
    const int from = std::max(0, at - half);
    const int to = std::min(vertical ? ink.cols : ink.rows, at + half + 1);
    const cv::Mat band = vertical ? ink.colRange(from, to) : ink.rowRange(from, to);
    cv::Mat any;
    cv::reduce(band, any, vertical ? 1 : 0, cv::REDUCE_MAX);
    return double(cv::countNonZero(any)) / length;
}

// Whether the straightened square's ink is ruled nine by nine. The rules
// between boxes may be drawn as two, one either side of a gap.
bool RuledInNine(const cv::Mat& ink, double least = 0.8) {
    constexpr int kCell = 32;
    if (cv::countNonZero(ink) > 0.35 * ink.total()) return false;
    for (const bool vertical : {true, false}) {
        for (int i = 1; i < kSide; ++i)
            if (Coverage(ink, i * kCell, i % 3 ? 3 : 5, vertical) < least) return false;
        for (int i = 0; i < kSide; ++i)
            if (Coverage(ink, i * kCell + kCell / 2, 1, vertical) > 0.85) return false;
    }
    return true;
}

// Whether the straightened square's ink is ruled in boxes of three, with the
// rules between cells fainter: broken, as a photo of a screen or a small
// window's textured tiles show them, but still each far above the cells
// either side of it, which no text or picture between the boxes is. One
// rule each way may be missing, under a highlighted row or column.
bool RuledInBoxes(const cv::Mat& ink) {
    constexpr int kCell = 32;
    if (cv::countNonZero(ink) > 0.35 * ink.total()) return false;
    for (const bool vertical : {true, false}) {
        std::array<double, kSide> middles;
        for (int i = 0; i < kSide; ++i) {
            middles[std::size_t(i)] = Coverage(ink, i * kCell + kCell / 2, 1, vertical);
            if (middles[std::size_t(i)] > 0.3) return false;
        }
        double thin = 0;
        int missing = 0;
        for (int i = 1; i < kSide; ++i) {
            const double line = Coverage(ink, i * kCell, i % 3 ? 3 : 5, vertical);
            if (i % 3 == 0) {
                if (line < 0.8) return false;
                continue;
            }
            thin += line;
            if (line < 0.3 || line < 2 * std::max(middles[std::size_t(i - 1)], middles[std::size_t(i)]))
                ++missing;
        }
        if (missing > 1 || thin / 6 < 0.55) return false;
    }
    return true;
}

// Whether the straightened square's rules between boxes show in full, and
// not much else does.
bool BoxRulesShow(const cv::Mat& ink) {
    constexpr int kCell = 32;
    if (cv::countNonZero(ink) > 0.35 * ink.total()) return false;
    for (const bool vertical : {true, false})
        for (const int i : {3, 6})
            if (Coverage(ink, i * kCell, 5, vertical) < 0.9) return false;
    return true;
}

// Whether the straightened square's ink shows rules about its ninths over
// part of their length: a grid whose rules bend off the straight bands in
// places, as a curling page's do, the cells it bends away foreshortened.
bool PartlyRuled(const cv::Mat& ink) {
    constexpr int kCell = 32;
    if (cv::countNonZero(ink) > 0.35 * ink.total()) return false;
    for (const bool vertical : {true, false}) {
        double shown = 0;
        for (int i = 1; i < kSide; ++i) shown += Coverage(ink, i * kCell, i % 3 ? 3 : 5, vertical);
        if (shown < 0.25 * (kSide - 1)) return false;
    }
    return true;
}

// How closely the rules lie on the ninths, the outer frame's included.
double RuleFit(const cv::Mat& ink) {
    constexpr int kCell = 32;
    double fit = 0;
    for (const bool vertical : {true, false})
        for (int i = 0; i <= kSide; ++i)
            fit += Coverage(ink, std::min(i * kCell, kSide * kCell - 1), 1, vertical);
    return fit;
}

// Long straight runs across and down that are darker than what is around
// them, or lighter: the rules of a grid, whatever its cells are filled with.
// Text, digits and noise make no such runs.
cv::Mat RulesOf(const cv::Mat& grey, bool light, int run, double least = 8) {
    cv::Mat hat;
    cv::morphologyEx(grey, hat, light ? cv::MORPH_TOPHAT : cv::MORPH_BLACKHAT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 9)));
    // Faint rules too: a light grey line on white differs by little.
    cv::Mat ink;
    cv::threshold(hat, ink, least, 255, cv::THRESH_BINARY);
    cv::Mat across, down;
    cv::morphologyEx(ink, across, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(run, 1)));
    cv::morphologyEx(ink, down, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, run)));
    cv::Mat rules;
    cv::bitwise_or(across, down, rules);
    return rules;
}

cv::Point2f Crossing(cv::Point2f a, cv::Point2f b, cv::Point2f c, cv::Point2f d) {
    const cv::Point2f r = b - a, s = d - c;
    const float cross = r.x * s.y - r.y * s.x;
    if (std::abs(cross) < 1e-6f) return (b + c) * 0.5f;
    const float t = ((c - a).x * s.y - (c - a).y * s.x) / cross;
    return a + t * r;
}

// The quadrilateral a convex hull outlines. Its corners may be cut off, as
// where the lines of a grid without a frame end, rounded, or carry a bump
// where a frame joins the grid: the side whose removal, by carrying on its
// two neighbours to where they meet, adds the least area goes, until four
// sides are left.
std::optional<std::vector<cv::Point>> QuadOf(const std::vector<cv::Point>& hull, double area) {
    std::vector<cv::Point> approx;
    cv::approxPolyDP(hull, approx, 0.005 * cv::arcLength(hull, true), true);
    std::vector<cv::Point2f> polygon(approx.begin(), approx.end());
    while (polygon.size() > 4) {
        const std::size_t n = polygon.size();
        double least = 1e30;
        std::size_t side = n;
        cv::Point2f corner;
        for (std::size_t i = 0; i < n; ++i) {
            const cv::Point2f before = polygon[(i + n - 1) % n], a = polygon[i], b = polygon[(i + 1) % n],
                              after = polygon[(i + 2) % n];
            const cv::Point2f q = Crossing(before, a, after, b);
            // The neighbours must meet beyond the side, not behind it.
            if ((q - a).dot(a - before) <= 0 || (q - b).dot(b - after) <= 0) continue;
            const double added = std::abs((b - a).cross(q - a)) / 2;
            if (added < least) {
                least = added;
                side = i;
                corner = q;
            }
        }
        if (side == n) return std::nullopt;
        polygon[side] = corner;
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>((side + 1) % n));
    }
    if (polygon.size() < 4) return std::nullopt;
    std::vector<cv::Point> corners;
    for (const cv::Point2f p : polygon) corners.emplace_back(cvRound(p.x), cvRound(p.y));
    if (!cv::isContourConvex(corners)) return std::nullopt;
    // A square whose corners were cut along the diagonals as far as a third
    // of its sides adds a little under a third to the hull.
    const double ratio = cv::contourArea(corners) / area;
    if (ratio < 0.9 || ratio > 1.35) return std::nullopt;
    return corners;
}

double SideRatio(const std::array<cv::Point2f, 4>& c) {
    double shortest = 1e30, longest = 0;
    for (int i = 0; i < 4; ++i) {
        const double side = cv::norm(c[i] - c[(i + 1) % 4]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    return shortest / longest;
}

// The rules of a shape once straightened, where even a photo's rules run
// straight across and down: long runs darker than around them, or lighter.
// The picture is first thickened as much as the straightening shrinks it, so
// that no thin rule falls between the pixels sampled. Faint rules, as a
// photo of a screen shows its thin ones, are looked for in fainter, shorter
// runs: shorter than a cell, longer than a digit.
cv::Mat StraightRules(const cv::Mat& grey, const std::array<cv::Point2f, 4>& corners, double area, bool light,
                      bool faint) {
    constexpr int kSquare = 32 * kSide;
    const int shrink = int(std::sqrt(area) / kSquare);
    const std::vector<cv::Point2f> points(corners.begin(), corners.end());
    const cv::Rect box =
        (cv::boundingRect(points) + cv::Size(2, 2) - cv::Point(1, 1)) & cv::Rect(0, 0, grey.cols, grey.rows);
    cv::Mat part = grey(box);
    if (shrink > 0) {
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(shrink + 1, shrink + 1));
        cv::Mat thick;
        if (light)
            cv::dilate(part, thick, kernel);
        else
            cv::erode(part, thick, kernel);
        part = thick;
    }
    std::array<cv::Point2f, 4> moved;
    for (std::size_t i = 0; i < 4; ++i) moved[i] = corners[i] - cv::Point2f(box.tl());
    const cv::Mat straight = Warp(part, moved, kSquare);
    return faint ? RulesOf(straight, light, kSquare / 12, 4) : RulesOf(straight, light, kSquare / 6);
}

// The corners moved onto the rules themselves, where a shape found from its
// outline is a few pixels off the grid, as its boxes' hulls or a frame
// around it are: the square a little larger than the shape is straightened,
// each rule's place is taken where most of it shows near where it should
// be, and the ten places each way are fitted with a line, which skips a
// rule that is missing or doubled either side of a gap between boxes.
std::optional<Corners> OnTheRules(const cv::Mat& grey, const Corners& corners, double area, bool light) {
    constexpr int kSquare = 32 * kSide;
    constexpr float kMargin = 16;
    constexpr float kScale = kSquare / (kSquare + 2 * kMargin);
    const Corners square{cv::Point2f(0, 0), cv::Point2f(float(kSquare), 0),
                         cv::Point2f(float(kSquare), float(kSquare)), cv::Point2f(0, float(kSquare))};
    const cv::Mat inverse = cv::getPerspectiveTransform(square.data(), corners.data());
    std::vector<cv::Point2f> wider{cv::Point2f(-kMargin, -kMargin), cv::Point2f(kSquare + kMargin, -kMargin),
                                   cv::Point2f(kSquare + kMargin, kSquare + kMargin),
                                   cv::Point2f(-kMargin, kSquare + kMargin)};
    cv::perspectiveTransform(wider, wider, inverse);
    Corners outer;
    std::copy(wider.begin(), wider.end(), outer.begin());
    const cv::Mat rules = StraightRules(grey, outer, area / (kScale * kScale), light, false);
    std::array<std::array<float, 2>, 2> lines{};  // each way: the first rule's place and the pitch
    for (const bool vertical : {true, false}) {
        cv::Mat profile;
        cv::reduce(rules, profile, vertical ? 0 : 1, cv::REDUCE_AVG, CV_32F);
        profile = profile.reshape(1, 1);
        std::vector<cv::Point2f> places;
        for (int i = 0; i <= kSide; ++i) {
            const float expected = (kMargin + 32.0f * float(i)) * kScale;
            const int from = std::max(0, int(expected - 8)), to = std::min(kSquare, int(expected + 9));
            double most = 0;
            cv::Point at;
            cv::minMaxLoc(profile.colRange(from, to), nullptr, &most, nullptr, &at);
            if (most >= 0.5 * 255) places.emplace_back(float(i), float(from + at.x));
        }
        if (places.size() < 6) return std::nullopt;
        cv::Vec4f fitted;
        cv::fitLine(places, fitted, cv::DIST_HUBER, 0, 0.01, 0.01);
        const float pitch = fitted[1] / fitted[0];
        lines[vertical] = {fitted[3] - pitch * fitted[2], pitch};
    }
    const float left = lines[1][0], right = lines[1][0] + kSide * lines[1][1];
    const float top = lines[0][0], bottom = lines[0][0] + kSide * lines[0][1];
    std::vector<cv::Point2f> moved{cv::Point2f(left, top), cv::Point2f(right, top),
                                   cv::Point2f(right, bottom), cv::Point2f(left, bottom)};
    const Corners straight{cv::Point2f(0, 0), cv::Point2f(float(kSquare), 0),
                           cv::Point2f(float(kSquare), float(kSquare)), cv::Point2f(0, float(kSquare))};
    cv::perspectiveTransform(moved, moved, cv::getPerspectiveTransform(straight.data(), outer.data()));
    Corners refined;
    std::copy(moved.begin(), moved.end(), refined.begin());
    if (SideRatio(refined) < 0.6) return std::nullopt;
    return refined;
}

// Groups positions lying within `near` of the one before into runs: the
// columns, or rows, a lattice's tiles stand in. Each run is its mean and
// how many it holds, three at least.
std::vector<std::pair<double, int>> Runs(std::vector<double> at, double near) {
    std::sort(at.begin(), at.end());
    std::vector<std::pair<double, int>> runs;
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (count > 0 && at[i] - at[i - 1] > near) {
            runs.emplace_back(sum / count, count);
            sum = 0;
            count = 0;
        }
        sum += at[i];
        ++count;
    }
    if (count > 0) runs.emplace_back(sum / count, count);
    // A tile or two out of line are pieces of something else.
    std::erase_if(runs, [](const auto& run) { return run.second < 3; });
    return runs;
}

// Of the runs, nine in a row at an even pitch, a gap between every third
// allowed, holding the most tiles, with no run of tiles at that pitch just
// before or after them: a larger lattice, as a crossword's, is no puzzle.
// Gives the first of the nine, or -1.
int NineInARow(const std::vector<std::pair<double, int>>& runs, double tile) {
    int best = -1, most = 0;
    for (std::size_t first = 0; first + kSide <= runs.size(); ++first) {
        std::array<double, kSide - 1> steps;
        for (int k = 0; k + 1 < kSide; ++k)
            steps[std::size_t(k)] =
                runs[first + std::size_t(k) + 1].first - runs[first + std::size_t(k)].first;
        const double pitch = *std::min_element(steps.begin(), steps.end());
        if (pitch < tile) continue;
        bool even = true;
        int held = 0;
        for (int k = 0; k + 1 < kSide; ++k) {
            const double allowed = (k + 1) % 3 ? 1.2 : 1.6;
            even = even && steps[std::size_t(k)] <= allowed * pitch;
        }
        for (int k = 0; k < kSide; ++k) held += runs[first + std::size_t(k)].second;
        auto beside = [&](std::size_t i, std::size_t j) {
            return std::abs(runs[j].first - runs[i].first) < 1.3 * pitch;
        };
        if (first > 0 && beside(first - 1, first)) even = false;
        if (first + kSide < runs.size() && beside(first + kSide, first + kSide - 1)) even = false;
        if (even && held > most) {
            most = held;
            best = int(first);
        }
    }
    return best;
}

// A grid drawn as tiles with no rules: the tiles' insides are the regions
// that edges close, and nine by nine of them of one size stand on a regular
// lattice. Found upright only, as a window or a page shows it.
std::optional<Grid> TiledGrid(const cv::Mat& grey) {
    cv::Mat edges;
    // Faint edges too: white tiles on a page of light grey differ by little.
    cv::Canny(grey, edges, 15, 45);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::Mat inside = edges == 0;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(inside, labels, stats, centroids, 4, CV_32S);
    std::vector<cv::Rect> tiles;
    const int least = std::max(8, std::min(grey.cols, grey.rows) / 60);
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        // A tile is square, and what fills it is mostly its ground, a digit
        // in it taken out.
        if (box.width < least || box.width * 4 < box.height * 3 || box.height * 4 < box.width * 3) continue;
        if (stats.at<int>(label, cv::CC_STAT_AREA) * 5 < box.area() * 2) continue;
        tiles.push_back(box);
    }
    if (tiles.size() < std::size_t(kCells / 2)) return std::nullopt;
    // The tiles of one size: those within a fifth of the commonest width.
    std::vector<int> widths;
    for (const cv::Rect& t : tiles) widths.push_back(t.width);
    int common = 0, most = 0;
    for (const int w : widths) {
        const int alike =
            int(std::count_if(widths.begin(), widths.end(), [&](int v) { return std::abs(v - w) * 5 <= w; }));
        if (alike > most) {
            most = alike;
            common = w;
        }
    }
    if (most < kCells / 2) return std::nullopt;
    std::vector<double> xs, ys;
    for (const cv::Rect& t : tiles)
        if (std::abs(t.width - common) * 5 <= common && std::abs(t.height - common) * 5 <= common) {
            xs.push_back(t.x + t.width / 2.0);
            ys.push_back(t.y + t.height / 2.0);
        }
    // The columns first, then the rows of the tiles in them: tiles beside
    // the grid, as a window's buttons, stand in rows of their own.
    const auto columns = Runs(xs, common / 4.0);
    const int column = NineInARow(columns, common);
    if (column < 0) return std::nullopt;
    const double from = columns[std::size_t(column)].first - common / 4.0,
                 to = columns[std::size_t(column + kSide - 1)].first + common / 4.0;
    std::vector<double> within;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (xs[i] > from && xs[i] < to) within.push_back(ys[i]);
    const auto rows = Runs(within, common / 4.0);
    const int row = NineInARow(rows, common);
    if (row < 0) return std::nullopt;
    const double left = columns[std::size_t(column)].first,
                 right = columns[std::size_t(column + kSide - 1)].first;
    const double top = rows[std::size_t(row)].first, bottom = rows[std::size_t(row + kSide - 1)].first;
    // Most places of the lattice hold a tile.
    int held = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        held += xs[i] > left - common / 4.0 && xs[i] < right + common / 4.0 && ys[i] > top - common / 4.0 &&
                ys[i] < bottom + common / 4.0;
    if (held < kCells * 2 / 3) return std::nullopt;
    // The cells reach half a pitch beyond the outer tiles' centres.
    const float dx = float((right - left) / (kSide - 1) / 2), dy = float((bottom - top) / (kSide - 1) / 2);
    Grid grid;
    grid.corners = {cv::Point2f(float(left) - dx, float(top) - dy),
                    cv::Point2f(float(right) + dx, float(top) - dy),
                    cv::Point2f(float(right) + dx, float(bottom) + dy),
                    cv::Point2f(float(left) - dx, float(bottom) + dy)};
    return grid;
}

// Less than this apart, ink and ground are noise, a faint rule or a shadow,
// not a digit.
constexpr double kLeastContrast = 28;

// The ink of a grey picture, ink and ground `kept` apart: what is darker
// than `ground`, or lighter.
cv::Mat Thresholded(const cv::Mat& grey, double ground, double kept, bool darker) {
    cv::Mat ink;
    if (darker)
        cv::threshold(grey, ink, ground - kept, 255, cv::THRESH_BINARY_INV);
    else
        cv::threshold(grey, ink, ground + kept, 255, cv::THRESH_BINARY);
    return ink;
}

// How far ink must stand from its ground to be kept: nearer the ground than
// the ink, since the thin strokes of a serif face and the smoothed edges of a
// small digit are much fainter than its stems.
double Kept(double contrast) { return std::max(kLeastContrast / 2, 0.35 * contrast); }

// A solid plate in a cell: a terminal's block cursor, a highlighted or a
// selected cell's mark. It is no digit; a digit drawn on it the other way
// round (light on a dark block) is what the cell holds. A plate is either
// a solid rectangle with straight sides, which no digit is, or a convex
// shape with no hole that is wider than any digit; one plate at most,
// centred. A hollow rectangle is such a block's rim.
void ReadPlates(const cv::Mat& grey, const cv::Mat& smooth, double ground, cv::Mat& ink) {
    const int side = ink.cols;
    // A digit on the plate drawn in the ground's colour may cut it through,
    // as the foot of a 2 does.
    cv::Mat closed, labels, stats, centroids;
    cv::morphologyEx(ink, closed, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    const int count = cv::connectedComponentsWithStats(closed, labels, stats, centroids, 8, CV_32S);
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        const cv::Point2d centre = (box.tl() + box.br()) / 2;
        if (box.height < side * 0.35 || box.width < side / 5 || box.width * 4 <= box.height ||
            std::abs(centre.x - side / 2.0) > side * 0.2 || std::abs(centre.y - side / 2.0) > side * 0.2)
            continue;
        std::vector<std::vector<cv::Point>> outline;
        cv::findContours(labels == label, outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        cv::Mat filled = cv::Mat::zeros(ink.size(), CV_8U);
        cv::drawContours(filled, outline, -1, 255, cv::FILLED);
        const cv::Mat part = filled & ink;
        const double filledArea = cv::countNonZero(filled);
        // Straight sides: within a pixel of its smoothed rim, nearly every
        // row and column of it filled from end to end, as no digit's are.
        const cv::Rect core(box.x + 1, box.y + 1, box.width - 2, box.height - 2);
        cv::Mat rows, columns;
        cv::reduce(filled(core) / 255, rows, 1, cv::REDUCE_SUM, CV_32S);
        cv::reduce(filled(core) / 255, columns, 0, cv::REDUCE_SUM, CV_32S);
        const bool straight = cv::countNonZero(rows == core.width) >= 0.9 * core.height &&
                              cv::countNonZero(columns == core.height) >= 0.9 * core.width;
        // Solid: a digit on it takes two fifths of it at most, and a frame
        // round an empty cell is no plate.
        const double solid = cv::countNonZero(part) / filledArea;
        const bool rectangle = straight && solid >= 0.6;
        std::vector<cv::Point> hull;
        cv::convexHull(outline.front(), hull);
        const bool round = solid >= 0.97 && filledArea >= 0.95 * cv::contourArea(hull) &&
                           box.width > side * 0.55 && box.height > side * 0.55;
        // A hollow block, as an unfocused terminal draws its cursor, is only
        // its rim: what is inside it, mostly ground, is read as it is.
        cv::Mat edge, inside;
        cv::erode(filled, edge, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        cv::erode(edge, inside, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        edge = filled & ~edge;
        if (straight && !rectangle && cv::countNonZero(edge & ink) >= 0.9 * cv::countNonZero(edge) &&
            cv::countNonZero(inside & ink) * 2 < cv::countNonZero(inside)) {
            ink.setTo(0, filled & ~inside);
            return;
        }
        if (!rectangle && !round) continue;
        // Inside its antialiased rim, what stands out from the plate's own
        // colour, either way round.
        cv::Mat inner;
        cv::erode(filled, inner, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        std::vector<std::uint8_t> values;
        for (int y = 0; y < ink.rows; ++y)
            for (int x = 0; x < ink.cols; ++x)
                if (inner.at<std::uint8_t>(y, x) && part.at<std::uint8_t>(y, x))
                    values.push_back(smooth.at<std::uint8_t>(y, x));
        if (values.empty()) continue;
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        const double plate = values[values.size() / 2];
        double darkest = 0, lightest = 0;
        // Looked at a pixel further in, where the smoothing has not
        // carried the rim.
        cv::Mat within;
        cv::erode(inner, within, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        cv::minMaxLoc(smooth, &darkest, &lightest, nullptr, nullptr, within);
        const double dark = plate - darkest, light = lightest - plate;
        cv::Mat glyph = cv::Mat::zeros(ink.size(), CV_8U);
        // A bare plate is flat, as a blurred stroke of a digit is not.
        if (std::max(dark, light) >= std::min(kLeastContrast, std::abs(plate - ground) / 4)) {
            Thresholded(grey, plate, Kept(std::max(dark, light)), dark >= light).copyTo(glyph, inner);
            // What stands out inside must be one piece of a digit's
            // height: the counters of a small bold 8 are two. A terminal's
            // block cursor is a whole character cell, about twice the
            // height of the one digit on it, which leaves most of it solid.
            cv::Mat pieces, found, middles;
            const int n = cv::connectedComponentsWithStats(glyph, pieces, found, middles, 8, CV_32S);
            int tallest = 0, next = 0;
            for (int piece = 1; piece < n; ++piece) {
                const int height = found.at<int>(piece, cv::CC_STAT_HEIGHT);
                next = std::max(next, std::min(tallest, height));
                tallest = std::max(tallest, height);
            }
            const bool alone = next * 4 < box.height && solid >= 0.85;
            if (tallest * 2 < box.height && !(rectangle && alone && tallest * 5 >= box.height * 2)) continue;
        }
        cv::dilate(filled, filled, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        ink.setTo(0, filled);
        ink.setTo(255, glyph);
        return;
    }
}

// A ring round the middle of a cell, with nothing of it there, marks a
// selected cell; a digit as wide crosses the middle. A thin ring may come
// in pieces, taken together here.
void RemoveRings(cv::Mat& crop) {
    const int side = crop.cols;
    const cv::Rect middle(side * 7 / 20, side * 7 / 20, side * 3 / 10, side * 3 / 10);
    cv::Mat closed, labels, stats, centroids;
    cv::morphologyEx(crop, closed, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    const int count = cv::connectedComponentsWithStats(closed, labels, stats, centroids, 8, CV_32S);
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        if (box.width > side * 0.7 && box.height > side * 0.7 &&
            stats.at<int>(label, cv::CC_STAT_AREA) * 2 < box.area() &&
            cv::countNonZero(labels(middle) == label) == 0)
            crop.setTo(0, labels == label);
    }
}

}  // namespace

cv::Mat WorkingColour(const Pixels& pixels) {
    const cv::Mat bgra(pixels.height, pixels.width, CV_8UC4, const_cast<std::uint8_t*>(pixels.data),
                       static_cast<std::size_t>(pixels.stride));
    const int longer = std::max(pixels.width, pixels.height);
    cv::Mat colour;
    if (longer > kWorkingSide) {
        // Scaled first, so that no full-size copy is ever made.
        const double scale = double(kWorkingSide) / longer;
        cv::Mat small;
        cv::resize(bgra, small, cv::Size(), scale, scale, cv::INTER_AREA);
        cv::cvtColor(small, colour, cv::COLOR_BGRA2BGR);
    } else {
        cv::cvtColor(bgra, colour, cv::COLOR_BGRA2BGR);
    }
    return colour;
}

cv::Mat WorkingGrey(const Pixels& pixels) {
    cv::Mat grey;
    cv::cvtColor(WorkingColour(pixels), grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Mat InkOf(const cv::Mat& grey, bool lightInk, int block) {
    cv::Mat source;
    if (lightInk)
        cv::bitwise_not(grey, source);
    else
        source = grey;
    cv::Mat ink;
    cv::adaptiveThreshold(source, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, block, 12);
    return ink;
}

namespace {

// A rule traced down a straightened board, as its place across against its
// place along it, a cubic in how far along it is from the middle (-1 to 1).
using Curve = cv::Vec4d;

double At(const Curve& curve, double along) {
    return curve[0] + along * (curve[1] + along * (curve[2] + along * curve[3]));
}

// The curve of the given degree closest to the places, those far off it,
// as the stroke of a digit near the rule, left out.
std::optional<Curve> Fitted(const std::vector<cv::Point2d>& places, int degree, double far) {
    std::vector<cv::Point2d> kept = places;
    Curve curve;
    for (int round = 0; round < 2; ++round) {
        if (kept.size() < std::size_t(2 * (degree + 1))) return std::nullopt;
        cv::Mat a(int(kept.size()), degree + 1, CV_64F), b(int(kept.size()), 1, CV_64F);
        for (int i = 0; i < a.rows; ++i) {
            double power = 1;
            for (int k = 0; k <= degree; ++k, power *= kept[std::size_t(i)].x) a.at<double>(i, k) = power;
            b.at<double>(i) = kept[std::size_t(i)].y;
        }
        cv::Mat fit;
        if (!cv::solve(a, b, fit, cv::DECOMP_SVD)) return std::nullopt;
        curve = Curve::all(0);
        for (int k = 0; k <= degree; ++k) curve[k] = fit.at<double>(k);
        std::erase_if(kept, [&](const cv::Point2d& p) { return std::abs(At(curve, p.x) - p.y) > far; });
    }
    return curve;
}

// One rule running down `runs` (its long runs down, 255), traced from band
// to band along it: in each band, the middle of the run nearest to where
// the rule is expected. First near `start`, then near the curve that first
// tracing gave.
std::optional<Curve> TracedRule(const cv::Mat& runs, int margin, const Curve& start) {
    constexpr int kBand = 8;
    const int side = runs.rows;
    const double half = (side - 2 * margin) / 2.0, middle = side / 2.0;
    std::optional<Curve> curve = start;
    for (const auto& [reach, degree] : {std::pair{kCellSide / 4.0, 2}, std::pair{3.0, 3}}) {
        std::vector<cv::Point2d> places;
        int bands = 0;
        for (int y = margin; y + kBand <= side - margin; y += kBand, ++bands) {
            const double along = (y + kBand / 2.0 - middle) / half;
            const double expected = At(*curve, along);
            const int from = std::max(0, cvRound(expected - reach));
            const int to = std::min(runs.cols, cvRound(expected + reach) + 1);
            if (to - from < 3) continue;
            cv::Mat counts;
            cv::reduce(runs(cv::Range(y, y + kBand), cv::Range(from, to)), counts, 0, cv::REDUCE_SUM, CV_32S);
            // The rule shows across most of the band; of such columns, the
            // run nearest to where it is expected.
            const int least = 255 * kBand / 2;
            int nearest = -1;
            for (int x = 0; x < counts.cols; ++x)
                if (counts.at<int>(x) >= least &&
                    (nearest < 0 || std::abs(from + x - expected) < std::abs(from + nearest - expected)))
                    nearest = x;
            if (nearest < 0) continue;
            int left = nearest, right = nearest;
            while (left > 0 && counts.at<int>(left - 1) >= least) --left;
            while (right + 1 < counts.cols && counts.at<int>(right + 1) >= least) ++right;
            places.emplace_back(along, from + (left + right) / 2.0);
        }
        // A rule that shows over little of its length is not traced: the
        // one straightening stands for it.
        if (places.size() * 5 < std::size_t(bands) * 3) return std::nullopt;
        curve = Fitted(places, degree, 2);
        if (!curve) return std::nullopt;
    }
    return curve;
}

// Where the ten rules running down `runs` stand across it: the places
// about which a rule shows in most rows, within a sixth of a cell either
// side, which a bent rule does as well as a straight one. A page curling
// away foreshortens its far cells, so they need not stand at the ninths.
// None unless exactly ten do, the outer frame's two included.
std::optional<std::array<double, kSide + 1>> RulePlaces(const cv::Mat& runs, int margin) {
    const int near = kCellSide / 6;
    cv::Mat wide, profile;
    cv::dilate(runs.rowRange(margin, runs.rows - margin), wide,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * near + 1, 1)));
    cv::reduce(wide, profile, 0, cv::REDUCE_AVG, CV_32F);
    std::vector<int> order(std::size_t(profile.cols));
    for (int x = 0; x < profile.cols; ++x) order[std::size_t(x)] = x;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return profile.at<float>(a) > profile.at<float>(b); });
    std::vector<double> places;
    for (const int x : order) {
        if (profile.at<float>(x) < 0.5f * 255) break;
        if (std::none_of(places.begin(), places.end(),
                         [&](double p) { return std::abs(p - x) < kCellSide / 2.0; }))
            places.push_back(x);
    }
    if (places.size() != kSide + 1) return std::nullopt;
    std::sort(places.begin(), places.end());
    std::array<double, kSide + 1> at;
    std::copy(places.begin(), places.end(), at.begin());
    return at;
}

// A grid's rules traced as curves, down and then across, and how far the
// most bent of them strays from the straight line through its ends.
struct TracedRules {
    std::array<std::array<Curve, kSide + 1>, 2> curves;
    double bend = 0;
};

// The ten rules each way of a board of 9 × kCellSide with `margin` around
// it, straightened from a grid's corners, traced as curves: where a page
// is not flat, as a curling page or a wide lens's barrel, they bend. None
// where a rule does not show, where one bends on its own, as a rule traced
// along a tile's edge or a texture does (a page bends smoothly, each rule
// about as much as its neighbours either side on average), or where a rule
// shows half-way between two, as a finer lattice's does.
std::optional<TracedRules> RulesTraced(const cv::Mat& board, int margin, bool lightInk) {
    cv::Mat hat;
    cv::morphologyEx(board, hat, lightInk ? cv::MORPH_TOPHAT : cv::MORPH_BLACKHAT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 9)));
    cv::Mat ink;
    cv::threshold(hat, ink, 8, 255, cv::THRESH_BINARY);
    if (cv::countNonZero(ink) > 0.35 * double(ink.total())) return std::nullopt;
    // Runs shorter than a cell, which a bent rule still makes; a digit's
    // runs lie away from the rules.
    const int run = kCellSide / 3;
    std::array<cv::Mat, 2> runs;  // down, and across turned to run down
    cv::morphologyEx(ink, runs[0], cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, run)));
    cv::morphologyEx(ink, runs[1], cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(run, 1)));
    runs[1] = runs[1].t();
    TracedRules rules;
    for (std::size_t way = 0; way < 2; ++way) {
        const std::optional<std::array<double, kSide + 1>> starts = RulePlaces(runs[way], margin);
        if (!starts) return std::nullopt;
        for (std::size_t i = 0; i <= kSide; ++i) {
            const std::optional<Curve> curve = TracedRule(runs[way], margin, Curve((*starts)[i], 0, 0, 0));
            if (!curve) return std::nullopt;
            rules.curves[way][i] = *curve;
        }
    }
    constexpr int kSteps = 16;
    for (std::size_t way = 0; way < 2; ++way) {
        std::array<std::array<double, kSteps + 1>, kSide + 1> bends;
        for (std::size_t i = 0; i <= kSide; ++i) {
            const Curve& curve = rules.curves[way][i];
            const double top = At(curve, -1), bottom = At(curve, 1);
            for (int k = 0; k <= kSteps; ++k) {
                const double along = -1 + 2.0 * k / kSteps;
                bends[i][std::size_t(k)] = At(curve, along) - (top + (bottom - top) * (along + 1) / 2);
                rules.bend = std::max(rules.bend, std::abs(bends[i][std::size_t(k)]));
            }
        }
        for (std::size_t i = 1; i < kSide; ++i)
            for (std::size_t k = 0; k <= kSteps; ++k)
                if (std::abs(bends[i - 1][k] - 2 * bends[i][k] + bends[i + 1][k]) > 2) return std::nullopt;
        for (std::size_t i = 0; i < kSide; ++i)
            if (TracedRule(runs[way], margin, (rules.curves[way][i] + rules.curves[way][i + 1]) * 0.5))
                return std::nullopt;
    }
    return rules;
}

using RuleCrossings = std::array<std::array<cv::Point2f, kSide + 1>, kSide + 1>;

// The crossings of the traced rules, in the board they were traced in. None
// where a cell is squeezed or stretched far from its size: rules traced
// onto something else.
std::optional<RuleCrossings> Crossings(const TracedRules& rules, int margin) {
    const double half = kSide * kCellSide / 2.0, middle = margin + half;
    RuleCrossings crossings;
    for (std::size_t row = 0; row <= kSide; ++row)
        for (std::size_t column = 0; column <= kSide; ++column) {
            // Down the column's rule to where the row's rule meets it: the
            // rules are near enough straight that this settles at once.
            double x = margin + double(column) * kCellSide, y = margin + double(row) * kCellSide;
            for (int k = 0; k < 4; ++k) {
                y = At(rules.curves[1][row], (x - middle) / half);
                x = At(rules.curves[0][column], (y - middle) / half);
            }
            crossings[row][column] = cv::Point2f(float(x), float(y));
        }
    for (std::size_t row = 0; row <= kSide; ++row)
        for (std::size_t column = 0; column < kSide; ++column)
            for (const double pitch : {double(crossings[row][column + 1].x - crossings[row][column].x),
                                       double(crossings[column + 1][row].y - crossings[column][row].y)})
                if (pitch < 0.6 * kCellSide || pitch > 1.4 * kCellSide) return std::nullopt;
    return crossings;
}

// A margin around the board the rules are traced in, so that the outer
// frame lies inside it.
constexpr int kRuleMargin = kCellSide / 2;

// The grid's board straightened with kRuleMargin around it, from the
// corners `outer` gives. The picture is first thickened as much as the
// straightening shrinks it, so that no thin rule falls between the pixels
// sampled.
cv::Mat RuleBoard(const cv::Mat& grey, const Corners& corners, bool lightInk, Corners& outer) {
    constexpr int kBoard = kCellSide * kSide;
    const Corners square{cv::Point2f(0, 0), cv::Point2f(float(kBoard), 0),
                         cv::Point2f(float(kBoard), float(kBoard)), cv::Point2f(0, float(kBoard))};
    std::vector<cv::Point2f> wider{cv::Point2f(-kRuleMargin, -kRuleMargin),
                                   cv::Point2f(kBoard + kRuleMargin, -kRuleMargin),
                                   cv::Point2f(kBoard + kRuleMargin, kBoard + kRuleMargin),
                                   cv::Point2f(-kRuleMargin, kBoard + kRuleMargin)};
    cv::perspectiveTransform(wider, wider, cv::getPerspectiveTransform(square.data(), corners.data()));
    std::copy(wider.begin(), wider.end(), outer.begin());
    const int shrink = int(cv::norm(corners[2] - corners[0]) / std::sqrt(2.0) / kBoard);
    cv::Mat thick;
    if (shrink > 0) {
        const std::vector<cv::Point2f> points(outer.begin(), outer.end());
        const cv::Rect box = (cv::boundingRect(points) + cv::Size(2, 2) - cv::Point(1, 1)) &
                             cv::Rect(0, 0, grey.cols, grey.rows);
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(shrink + 1, shrink + 1));
        if (lightInk)
            cv::dilate(grey(box), thick, kernel);
        else
            cv::erode(grey(box), thick, kernel);
        Corners moved;
        for (std::size_t k = 0; k < 4; ++k) moved[k] = outer[k] - cv::Point2f(box.tl());
        return Warp(thick, moved, kBoard + 2 * kRuleMargin);
    }
    return Warp(grey, outer, kBoard + 2 * kRuleMargin);
}

// Where the rules of the grid within `corners`, traced as curves, cross, on
// its board with kRuleMargin whose corners `outer` gives; none unless they
// bend by at least `leastBend`.
std::optional<RuleCrossings> TracedCrossings(const cv::Mat& grey, const Corners& corners, bool lightInk,
                                             double leastBend, Corners& outer) {
    const std::optional<TracedRules> rules =
        RulesTraced(RuleBoard(grey, corners, lightInk, outer), kRuleMargin, lightInk);
    if (!rules || rules->bend < leastBend) return std::nullopt;
    return Crossings(*rules, kRuleMargin);
}

// Whether the shape's rules, traced as curves, stand ten each way: a page
// curling off the table is ruled in nine by nine, though no straight band
// shows it.
bool RuledAlongCurves(const cv::Mat& grey, const Corners& corners, bool lightInk) {
    Corners outer;
    return TracedCrossings(grey, corners, lightInk, 0, outer).has_value();
}

// The grid straightened to 9 × kCellSide: each cell from its own quad
// between the rules where they bend, otherwise all in one; a grid of text
// from the squares about its marks.
cv::Mat Straightened(const cv::Mat& grey, const Grid& grid) {
    if (grid.lattice) return LatticeCells(grey, *grid.lattice);
    constexpr int kBoard = kCellSide * kSide;
    // Rules that stray less than this from straight are read as well in one.
    constexpr double kBent = 2;
    Corners outer;
    const auto crossings = TracedCrossings(grey, grid.corners, grid.lightInk, kBent, outer);
    if (!crossings) return Warp(grey, grid.corners, kBoard);
    constexpr float kRuled = kBoard + 2 * kRuleMargin;
    const Corners board{cv::Point2f(0, 0), cv::Point2f(kRuled, 0), cv::Point2f(kRuled, kRuled),
                        cv::Point2f(0, kRuled)};
    const cv::Mat back = cv::getPerspectiveTransform(board.data(), outer.data());
    const Corners cell{cv::Point2f(0, 0), cv::Point2f(float(kCellSide), 0),
                       cv::Point2f(float(kCellSide), float(kCellSide)), cv::Point2f(0, float(kCellSide))};
    cv::Mat warped(kBoard, kBoard, CV_8U);
    for (std::size_t row = 0; row < kSide; ++row)
        for (std::size_t column = 0; column < kSide; ++column) {
            std::vector<cv::Point2f> quad{(*crossings)[row][column], (*crossings)[row][column + 1],
                                          (*crossings)[row + 1][column + 1], (*crossings)[row + 1][column]};
            cv::perspectiveTransform(quad, quad, back);
            const cv::Mat transform = cv::getPerspectiveTransform(quad.data(), cell.data());
            cv::warpPerspective(
                grey, warped(cv::Rect(int(column) * kCellSide, int(row) * kCellSide, kCellSide, kCellSide)),
                transform, cv::Size(kCellSide, kCellSide), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        }
    return warped;
}

// A grid of nine cells of ten pixels is the smallest worth reading.
constexpr int kSmallest = 90;

// Whether two quadrilaterals' corners lie within `near` of each other.
bool Alike(const Corners& a, const Corners& b, double near) {
    for (std::size_t k = 0; k < 4; ++k)
        if (cv::norm(a[k] - b[k]) > near) return false;
    return true;
}

// Nine boxes of one size standing three by three, a gap between them
// allowed: a grid whose boxes have frames of their own, where the picture
// does not join them into one shape. Gives the outer corners of each such
// nine.
std::vector<Corners> BoxesInThree(const std::vector<Corners>& boxes) {
    std::vector<cv::Point2f> centres(boxes.size());
    std::vector<double> areas(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        centres[i] = (boxes[i][0] + boxes[i][1] + boxes[i][2] + boxes[i][3]) * 0.25f;
        const std::vector<cv::Point2f> quad(boxes[i].begin(), boxes[i].end());
        areas[i] = cv::contourArea(quad);
    }
    std::vector<Corners> grids;
    for (std::size_t middle = 0; middle < boxes.size(); ++middle) {
        const Corners& m = boxes[middle];
        const cv::Point2f across = ((m[1] - m[0]) + (m[2] - m[3])) * 0.5f;
        const cv::Point2f down = ((m[3] - m[0]) + (m[2] - m[1])) * 0.5f;
        // The box whose centre lies nearest to `at`, as like the middle one
        // in size, within `near`.
        auto boxAt = [&](cv::Point2f at, double near) -> std::optional<std::size_t> {
            std::optional<std::size_t> found;
            double best = near;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (std::abs(areas[i] - areas[middle]) > 0.35 * areas[middle]) continue;
                const double d = cv::norm(centres[i] - at);
                if (d < best) {
                    best = d;
                    found = i;
                }
            }
            return found;
        };
        // The pitch from the neighbours right and below: a box's side and
        // the gap, of up to a third of it.
        const double side = std::sqrt(areas[middle]);
        const auto right = boxAt(centres[middle] + across * 1.15f, 0.2 * side);
        const auto below = boxAt(centres[middle] + down * 1.15f, 0.2 * side);
        if (!right || !below) continue;
        const cv::Point2f pitchAcross = centres[*right] - centres[middle];
        const cv::Point2f pitchDown = centres[*below] - centres[middle];
        std::array<std::size_t, 9> nine{};
        bool all = true;
        for (int b = -1; b <= 1 && all; ++b)
            for (int a = -1; a <= 1 && all; ++a) {
                const auto box =
                    boxAt(centres[middle] + pitchAcross * float(a) + pitchDown * float(b), 0.15 * side);
                all = box.has_value();
                if (all) nine[std::size_t((b + 1) * 3 + a + 1)] = *box;
            }
        // A larger lattice, as a crossword's, is no puzzle's.
        const cv::Point2f centre = centres[middle];
        if (!all || boxAt(centre + pitchAcross * 2.0f, 0.15 * side) ||
            boxAt(centre - pitchAcross * 2.0f, 0.15 * side) ||
            boxAt(centre + pitchDown * 2.0f, 0.15 * side) || boxAt(centre - pitchDown * 2.0f, 0.15 * side))
            continue;
        grids.push_back({boxes[nine[0]][0], boxes[nine[2]][1], boxes[nine[8]][2], boxes[nine[6]][3]});
    }
    return grids;
}

// The grid as the picture shows it. The largest outlines that are not a
// grid, as a page's or a window's, are kept in `outlines` where it is given.
// Inside an outline, the outline itself is no grid: it was tried already.
std::optional<Grid> GridAmongShapes(const cv::Mat& grey, const cv::Mat& colour,
                                    std::vector<Corners>* outlines, bool insideOutline) {
    if (grey.cols < kSmallest || grey.rows < kSmallest) return std::nullopt;
    const int block = Odd(std::max(11, std::min(grey.cols, grey.rows) / 60));
    struct Candidate {
        std::array<cv::Point2f, 4> corners;
        double area;
        bool lightInk;
        bool rules;
    };
    std::array<cv::Mat, 2> rulesOf;
    std::vector<Candidate> candidates;
    std::array<std::vector<Corners>, 2> boxes;
    auto addCandidates = [&](const cv::Mat& ink, bool lightInk, bool rules) {
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(ink, contours, rules ? cv::RETR_EXTERNAL : cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
        for (const auto& contour : contours) {
            // A grid's box is a third of the smallest grid.
            const cv::Rect box = cv::boundingRect(contour);
            if (box.width < kSmallest / 3 || box.height < kSmallest / 3) continue;
            // The hull closes a grid without an outer line as well as one with.
            std::vector<cv::Point> hull;
            cv::convexHull(contour, hull);
            const double area = cv::contourArea(hull);
            if (area < kSmallest * kSmallest / 9) continue;
            const std::optional<std::vector<cv::Point>> quad = QuadOf(hull, area);
            if (!quad) continue;
            const auto corners = Clockwise(*quad);
            // A square seen at a slant of up to about 30 degrees.
            if (SideRatio(corners) < 0.6) continue;
            std::vector<Corners>& like = boxes[lightInk];
            const double near = 0.05 * std::sqrt(area);
            if (std::none_of(like.begin(), like.end(),
                             [&](const Corners& o) { return Alike(o, corners, near); }))
                like.push_back(corners);
            if (box.width >= kSmallest && box.height >= kSmallest && area >= kSmallest * kSmallest)
                candidates.push_back({corners, area, lightInk, rules});
        }
    };
    // Once as drawn, and once with gaps of a pixel or two closed: the thin
    // lines of a photo break up, and a grid is then no one shape.
    for (const bool lightInk : {false, true}) {
        cv::Mat ink = InkOf(grey, lightInk, block);
        addCandidates(ink, lightInk, false);
        cv::morphologyEx(ink, ink, cv::MORPH_CLOSE,
                         cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        addCandidates(ink, lightInk, false);
    }
    // From the rules alone, for grids whose cells have backgrounds of their
    // own, whose lines are faint or whose boxes stand apart: once as found,
    // and once with gaps between boxes bridged.
    const int run = std::max(20, std::min(grey.cols, grey.rows) / 40);
    const int bridge = Odd(std::max(5, std::min(grey.cols, grey.rows) / 50));
    for (const bool lightInk : {false, true}) {
        rulesOf[lightInk] = RulesOf(grey, lightInk, run);
        // Coloured rules, as a terminal draws them, may differ from their
        // ground in one channel more than in grey.
        if (!colour.empty()) {
            std::array<cv::Mat, 3> channels;
            cv::split(colour, channels.data());
            for (const cv::Mat& channel : channels)
                cv::bitwise_or(rulesOf[lightInk], RulesOf(channel, lightInk, run), rulesOf[lightInk]);
        }
        addCandidates(rulesOf[lightInk], lightInk, true);
        cv::Mat bridged;
        cv::morphologyEx(rulesOf[lightInk], bridged, cv::MORPH_CLOSE,
                         cv::getStructuringElement(cv::MORPH_RECT, cv::Size(bridge, bridge)));
        addCandidates(bridged, lightInk, true);
    }
    for (const bool lightInk : {false, true})
        for (const Corners& corners : BoxesInThree(boxes[lightInk])) {
            const std::vector<cv::Point2f> quad(corners.begin(), corners.end());
            if (SideRatio(corners) >= 0.6 && cv::isContourConvex(quad))
                candidates.push_back({corners, cv::contourArea(quad), lightInk, false});
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    // A shape larger than this is the picture's own edge.
    const double whole = 0.9 * double(grey.total());
    if (insideOutline) std::erase_if(candidates, [&](const Candidate& c) { return c.area > whole; });
    if (outlines) {
        // A few, each other than the ones before and smaller than the whole
        // picture, which is no outline.
        constexpr std::size_t kOutlines = 2;
        for (const Candidate& c : candidates) {
            if (outlines->size() == kOutlines) break;
            if (c.rules || c.area > whole) continue;
            const double near = 0.05 * std::sqrt(c.area);
            const bool seen = std::any_of(outlines->begin(), outlines->end(),
                                          [&](const Corners& o) { return Alike(o, c.corners, near); });
            if (!seen) outlines->push_back(c.corners);
        }
    }
    // Of the shapes ruled in nine, near the size of the largest, the one
    // whose rules lie closest to its ninths: a frame around the grid, or a
    // grid found with its rules' thickness, is a few pixels off.
    constexpr int kTried = 40;
    int moves = 3;
    // The shapes whose rules were traced, each once in each polarity.
    constexpr std::size_t kTraces = 4;
    std::vector<Candidate> traced;
    std::optional<Grid> best;
    double bestFit = -1, largest = 0;
    for (std::size_t i = 0; i < candidates.size() && i < kTried; ++i) {
        const Candidate& c = candidates[i];
        if (c.area < 0.7 * largest) break;
        Corners corners = c.corners;
        cv::Mat ink;
        if (c.rules) {
            // Thickened as much as the straightening shrinks it, so that no
            // thin rule falls between the pixels it is sampled at.
            const int shrink = int(std::sqrt(c.area) / (32 * kSide));
            cv::Mat thick = rulesOf[c.lightInk];
            if (shrink > 0)
                cv::dilate(thick, thick,
                           cv::getStructuringElement(cv::MORPH_RECT, cv::Size(shrink + 1, shrink + 1)));
            cv::threshold(Warp(thick, c.corners, 32 * kSide), ink, 0, 255, cv::THRESH_BINARY);
        } else
            ink = InkOf(Warp(grey, c.corners, 32 * kSide), c.lightInk, Odd(16));
        // Where the ink does not show the rules, as in a photo where thin
        // faint lines blur, the runs in the straightened picture may.
        bool boxRules = false;
        auto ruled = [&](const Corners& at) {
            ink = StraightRules(grey, at, c.area, c.lightInk, false);
            boxRules = BoxRulesShow(ink);
            if (RuledInNine(ink)) return true;
            // Faint rules blur into gaps: fewer of their places need show.
            ink = StraightRules(grey, at, c.area, c.lightInk, true);
            return RuledInNine(ink, 0.65) || RuledInBoxes(ink);
        };
        if (!RuledInNine(ink) && !ruled(corners)) {
            // Rules that a page's bend takes off the straight bands may be
            // traced as curves about the ninths. Or the box rules show, and
            // the others may where the corners are moved onto them. Each
            // tried for a few shapes only, which keeps a picture with no
            // grid quick.
            bool bent = false;
            if (traced.size() < kTraces && PartlyRuled(ink) &&
                std::none_of(traced.begin(), traced.end(), [&](const Candidate& t) {
                    return t.lightInk == c.lightInk && Alike(t.corners, c.corners, 0.05 * std::sqrt(c.area));
                })) {
                traced.push_back(c);
                bent = RuledAlongCurves(grey, corners, c.lightInk);
            }
            if (!bent) {
                if (!boxRules || moves == 0) continue;
                --moves;
                const std::optional<Corners> moved = OnTheRules(grey, corners, c.area, c.lightInk);
                if (!moved || !ruled(*moved)) continue;
                corners = *moved;
            }
        }
        if (largest == 0) largest = c.area;
        const double fit = RuleFit(ink);
        if (fit > bestFit) {
            bestFit = fit;
            best = Grid{corners, c.lightInk, std::nullopt};
        }
    }
    if (!best) return TiledGrid(grey);
    return best;
}

}  // namespace

std::optional<Grid> FindGrid(const cv::Mat& grey, const cv::Mat& colour) {
    std::vector<Corners> outlines;
    if (std::optional<Grid> grid = GridAmongShapes(grey, colour, &outlines, false)) return grid;
    // A grid whose rules the picture breaks up, as a photo's slant and blur
    // or a pastel box's edges do, may still show inside an outline around
    // it, a page's or a window's: straightened as the page is, the grid's
    // rules run straight across and down again.
    for (const Corners& outline : outlines) {
        const float width =
            float(std::max(cv::norm(outline[1] - outline[0]), cv::norm(outline[2] - outline[3])));
        const float height =
            float(std::max(cv::norm(outline[3] - outline[0]), cv::norm(outline[2] - outline[1])));
        const Corners upright{cv::Point2f(0, 0), cv::Point2f(width, 0), cv::Point2f(width, height),
                              cv::Point2f(0, height)};
        const cv::Mat transform = cv::getPerspectiveTransform(outline.data(), upright.data());
        const cv::Size size(cvRound(width), cvRound(height));
        cv::Mat straightGrey, straightColour;
        cv::warpPerspective(grey, straightGrey, transform, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        if (!colour.empty())
            cv::warpPerspective(colour, straightColour, transform, size, cv::INTER_LINEAR,
                                cv::BORDER_REPLICATE);
        // Looked at no larger than a small screenshot, where a grid inside
        // is still large enough to find: a large photo with no grid in it
        // stays quick.
        constexpr int kInsideSide = 800;
        const double scale = std::min(1.0, double(kInsideSide) / std::max(size.width, size.height));
        if (scale < 1) {
            cv::resize(straightGrey, straightGrey, cv::Size(), scale, scale, cv::INTER_AREA);
            if (!straightColour.empty())
                cv::resize(straightColour, straightColour, cv::Size(), scale, scale, cv::INTER_AREA);
        }
        std::optional<Grid> grid = GridAmongShapes(straightGrey, straightColour, nullptr, true);
        if (!grid) continue;
        std::vector<cv::Point2f> corners;
        for (const cv::Point2f& p : grid->corners) corners.push_back(p * float(1 / scale));
        cv::perspectiveTransform(corners, corners, transform.inv());
        std::copy(corners.begin(), corners.end(), grid->corners.begin());
        return grid;
    }
    return TextGrid(grey);
}

namespace {

// A cell's ink `kept` from its ground, with what is left of its rules and
// plates taken out.
cv::Mat InkAt(const cv::Mat& cellGrey, const cv::Mat& smooth, double ground, double kept, bool darker) {
    const int side = cellGrey.cols;
    cv::Mat ink = Thresholded(cellGrey, ground, kept, darker);
    // Straight runs along the cell's edges are rules, not digits: no digit
    // runs that far so near the edge.
    const int run = side * 4 / 5, near = side / 10;
    cv::Mat across, down;
    cv::morphologyEx(ink, across, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(run, 1)));
    cv::morphologyEx(ink, down, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, run)));
    cv::Mat rules = cv::Mat::zeros(ink.size(), CV_8U);
    for (const int from : {0, side - near}) {
        across.rowRange(from, from + near).copyTo(rules.rowRange(from, from + near));
        down.colRange(from, from + near).copyTo(rules.colRange(from, from + near));
    }
    cv::dilate(rules, rules, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    ink.setTo(0, rules);
    ReadPlates(cellGrey, smooth, ground, ink);
    return ink;
}

// Neither empty nor a glyph: something solid, or marks as tall as a digit.
bool Unsettled(const CellContent& content) {
    return content.kind != CellContent::Kind::Glyph &&
           (content.doubt ||
            (content.kind == CellContent::Kind::Marks && content.tallest * 10 >= kCellSide * 3));
}

// The pieces of ink about the middle of a cell, and the box round them.
struct Middle {
    int pieces = 0;
    cv::Rect box;
};

Middle MiddleOf(const cv::Mat& ink) {
    const int side = ink.cols;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    Middle middle;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        const cv::Point2d centre = (box.tl() + box.br()) / 2;
        if (stats.at<int>(label, cv::CC_STAT_AREA) * 250 < side * side || centre.x < side * 0.2 ||
            centre.x > side * 0.8 || centre.y < side * 0.2 || centre.y > side * 0.8)
            continue;
        ++middle.pieces;
        middle.box = middle.box.area() ? middle.box | box : box;
    }
    return middle;
}

// Whether ink has a counter, as an 8 or a 0 has: ground it encloses.
bool HasCounter(const cv::Mat& ink) {
    std::vector<std::vector<cv::Point>> outlines;
    std::vector<cv::Vec4i> tree;
    cv::findContours(ink.clone(), outlines, tree, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    for (std::size_t i = 0; i < outlines.size(); ++i)
        if (tree[i][3] >= 0 && cv::contourArea(outlines[i]) >= 4) return true;
    return false;
}

}  // namespace

cv::Mat CellInk(const cv::Mat& cellGrey, bool* unsure) {
    if (unsure) *unsure = false;
    const int side = cellGrey.cols;
    cv::Mat smooth;
    cv::GaussianBlur(cellGrey, smooth, cv::Size(3, 3), 0);
    // The cell's own ground is what most of it shows; a heavy digit may
    // cover most of its middle. Its ink's extreme is taken away from its
    // edges, where rules, frames and bevels are.
    const int inset = side / 6;
    const cv::Mat inner = smooth(cv::Rect(inset, inset, side - 2 * inset, side - 2 * inset));
    std::vector<std::uint8_t> values(smooth.begin<std::uint8_t>(), smooth.end<std::uint8_t>());
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    const double ground = values[values.size() / 2];
    double darkest = 0, lightest = 0;
    cv::minMaxLoc(inner, &darkest, &lightest);
    const double dark = ground - darkest, light = lightest - ground;
    const double contrast = std::max(dark, light);
    if (contrast < kLeastContrast) return cv::Mat::zeros(cellGrey.size(), CV_8U);
    const cv::Mat ink = InkAt(cellGrey, smooth, ground, Kept(contrast), dark >= light);
    if (cellGrey.cols != kCellSide || cellGrey.rows != kCellSide || !Unsettled(ContentOfCell(ink)))
        return ink;
    // Blur fills a digit's counters at that level, and a faint digit's thin
    // strokes fall below it: nearer its ink the counters open again, and
    // nearer its ground the pieces join again, above what the noise
    // reaches. Either is only looked at where the ink about the middle
    // already is, and taken only where it shows one glyph of a digit's
    // size, no larger than that ink, that opened a counter or joined
    // pieces. The classifier's word on it is then doubted.
    const Middle middle = MiddleOf(ink);
    if (!middle.pieces) return ink;
    const int grow = side / 16;
    const cv::Rect within = cv::Rect(middle.box.x - grow, middle.box.y - grow, middle.box.width + 2 * grow,
                                     middle.box.height + 2 * grow) &
                            cv::Rect(0, 0, side, side);
    const double noise = NoiseOf(cellGrey);
    for (const double share : {0.55, 0.2}) {
        const double kept = std::max(share * contrast, 3 * noise);
        const bool opens = share > 0.35;
        if (kept >= contrast || (!opens && middle.pieces < 2)) continue;
        cv::Mat other = InkAt(cellGrey, smooth, ground, kept, dark >= light);
        const CellContent content = ContentOfCell(other);
        if (content.kind != CellContent::Kind::Glyph || content.small || content.glyph.cols > within.width ||
            content.glyph.rows > within.height || (opens && !HasCounter(content.glyph)))
            continue;
        if (unsure) *unsure = true;
        return other;
    }
    return ink;
}

namespace {

// The grey level below which a share of a picture lies.
double Percentile(const cv::Mat& grey, double share) {
    const int channels[] = {0}, bins[] = {256};
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&grey, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
    const double wanted = share * double(grey.total());
    double below = 0;
    int level = 0;
    while (level < 255 && below + histogram.at<float>(level) < wanted) below += histogram.at<float>(level++);
    return level;
}

// The straightened grid of a dim picture with its contrast stretched, so
// that its digits stand as far from their ground as in a picture taken in
// good light: a dim room's photo leaves them barely above what a cell's
// ground varies by. The ink's level is what the rules and digits, a few
// hundredths of the grid, reach.
cv::Mat Brightened(const cv::Mat& warped, bool lightInk) {
    constexpr double kWanted = 100;
    // No more than the noise left after smoothing allows: stretched as far,
    // it would stand out from a cell's ground as a stroke does.
    constexpr double kQuiet = 2.5;
    const double ground = Percentile(warped, 0.5);
    const double ink = Percentile(warped, lightInk ? 0.99 : 0.01);
    const double spread = std::abs(ground - ink);
    if (spread >= kWanted || spread < 1) return warped;
    const double gain = std::min({3.0, kWanted / spread, kQuiet / NoiseOf(warped)});
    if (gain <= 1) return warped;
    cv::Mat bright;
    // The ink end is kept where it is, so that the ground moves away from it.
    warped.convertTo(bright, CV_8U, gain, ink * (1 - gain));
    return bright;
}

}  // namespace

cv::Mat StraightInk(const cv::Mat& grey, const Grid& grid, bool dim, std::array<bool, kCells>* unsure) {
    cv::Mat warped = Straightened(grey, grid);
    if (dim) warped = Brightened(warped, grid.lightInk);
    cv::Mat ink(warped.size(), CV_8U);
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            const cv::Rect cell(column * kCellSide, row * kCellSide, kCellSide, kCellSide);
            bool doubted = false;
            CellInk(warped(cell), &doubted).copyTo(ink(cell));
            if (unsure) (*unsure)[std::size_t(row * kSide + column)] = doubted;
        }
    return ink;
}

double NoiseOf(const cv::Mat& grey) {
    // What is left of each pixel once the plane through its neighbours is
    // taken away (Immerkær's mask): nothing on a smooth ground or along a
    // straight edge, six times the noise's spread where there is noise. The
    // median keeps the few pixels on the edges of rules and digits from
    // counting; values past 255 are all above it.
    const cv::Mat mask = (cv::Mat_<float>(3, 3) << 1, -2, 1, -2, 4, -2, 1, -2, 1);
    cv::Mat rest;
    cv::filter2D(grey, rest, CV_16S, mask, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    cv::convertScaleAbs(rest, rest);
    const int channels[] = {0}, bins[] = {256};
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&rest, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
    const double half = double(rest.total()) / 2;
    double below = 0;
    int median = 0;
    while (median < 255 && below + histogram.at<float>(median) < half) below += histogram.at<float>(median++);
    // For noise of a normal spread, the median of its absolute value is
    // 0.6745 of that spread.
    return (median + 0.5) / (6 * 0.6745);
}

cv::Mat Quietened(const cv::Mat& colour, bool* loud) {
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    const double noise = NoiseOf(grey);
    if (loud) *loud = noise >= kLoudNoise;
    if (noise < kLoudNoise) return colour;
    // A Gaussian of spread s leaves 1 / (2 s sqrt(pi)) of white noise: as
    // much as a clean photo shows is left, with no more blur than that.
    constexpr double kLeft = 3;
    const double spread = std::min(3.0, noise / (2 * std::sqrt(CV_PI) * kLeft));
    cv::Mat quiet;
    cv::GaussianBlur(colour, quiet, cv::Size(), spread);
    return quiet;
}

CellContent ContentOf(const cv::Mat& ink, int column, int row, int digitHeight) {
    return ContentOfCell(ink(cv::Rect(column * kCellSide, row * kCellSide, kCellSide, kCellSide)),
                         digitHeight);
}

CellContent ContentOfCell(const cv::Mat& cellInk, int digitHeight) {
    const int margin = kCellSide / 16;
    cv::Mat crop = cellInk(cv::Rect(margin, margin, kCellSide - 2 * margin, kCellSide - 2 * margin)).clone();
    const int side = crop.cols;
    RemoveRings(crop);
    const cv::Rect middle(side * 3 / 10, side * 3 / 10, side * 2 / 5, side * 2 / 5);
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(crop, labels, stats, centroids, 8, CV_32S);
    struct Part {
        int label;
        cv::Rect box;
    };
    std::vector<Part> parts;
    bool doubt = false;
    const int smallestArea = kCellSide * kCellSide / 250;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        const int area = stats.at<int>(label, cv::CC_STAT_AREA);
        if (area < smallestArea) continue;
        // A block, as a cursor is, is solid, and a frame spans the cell:
        // neither is a digit. A bare upright stroke, as a 1 may be, is narrow.
        const cv::Point2f centre(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
        const bool central =
            centre.x > side * 0.3 && centre.x < side * 0.7 && centre.y > side * 0.3 && centre.y < side * 0.7;
        if (area > 0.85 * box.area() && box.width * 4 > box.height) {
            // What is left solid here is no plate the cell's ink knew: it
            // may be a blurred digit, of a digit's height or more.
            doubt = doubt || (central && (box.area() * 10 >= side * side || box.height * 4 >= side));
            continue;
        }
        if (box.width > side * 0.85 || box.height > side * 0.92) {
            // A frame is hollow; ink across the middle may be a digit run
            // into a rule, and the cell may then not be empty.
            doubt = doubt || cv::countNonZero(labels(middle) == label) > 0;
            continue;
        }
        const bool edge = box.x == 0 || box.y == 0 || box.br().x == side || box.br().y == side;
        // What is left of a rule reaches the edge away from the centre. A
        // digit set high or low in its cell may reach its top or bottom too,
        // but it stands upright, as tall as a digit, in the middle across.
        const bool sideEdge = box.x == 0 || box.br().x == side;
        const bool setHighOrLow = !sideEdge && box.height * 5 >= side * 2 && box.height * 5 <= side * 4 &&
                                  box.width <= box.height && centre.x > side * 0.3 && centre.x < side * 0.7;
        if (edge && !central && !setHighOrLow) continue;
        parts.push_back({label, box});
    }
    CellContent content;
    content.doubt = doubt;
    content.crop = side;
    if (parts.empty()) return content;
    // The glyph is the tallest part near the centre, with whatever overlaps it.
    const Part* main = nullptr;
    for (const Part& part : parts) {
        const cv::Point2f centre(part.box.x + part.box.width / 2.0f, part.box.y + part.box.height / 2.0f);
        const bool central =
            centre.x > side * 0.2 && centre.x < side * 0.8 && centre.y > side * 0.2 && centre.y < side * 0.8;
        if (central && (!main || part.box.height > main->box.height)) main = &part;
    }
    const int markHeight = kCellSide * 12 / 100;
    auto markLike = [&](const std::vector<int>& apart) {
        return static_cast<int>(std::count_if(parts.begin(), parts.end(), [&](const Part& p) {
            return p.box.height >= markHeight &&
                   std::find(apart.begin(), apart.end(), p.label) == apart.end();
        }));
    };
    // A digit broken into pieces by blur or shake: its pieces lie one
    // above another about the middle and reach as far as a digit does;
    // candidate marks stand side by side too.
    int spread = 0;
    {
        cv::Rect about;
        bool beside = false;
        for (const Part& part : parts) {
            const cv::Point2f centre(part.box.x + part.box.width / 2.0f, part.box.y + part.box.height / 2.0f);
            if (part.box.height < markHeight || centre.x < side * 0.25 || centre.x > side * 0.75) continue;
            for (const Part& other : parts)
                beside = beside || (other.box.height >= markHeight &&
                                    (other.box.x >= part.box.br().x || other.box.br().x <= part.box.x));
            if (centre.y > side * 0.25 && centre.y < side * 0.75)
                about = about.area() ? about | part.box : part.box;
        }
        spread = beside ? 0 : about.height;
    }
    // Pieces one above another about the middle, together as tall as the
    // grid's digits and a stroke's gap apart at most, are a faint digit
    // broken where its strokes thinned, as a 2 into its hook and its foot.
    // Candidate marks stand beside each other, or further apart, and each
    // is much smaller than the digits; the largest piece of a digit is not.
    auto stacked = [&]() {
        if (digitHeight <= 0) return false;
        std::vector<const Part*> pieces;
        cv::Rect box;
        for (const Part& part : parts) {
            const cv::Point2f centre(part.box.x + part.box.width / 2.0f, part.box.y + part.box.height / 2.0f);
            if (centre.x < side * 0.25 || centre.x > side * 0.75 || centre.y < side * 0.15 ||
                centre.y > side * 0.85) {
                if (part.box.height >= markHeight) return false;
                continue;
            }
            pieces.push_back(&part);
            box = box.area() ? box | part.box : part.box;
        }
        if (pieces.size() < 2 || box.height * 5 < digitHeight * 4 || box.height * 4 > digitHeight * 5 ||
            box.width > box.height)
            return false;
        std::sort(pieces.begin(), pieces.end(),
                  [](const Part* a, const Part* b) { return a->box.y < b->box.y; });
        int tallest = 0, bottom = pieces.front()->box.y;
        // Each below the ones above and within the width of the rest, none
        // beside another.
        for (const Part* piece : pieces) {
            const int overlap = std::min(piece->box.br().x, box.br().x) - std::max(piece->box.x, box.x);
            if (overlap * 2 < piece->box.width) return false;
            int beside = 0;
            for (const Part* other : pieces)
                if (other != piece) {
                    const int shared =
                        std::min(piece->box.br().x, other->box.br().x) - std::max(piece->box.x, other->box.x);
                    const int level =
                        std::min(piece->box.br().y, other->box.br().y) - std::max(piece->box.y, other->box.y);
                    if (shared <= 0 && level > 0) ++beside;
                }
            if (beside > 0 || (piece->box.y - bottom) * 5 > digitHeight) return false;
            bottom = std::max(bottom, piece->box.br().y);
            tallest = std::max(tallest, piece->box.height);
        }
        if (tallest * 5 < digitHeight * 3) return false;
        cv::Mat glyph = cv::Mat::zeros(box.size(), CV_8U);
        const cv::Mat within = labels(box);
        for (const Part* piece : pieces) glyph.setTo(255, within == piece->label);
        content.kind = CellContent::Kind::Glyph;
        content.glyph = glyph;
        content.joined = true;
        return true;
    };
    if (!main) {
        if (stacked()) return content;
        content.kind = markLike({}) > 0 ? CellContent::Kind::Marks : CellContent::Kind::Empty;
        content.tallest = spread;
        return content;
    }
    // The glyph is the main part with whatever touches it: a thin stroke of
    // a serif face may break a digit in two. A smaller part a little further
    // off joins it too where the two make the shape of a digit, taller than
    // wide, as the bar of a 5 or a 7 comes apart from its stem in a blurred
    // photo; candidate marks, each as tall as the next, do not.
    cv::Rect glyphBox = main->box;
    std::vector<int> taken{main->label};
    for (const int near : {2, kCellSide / 8}) {
        // Reached from what the glyph has taken so far, as a faint stroke
        // may leave a digit in three pieces, one under another.
        for (bool grew = true; grew;) {
            grew = false;
            const cv::Rect reach(glyphBox.x - near, glyphBox.y - near, glyphBox.width + 2 * near,
                                 glyphBox.height + 2 * near);
            for (const Part& part : parts) {
                if (std::find(taken.begin(), taken.end(), part.label) != taken.end() ||
                    (part.box & reach).area() == 0)
                    continue;
                const cv::Rect joined = glyphBox | part.box;
                if (near > 2 && (part.box.height * 2 > main->box.height ||
                                 joined.width * 5 > joined.height * 4 || joined.height > side * 4 / 5))
                    continue;
                glyphBox = joined;
                taken.push_back(part.label);
                grew = true;
            }
        }
    }
    const double height = double(glyphBox.height) / kCellSide;
    if (height < 0.38) {
        // Candidate marks are small and come several to a cell; a lone small
        // glyph right in the middle may be a digit in a small font, as a
        // terminal's grid has them. Which it is, the other cells tell.
        // Its fellow marks are about as tall as it is, where a speck of dust
        // beside a digit is not.
        const double middle = (glyphBox.x + glyphBox.width / 2.0) / side;
        const double level = (glyphBox.y + glyphBox.height / 2.0) / side;
        const bool fellows = std::any_of(parts.begin(), parts.end(), [&](const Part& p) {
            return p.box.height >= markHeight && p.box.height * 2 >= glyphBox.height &&
                   std::find(taken.begin(), taken.end(), p.label) == taken.end();
        });
        if (height < 0.15 || fellows || middle < 0.28 || middle > 0.72 || level < 0.3 || level > 0.7) {
            if (stacked()) return content;
            content.kind = CellContent::Kind::Marks;
            content.tallest = std::max(glyphBox.height, spread);
            return content;
        }
        content.small = true;
    }
    cv::Mat glyph = cv::Mat::zeros(glyphBox.size(), CV_8U);
    const cv::Mat within = labels(glyphBox);
    for (const int label : taken) glyph.setTo(255, within == label);
    content.kind = CellContent::Kind::Glyph;
    content.glyph = glyph;
    content.box = glyphBox;
    return content;
}

cv::Mat CentredInSquare(const cv::Mat& glyph, int side) {
    cv::Mat square = cv::Mat::zeros(side, side, CV_8U);
    glyph.copyTo(square(cv::Rect((side - glyph.cols) / 2, (side - glyph.rows) / 2, glyph.cols, glyph.rows)));
    return square;
}

std::array<std::uint8_t, kFeatureLength> FeatureOf(const cv::Mat& glyph) {
    std::array<std::uint8_t, kFeatureLength> feature{};
    cv::Mat pixels;
    cv::resize(CentredInSquare(glyph, std::max(glyph.cols, glyph.rows)), pixels,
               cv::Size(kPixelSide, kPixelSide), 0, 0, cv::INTER_AREA);
    std::copy(pixels.begin<std::uint8_t>(), pixels.end<std::uint8_t>(), feature.begin());
    // A margin round the glyph, so that its outer edges have gradients too.
    constexpr int kInner = kGlyphSide * 5 / 6;
    const int side = std::max(glyph.cols, glyph.rows);
    const int padded = side * kGlyphSide / kInner;
    cv::Mat scaled, dx, dy, magnitude, angle;
    cv::resize(CentredInSquare(glyph, padded), scaled, cv::Size(kGlyphSide, kGlyphSide), 0, 0,
               cv::INTER_AREA);
    scaled.convertTo(scaled, CV_32F, 1.0 / 255);
    cv::Sobel(scaled, dx, CV_32F, 1, 0, 1);
    cv::Sobel(scaled, dy, CV_32F, 0, 1, 1);
    cv::cartToPolar(dx, dy, magnitude, angle, true);
    // Each pixel's gradient shared between the two nearest directions.
    constexpr int kCell = kGlyphSide / kHogCells;
    constexpr float kBinWidth = 180.0f / kHogBins;
    std::array<float, kHogCells * kHogCells * kHogBins> cells{};
    for (int y = 0; y < kGlyphSide; ++y)
        for (int x = 0; x < kGlyphSide; ++x) {
            const float m = magnitude.at<float>(y, x);
            if (m <= 0) continue;
            const float a = std::fmod(angle.at<float>(y, x), 180.0f) / kBinWidth - 0.5f;
            const int low = int(std::floor(a));
            const float high = a - float(low);
            float* bins = &cells[std::size_t(((y / kCell) * kHogCells + x / kCell) * kHogBins)];
            bins[(low + kHogBins) % kHogBins] += m * (1 - high);
            bins[(low + 1) % kHogBins] += m * high;
        }
    std::size_t at = kPixelLength;
    for (int by = 0; by + 1 < kHogCells; ++by)
        for (int bx = 0; bx + 1 < kHogCells; ++bx) {
            cv::Mat block(1, 4 * kHogBins, CV_32F);
            int i = 0;
            for (const auto& [cy, cx] : {std::pair{by, bx}, {by, bx + 1}, {by + 1, bx}, {by + 1, bx + 1}})
                for (int bin = 0; bin < kHogBins; ++bin)
                    block.at<float>(0, i++) = cells[std::size_t((cy * kHogCells + cx) * kHogBins + bin)];
            // Scaled to one, its largest parts cut to a fifth and scaled
            // again, as is usual: one strong edge does not outweigh the rest.
            cv::normalize(block, block);
            cv::min(block, 0.2, block);
            cv::normalize(block, block);
            for (int j = 0; j < block.cols; ++j)
                feature[at++] = cv::saturate_cast<std::uint8_t>(block.at<float>(0, j) * 255);
        }
    return feature;
}

}  // namespace picture

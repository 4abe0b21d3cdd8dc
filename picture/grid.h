#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <optional>
#include <vector>

#include "reader.h"

// The steps of reading a picture, each on its own so that each can be tried
// on a picture of its own.
namespace picture {

// The longer side of the grey picture the grid is looked for in: a photo is
// scaled down to it first, which keeps its time and memory bounded.
inline constexpr int kWorkingSide = 1600;
// The side of a cell once the grid is straightened.
inline constexpr int kCellSide = 48;
// A glyph's two descriptions for the classifier. Its pixels, scaled into a
// square of kPixelSide. Its histograms of oriented gradients: the glyph
// scaled into a square of kGlyphSide, in cells of kGlyphSide / kHogCells
// pixels, kHogBins directions over half a turn, in blocks of two by two
// cells.
inline constexpr int kPixelSide = 16;
inline constexpr int kPixelLength = kPixelSide * kPixelSide;
inline constexpr int kGlyphSide = 24;
inline constexpr int kHogCells = 4;
inline constexpr int kHogBins = 9;
inline constexpr int kHogLength = (kHogCells - 1) * (kHogCells - 1) * 4 * kHogBins;
inline constexpr int kFeatureLength = kPixelLength + kHogLength;

// The picture in colour (blue, green, red) and in grey, scaled down to at
// most kWorkingSide.
cv::Mat WorkingColour(const Pixels& pixels);
cv::Mat WorkingGrey(const Pixels& pixels);

// A grid of text, as a puzzle typed in a post is: the centres of its nine
// columns and nine rows in the picture, upright, and the pitch of its
// characters within a box each way. Its boxes may stand further apart than
// its cells, so its cells are not the ninths of its outline.
struct Lattice {
    std::array<float, kSide> columns{};
    std::array<float, kSide> rows{};
    float across = 0, down = 0;
    // The cells, row by row, whose mark is small: a '.' or the like, for
    // an empty cell.
    std::array<bool, kCells> blank{};
};

// Where a grid is: its corners clockwise from the top left, and whether its
// lines and digits are lighter than the paper (a dark theme). A grid of text
// has its lattice too, which its cells are read from.
struct Grid {
    std::array<cv::Point2f, 4> corners;
    bool lightInk = false;
    std::optional<Lattice> lattice;
};

// The largest four-cornered shape in the picture whose inside is ruled in
// nine by nine: eight lines across and eight down at the ninths, and no line
// half-way between. Chessboards, text and other grids fail that test.
// Its rules are looked for in each channel of the colour picture too, where
// one is given. A shape may also be nine framed boxes standing three by
// three; where none is found, the largest outlines, as a page's, are
// straightened and looked in again.
std::optional<Grid> FindGrid(const cv::Mat& grey, const cv::Mat& colour = {});

// The ink (255) of a grey picture: what is darker than its surroundings, or
// lighter for light ink.
cv::Mat InkOf(const cv::Mat& grey, bool lightInk, int block);

// A cell's ink (255), kCellSide square: what stands out from the cell's own
// ground, darker or lighter, with what is left of its rules taken out. Where
// the glyph shows only at another level than the usual one, `unsure` is set:
// what the classifier makes of it is to be doubted.
cv::Mat CellInk(const cv::Mat& cellGrey, bool* unsure = nullptr);

// The grid warped to a square of 9 × kCellSide, as the ink of each cell. A
// dim picture (its noise loud) has its contrast stretched first where its
// ink stands little above its ground. The cells CellInk was unsure of are
// marked in `unsure`, row by row.
cv::Mat StraightInk(const cv::Mat& grey, const Grid& grid, bool dim = false,
                    std::array<bool, kCells>* unsure = nullptr);

// The spread of a grey picture's noise, in grey levels: under 2 in most
// screenshots, prints and photos in good light, about 3 in a textured theme
// or a photo under a lamp.
double NoiseOf(const cv::Mat& grey);
// From this spread on, noise breaks a photo's thin rules and strokes into
// specks and fills its ground with them.
inline constexpr double kLoudNoise = 4;
// The colour picture smoothed where its noise is loud, as a photo's in a dim
// room is, and as it is otherwise; whether it was, in `loud`.
cv::Mat Quietened(const cv::Mat& colour, bool* loud = nullptr);

// What a cell holds: nothing, candidate marks, or one glyph. A glyph that is
// smaller than a printed digit usually is comes with small = true.
struct CellContent {
    enum class Kind { Empty, Marks, Glyph } kind = Kind::Empty;
    cv::Mat glyph;  // the glyph's ink, cropped to it
    bool small = false;
    // Read as no glyph, but with something across the middle that could be
    // one run into a rule.
    bool doubt = false;
    // For marks, the height of the tallest of them with what touches it, or
    // of the pieces about the middle together where they reach further.
    int tallest = 0;
    // A glyph of pieces that only the grid's digit height joined: what the
    // classifier makes of it is to be doubted.
    bool joined = false;
    // For a glyph, where it lies in the cell read without its margin, of
    // side `crop`.
    cv::Rect box;
    int crop = 0;
};

// Reads one cell of the straightened ink: (column, row) from 0. Where the
// height of the grid's digits is known, pieces that together make one of
// that height are read as one glyph.
CellContent ContentOf(const cv::Mat& ink, int column, int row, int digitHeight = 0);
// The same for one cell's ink on its own, kCellSide square.
CellContent ContentOfCell(const cv::Mat& cellInk, int digitHeight = 0);

// The glyph, centred and with its aspect kept, as kFeatureLength values
// from 0 to 255: first its pixels, then its strokes' directions, which vary
// less from one typeface to another than its pixels do, each block of
// histograms scaled to a length of one.
std::array<std::uint8_t, kFeatureLength> FeatureOf(const cv::Mat& glyph);

// The glyph in the middle of a square of side (at least its longer side) of
// no ink: scaled to a square then, it keeps its aspect.
cv::Mat CentredInSquare(const cv::Mat& glyph, int side);

}  // namespace picture

// The reader over real pictures, one row per kind: screenshots of other
// Sudoku programs, web pages, scanned prints, photos of all of these, and
// pictures with no puzzle. Each picture's board was computed from the puzzle
// the program or page was given, never read off the picture.
//
// Every picture is read exactly with nothing flagged, or refused where it
// holds no puzzle, unless it is named below as a known miss: there it must
// fall short exactly as written, so that both a fix and a new fault show.
// The goals over a whole kind (how many read exactly, how many right cells
// are flagged) are measured by the picture_sweep benchmark.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures.h"

namespace {

using picture::Outcome;

struct RealPicture {
    std::string path;
    std::string digits;  // empty where the picture holds no puzzle
};

std::vector<RealPicture> OfKind(const std::string& kind) {
    std::vector<RealPicture> found;
    std::ifstream manifest(MASU_REAL_DIR "/pictures.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string path, its, digits;
        if (line.empty() || line[0] == '#' || !(fields >> path >> its >> digits) || its != kind) continue;
        found.push_back({path, digits == "-" ? std::string() : digits});
    }
    return found;
}

// How a picture's reading falls out, best first.
enum class Result {
    Exact,      // the board right and nothing flagged, or no puzzle refused
    Checked,    // every wrong cell flagged, and at most two right ones
    Flagged,    // every wrong cell flagged, but more than two right ones
    Unflagged,  // a wrong cell not flagged: the worst
    NotFound,   // a puzzle not found, or a picture without one read
};

const char* NameOf(Result result) {
    switch (result) {
        case Result::Exact:
            return "exact";
        case Result::Checked:
            return "checked";
        case Result::Flagged:
            return "flagged";
        case Result::Unflagged:
            return "wrong unflagged";
        case Result::NotFound:
            return "not found";
    }
    return "";
}

struct Miss {
    Result result;
    const char* why;
};

// The pictures that the reader does not yet read to the goal, and why.
const std::map<std::string, Miss>& KnownMisses() {
    static const std::map<std::string, Miss> misses{
        {"screenshot/ksudoku-scribble-small.png", {Result::Checked, "a small hand-drawn 7 read as 4"}},
        {"screenshot/nudoku-cjk.png",
         {Result::Checked, "small full-width digits in cells twice as wide as tall: an 8 doubted"}},
        {"screenshot/solo-maximised.png",
         {Result::Checked, "a digit typed twice in a row: the copy the answer does not hold is flagged"}},
        {"screenshot/solo-wide.png",
         {Result::Checked, "a digit typed twice in a row: the copy the answer does not hold is flagged"}},
        {"print/latex-table-italic-fax.png", {Result::Checked, "a fax's one-bit italic 4s doubted"}},
        {"photo/page-newspaper-curling.jpg",
         {Result::Checked, "a newspaper curling under a hand's shadow: a 1 read as empty, a 3 as 1"}},
        {"photo/print-bookman-unfocused.jpg",
         {Result::Checked, "a blurred Bookman 2 read as 3, and two right digits doubted"}},
        {"photo/print-latex-dim.jpg",
         {Result::Checked, "a dim room's noise: a 4 read as 1, and a 5 doubted"}},
        {"photo/print-mincho-shaken.jpg",
         {Result::Checked,
          "shaken Mincho: 1s blurred solid and a 4 read as empty, an 8 as 6, a 1 and a 7 doubted"}},
        {"photo/print-slanted-hand.jpg",
         {Result::Checked, "a hand's shadow over slanted digits: two empty cells doubted"}},
        {"photo/rt-calc-curling-depth.jpg",
         {Result::NotFound, "a spreadsheet's print curling towards a camera that focuses on its near side"}},
        {"photo/rt-carlito-depth.jpg",
         {Result::NotFound,
          "boxes with rounded corners and gaps seen at a steep angle, the far side out of focus"}},
        {"photo/rt-garamond-book.jpg",
         {Result::Flagged,
          "a page bulging as a book's, Garamond's old-style figures: five right cells doubted"}},
        {"photo/rt-latex-wide-angle.jpg",
         {Result::Unflagged,
          "a wide-angle lens, the page small: a 4's thin strokes lost, its stem read surely as 1"}},
        {"photo/rt-palatino-evening.jpg",
         {Result::Checked, "a bulging page in an evening lamp's warm light: a 5 doubted"}},
        {"photo/rt-roboto-wave-dim.jpg",
         {Result::NotFound, "a waving page with light, thin rules on a dark cloth"}},
        {"photo/rt-screen-ksudoku.jpg",
         {Result::Checked, "a photographed monitor's moire over tiles: a 6 doubted"}},
        {"photo/rt-screen-nudoku.jpg",
         {Result::NotFound, "a terminal's small grid of coloured lines on a monitor seen from the side"}},
        {"photo/rt-writer-curling.jpg",
         {Result::NotFound, "a word processor's table on a page curling at its side"}},
        {"photo/screen-gap-boxes.jpg", {Result::Checked, "a 1 under a photographed screen's moire doubted"}},
        {"photo/screen-gnome-dark.jpg",
         {Result::NotFound, "a strongly slanted screen under moire, its box rules dashed"}},
        {"photo/screen-ksudoku.jpg", {Result::NotFound, "a photographed screen's moire over its tiles"}},
        {"photo/screen-light-lines.jpg",
         {Result::NotFound, "a photographed screen's moire over its faint rules"}},
        {"photo/screen-nudoku-dark.jpg",
         {Result::Checked, "moire over a terminal's small digits: an 8 read as empty, a 4 as 8"}},
        {"photo/screen-nudoku.jpg",
         {Result::Checked, "moire over a terminal: a 2 and a 6 misread, and a 7 doubted"}},
        {"photo/screen-solo.jpg", {Result::Checked, "moire read as digits in three empty cells"}},
    };
    return misses;
}

Result ResultOf(const picture::Reading& reading, const RealPicture& real, std::string& cells) {
    if (real.digits.empty()) return reading.outcome == Outcome::NoGrid ? Result::Exact : Result::NotFound;
    if (reading.outcome != Outcome::Read) return Result::NotFound;
    const pictures::Comparison comparison = pictures::Compare(reading, real.digits);
    cells = comparison.cells;
    if (comparison.wrongUnflagged > 0) return Result::Unflagged;
    if (comparison.flagged == 0) return Result::Exact;
    return comparison.flagged - comparison.wrongFlagged <= 2 ? Result::Checked : Result::Flagged;
}

class RealPictureTest : public testing::TestWithParam<const char*> {};

TEST_P(RealPictureTest, ReadsEachAsAPersonSeesIt) {
    const std::vector<RealPicture> set = OfKind(GetParam());
    ASSERT_FALSE(set.empty());
    std::map<Result, int> counts;
    for (const RealPicture& real : set) {
        const QImage image(QStringLiteral(MASU_REAL_DIR "/") + QString::fromStdString(real.path));
        ASSERT_FALSE(image.isNull()) << real.path;
        std::string cells;
        const Result result = ResultOf(pictures::Read(image), real, cells);
        ++counts[result];
        const auto miss = KnownMisses().find(real.path);
        const Result expected = miss == KnownMisses().end() ? Result::Exact : miss->second.result;
        EXPECT_EQ(NameOf(result), std::string(NameOf(expected)))
            << real.path
            << (miss == KnownMisses().end() ? "" : std::string(": known miss, ") + miss->second.why) << "\n"
            << cells;
    }
    std::printf("%s: %zu pictures,", GetParam(), set.size());
    for (const auto& [result, count] : counts) std::printf(" %d %s", count, NameOf(result));
    std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RealPictureTest,
                         testing::Values("screenshot", "page", "print", "photo", "nogrid"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Every known miss is a picture of the set.
TEST(RealPictureTest, KnownMissesAreInTheSet) {
    std::vector<std::string> paths;
    for (const char* kind : {"screenshot", "page", "print", "photo", "nogrid"})
        for (const RealPicture& real : OfKind(kind)) paths.push_back(real.path);
    for (const auto& [path, miss] : KnownMisses())
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
}

}  // namespace

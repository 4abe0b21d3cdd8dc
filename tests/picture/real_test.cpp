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
        {"screenshot/gnome-small-dark.png",
         {Result::Checked, "a small dark window: a 1 and a 4 read as empty, and right digits doubted"}},
        {"screenshot/ksudoku-abstraction-maximised.png",
         {Result::Checked, "the selected empty cell's ring read as a digit"}},
        {"screenshot/ksudoku-abstraction-scale2.png",
         {Result::Checked, "at scale 2, the 5 under the selection's ring read as 9"}},
        {"screenshot/ksudoku-abstraction-small.png",
         {Result::Checked, "the selected empty cell's ring read as a digit"}},
        {"screenshot/ksudoku-abstraction.png",
         {Result::Checked, "the 6 under the selection's ring read as 8"}},
        {"screenshot/ksudoku-egyptian-small.png",
         {Result::NotFound, "textured tiles too small to stand apart from their edges"}},
        {"screenshot/ksudoku-egyptian.png", {Result::Checked, "the selected empty tile read as 8"}},
        {"screenshot/ksudoku-scribble-maximised.png",
         {Result::Checked, "the hand-drawn face's 3s and 9s doubted"}},
        {"screenshot/ksudoku-scribble-small.png", {Result::Checked, "a small hand-drawn 7 read as 4"}},
        {"screenshot/ksudoku-scribble.png", {Result::Checked, "the hand-drawn face's 3, 6 and 9 doubted"}},
        {"screenshot/nudoku-bitmap.png",
         {Result::Flagged, "a terminal's bitmap face: 6, 8 and 9 confused and doubted"}},
        {"screenshot/nudoku-bold.png", {Result::Checked, "a terminal's bold 4 and 6 doubted"}},
        {"screenshot/nudoku-cjk.png",
         {Result::Checked, "small digits of cells twice as wide as tall, some doubted"}},
        {"screenshot/nudoku-dark.png", {Result::Checked, "a terminal's 4 read as 8, and a 6 doubted"}},
        {"screenshot/nudoku-large.png",
         {Result::Checked, "the 4 under the block cursor, drawn the other way round, read as 8"}},
        {"screenshot/nudoku-light.png",
         {Result::Checked, "the 6 under the block cursor, drawn the other way round, read as empty"}},
        {"screenshot/nudoku-maximised-dark.png",
         {Result::Checked, "the 2 under the block cursor read as empty, and a 6 doubted"}},
        {"screenshot/nudoku-maximised.png",
         {Result::Checked, "the empty cell under the block cursor doubted"}},
        {"screenshot/nudoku-nocolour-small.png",
         {Result::Checked, "the empty cell under the block cursor doubted"}},
        {"screenshot/nudoku-paper.png",
         {Result::Checked, "the 3 under the block cursor read as empty, and a 6 doubted"}},
        {"screenshot/nudoku-reverse.png",
         {Result::Checked, "in reverse video, the 1 under the block cursor read as empty"}},
        {"screenshot/nudoku-solarized.png", {Result::Checked, "the 8 under the block cursor read as empty"}},
        {"screenshot/nudoku-st.png",
         {Result::Checked, "st's block cursor over a 4 read as empty, and a 6 doubted"}},
        {"screenshot/nudoku-urxvt-small.png",
         {Result::Checked, "rxvt-unicode's block cursor over a small 1 read as empty"}},
        {"screenshot/nudoku-urxvt.png",
         {Result::Checked, "the empty cell under rxvt-unicode's block cursor doubted"}},
        {"screenshot/solo-maximised.png",
         {Result::Flagged,
          "a digit typed twice in a row: the repeat leaves both cells flagged, and a 5 doubted"}},
        {"screenshot/solo-wide.png",
         {Result::Checked, "a digit typed twice in a row: the repeat leaves both cells flagged"}},
        {"page/separate-borders.png",
         {Result::Checked, "a 6 on a tinted cell among doubled borders doubted"}},
        {"print/groff-times-fax.png", {Result::Checked, "a fax's one-bit Times 8 read as empty"}},
        {"print/latex-table-italic-fax.png", {Result::Flagged, "a fax's one-bit italic 4s and 5s doubted"}},
        {"print/latex-table-slanted.jpg", {Result::Checked, "a slanted 3 doubted"}},
        {"print/solo-print-copy.jpg", {Result::Checked, "a 4 faded in a copy read as empty"}},
        {"print/web-century.jpg", {Result::Checked, "a Century 3 doubted"}},
        {"photo/page-newspaper-curling.jpg",
         {Result::Unflagged,
          "a newspaper curling under a hand's shadow: small digits read as empty, a 1 and a 2 not flagged"}},
        {"photo/pastel-boxes-printed.jpg",
         {Result::NotFound, "pastel boxes with no dark rules, photographed"}},
        {"photo/print-bookman-unfocused.jpg",
         {Result::Flagged, "a blurred serif face: 2, 6 and 8 confused and doubted"}},
        {"photo/print-century-curling.jpg",
         {Result::NotFound, "a page curling off the table bends the grid's rules"}},
        {"photo/print-groff-wide-lens.jpg",
         {Result::Checked, "a wide lens bows the rules: a 2 in a corner cell read as empty"}},
        {"photo/print-latex-dim.jpg",
         {Result::Unflagged, "a dim room's noise: most digits read as empty, most of them not flagged"}},
        {"photo/print-mincho-shaken.jpg",
         {Result::Unflagged, "shaken Mincho loses its thin strokes: a 7 reads as empty"}},
        {"photo/print-slanted-hand.jpg",
         {Result::Flagged, "a hand's shadow over slanted digits: a 4 and empty cells doubted"}},
        {"photo/screen-canvas-wide-lens.jpg",
         {Result::Checked, "a photographed screen through a wide lens: moire read as a 2 in an empty cell"}},
        {"photo/screen-dark-page.jpg", {Result::NotFound, "a photographed screen's moire over its rules"}},
        {"photo/screen-gap-boxes.jpg",
         {Result::NotFound, "boxes apart whose faint inner rules the moire hides"}},
        {"photo/screen-gnome-dark.jpg",
         {Result::NotFound, "a strongly slanted screen under moire, its box rules dashed"}},
        {"photo/screen-ksudoku.jpg", {Result::NotFound, "a photographed screen's moire over its rules"}},
        {"photo/screen-light-lines.jpg", {Result::NotFound, "a photographed screen's moire over its rules"}},
        {"photo/screen-nudoku-dark.jpg",
         {Result::Unflagged, "moire over a terminal's small digits: a 1 and a 2 read as empty"}},
        {"photo/screen-nudoku.jpg",
         {Result::Flagged, "moire over a terminal: two digits misread, and six right ones doubted"}},
        {"photo/screen-solo.jpg",
         {Result::Checked, "moire read as digits in three empty cells, each flagged"}},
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

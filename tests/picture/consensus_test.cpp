// The second opinion on a reading: the picture's own digits and the puzzle's
// rules settle doubted glyphs, and must not correct what the picture shows.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>
#include <optional>
#include <string>

#include "picture/classifier.h"
#include "picture/consensus.h"
#include "picture/grid.h"
#include "puzzle/solutions.h"

namespace {

using picture::kCells;
using picture::kSure;

const std::string kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

puzzle::Board BoardOf(const std::string& digits) {
    puzzle::Board board{};
    for (int i = 0; i < kCells; ++i)
        board[std::size_t(i % 9)][std::size_t(i / 9)] = digits[std::size_t(i)] - '0';
    return board;
}

std::string Solved(const std::string& digits) {
    const std::optional<puzzle::Board> solution = puzzle::OnlySolution(BoardOf(digits));
    std::string text;
    for (int i = 0; i < kCells; ++i) text += char('0' + (*solution)[std::size_t(i % 9)][std::size_t(i / 9)]);
    return text;
}

// One cell's glyph as the reader takes it from a cell drawn dark on light.
cv::Mat GlyphOf(int digit) {
    QImage cell(picture::kCellSide, picture::kCellSide, QImage::Format_Grayscale8);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(picture::kCellSide * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(cell.rect(), Qt::AlignCenter, QString::number(digit));
    painter.end();
    const cv::Mat grey(cell.height(), cell.width(), CV_8U, cell.bits(), std::size_t(cell.bytesPerLine()));
    return picture::ContentOfCell(picture::CellInk(grey.clone())).glyph.clone();
}

struct Case {
    const char* name;
    std::string shown;  // what the picture shows, row by row
    int cell;
    int readAs;
    float confidence;  // the classifier's
    int other;         // a second cell to check, or -1
    int expected;      // the digit read in the end
    bool sure;         // whether cell ends sure
    bool otherSure;
    // How many answers the board shown has without the cell, where the case
    // depends on it.
    std::optional<puzzle::Solutions> without = std::nullopt;
    // Whether one of the classifier's descriptions read the cell surely and
    // the other hardly at all.
    bool oneSided = false;
};

// The puzzle with cells changed: (cell, digit) pairs.
std::string With(std::string digits, std::initializer_list<std::pair<int, char>> changes) {
    for (const auto& [cell, digit] : changes) digits[std::size_t(cell)] = digit;
    return digits;
}

// The digits with every 5 taken away but the one in r1c1: a digit with no
// other sample.
std::string LoneFive(std::string digits) {
    for (int i = 1; i < kCells; ++i)
        if (digits[std::size_t(i)] == '5') digits[std::size_t(i)] = '0';
    return digits;
}

// Only the puzzle's 1s, three cells none of which is another's peer: the
// picture's own samples of a single digit, and no answer.
std::string OnlyOnes(std::string digits) {
    for (char& digit : digits)
        if (digit != '1') digit = '0';
    return digits;
}

TEST(ConsensusTest, SettlesWhatThePictureSaysAndKeepsWhatItShows) {
    const Case cases[] = {
        // r1c1's 5 doubted and read as 6: the picture's other 5s say 5.
        {"a doubted misreading set right", kPuzzle, 0, 6, 0.3f, -1, 5, true, false},
        // r1c5's 7 read surely as 1: it is the shape of the picture's 7s.
        {"a sure misreading doubted", kPuzzle, 4, 1, 1.0f, -1, 1, false, false},
        // r1c3 holds a 5 the user typed beside r1c1's: doubted, it stays so,
        // though the answer there is 4.
        {"a mistyped digit kept", With(kPuzzle, {{2, '5'}}), 2, 5, 0.3f, -1, 5, false, false},
        // Both read surely: the answer says which of the two was mistyped.
        {"a repeat flagged where it is mistyped", With(kPuzzle, {{2, '5'}}), 2, 5, 1.0f, 0, 5, false, true},
        // The same with the given read less surely than the mistyped copy.
        {"a surer mistyped copy flagged", With(kPuzzle, {{2, '5'}}), 0, 5, 0.7f, 2, 5, true, false},
        // The only 5 doubted, on a board with more than one answer (r9c8's
        // 7 taken away too): nothing in the picture tells.
        {"a lone digit left doubted", With(LoneFive(kPuzzle), {{79, '0'}}), 0, 6, 0.3f, -1, 6, false, false,
         puzzle::Solutions::Many},
        // The only 5 doubted, read right, and needed for the one answer the
        // board as read has (r4c1's 8 taken away too).
        {"a lone digit confirmed by the board as read", With(LoneFive(kPuzzle), {{27, '0'}}), 0, 5, 0.3f, -1,
         5, true, false, puzzle::Solutions::Many},
        // The only 5 doubted, but the board has one answer.
        {"a lone digit settled by the answer", LoneFive(Solved(kPuzzle)), 0, 6, 0.3f, -1, 5, true, false,
         puzzle::Solutions::One},
        // r5c9's 1 doubted: where one description was sure of it, the
        // picture's other 1s confirm it; otherwise nothing tells, as no other
        // digit has samples.
        {"a one-sided reading confirmed", OnlyOnes(kPuzzle), 44, 1, 0.3f, -1, 1, true, false, std::nullopt,
         true},
        {"a two-sided doubt left doubted", OnlyOnes(kPuzzle), 44, 1, 0.3f, -1, 1, false, false},
        // Read one-sidedly as 7, but shaped as the picture's 1s: not
        // confirmed.
        {"a one-sided misreading not confirmed", OnlyOnes(kPuzzle), 44, 7, 0.3f, -1, 7, false, false,
         std::nullopt, true},
    };
    const picture::DigitClassifier classifier(picture::BuiltInSamples());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.without) {
            ASSERT_EQ(puzzle::CountSolutions(BoardOf(With(c.shown, {{c.cell, '0'}}))), *c.without);
        }
        picture::Reading reading;
        reading.outcome = picture::Outcome::Read;
        std::array<cv::Mat, kCells> glyphs;
        std::array<picture::DigitClassifier::Opinion, kCells> opinions;
        for (std::size_t i = 0; i < kCells; ++i) {
            const int digit = c.shown[i] - '0';
            reading.confidence[i] = 1.0f;
            if (digit == 0) continue;
            reading.digits[i] = static_cast<std::uint8_t>(digit);
            glyphs[i] = GlyphOf(digit);
            ASSERT_FALSE(glyphs[i].empty()) << digit;
            opinions[i] = classifier.Consider(glyphs[i]);
        }
        opinions[std::size_t(c.cell)].oneSided = c.oneSided;
        reading.digits[std::size_t(c.cell)] = static_cast<std::uint8_t>(c.readAs);
        reading.confidence[std::size_t(c.cell)] = c.confidence;
        picture::Reconsider(reading, glyphs, opinions);
        EXPECT_EQ(reading.digits[std::size_t(c.cell)], c.expected);
        EXPECT_EQ(reading.confidence[std::size_t(c.cell)] >= kSure, c.sure);
        if (c.other >= 0) {
            EXPECT_EQ(reading.confidence[std::size_t(c.other)] >= kSure, c.otherSure);
        }
    }
}

}  // namespace

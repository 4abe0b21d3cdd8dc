#include <gtest/gtest.h>

#include <string>

#include "puzzle/text.h"
#include "support/boards.h"

namespace {

using puzzle::Board;

// Example 1 in the forms a puzzle travels in.
const std::string kDigits =
    "060809030803060105070301080204080903010905020908070501020508040701020608080607010";

std::string Dotted() {
    std::string text = kDigits;
    for (char& ch : text)
        if (ch == '0') ch = '.';
    return text;
}

std::string Lines(const std::string& cells, const std::string& end = "\n") {
    std::string text;
    for (int row = 0; row < 9; ++row) text += cells.substr(static_cast<std::size_t>(row) * 9, 9) + end;
    return text;
}

std::string Grid() {
    std::string text;
    for (int row = 0; row < 9; ++row) {
        if (row == 3 || row == 6) text += "------+-------+------\n";
        for (int column = 0; column < 9; ++column) {
            if (column == 3 || column == 6) text += "| ";
            text += Dotted()[static_cast<std::size_t>(row * 9 + column)];
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

std::string FullWidth() {
    std::string text;
    for (char ch : kDigits)
        text += ch == '0' ? "．" : std::string("１２３４５６７８９").substr((ch - '1') * 3, 3);
    return text;
}

struct TextCase {
    const char* name;
    std::string text;
    bool accepted;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ReadPuzzleTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ReadPuzzleTextTest, GivesTheBoardOrNothing) {
    const auto board = puzzle::ReadPuzzleText(GetParam().text);
    ASSERT_EQ(board.has_value(), GetParam().accepted) << GetParam().text;
    if (board) {
        EXPECT_EQ(*board, boards::Example(1)) << boards::Picture(*board);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadPuzzleTextTest,
    testing::Values(TextCase{"OneLineOfDigits", kDigits, true}, TextCase{"OneLineOfDots", Dotted(), true},
                    TextCase{"WithLineEnd", kDigits + "\r\n", true},
                    TextCase{"NineLines", Lines(kDigits), true},
                    TextCase{"NineCrLfLines", Lines(Dotted(), "\r\n"), true},
                    TextCase{"DrawnGrid", Grid(), true}, TextCase{"FullWidth", FullWidth(), true},
                    TextCase{"OtherEmptyMarks",
                             [] {
                                 std::string text = kDigits;
                                 const char marks[] = "*_xX0.";
                                 for (std::size_t i = 0, n = 0; i < text.size(); ++i)
                                     if (text[i] == '0') text[i] = marks[n++ % 6];
                                 return text;
                             }(),
                             true},
                    TextCase{"TabsAndEquals", "==\t" + kDigits + "\t==", true},
                    TextCase{"CommentLines", "# example 1\n  # from the menu\n" + Lines(kDigits), true},
                    TextCase{"HashAfterCells", kDigits + " # example 1", false},
                    TextCase{"EightyCells", kDigits.substr(1), false},
                    TextCase{"EightyTwoCells", kDigits + "0", false},
                    TextCase{"StrayLetter", kDigits.substr(0, 40) + "a" + kDigits.substr(40), false},
                    TextCase{"FullWidthSpace", kDigits.substr(0, 40) + "　" + kDigits.substr(40), false},
                    TextCase{"Empty", "", false}, TextCase{"OnlyAComment", "# nothing here", false},
                    TextCase{"NotUtf8", kDigits.substr(0, 80) + "\xff", false},
                    // An overlong encoding of "0".
                    TextCase{"OverlongZero", kDigits.substr(0, 80) + "\xc0\xb0", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten megabytes of digits: refused, whatever follows the 82nd.
TEST(ReadPuzzleText, RefusesAHugeText) {
    EXPECT_FALSE(puzzle::ReadPuzzleText(std::string(10 << 20, '1')).has_value());
}

}  // namespace

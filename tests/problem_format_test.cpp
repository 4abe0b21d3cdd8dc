/*
 * Tests the problem-file format: FormatProblem writes a board as 81 digit bytes, while
 * ParseProblem and the incremental ProblemReader read bytes back into a board, and
 * HasProblemExtension checks a file name. Each table case runs twice, once whole through
 * ParseProblem and once a byte at a time through a reader, and both must agree on whether the
 * input is accepted. Boards are indexed [x][y], so byte y*9+x holds column x of row y.
 */
#include <gtest/gtest.h>

#include <string>

#include "problem_file/ProblemFormat.h"
#include "puzzle/examples.h"
#include "support/boards.h"

namespace {

using puzzle::Board;

// Example 1 as the file holds it: rows from the top, each from the left.
const std::string kRows = problem_file::FormatProblem(boards::Example(1));

// Splits kRows into its nine 9-byte rows and puts ending after each one. For example, Lines("\r")
// gives 90 bytes, each row closed by a carriage return.
std::string Lines(const std::string& ending) {
    std::string text;
    for (int y = 0; y < 9; ++y) text += kRows.substr(static_cast<std::size_t>(y) * 9, 9) + ending;
    return text;
}

TEST(FormatProblem, WritesEightyOneDigitsRowByRow) {
    ASSERT_EQ(kRows.size(), 81u);
    EXPECT_EQ(kRows.substr(0, 9), "060809030");
    EXPECT_EQ(kRows.substr(72, 9), "080607010");
    // Two cells on an otherwise empty board pin down the byte order: (8,0) lands at byte 0*9+8 = 8
    // and (0,1) at byte 1*9+0 = 9.
    Board board{};
    board[8][0] = 7;  // top right
    board[0][1] = 3;  // second row, left
    const std::string bytes = problem_file::FormatProblem(board);
    EXPECT_EQ(bytes[8], '7');
    EXPECT_EQ(bytes[9], '3');
}

struct ReadCase {
    const char* name;
    std::string bytes;
    bool accepted;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadProblemTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadProblemTest, AcceptsOnlyEightyOneDigits) {
    const auto& c = GetParam();
    Board board;
    // Filling the board with 7s first means an accepted parse must overwrite every cell and a
    // rejected one must clear it, which an empty starting board could not show.
    for (auto& column : board) column.fill(7);
    EXPECT_EQ(problem_file::ParseProblem(c.bytes, board), c.accepted);
    if (c.accepted)
        EXPECT_EQ(board, boards::Example(1));
    else
        EXPECT_EQ(board, Board{}) << "a rejected file must leave an empty board";

    // Fed a byte at a time, the reader comes to the same end.
    problem_file::ProblemReader reader;
    // Feeding stops as soon as Done is true, so bytes after that point never reach the reader;
    // Finish then settles inputs that ran out before any end was reached.
    for (std::size_t i = 0; i < c.bytes.size() && !reader.Done(); ++i) reader.Feed(c.bytes.substr(i, 1));
    EXPECT_EQ(reader.Finish() == problem_file::ProblemReader::State::Accepted, c.accepted);
}

// As the cases show, carriage returns are skipped wherever they fall, while a line feed, space,
// NUL, byte-order mark or ':' rejects. Ctrl-Z ends the file, and bytes after the 81st digit are
// ignored. At the limit, kMostBytesRead-81 carriage returns plus 81 digits total exactly
// kMostBytesRead bytes and are accepted; one more carriage return pushes the last digit one byte
// past the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadProblemTest,
    testing::Values(ReadCase{"ExactlyEightyOneDigits", kRows, true},
                    ReadCase{"EightyDigits", kRows.substr(0, 80), false}, ReadCase{"Empty", "", false},
                    ReadCase{"TrailingCrLf", kRows + "\r\n", true},
                    ReadCase{"CarriageReturnAmongDigits", kRows.substr(0, 40) + "\r" + kRows.substr(40),
                             true},
                    ReadCase{"CarriageReturnsEverywhere", "\r\r" + Lines("\r") + "\r", true},
                    ReadCase{"NineLinesEndedByCrLf", Lines("\r\n"), false},
                    ReadCase{"NineLinesEndedByCr", Lines("\r"), true},
                    ReadCase{"CtrlZInsideEndsTheFile", kRows.substr(0, 40) + '\x1a' + kRows, false},
                    ReadCase{"CtrlZAfterTheDigits", kRows + '\x1a' + "junk", true},
                    ReadCase{"SpaceAsFifthByte", kRows.substr(0, 4) + " " + kRows.substr(5), false},
                    ReadCase{"Utf8ByteOrderMark", "\xef\xbb\xbf" + kRows, false},
                    ReadCase{"NulByte", kRows.substr(0, 10) + std::string(1, '\0') + kRows.substr(10), false},
                    ReadCase{"ByteAboveNine", kRows.substr(0, 80) + ":", false},
                    ReadCase{"FarLongerThanNeeded", kRows + std::string(100000, 'x'), true},
                    ReadCase{"OnlyCarriageReturns", std::string(200, '\r'), false},
                    // A file made to keep the reader reading: its last digit one byte
                    // within the limit, or one past it.
                    ReadCase{"CarriageReturnsUpToTheLimit",
                             std::string(problem_file::kMostBytesRead - 81, '\r') + kRows, true},
                    ReadCase{"CarriageReturnsPastTheLimit",
                             std::string(problem_file::kMostBytesRead - 80, '\r') + kRows, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only bytes are checked, not puzzle rules: two 1s in the top row, at (0,0) and (1,0), still
// parse.
TEST(ReadProblem, AcceptsAnyDigitsEvenThoseBreakingTheRules) {
    const std::string repeats = "11" + std::string(79, '0');
    Board board{};
    ASSERT_TRUE(problem_file::ParseProblem(repeats, board));
    EXPECT_EQ(board[0][0], 1);
    EXPECT_EQ(board[1][0], 1);
}

TEST(ReadProblem, ReaderStopsAtItsEightyFirstDigit) {
    problem_file::ProblemReader reader;
    // After 50 digits the reader wants more; the next chunk completes 81 digits, so it reports
    // Accepted and the trailing bytes play no part in the board.
    EXPECT_EQ(reader.Feed(kRows.substr(0, 50)), problem_file::ProblemReader::State::NeedMore);
    EXPECT_EQ(reader.Feed(kRows.substr(50) + "garbage"), problem_file::ProblemReader::State::Accepted);
    EXPECT_EQ(reader.Board(), boards::Example(1));
}

// Only a lowercase ".npl" as the last four bytes matches, so a bare ".npl" counts, and multibyte
// UTF-8 earlier in the path does not disturb the comparison.
TEST(HasProblemExtension, ComparesTheLastFourBytesExactly) {
    struct Name {
        const char* name;
        bool npl;
    };
    for (const auto& n : {Name{"a.npl", true}, Name{".npl", true}, Name{"/home/user/問題 1.npl", true},
                          Name{"a.NPL", false}, Name{"a.npL", false}, Name{"npl", false}, Name{"", false},
                          Name{"a.npl.txt", false}, Name{"a.npl ", false}, Name{"anpl", false}})
        EXPECT_EQ(problem_file::HasProblemExtension(n.name), n.npl) << '"' << n.name << '"';
}

}  // namespace

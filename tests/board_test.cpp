#include <gtest/gtest.h>

#include <vector>

#include "puzzle/board.h"
#include "puzzle/examples.h"
#include "support/boards.h"

namespace {

using puzzle::Board;
using puzzle::Cell;

TEST(Board, ClearEmptiesEveryCell) {
    Board board = boards::FromRows({"123456789", "456789123", "789123456", "214365897", "365897214",
                                    "897214365", "531642978", "642978531", "978531642"});
    puzzle::ClearBoard(board);
    EXPECT_EQ(boards::ToText(board), std::string(81, '0'));
}

TEST(Board, LinearOrderIsColumnByColumn) {
    EXPECT_EQ(puzzle::LinearIndex(2, 5), 23);
    EXPECT_EQ(puzzle::CellAt(23), (Cell{2, 5}));
    Board board{};
    board[2][5] = 7;
    EXPECT_EQ(boards::ToText(board)[23], '7');
}

TEST(Board, BoxWalkGoesDownEachColumnLeftFirst) {
    const std::vector<Cell> expected = {{3, 6}, {3, 7}, {3, 8}, {4, 6}, {4, 7},
                                        {4, 8}, {5, 6}, {5, 7}, {5, 8}};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(puzzle::BoxCell(4, 7, k), expected[k]) << "k = " << k;
}

struct CycleCase {
    const char* name;
    int before;
    int step;
    int after;
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class CycleCellTest : public testing::TestWithParam<CycleCase> {};

TEST_P(CycleCellTest, StepsWithWrapAround) {
    const auto& c = GetParam();
    Board board{};
    board[6][2] = c.before;
    puzzle::CycleCell(board, 6, 2, c.step);
    EXPECT_EQ(board[6][2], c.after);
    board[6][2] = 0;
    EXPECT_EQ(boards::ToText(board), std::string(81, '0')) << "another cell changed";
}

INSTANTIATE_TEST_SUITE_P(Steps, CycleCellTest,
                         testing::Values(CycleCase{"EmptyUp", 0, +1, 1}, CycleCase{"NineUpWraps", 9, +1, 0},
                                         CycleCase{"EmptyDownWraps", 0, -1, 9},
                                         CycleCase{"OneDownEmpties", 1, -1, 0},
                                         CycleCase{"MiddleDown", 5, -1, 4},
                                         CycleCase{"ZeroStepKeeps", 7, 0, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CycleCell, TenStepsComeBackAround) {
    Board board{};
    for (int i = 0; i < 10; ++i) puzzle::CycleCell(board, 0, 0, +1);
    EXPECT_EQ(board[0][0], 0);
    for (int i = 0; i < 10; ++i) puzzle::CycleCell(board, 0, 0, -1);
    EXPECT_EQ(board[0][0], 0);
}

TEST(CycleCell, OffBoardCoordinatesAreIgnored) {
    Board board{};
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {9, 0}, {0, 9}, {100, -100}})
        puzzle::CycleCell(board, x, y, +1);
    EXPECT_EQ(boards::ToText(board), std::string(81, '0'));
}

TEST(Examples, EachIsEightyOneDigitsWithTheKnownNumberOfGivens) {
    const int givens[8] = {40, 28, 27, 30, 29, 34, 29, 29};
    for (int n = 0; n < 8; ++n) {
        const auto text = puzzle::ExampleProblems[n];
        ASSERT_EQ(text.size(), 81u) << "example " << n + 1;
        int count = 0;
        for (char ch : text) {
            ASSERT_TRUE(ch >= '0' && ch <= '9') << "example " << n + 1;
            count += ch != '0';
        }
        EXPECT_EQ(count, givens[n]) << "example " << n + 1;
    }
}

TEST(Examples, LoadReadsTheTextColumnByColumn) {
    Board board{};
    puzzle::LoadExample(board, puzzle::ExampleProblems[1]);
    EXPECT_EQ(board[0][2], 2);
    EXPECT_EQ(board[0][0], 0);

    puzzle::LoadExample(board, puzzle::ExampleProblems[0]);
    EXPECT_EQ(boards::Picture(board),
              ". 6 . 8 . 9 . 3 .\n"
              "8 . 3 . 6 . 1 . 5\n"
              ". 7 . 3 . 1 . 8 .\n"
              "2 . 4 . 8 . 9 . 3\n"
              ". 1 . 9 . 5 . 2 .\n"
              "9 . 8 . 7 . 5 . 1\n"
              ". 2 . 5 . 8 . 4 .\n"
              "7 . 1 . 2 . 6 . 8\n"
              ". 8 . 6 . 7 . 1 .\n");
}

TEST(Examples, LoadReplacesEveryCellOfAFilledBoard) {
    Board board;
    for (auto& column : board) column.fill(4);
    puzzle::LoadExample(board, puzzle::ExampleProblems[2]);
    EXPECT_EQ(boards::ToText(board), puzzle::ExampleProblems[2]);
}

}  // namespace

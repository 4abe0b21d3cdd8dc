#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "puzzle/check.h"
#include "puzzle/examples.h"
#include "puzzle/solver.h"
#include "support/boards.h"
#include "support/oracle.h"

namespace {

using puzzle::Board;

const Board kExampleOneSolution =
    boards::FromRows({"162859437", "843762195", "579341286", "254186973", "617935824", "938274561",
                      "326518749", "791423658", "485697312"});

Board Solved(Board board) {
    puzzle::SolveProblem(board);
    return board;
}

Board Example(int n) {
    Board board{};
    puzzle::LoadExample(board, puzzle::ExampleProblems[n - 1]);
    return board;
}

// Compares with the reference procedure and prints the board when they differ.
void ExpectSameAsOracle(const Board& board) {
    Board expected = board;
    oracle::SolveProblem(expected);
    const Board actual = Solved(board);
    ASSERT_EQ(actual, expected) << "board (linear) " << boards::ToText(board) << "\n"
                                << boards::Picture(board) << "expected\n"
                                << boards::Picture(expected) << "got\n"
                                << boards::Picture(actual);
}

TEST(SolveProblem, EmptyBoardStaysEmpty) { EXPECT_EQ(Solved(Board{}), Board{}); }

TEST(SolveProblem, FullBoardComesBackUnchanged) {
    EXPECT_EQ(Solved(kExampleOneSolution), kExampleOneSolution);
}

TEST(SolveProblem, OneEmptiedCellIsFilledAgain) {
    Board board = kExampleOneSolution;
    board[4][4] = 0;
    EXPECT_EQ(Solved(board), kExampleOneSolution);
}

TEST(SolveProblem, ExampleOneGivesTheKnownGrid) { EXPECT_EQ(Solved(Example(1)), kExampleOneSolution); }

TEST(SolveProblem, EveryExampleIsFilledWithItsOnlySolution) {
    for (int n = 1; n <= 8; ++n) {
        const Board board = Example(n);
        ASSERT_EQ(boards::CountSolutions(board, 2), 1) << "example " << n;
        const Board result = Solved(board);
        EXPECT_TRUE(boards::IsValidSolution(result)) << "example " << n << "\n" << boards::Picture(result);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (board[x][y] != 0) {
                    EXPECT_EQ(result[x][y], board[x][y]) << "example " << n;
                }
    }
}

TEST(SolveProblem, LoneDigitPlacesNothing) {
    Board board{};
    board[0][0] = 5;
    EXPECT_EQ(Solved(board), board);
}

TEST(SolveProblem, CellThatSeesAllNineDigitsStaysEmpty) {
    Board board = kExampleOneSolution;
    for (auto& column : board)
        for (auto& cell : column)
            if (cell == 1) cell = 0;
    board[3][0] = 1;
    int messages = 0;
    ASSERT_TRUE(puzzle::CheckProblem(board, [&](std::string_view) { ++messages; }));

    Board expected = board;
    for (auto [x, y] : std::array<std::pair<int, int>, 6>{{{1, 4}, {2, 7}, {4, 6}, {6, 1}, {7, 8}, {8, 5}}})
        expected[x][y] = 1;
    const Board result = Solved(board);
    EXPECT_EQ(result, expected) << boards::Picture(result);
    EXPECT_EQ(result[0][0], 0);
    EXPECT_EQ(result[3][3], 0);
    EXPECT_EQ(result[5][2], 0);
}

TEST(SolveProblem, CellsAreVisitedColumnByColumn) {
    Board board{};
    board[3][0] = 8;
    board[4][0] = 9;
    board[0][3] = 8;
    board[0][4] = 9;
    const int six[6] = {1, 2, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) {
        board[3 + i][1] = six[i];
        board[1][3 + i] = six[i];
    }
    Board expected = board;
    expected[0][1] = 5;
    EXPECT_EQ(Solved(board), expected);
}

TEST(SolveProblem, LowestDigitWinsWithinACell) {
    Board board{};
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{3, 1}, {6, 2}, {2, 4}, {1, 7}}}) board[x][y] = 2;
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{7, 1}, {4, 2}, {1, 3}, {2, 6}}}) board[x][y] = 7;
    Board expected = board;
    expected[0][0] = 2;
    EXPECT_EQ(Solved(board), expected);
}

TEST(SolveProblem, TwoSolutionsPlaceNothing) {
    Board board = kExampleOneSolution;
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{1, 0}, {8, 0}, {1, 2}, {8, 2}}}) board[x][y] = 0;
    ASSERT_EQ(boards::CountSolutions(board, 3), 2);
    EXPECT_EQ(Solved(board), board);
}

TEST(SolveProblem, NamedBoardsAgreeWithTheReference) {
    for (int n = 1; n <= 8; ++n) ExpectSameAsOracle(Example(n));
    ExpectSameAsOracle(Board{});
    ExpectSameAsOracle(kExampleOneSolution);
}

// Random subsets of solved grids have solutions; repeat-free random fills mostly
// have none, and there the order of placements decides the result.
TEST(SolveProblem, AgreesWithTheReferenceOnTwentyThousandBoards) {
    const auto corpus = boards::MixedCorpus(20261216, 20000);
    int partlyFilled = 0;
    for (const Board& board : corpus) {
        ExpectSameAsOracle(board);
        if (HasFatalFailure()) return;
        const Board result = Solved(board);
        partlyFilled += !boards::IsValidSolution(result) && result != board;
    }
    // The sweep is only worth something if it reaches the contested boards.
    EXPECT_GT(partlyFilled, 1000);
}

// Boards the check would reject never reach the solver from the window, but the
// solver must still end and keep to the 81 cells and to 0..9.
TEST(SolveProblem, BoardsWithRepeatsStayInRange) {
    boards::Random random(99);
    for (int i = 0; i < 2000; ++i) {
        Board board{};
        for (auto& column : board)
            for (auto& cell : column) cell = random.Below(3) == 0 ? random.Below(10) : 0;
        ExpectSameAsOracle(board);
        if (HasFatalFailure()) return;
        for (const auto& column : Solved(board))
            for (auto cell : column) ASSERT_TRUE(cell >= 0 && cell <= 9);
    }
}

}  // namespace

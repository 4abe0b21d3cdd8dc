#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>

#include "puzzle/candidates.h"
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

Board WithCells(Board board, std::initializer_list<std::array<int, 3>> cells) {
    for (auto [x, y, v] : cells) board[x][y] = v;
    return board;
}

// Example 1's solution with every 1 taken out but one at (3,0): six cells take a
// 1 again, three cells in the boxes of (3,0) see all nine digits and stay empty.
Board OnlyOneOfTheOnes() {
    Board board = kExampleOneSolution;
    for (auto& column : board)
        for (auto& cell : column)
            if (cell == 1) cell = 0;
    board[3][0] = 1;
    return board;
}

// Two eights and two nines fence off row 0 and column 0; (0,1) is the first cell
// of column 0 that a scan column by column meets with a single candidate, 5.
Board ColumnFirstScan() {
    Board board = WithCells({}, {{3, 0, 8}, {4, 0, 9}, {0, 3, 8}, {0, 4, 9}});
    const int six[6] = {1, 2, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) {
        board[3 + i][1] = six[i];
        board[1][3 + i] = six[i];
    }
    return board;
}

// (0,0) can take only 2 or 7 and is the only cell of its box for both.
Board TwoAndSevenForOneCell() {
    return WithCells(
        {}, {{3, 1, 2}, {6, 2, 2}, {2, 4, 2}, {1, 7, 2}, {7, 1, 7}, {4, 2, 7}, {1, 3, 7}, {2, 6, 7}});
}

// Four corners of a rectangle over two boxes: either way round completes the grid.
Board TwoSolutions() { return WithCells(kExampleOneSolution, {{1, 0, 0}, {8, 0, 0}, {1, 2, 0}, {8, 2, 0}}); }

struct SolveCase {
    const char* name;
    Board given;
    Board expected;
};

const SolveCase kSolveCases[] = {
    {"EmptyBoardStaysEmpty", Board{}, Board{}},
    {"FullBoardComesBackUnchanged", kExampleOneSolution, kExampleOneSolution},
    {"OneEmptiedCellIsFilledAgain", WithCells(kExampleOneSolution, {{4, 4, 0}}), kExampleOneSolution},
    {"ExampleOneGivesTheKnownGrid", boards::Example(1), kExampleOneSolution},
    {"LoneDigitPlacesNothing", WithCells({}, {{0, 0, 5}}), WithCells({}, {{0, 0, 5}})},
    {"CellThatSeesAllNineDigitsStaysEmpty", OnlyOneOfTheOnes(),
     WithCells(OnlyOneOfTheOnes(), {{1, 4, 1}, {2, 7, 1}, {4, 6, 1}, {6, 1, 1}, {7, 8, 1}, {8, 5, 1}})},
    {"CellsAreVisitedColumnByColumn", ColumnFirstScan(), WithCells(ColumnFirstScan(), {{0, 1, 5}})},
    {"LowestDigitWinsWithinACell", TwoAndSevenForOneCell(), WithCells(TwoAndSevenForOneCell(), {{0, 0, 2}})},
    {"TwoSolutionsPlaceNothing", TwoSolutions(), TwoSolutions()},
};

struct Solver {
    const char* name;
    void (*solve)(Board&);
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Solver& s, std::ostream* os) { *os << s.name; }

class SolveTable : public testing::TestWithParam<std::tuple<Solver, SolveCase>> {};

// Every named board, through the shipped solver and through the reference alike.
TEST_P(SolveTable, GivesTheExpectedBoard) {
    const auto& [solver, c] = GetParam();
    Board result = c.given;
    solver.solve(result);
    EXPECT_EQ(result, c.expected) << "given\n"
                                  << boards::Picture(c.given) << "expected\n"
                                  << boards::Picture(c.expected) << "got\n"
                                  << boards::Picture(result);
}

INSTANTIATE_TEST_SUITE_P(Boards, SolveTable,
                         testing::Combine(testing::Values(Solver{"shipped", puzzle::SolveProblem},
                                                          Solver{"reference", oracle::SolveProblem}),
                                          testing::ValuesIn(kSolveCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The boards above are what their comments say they are.
TEST(SolveTable, BoardsAreWhatTheyClaim) {
    EXPECT_EQ(boards::CountSolutions(TwoSolutions(), 3), 2);
    EXPECT_TRUE(puzzle::CheckProblem(OnlyOneOfTheOnes(), [](std::string_view) {}));
    EXPECT_TRUE(boards::IsValidSolution(kExampleOneSolution));
}

TEST(SolveProblem, EveryExampleIsFilledWithItsOnlySolution) {
    for (int n = 1; n <= 8; ++n) {
        const Board board = boards::Example(n);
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

TEST(SolveProblem, NamedBoardsAgreeWithTheReference) {
    for (int n = 1; n <= 8; ++n) ExpectSameAsOracle(boards::Example(n));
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

// Whether a step's reason holds on the board as it was just before the step:
// the digit is a candidate of the cell, and its only one, or the digit can go
// nowhere else in the unit.
testing::AssertionResult ReasonHolds(const Board& before, const puzzle::Step& step) {
    const puzzle::Digits bit = puzzle::DigitBit(step.digit);
    const puzzle::Digits candidates = puzzle::CandidatesOf(before, step.cell);
    if ((candidates & bit) == 0) return testing::AssertionFailure() << "not a candidate";
    const auto unit = puzzle::UnitOf(step);
    if (!unit) {
        if (candidates == bit) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "other candidates: " << candidates;
    }
    for (int k = 0; k < 9; ++k) {
        const puzzle::Cell other = puzzle::UnitCell(*unit, k);
        if (other == step.cell) continue;
        if (before[other.x][other.y] == step.digit || (puzzle::CandidatesOf(before, other) & bit))
            return testing::AssertionFailure() << "also possible at " << other.x << "," << other.y;
    }
    return testing::AssertionSuccess();
}

void ExpectStepsOfTheReference(const Board& board) {
    Board shipped = board;
    Board reference = board;
    const std::vector<puzzle::Step> steps = puzzle::SolveSteps(shipped);
    const std::vector<puzzle::Step> expected = oracle::SolveSteps(reference);
    ASSERT_EQ(shipped, Solved(board)) << "the steps changed the result";
    ASSERT_EQ(shipped, reference);
    ASSERT_EQ(steps.size(), expected.size()) << boards::ToText(board);
    Board at = board;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const puzzle::Step& step = steps[n];
        ASSERT_EQ(step, expected[n]) << "step " << n << " of " << boards::ToText(board) << ": ("
                                     << step.cell.x << "," << step.cell.y << ") " << step.digit << " by rule "
                                     << static_cast<int>(step.rule) << ", expected (" << expected[n].cell.x
                                     << "," << expected[n].cell.y << ") " << expected[n].digit << " by rule "
                                     << static_cast<int>(expected[n].rule);
        ASSERT_TRUE(ReasonHolds(at, step)) << "step " << n << " of " << boards::ToText(board);
        // The next placement on the board as it now is, as a hint asks for it.
        ASSERT_EQ(puzzle::NextStep(at), step) << "step " << n << " of " << boards::ToText(board);
        at[step.cell.x][step.cell.y] = step.digit;
    }
    EXPECT_EQ(puzzle::NextStep(at), std::nullopt);
}

TEST(SolveSteps, NamedBoardsGiveTheStepsOfTheReference) {
    for (const SolveCase& c : kSolveCases) {
        SCOPED_TRACE(c.name);
        ExpectStepsOfTheReference(c.given);
    }
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("example " + std::to_string(n));
        ExpectStepsOfTheReference(boards::Example(n));
    }
}

TEST(SolveSteps, TwentyThousandBoardsGiveTheStepsOfTheReference) {
    for (const Board& board : boards::MixedCorpus(20261217, 20000)) {
        ExpectStepsOfTheReference(board);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

// Puzzles made to order, checked from outside: the count of solutions, the
// full rating (not the one the maker stops at its level), the technique, the
// symmetry, and that no given can go without losing one of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "puzzle/generate.h"
#include "puzzle/logic/solve.h"
#include "puzzle/solutions.h"
#include "support/boards.h"

namespace {

using puzzle::Board;
using puzzle::kCells;
using puzzle::kSize;
using puzzle::PuzzleOrder;
using namespace puzzle::logic;

int& At(Board& board, int i) { return board[i / kSize][i % kSize]; }
int Turned(int i) { return kCells - 1 - i; }

// Row by row, as the command line prints a puzzle.
std::string Digits(const Board& board) {
    std::string digits;
    for (int n = 0; n < kCells; ++n) digits += static_cast<char>('0' + board[n % kSize][n / kSize]);
    return digits;
}

// What the window would say of the board: one solution, a complete solve at
// the level ordered, the technique among its steps.
bool Holds(const Board& board, const PuzzleOrder& order) {
    if (puzzle::CountSolutions(board) != puzzle::Solutions::One) return false;
    const Rating rating = Rate(board, {true});
    return rating.complete && rating.level == order.level &&
           (!order.technique || rating.uses[static_cast<int>(*order.technique)] > 0);
}

struct OrderCase {
    std::string name;
    PuzzleOrder order;
    std::uint64_t seed;
};

class MakePuzzleTest : public testing::TestWithParam<OrderCase> {};

TEST_P(MakePuzzleTest, MeetsTheOrderWithNoGivenToSpare) {
    const OrderCase& c = GetParam();
    const std::optional<puzzle::NewPuzzle> made = puzzle::MakePuzzle(c.order, c.seed);
    ASSERT_TRUE(made);
    Board board = made->board;
    SCOPED_TRACE(boards::Picture(board));

    EXPECT_EQ(puzzle::CountSolutions(board), puzzle::Solutions::One);
    const Rating rating = Rate(board, {true});
    EXPECT_TRUE(rating.complete);
    EXPECT_EQ(LevelName(rating.level), std::string(LevelName(c.order.level)));
    EXPECT_EQ(made->rating.score, rating.score) << "the rating reported is not the board's";
    if (c.order.technique) {
        EXPECT_GT(rating.uses[static_cast<int>(*c.order.technique)], 0) << Info(*c.order.technique).name;
    }

    for (int i = 0; i < kCells; ++i) {
        if (c.order.symmetric) {
            EXPECT_EQ(At(board, i) == 0, At(board, Turned(i)) == 0)
                << "cell " << i << " breaks the half turn";
        }
        if (At(board, i) == 0 || (c.order.symmetric && Turned(i) < i)) continue;
        // A given of a symmetric puzzle goes with its partner.
        Board fewer = board;
        At(fewer, i) = 0;
        if (c.order.symmetric) At(fewer, Turned(i)) = 0;
        EXPECT_FALSE(Holds(fewer, c.order)) << "the given at cell " << i << " could go";
    }
}

std::vector<OrderCase> LevelCases(Level level, const char* name) {
    std::vector<OrderCase> cases;
    // Odd seeds symmetric, even ones free, where every single given counts.
    for (std::uint64_t seed = 1; seed <= 10; ++seed)
        cases.push_back(
            {std::string(name) + "_seed" + std::to_string(seed), {level, std::nullopt, seed % 2 == 1}, seed});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<OrderCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Beginner, MakePuzzleTest, testing::ValuesIn(LevelCases(Level::Beginner, "beginner")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Intermediate, MakePuzzleTest,
                         testing::ValuesIn(LevelCases(Level::Intermediate, "intermediate")), CaseName);
INSTANTIATE_TEST_SUITE_P(Advanced, MakePuzzleTest, testing::ValuesIn(LevelCases(Level::Advanced, "advanced")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Expert, MakePuzzleTest, testing::ValuesIn(LevelCases(Level::Expert, "expert")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Extreme, MakePuzzleTest, testing::ValuesIn(LevelCases(Level::Extreme, "extreme")),
                         CaseName);

// Techniques that a puzzle of the level seldom needs unasked.
INSTANTIATE_TEST_SUITE_P(
    Techniques, MakePuzzleTest,
    testing::Values(OrderCase{"hidden_pair", {Level::Intermediate, Technique::HiddenPair, true}, 7},
                    OrderCase{"x_wing", {Level::Advanced, Technique::XWing, true}, 7},
                    OrderCase{"xy_chain", {Level::Expert, Technique::XYChain, false}, 7}),
    CaseName);

// The seed names the puzzle: these digits came from these seeds, and must
// come again with any compiler and standard library.
TEST(MakePuzzle, SameSeedSameDigits) {
    const struct {
        PuzzleOrder order;
        std::uint64_t seed;
        const char* digits;
    } cases[] = {
        {{Level::Beginner, std::nullopt, true},
         1,
         "000000065001209004674030000809003700000000000003800406000090621700305900290000000"},
        {{Level::Expert, std::nullopt, false},
         12345,
         "000700000010006003027009000009050700800003052052000139000900200000405000000000380"},
    };
    for (const auto& c : cases) {
        const auto first = puzzle::MakePuzzle(c.order, c.seed);
        const auto again = puzzle::MakePuzzle(c.order, c.seed);
        ASSERT_TRUE(first && again);
        EXPECT_EQ(Digits(first->board), c.digits) << "seed " << c.seed;
        EXPECT_EQ(first->board, again->board) << "seed " << c.seed;
    }
    const auto other = puzzle::MakePuzzle(cases[0].order, 2);
    ASSERT_TRUE(other);
    EXPECT_NE(Digits(other->board), cases[0].digits);
}

TEST(MakePuzzle, StopsWhenAsked) {
    // Asked between steps, it is not asked again once it has said stop.
    for (const Level level : {Level::Beginner, Level::Extreme}) {
        int asked = 0;
        EXPECT_FALSE(puzzle::MakePuzzle({level, std::nullopt, true}, 1, [&] { return ++asked > 10; }));
        EXPECT_EQ(asked, 11);
    }
}

TEST(MakePuzzle, RefusesATechniqueAboveTheLevel) {
    EXPECT_FALSE(puzzle::MakePuzzle({Level::Intermediate, Technique::XWing, true}, 1));
}

TEST(ParseLevel, ReadsEachSpelling) {
    const struct {
        const char* text;
        std::optional<Level> level;
    } cases[] = {
        {"初級", Level::Beginner},     {"1", Level::Beginner},     {"easy", Level::Beginner},
        {"中級", Level::Intermediate}, {"2", Level::Intermediate}, {"medium", Level::Intermediate},
        {"上級", Level::Advanced},     {"3", Level::Advanced},     {"hard", Level::Advanced},
        {"最上級", Level::Expert},     {"4", Level::Expert},       {"expert", Level::Expert},
        {"超難問", Level::Extreme},    {"5", Level::Extreme},      {"EXTREME", Level::Extreme},
        {"0", std::nullopt},           {"6", std::nullopt},        {"", std::nullopt},
        {"上", std::nullopt},          {"hardest", std::nullopt},  {" 3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(puzzle::ParseLevel(c.text), c.level) << '"' << c.text << '"';
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/check.h"
#include "support/boards.h"

namespace {

using puzzle::Board;

struct Placed {
    int x;
    int y;
    int v;
};

struct CheckCase {
    const char* name;
    std::vector<Placed> digits;
    std::string message;  // empty: the board passes
};

const std::string kHead = "問題に間違いがあります！\n";

std::string Row(int n) { return kHead + std::to_string(n) + "番目の横一列を確認してください"; }
std::string Column(int n) { return kHead + std::to_string(n) + "番目の縦一列を確認してください"; }
std::string Box(int fromLeft, int fromTop) {
    return kHead + "左から" + std::to_string(fromLeft) + "番目、上から" + std::to_string(fromTop) +
           "番目の『３ｘ３ボックス』を確認してください";
}

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckProblemTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckProblemTest, NamesTheFirstRepetitionOnce) {
    const auto& c = GetParam();
    Board board{};
    for (const auto& d : c.digits) board[d.x][d.y] = d.v;

    std::vector<std::string> shown;
    const bool ok = puzzle::CheckProblem(board, [&](std::string_view text) { shown.emplace_back(text); });

    EXPECT_EQ(ok, c.message.empty());
    if (c.message.empty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, CheckProblemTest,
    testing::Values(CheckCase{"EmptyBoardPasses", {}, ""},
                    CheckCase{"RepeatInColumnOne", {{0, 2, 5}, {0, 7, 5}}, Column(1)},
                    CheckCase{"RepeatInRowOne", {{0, 0, 3}, {4, 0, 3}}, Row(1)},
                    CheckCase{"RepeatInFirstBox", {{0, 0, 3}, {1, 1, 3}}, Box(1, 1)},
                    // (1,0) is met at k = 1 by the row test, (0,2) only at k = 2.
                    CheckCase{"SmallerKWinsRowOverColumn", {{0, 0, 4}, {0, 2, 4}, {1, 0, 4}}, Row(1)},
                    // The box walk reaches (4,0) at k = 3, the row test only at k = 4.
                    CheckCase{"BoxBeatsRowAtSmallerK", {{3, 0, 1}, {4, 0, 1}}, Box(2, 1)},
                    CheckCase{"BoxBeatsColumnAtSmallerK", {{0, 3, 5}, {0, 4, 5}}, Box(1, 2)},
                    // Both tests reach a repeat at k = 5: the row test goes first.
                    CheckCase{"RowBeatsColumnAtEqualK", {{0, 0, 7}, {5, 0, 7}, {0, 5, 7}}, Row(1)},
                    // (0,1) is k = 1 for the column test and for the box walk alike.
                    CheckCase{"ColumnBeatsBoxAtEqualK", {{0, 0, 8}, {0, 1, 8}}, Column(1)},
                    CheckCase{"RowIsNumberedFromTheTop", {{2, 4, 6}, {7, 4, 6}}, Row(5)},
                    CheckCase{"ColumnIsNumberedFromTheLeft", {{6, 1, 2}, {6, 8, 2}}, Column(7)},
                    CheckCase{"BoxIsNumberedLeftThenTop", {{7, 1, 9}, {8, 2, 9}}, Box(3, 1)},
                    CheckCase{"LowerBoxNumbering", {{1, 7, 4}, {2, 6, 4}}, Box(1, 3)},
                    // (0,8) comes before (1,0) column by column, though not row by row.
                    CheckCase{"ScanIsColumnMajor", {{1, 0, 2}, {1, 5, 2}, {0, 8, 3}, {5, 8, 3}}, Row(9)},
                    CheckCase{"DifferentDigitsDoNotClash", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {8, 0, 4}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckProblem, FullSolutionPasses) {
    boards::Random random(7);
    const Board solved = boards::SolvedGrid(random);
    int calls = 0;
    EXPECT_TRUE(puzzle::CheckProblem(solved, [&](std::string_view) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

}  // namespace

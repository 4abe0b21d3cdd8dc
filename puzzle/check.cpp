#include "check.h"

#include "explain.h"

namespace puzzle {

namespace {

constexpr std::string_view kHead = "問題に間違いがあります！\n";

std::string Message(Unit unit) { return std::string(kHead) + UnitName(unit) + "を確認してください"; }

}  // namespace

std::optional<std::string> FindProblem(const Board& board) {
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int v = board[x][y];
            if (v == 0) continue;
            // The three tests are interleaved by k: which repetition is named
            // depends on this order, so it must not be regrouped by unit.
            for (int k = 0; k < kSize; ++k) {
                if (k != x && board[k][y] == v) return Message(RowOf({x, y}));
                if (k != y && board[x][k] == v) return Message(ColumnOf({x, y}));
                const Cell b = BoxCell(x, y, k);
                if (b != Cell{x, y} && board[b.x][b.y] == v) return Message(BoxOf({x, y}));
            }
        }
    }
    return std::nullopt;
}

bool CheckProblem(const Board& board, const ShowMessageFn& showMessage) {
    const auto problem = FindProblem(board);
    if (!problem) return true;
    showMessage(*problem);
    return false;
}

}  // namespace puzzle

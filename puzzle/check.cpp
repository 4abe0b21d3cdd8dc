#include "check.h"

namespace puzzle {

namespace {

constexpr std::string_view kHead = "問題に間違いがあります！\n";

std::string RowMessage(int y) {
    return std::string(kHead) + std::to_string(y + 1) + "番目の横一列を確認してください";
}

std::string ColumnMessage(int x) {
    return std::string(kHead) + std::to_string(x + 1) + "番目の縦一列を確認してください";
}

std::string BoxMessage(int x, int y) {
    return std::string(kHead) + "左から" + std::to_string(x / 3 + 1) + "番目、上から" +
           std::to_string(y / 3 + 1) + "番目の『３ｘ３ボックス』を確認してください";
}

}  // namespace

std::optional<std::string> FindProblem(const Board& board) {
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int v = board[x][y];
            if (v == 0) continue;
            // The three tests are interleaved by k: which repetition is named
            // depends on this order, so it must not be regrouped by unit.
            for (int k = 0; k < kSize; ++k) {
                if (k != x && board[k][y] == v) return RowMessage(y);
                if (k != y && board[x][k] == v) return ColumnMessage(x);
                const Cell b = BoxCell(x, y, k);
                if (b != Cell{x, y} && board[b.x][b.y] == v) return BoxMessage(x, y);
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

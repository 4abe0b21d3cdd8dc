#include "board.h"

namespace puzzle {

void ClearBoard(Board& board) {
    for (auto& column : board) column.fill(0);
}

void CycleCell(Board& board, int x, int y, int step) {
    if (!OnBoard(x, y)) return;
    auto& value = board[x][y];
    // The double modulo keeps the result in 0..9 for any step.
    value = ((value + step) % 10 + 10) % 10;
}

}  // namespace puzzle

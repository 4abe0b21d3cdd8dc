#include "candidates.h"

namespace puzzle {

Digits PlacedIn(const Board& board, Unit unit) {
    Digits placed = 0;
    for (int k = 0; k < kSize; ++k) {
        const Cell cell = UnitCell(unit, k);
        if (const int value = board[cell.x][cell.y]; value >= 1 && value <= 9) placed |= DigitBit(value);
    }
    return placed;
}

Digits CandidatesOf(const Board& board, Cell cell) {
    if (board[cell.x][cell.y] != 0) return 0;
    return kAllDigits &
           ~(PlacedIn(board, RowOf(cell)) | PlacedIn(board, ColumnOf(cell)) | PlacedIn(board, BoxOf(cell)));
}

}  // namespace puzzle

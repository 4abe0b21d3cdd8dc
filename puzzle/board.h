#pragma once

#include <array>
#include <cstdint>

namespace puzzle {

inline constexpr int kSize = 9;
inline constexpr int kCells = kSize * kSize;

// Board[x][y]: x is the column from the left, y the row from the top. The outer
// index is the column, so the cells lie column by column (linear index x*9 + y).
// A value is 0 for an empty cell or a digit 1..9.
using Board = std::array<std::array<std::int32_t, kSize>, kSize>;

struct Cell {
    int x;
    int y;
    friend constexpr bool operator==(Cell, Cell) = default;
};

constexpr int LinearIndex(int x, int y) { return x * kSize + y; }
constexpr Cell CellAt(int index) { return {index / kSize, index % kSize}; }

// Reading order: row by row from the top, each row from the left. Puzzles are
// written down in it, and screen readers number a table's cells in it.
constexpr int ReadingIndex(Cell cell) { return cell.y * kSize + cell.x; }
constexpr Cell ReadingCell(int index) { return {index % kSize, index / kSize}; }

// The k-th cell (k = 0..8) of the box holding (x, y): down each column of the
// box, left column first. The check and the solver both rely on this order.
constexpr Cell BoxCell(int x, int y, int k) { return {x / 3 * 3 + k / 3, y / 3 * 3 + k % 3}; }

constexpr bool OnBoard(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

void ClearBoard(Board& board);

// Replaces the value v of cell (x, y) by (v + step + 10) mod 10, so +1 steps
// 0→1→…→9→0 and −1 steps back. A cell outside the board is ignored, so a caller
// can never write past the 81 cells.
void CycleCell(Board& board, int x, int y, int step);

}  // namespace puzzle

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

// The units the rules work on. A row is numbered by its y, a column by its x,
// a box by its place in reading order (0 top left, 8 bottom right).
enum class UnitKind { Row, Column, Box };
struct Unit {
    UnitKind kind;
    int index;
    friend constexpr bool operator==(Unit, Unit) = default;
};

constexpr Unit RowOf(Cell cell) { return {UnitKind::Row, cell.y}; }
constexpr Unit ColumnOf(Cell cell) { return {UnitKind::Column, cell.x}; }
constexpr Unit BoxOf(Cell cell) { return {UnitKind::Box, cell.y / 3 * 3 + cell.x / 3}; }

// The k-th cell (k = 0..8) of a unit: a row from the left, a column from the
// top, a box in its walk order.
constexpr Cell UnitCell(Unit unit, int k) {
    switch (unit.kind) {
        case UnitKind::Row:
            return {k, unit.index};
        case UnitKind::Column:
            return {unit.index, k};
        case UnitKind::Box:
            break;
    }
    return BoxCell(unit.index % 3 * 3, unit.index / 3 * 3, k);
}

void ClearBoard(Board& board);

// Replaces the value v of cell (x, y) by (v + step + 10) mod 10, so +1 steps
// 0→1→…→9→0 and −1 steps back. A cell outside the board is ignored, so a caller
// can never write past the 81 cells.
void CycleCell(Board& board, int x, int y, int step);

}  // namespace puzzle

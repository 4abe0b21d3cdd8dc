#pragma once

#include <cstdint>

#include "board.h"

namespace puzzle {

// A set of digits: bit d-1 stands for digit d.
using Digits = std::uint16_t;
inline constexpr Digits kAllDigits = 0x1ff;
constexpr Digits DigitBit(int digit) { return static_cast<Digits>(1u << (digit - 1)); }

// The digits placed in a unit.
Digits PlacedIn(const Board& board, Unit unit);

// The candidates of an empty cell by elimination: the digits that no cell of
// its row, column or box holds. None for a cell that holds a digit.
Digits CandidatesOf(const Board& board, Cell cell);

}  // namespace puzzle

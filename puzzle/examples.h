#pragma once

#include <array>
#include <string_view>

#include "board.h"

namespace puzzle {

// The eight built-in puzzles, 81 digits each, "0" for an empty cell. Character k
// is the cell with linear index k, so the text runs column by column.
extern const std::array<std::string_view, 8> ExampleProblems;

// Replaces every cell of the board by the matching character of text, which must
// be 81 digits as in ExampleProblems.
void LoadExample(Board& board, std::string_view text);

}  // namespace puzzle

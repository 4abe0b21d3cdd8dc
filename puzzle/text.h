#pragma once

// Puzzles written as text, as they travel by clipboard and by mail: the cells
// row by row from the top, each row from the left.

#include <optional>
#include <string_view>

#include "puzzle/board.h"

namespace puzzle {

// Reads UTF-8 text as a puzzle. "1"–"9" are digits; "0", ".", "*", "_", "x" and
// "X" are empty cells; the full-width "１"–"９", "０" and "．" count the same.
// Spaces, tabs, line breaks and the grid characters "|", "-", "+" and "=" are
// skipped, and so is a line whose first non-blank character is "#". Exactly 81
// cells make a puzzle; anything else, and any other character, gives nothing.
// Reading stops as soon as the text can no longer be a puzzle.
std::optional<Board> ReadPuzzleText(std::string_view text);

}  // namespace puzzle

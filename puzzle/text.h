#pragma once

// Puzzles written as text, as they travel by clipboard and by mail: the cells
// row by row from the top, each row from the left.

#include <optional>
#include <string>
#include <string_view>

#include "puzzle/board.h"

namespace puzzle {

// Reads UTF-8 text as a puzzle. "1"–"9" are digits; "0", ".", "*", "_", "x" and
// "X" are empty cells; the full-width "１"–"９", "０" and "．" count the same.
// Spaces, tabs, line breaks and the grid characters "|", "-", "+" and "=" are
// skipped, and so is a line whose first non-blank character is "#". Exactly 81
// cells make a puzzle.
//
// A text those rules refuse is read again by wider ones, for the forms puzzles
// come in from other programs and web pages:
// - the ideographic space, the no-break space, a byte-order mark, commas and
//   semicolons are blanks; "＊", "＿", "ｘ" and "Ｘ" empty cells; "｜", "－",
//   "＋", "＝" and the box-drawing characters grid characters; "＃" starts a
//   comment;
// - a line of nothing but grid characters, "*" and blanks is skipped whole;
// - a "[Puzzle]" line starts the cells and any other "[…]" line ends them, as
//   in .sdk files;
// - when the lines together do not hold 81 cells, the first line that holds
//   81 by itself is the puzzle, as in .sdm files;
// - failing that, 81 groups of digits between blanks and grid lines, some
//   longer than one, are a grid of candidates: a group of one digit is a given,
//   a longer group an empty cell.
// Any other character, and a text that is not UTF-8, gives nothing.
std::optional<Board> ReadPuzzleText(std::string_view text);

// The board as nine lines of nine characters, "." for an empty cell, the
// form that solver sites and forums read.
std::string WriteRows(const Board& board);

}  // namespace puzzle

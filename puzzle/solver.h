#pragma once

#include "board.h"

namespace puzzle {

// Fills every empty cell that follows from the naked-single and hidden-single
// rules, and nothing else. Placements go one at a time: after each, the next is
// the first empty cell in column-major order (column by column, each from the
// top) that has a single, taking the lowest digit that is a hidden single there,
// else its sole candidate. The order only matters on boards without a solution,
// where it decides which of two competing placements wins.
//
// Meant for boards that CheckProblem accepts. On any board whose values are 0..9
// it still ends, reads and writes only the 81 cells and writes only 0..9.
void SolveProblem(Board& board);

}  // namespace puzzle

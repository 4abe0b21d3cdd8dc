#pragma once

#include <vector>

#include "puzzle/board.h"
#include "puzzle/solver.h"

namespace oracle {

// The singles procedure written out loop for loop with plain arrays: a full
// elimination pass and a single scan from the top-left after every placement.
// It is slow on purpose; the shipped solver must agree with it on every board.
void SolveProblem(puzzle::Board& board);

// The same, with each placement and the test that made it, in order.
std::vector<puzzle::Step> SolveSteps(puzzle::Board& board);

}  // namespace oracle

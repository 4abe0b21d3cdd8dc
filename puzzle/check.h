#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board.h"

namespace puzzle {

// Shows one text to the user and returns once it was acknowledged.
using ShowMessageFn = std::function<void(std::string_view)>;

// The message for the first repeated digit in the board's fixed scan order, or
// nothing when no digit repeats within a row, a column or a box.
std::optional<std::string> FindProblem(const Board& board);

// True when no digit repeats; otherwise shows exactly one message naming where
// to look and returns false. The board is left as it is.
bool CheckProblem(const Board& board, const ShowMessageFn& showMessage);

}  // namespace puzzle

// Any bytes may be pasted. The reader must never crash or hang, whatever it
// returns holds only cell values, and the collection's first puzzle is the
// one a paste takes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "puzzle/text.h"

namespace {

void CheckValues(const puzzle::Board& board) {
    for (const auto& column : board)
        for (const int value : column)
            if (value < 0 || value > 9) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto board = puzzle::ReadPuzzleText(input);
    const puzzle::Puzzles puzzles = puzzle::ReadPuzzles(input);
    if (puzzles.empty() == board.has_value()) std::abort();
    if (board && puzzles[0] != *board) std::abort();
    for (std::size_t n = 0; n < puzzles.size(); ++n) CheckValues(puzzles[n]);
    return 0;
}

// Any bytes may be handed to the reader. It must never crash, and what it
// accepts must write back as exactly the 81 digits it took from the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "problem_file/ProblemFormat.h"

namespace {

// The digits the reader should have taken: carriage returns dropped, nothing
// from the first byte 26 on, the first 81 of what is left, none at all when
// they are not complete within the limit.
std::string Expected(std::string_view input) {
    std::string taken;
    for (std::size_t i = 0; i < input.size() && taken.size() < 81; ++i) {
        if (i == static_cast<std::size_t>(problem_file::kMostBytesRead)) return {};
        const char ch = input[i];
        if (ch == '\r') continue;
        if (ch == 26) break;
        taken += ch;
    }
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    puzzle::Board board;
    for (auto& column : board) column.fill(5);
    const bool accepted = problem_file::ParseProblem(input, board);
    const std::string taken = Expected(input);
    const bool allDigits = taken.size() == 81 && taken.find_first_not_of("0123456789") == std::string::npos;
    if (accepted != allDigits) std::abort();
    if (accepted && problem_file::FormatProblem(board) != taken) std::abort();
    if (!accepted && board != puzzle::Board{}) std::abort();
    return 0;
}

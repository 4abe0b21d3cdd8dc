#pragma once

// The ".npl" problem format on its own: 81 ASCII digits, row by row from the top,
// each row from the left, "0" for an empty cell; no header and no line ending.

#include <string>
#include <string_view>

#include "puzzle/board.h"

namespace problem_file {

inline constexpr std::string_view kExtension = ".npl";
inline constexpr int kProblemBytes = puzzle::kCells;
// Only carriage returns can keep a file short of its cells for long; a file
// still short of them after this much is taken as damaged.
inline constexpr long kMostBytesRead = 1 << 20;

// Whether a file name ends in ".npl", byte for byte: ".NPL" does not.
bool HasProblemExtension(std::string_view name);

// Whether a file name ends in an extension of the text files that other
// programs keep puzzles in: ".sdk", ".ss", ".sdm", ".txt" or ".opensudoku", in
// either case.
bool HasTextExtension(std::string_view name);

// The 81 bytes that stand for the board.
std::string FormatProblem(const puzzle::Board& board);

// Reads the format as a text reader does: a carriage return is skipped wherever
// it stands, the first byte 26 ends the input, and of what remains the first 81
// characters are the cells; anything after them is ignored. An input still
// short of its cells after kMostBytesRead bytes is rejected. Feed the input in
// pieces until Done() says no more is needed.
class ProblemReader {
public:
    enum class State { NeedMore, Accepted, Rejected };

    // Takes the next piece of input; returns the state after it.
    State Feed(std::string_view bytes);
    // The input has ended; a board still short of 81 digits is rejected.
    State Finish();
    // Finishes, then hands over the result: on acceptance the board receives
    // the 81 cells; on rejection every cell is cleared, so no partly read board
    // is left behind. Returns whether the input was accepted.
    bool TakeBoard(puzzle::Board& board);

    bool Done() const { return state_ != State::NeedMore; }
    // The cells read so far; all 81 once accepted.
    const puzzle::Board& Board() const { return board_; }

private:
    State state_ = State::NeedMore;
    int read_ = 0;
    long fed_ = 0;
    puzzle::Board board_{};
};

// The whole of an input at once, handed over as TakeBoard does.
bool ParseProblem(std::string_view bytes, puzzle::Board& board);

}  // namespace problem_file

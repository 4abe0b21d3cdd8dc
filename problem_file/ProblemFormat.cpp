#include "ProblemFormat.h"

namespace problem_file {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = 26;

}  // namespace

bool HasProblemExtension(std::string_view name) { return name.ends_with(kExtension); }

bool HasTextExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return false;
    std::string extension(name.substr(dot));
    for (char& ch : extension)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return extension == ".sdk" || extension == ".ss" || extension == ".sdm" || extension == ".txt" ||
           extension == ".opensudoku";
}

std::string FormatProblem(const puzzle::Board& board) {
    std::string bytes;
    bytes.reserve(kProblemBytes);
    for (int n = 0; n < kProblemBytes; ++n) {
        const puzzle::Cell cell = puzzle::ReadingCell(n);
        bytes += static_cast<char>('0' + board[cell.x][cell.y]);
    }
    return bytes;
}

ProblemReader::State ProblemReader::Feed(std::string_view bytes) {
    for (char ch : bytes) {
        if (state_ != State::NeedMore) break;
        if (++fed_ > kMostBytesRead) {
            state_ = State::Rejected;
            break;
        }
        if (ch == kCarriageReturn) continue;
        if (ch == kEndOfFile) return Finish();
        const int v = ch - '0';
        if (v < 0 || v > 9) {
            state_ = State::Rejected;
            break;
        }
        const puzzle::Cell cell = puzzle::ReadingCell(read_);
        board_[cell.x][cell.y] = v;
        if (++read_ == kProblemBytes) state_ = State::Accepted;
    }
    return state_;
}

ProblemReader::State ProblemReader::Finish() {
    if (state_ == State::NeedMore) state_ = State::Rejected;
    return state_;
}

bool ProblemReader::TakeBoard(puzzle::Board& board) {
    if (Finish() == State::Accepted) {
        board = board_;
        return true;
    }
    puzzle::ClearBoard(board);
    return false;
}

bool ParseProblem(std::string_view bytes, puzzle::Board& board) {
    ProblemReader reader;
    reader.Feed(bytes);
    return reader.TakeBoard(board);
}

}  // namespace problem_file

#include "boards.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "puzzle/examples.h"

namespace boards {

namespace {

// A random order of 0..8 that keeps the three groups of three together.
std::array<int, 9> BandOrder(Random& random) {
    std::array<int, 3> bands{0, 1, 2};
    for (int i = 2; i > 0; --i) std::swap(bands[i], bands[random.Below(i + 1)]);
    std::array<int, 9> order{};
    for (int b = 0; b < 3; ++b) {
        std::array<int, 3> inner{0, 1, 2};
        for (int i = 2; i > 0; --i) std::swap(inner[i], inner[random.Below(i + 1)]);
        for (int k = 0; k < 3; ++k) order[b * 3 + k] = bands[b] * 3 + inner[k];
    }
    return order;
}

}  // namespace

puzzle::Board SolvedGrid(Random& random) {
    std::array<int, 9> digits{};
    std::iota(digits.begin(), digits.end(), 1);
    for (int i = 8; i > 0; --i) std::swap(digits[i], digits[random.Below(i + 1)]);
    const auto columns = BandOrder(random);
    const auto rows = BandOrder(random);
    const bool transpose = random.Below(2) == 1;
    puzzle::Board board{};
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int cx = columns[x];
            const int cy = rows[y];
            const int pattern = (cy * 3 + cy / 3 + cx) % 9;
            (transpose ? board[y][x] : board[x][y]) = digits[pattern];
        }
    }
    return board;
}

puzzle::Board SubsetOfSolution(Random& random, int keepPercent) {
    puzzle::Board board = SolvedGrid(random);
    for (auto& column : board)
        for (auto& cell : column)
            if (random.Below(100) >= keepPercent) cell = 0;
    return board;
}

puzzle::Board RepeatFreeFill(Random& random, int attempts) {
    puzzle::Board board{};
    for (int a = 0; a < attempts; ++a) {
        const int x = random.Below(9);
        const int y = random.Below(9);
        const int v = 1 + random.Below(9);
        if (board[x][y] != 0) continue;
        bool clash = false;
        for (int k = 0; k < 9; ++k) {
            const puzzle::Cell b = puzzle::BoxCell(x, y, k);
            clash = clash || board[k][y] == v || board[x][k] == v || board[b.x][b.y] == v;
        }
        if (!clash) board[x][y] = v;
    }
    return board;
}

std::vector<puzzle::Board> MixedCorpus(std::uint64_t seed, int count) {
    Random random(seed);
    std::vector<puzzle::Board> corpus;
    corpus.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            corpus.push_back(SubsetOfSolution(random, 20 + random.Below(60)));
        else
            corpus.push_back(RepeatFreeFill(random, 10 + random.Below(50)));
    }
    return corpus;
}

puzzle::Board Example(int n) {
    puzzle::Board board{};
    puzzle::LoadExample(board, puzzle::ExampleProblems[static_cast<std::size_t>(n - 1)]);
    return board;
}

std::string ToText(const puzzle::Board& board) {
    std::string text;
    for (const auto& column : board)
        for (auto cell : column) text += static_cast<char>('0' + cell);
    return text;
}

std::string Picture(const puzzle::Board& board) {
    std::string picture;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            picture += board[x][y] == 0 ? '.' : static_cast<char>('0' + board[x][y]);
            picture += x == 8 ? '\n' : ' ';
        }
    }
    return picture;
}

}  // namespace boards

namespace boards {

namespace {

bool Allowed(const puzzle::Board& board, int x, int y, int v) {
    for (int k = 0; k < 9; ++k) {
        const puzzle::Cell b = puzzle::BoxCell(x, y, k);
        if (board[k][y] == v || board[x][k] == v || board[b.x][b.y] == v) return false;
    }
    return true;
}

void Search(puzzle::Board& board, int& found, int limit) {
    for (int i = 0; i < 81; ++i) {
        const puzzle::Cell c = puzzle::CellAt(i);
        if (board[c.x][c.y] != 0) continue;
        for (int v = 1; v <= 9 && found < limit; ++v) {
            if (!Allowed(board, c.x, c.y, v)) continue;
            board[c.x][c.y] = v;
            Search(board, found, limit);
            board[c.x][c.y] = 0;
        }
        return;
    }
    ++found;
}

}  // namespace

int CountSolutions(const puzzle::Board& board, int limit) {
    puzzle::Board work = board;
    int found = 0;
    Search(work, found, limit);
    return found;
}

bool IsValidSolution(const puzzle::Board& board) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int v = board[x][y];
            if (v < 1 || v > 9) return false;
            puzzle::Board others = board;
            others[x][y] = 0;
            if (!Allowed(others, x, y, v)) return false;
        }
    }
    return true;
}

puzzle::Board FromRows(const std::array<std::string_view, 9>& rows) {
    puzzle::Board board{};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) board[x][y] = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
    return board;
}

}  // namespace boards

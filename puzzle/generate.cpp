#include "generate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "candidates.h"
#include "solutions.h"
#include "tables.h"

namespace puzzle {

namespace {

using logic::Level;
using tables::kTables;

// Draws from a fixed algorithm with a fixed recipe of our own: the standard
// distributions and std::shuffle may draw differently in another library,
// and then a seed would no longer name one puzzle.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}

    // Each number below n as likely as the others: a draw from the top of the
    // engine's range, which would favour the small ones, is drawn again.
    int Below(int n) {
        const auto bound = static_cast<std::uint64_t>(n);
        constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t limit = kMost - kMost % bound;
        std::uint64_t x = engine_();
        while (x >= limit) x = engine_();
        return static_cast<int>(x % bound);
    }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }

private:
    std::mt19937_64 engine_;
};

// A complete grid: the cell with the fewest digits left first, its digits in
// a random order, back a step where a cell has none.
class FullGrid {
public:
    explicit FullGrid(Draw& draw) : draw_(draw) {}

    Board Make() {
        cells_.fill(0);
        placed_.fill(0);
        Fill(kCells);
        Board board{};
        for (int i = 0; i < kCells; ++i) board[i / kSize][i % kSize] = cells_[i];
        return board;
    }

private:
    Digits Free(int i) const {
        const auto& u = kTables.unitsOf[i];
        return kAllDigits & ~(placed_[u[0]] | placed_[u[1]] | placed_[u[2]]);
    }

    bool Fill(int empty) {
        if (empty == 0) return true;
        int best = -1;
        int fewest = kSize + 1;
        for (int i = 0; i < kCells; ++i) {
            if (cells_[i] != 0) continue;
            const int count = std::popcount(Free(i));
            if (count < fewest) {
                fewest = count;
                best = i;
            }
        }
        std::vector<int> digits;
        for (int d = 1; d <= kSize; ++d)
            if (Free(best) & DigitBit(d)) digits.push_back(d);
        draw_.Shuffle(digits);
        const auto& u = kTables.unitsOf[best];
        for (int d : digits) {
            cells_[best] = d;
            for (auto unit : u) placed_[unit] |= DigitBit(d);
            if (Fill(empty - 1)) return true;
            for (auto unit : u) placed_[unit] &= static_cast<Digits>(~DigitBit(d));
        }
        cells_[best] = 0;
        return false;
    }

    Draw& draw_;
    std::array<int, kCells> cells_{};
    std::array<Digits, tables::kUnits> placed_{};
};

// Where the rating puts a board that has one solution, against the level
// ordered. The solve stops at the level: up to there its steps are the full
// solve's, and a board it cannot finish needs more.
enum class Fit { Easier, Exact, Harder };

struct Rated {
    Fit fit;
    logic::Rating rating;
};

Rated RateAgainst(const Board& board, Level level) {
    const logic::Rating rating = logic::Rate(board, {true, level});
    const Fit fit = !rating.complete ? Fit::Harder : rating.level < level ? Fit::Easier : Fit::Exact;
    return {fit, rating};
}

bool Uses(const logic::Rating& rating, const PuzzleOrder& order) {
    return !order.technique || rating.uses[static_cast<int>(*order.technique)] > 0;
}

int Turned(int i) { return kCells - 1 - i; }

// The cells that go together: a cell and its partner under the half turn,
// or each cell alone.
std::vector<std::vector<int>> Groups(bool symmetric) {
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < kCells; ++i) {
        if (!symmetric)
            groups.push_back({i});
        else if (i < Turned(i))
            groups.push_back({i, Turned(i)});
        else if (i == Turned(i))
            groups.push_back({i});
    }
    return groups;
}

int& At(Board& board, int i) { return board[i / kSize][i % kSize]; }

// One try from one full grid. Givens go in a random order, each kept out
// while the board keeps its one solution. Up to 上級 the rating goes with
// every step: a removal stays only while the board rates at or below the
// level and, once its solve uses the technique, still uses it. Above, where
// a board taken down to its last given seldom rates too hard, only the board
// that is left is rated, which makes a miss cheap.
class Attempt {
public:
    Attempt(const PuzzleOrder& order, Draw& draw, const StopAsked& stop)
        : order_(order), stop_(stop), solution_(FullGrid(draw).Make()), board_(solution_) {
        groups_ = Groups(order.symmetric);
        draw.Shuffle(groups_);
        rateEachStep_ = order.level <= Level::Advanced;
    }

    // The puzzle, or nothing when the try missed or was stopped.
    std::optional<NewPuzzle> Run() {
        bool used = false;
        // The rating of the board as it stands, once a removal was rated.
        std::optional<Rated> last;
        for (const auto& group : groups_) {
            if (Stopped()) return std::nullopt;
            Take(group);
            bool keep = CountSolutions(board_) == Solutions::One;
            if (keep && rateEachStep_) {
                Rated rated = RateAgainst(board_, order_.level);
                keep = rated.fit != Fit::Harder && (!used || Uses(rated.rating, order_));
                if (keep) {
                    used = Uses(rated.rating, order_);
                    last = std::move(rated);
                }
            }
            if (!keep) PutBack(group);
        }
        Rated rated = last ? *std::move(last) : RateAgainst(board_, order_.level);
        if (rated.fit != Fit::Exact || !Uses(rated.rating, order_)) return std::nullopt;
        // A solve that is not quite monotone in the givens can leave one
        // that could go after all; the pass repeats until none can. Where
        // only the one solution was kept, no given can go: taking more away
        // never brings the solutions back to one.
        for (bool took = rateEachStep_; took;) {
            took = false;
            for (const auto& group : groups_) {
                if (Stopped()) return std::nullopt;
                if (At(board_, group.front()) == 0) continue;
                Take(group);
                if (CountSolutions(board_) == Solutions::One) {
                    const Rated without = RateAgainst(board_, order_.level);
                    if (without.fit == Fit::Exact && Uses(without.rating, order_)) {
                        rated = without;
                        took = true;
                        continue;
                    }
                }
                PutBack(group);
            }
        }
        return NewPuzzle{board_, rated.rating};
    }

    bool WasStopped() const { return stopped_; }

private:
    bool Stopped() {
        stopped_ = stopped_ || (stop_ && stop_());
        return stopped_;
    }
    void Take(const std::vector<int>& group) {
        for (int i : group) At(board_, i) = 0;
    }
    void PutBack(const std::vector<int>& group) {
        for (int i : group) At(board_, i) = At(solution_, i);
    }

    const PuzzleOrder& order_;
    const StopAsked& stop_;
    Board solution_;
    Board board_;
    std::vector<std::vector<int>> groups_;
    bool rateEachStep_ = true;
    bool stopped_ = false;
};

}  // namespace

std::optional<NewPuzzle> MakePuzzle(const PuzzleOrder& order, std::uint64_t seed, const StopAsked& stop) {
    if (order.technique && logic::Info(*order.technique).level > order.level) return std::nullopt;
    Draw draw(seed);
    for (;;) {
        Attempt attempt(order, draw, stop);
        if (auto made = attempt.Run()) return made;
        if (attempt.WasStopped()) return std::nullopt;
    }
}

std::optional<logic::Level> ParseLevel(std::string_view text) {
    constexpr std::string_view kAscii[] = {"easy", "medium", "hard", "expert", "extreme"};
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (int i = 0; i <= static_cast<int>(Level::Extreme); ++i) {
        const auto level = static_cast<Level>(i);
        if (text == logic::LevelName(level) || lower == kAscii[i] || text == std::to_string(i + 1))
            return level;
    }
    return std::nullopt;
}

}  // namespace puzzle

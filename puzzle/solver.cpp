#include "solver.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "tables.h"

namespace puzzle {

namespace {

using Mask = std::uint16_t;
constexpr Mask kAllDigits = 0x1ff;
using tables::kTables;
using tables::kUnits;

// Candidates and per-unit counts are kept up to date placement by placement, and
// so is the set of cells that have a single; the next placement is then just the
// lowest member of that set.
class Solver {
public:
    explicit Solver(const Board& board) {
        for (int i = 0; i < kCells; ++i) {
            const Cell c = CellAt(i);
            value_[i] = board[c.x][c.y];
            if (value_[i] >= 1 && value_[i] <= 9)
                for (auto u : kTables.unitsOf[i]) placed_[u] |= Bit(value_[i] - 1);
        }
        for (int i = 0; i < kCells; ++i) {
            if (value_[i] != 0) continue;
            const auto& u = kTables.unitsOf[i];
            candidates_[i] = kAllDigits & ~(placed_[u[0]] | placed_[u[1]] | placed_[u[2]]);
            for (Mask m = candidates_[i]; m != 0; m &= m - 1)
                for (auto unit : u) ++count_[unit][std::countr_zero(m)];
        }
        for (int unit = 0; unit < kUnits; ++unit)
            for (int d = 0; d < kSize; ++d)
                if (count_[unit][d] == 1) once_[unit] |= Bit(d);
        for (int i = 0; i < kCells; ++i) Recheck(i);
    }

    // The placement the procedure makes next, if any.
    std::optional<Step> Next() const {
        if (pending_[0] == 0 && pending_[1] == 0) return std::nullopt;
        const int i = pending_[0] != 0 ? std::countr_zero(pending_[0]) : 64 + std::countr_zero(pending_[1]);
        const Mask hidden = HiddenSingles(i);
        const int d = std::countr_zero(hidden != 0 ? hidden : candidates_[i]);
        // For its digit the procedure tests the row, then the column, then the
        // box; the naked single only after all nine digits.
        Rule rule = Rule::NakedSingle;
        if (hidden != 0) {
            const auto& u = kTables.unitsOf[i];
            rule = once_[u[0]] & Bit(d)   ? Rule::HiddenInRow
                   : once_[u[1]] & Bit(d) ? Rule::HiddenInColumn
                                          : Rule::HiddenInBox;
        }
        return Step{CellAt(i), d + 1, rule};
    }

    void Run(std::vector<Step>* steps) {
        while (const std::optional<Step> step = Next()) {
            Place(LinearIndex(step->cell.x, step->cell.y), step->digit - 1);
            if (steps) steps->push_back(*step);
        }
    }

    void CopyTo(Board& board) const {
        for (int i = 0; i < kCells; ++i) {
            const Cell c = CellAt(i);
            board[c.x][c.y] = value_[i];
        }
    }

private:
    static constexpr Mask Bit(int d) { return static_cast<Mask>(1u << d); }

    Mask HiddenSingles(int i) const {
        const auto& u = kTables.unitsOf[i];
        return candidates_[i] & (once_[u[0]] | once_[u[1]] | once_[u[2]]);
    }

    bool HasSingle(int i) const { return HiddenSingles(i) != 0 || std::popcount(candidates_[i]) == 1; }

    void SetPending(int i, bool on) {
        const auto bit = std::uint64_t{1} << (i % 64);
        if (on)
            pending_[i / 64] |= bit;
        else
            pending_[i / 64] &= ~bit;
    }

    void Recheck(int i) { SetPending(i, value_[i] == 0 && HasSingle(i)); }

    // One empty cell of the unit no longer has digit d as a candidate.
    void Drop(int unit, int d) {
        const int left = --count_[unit][d];
        if (left == 1) {
            once_[unit] |= Bit(d);
            for (auto q : kTables.cellsOf[unit])
                if (candidates_[q] & Bit(d)) SetPending(q, true);
        } else if (left == 0) {
            once_[unit] &= static_cast<Mask>(~Bit(d));
        }
    }

    void Place(int i, int d) {
        const Mask bit = Bit(d);
        const Mask old = candidates_[i];
        value_[i] = d + 1;
        candidates_[i] = 0;
        SetPending(i, false);
        for (auto unit : kTables.unitsOf[i]) {
            placed_[unit] |= bit;
            for (Mask m = old; m != 0; m &= m - 1) Drop(unit, std::countr_zero(m));
        }
        std::array<std::uint8_t, 20> touched;
        int touchedCount = 0;
        for (auto q : kTables.peersOf[i]) {
            if ((candidates_[q] & bit) == 0) continue;
            candidates_[q] &= static_cast<Mask>(~bit);
            for (auto unit : kTables.unitsOf[q]) Drop(unit, d);
            touched[touchedCount++] = q;
        }
        // Drop may have marked a peer that then lost the digit as well; only a
        // check after all updates tells which peers still have a single.
        for (int k = 0; k < touchedCount; ++k) Recheck(touched[k]);
    }

    std::array<std::int32_t, kCells> value_{};
    std::array<Mask, kCells> candidates_{};
    std::array<Mask, kUnits> placed_{};
    std::array<Mask, kUnits> once_{};
    std::array<std::array<std::uint8_t, kSize>, kUnits> count_{};
    std::array<std::uint64_t, 2> pending_{};
};

}  // namespace

void SolveProblem(Board& board) {
    Solver solver(board);
    solver.Run(nullptr);
    solver.CopyTo(board);
}

std::vector<Step> SolveSteps(Board& board) {
    std::vector<Step> steps;
    Solver solver(board);
    solver.Run(&steps);
    solver.CopyTo(board);
    return steps;
}

std::optional<Step> NextStep(const Board& board) { return Solver(board).Next(); }

std::optional<Unit> UnitOf(const Step& step) {
    switch (step.rule) {
        case Rule::HiddenInRow:
            return RowOf(step.cell);
        case Rule::HiddenInColumn:
            return ColumnOf(step.cell);
        case Rule::HiddenInBox:
            return BoxOf(step.cell);
        case Rule::NakedSingle:
            break;
    }
    return std::nullopt;
}

}  // namespace puzzle

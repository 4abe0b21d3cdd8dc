#include "solutions.h"

#include <bit>

#include "candidates.h"
#include "tables.h"

namespace puzzle {

namespace {

using tables::kTables;
using tables::kUnits;

// A partly filled grid and the candidates of its empty cells; copied at each
// guess, so that a wrong one costs nothing to undo.
struct Grid {
    std::array<Digits, kCells> candidates{};  // 0 for a filled cell
    std::array<Digits, kUnits> placed{};
    int empty = 0;

    // Puts digit d into cell i; false when that leaves a peer without a
    // candidate.
    bool Place(int i, Digits digit) {
        candidates[i] = 0;
        --empty;
        for (auto unit : kTables.unitsOf[i]) placed[unit] |= digit;
        for (auto q : kTables.peersOf[i]) {
            if ((candidates[q] & digit) == 0) continue;
            candidates[q] &= static_cast<Digits>(~digit);
            if (candidates[q] == 0) return false;
        }
        return true;
    }

    // Places every naked and hidden single until none is left; false on a
    // contradiction: a cell without a candidate, or a digit without a place.
    bool Propagate() {
        for (bool placedOne = true; placedOne;) {
            placedOne = false;
            for (int i = 0; i < kCells; ++i) {
                if (candidates[i] != 0 && std::has_single_bit(candidates[i])) {
                    if (!Place(i, candidates[i])) return false;
                    placedOne = true;
                }
            }
            for (int unit = 0; unit < kUnits; ++unit) {
                Digits once = 0;
                Digits twice = 0;
                for (auto q : kTables.cellsOf[unit]) {
                    twice |= once & candidates[q];
                    once |= candidates[q];
                }
                if ((once | placed[unit]) != kAllDigits) return false;
                for (Digits single = once & ~twice; single != 0; single &= single - 1) {
                    const Digits digit = single & -single;
                    for (auto q : kTables.cellsOf[unit]) {
                        if ((candidates[q] & digit) == 0) continue;
                        if (!Place(q, digit)) return false;
                        placedOne = true;
                        break;
                    }
                }
            }
        }
        return true;
    }
};

// Adds the complete grids that extend grid to found, stopping at two.
void Search(Grid grid, int& found) {
    if (!grid.Propagate()) return;
    if (grid.empty == 0) {
        ++found;
        return;
    }
    // The empty cell with the fewest candidates: fewest guesses to try.
    int best = -1;
    int fewest = kSize + 1;
    for (int i = 0; i < kCells && fewest > 2; ++i) {
        const int count = std::popcount(grid.candidates[i]);
        if (count != 0 && count < fewest) {
            fewest = count;
            best = i;
        }
    }
    for (Digits left = grid.candidates[best]; left != 0 && found < 2; left &= left - 1) {
        Grid guess = grid;
        if (guess.Place(best, left & -left)) Search(guess, found);
    }
}

}  // namespace

Solutions CountSolutions(const Board& board) {
    Grid grid;
    for (int i = 0; i < kCells; ++i) {
        const Cell cell = CellAt(i);
        const int value = board[cell.x][cell.y];
        if (value < 1 || value > 9) continue;
        const auto& units = kTables.unitsOf[i];
        // Givens that repeat a digit leave no grid to find.
        for (auto unit : units)
            if (grid.placed[unit] & DigitBit(value)) return Solutions::None;
        for (auto unit : units) grid.placed[unit] |= DigitBit(value);
    }
    for (int i = 0; i < kCells; ++i) {
        const Cell cell = CellAt(i);
        if (board[cell.x][cell.y] != 0) continue;
        const auto& u = kTables.unitsOf[i];
        grid.candidates[i] = kAllDigits & ~(grid.placed[u[0]] | grid.placed[u[1]] | grid.placed[u[2]]);
        if (grid.candidates[i] == 0) return Solutions::None;
        ++grid.empty;
    }
    int found = 0;
    Search(grid, found);
    return found == 0 ? Solutions::None : found == 1 ? Solutions::One : Solutions::Many;
}

}  // namespace puzzle

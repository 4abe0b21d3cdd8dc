#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"

namespace boards {

// Cheap, reproducible randomness: the same seed gives the same boards with any
// standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

private:
    std::mt19937_64 engine_;
};

// A complete valid grid: a fixed pattern under random relabelling of digits and
// random shuffles of rows, columns, bands, stacks and a transpose.
puzzle::Board SolvedGrid(Random& random);

// A solved grid with each cell kept with the given chance in percent.
puzzle::Board SubsetOfSolution(Random& random, int keepPercent);

// Digits dropped into random cells wherever they do not repeat one already in
// the row, column or box; most such boards have no solution.
puzzle::Board RepeatFreeFill(Random& random, int attempts);

// Half of one kind and half of the other, fixed by the seed.
std::vector<puzzle::Board> MixedCorpus(std::uint64_t seed, int count);

// Built-in example n, counted from 1 as the menu counts them.
puzzle::Board Example(int n);

// 81 characters in linear order, for failure messages and for loading.
std::string ToText(const puzzle::Board& board);

// Rows as a person reads them, for failure messages.
std::string Picture(const puzzle::Board& board);

}  // namespace boards

namespace boards {

// Number of complete grids that extend the board, counting no further than limit.
int CountSolutions(const puzzle::Board& board, int limit);

// True when the board is complete and no digit repeats in a row, column or box.
bool IsValidSolution(const puzzle::Board& board);

// Reads nine rows of nine digits, as a person writes a grid.
puzzle::Board FromRows(const std::array<std::string_view, 9>& rows);

}  // namespace boards
